#pragma once

// The process-wide tag tables of the page model: the attributes that an HTML tag, a JSP action
// or a JSP directive takes (the database's tagAttributeTable()), the HTML tags whose end tag is
// forbidden ("F") or optional ("O"), and the JSP element texts that code
// assistance offers. They are filled once, before any worker reads them, and never change after.

#include <map>
#include <string>
#include <vector>

// Sets every key of the tables (a second run changes nothing). Called through
// ensureHtmlAttributeTables; tests call it directly.
void buildHtmlAttributeTables();
// Fills the tables once per process, on whatever thread comes first; every later call returns
// after the first one finished. The program calls it at start-up, the page sources in their
// constructors.
void ensureHtmlAttributeTables();

// The comma-separated attribute list of a key (a lower-case HTML tag name, a JSP action or
// directive name, "<%@" or "default"); false when the key is not in the table.
bool findTagAttributeList(const std::string& key, std::string& list);
// "F", "O" or the empty string for a lower-case tag name.
const std::string& endTagRule(const std::string& lowerName);
// The end-tag rules by lower-case tag name.
const std::map<std::string, std::string>& endTagRules();
// The JSP element texts of code assistance, in their order.
const std::vector<std::string>& jspSnippets();

