#pragma once

// The source-file object of a ".jsp" file. One parse reads the page with the JSP parser (its
// Java blocks and directives, recorded in the element index), then with the HTML parser (tags,
// scripts, event attributes, into the same index). The Java code becomes the page's servlet
// class in the code model; the scripts its JavaScript unit. The check runs the Java checks and
// the tag and directive checks.

#include "webmodel/PageSource.h"

#include "codemodel/ClassInfo.h"

class TagLibraryRegistry;

#include <map>
#include <string>
#include <vector>

// The synthetic class that holds the Java code of one JSP page.
class JspServletClass : public ClassInfo
{
};

class JspSource : public PageSource
{
public:
    JspSource(PackageOwner* packageManager, SourceFileBinding* projectFile, const PackageInfoRef& package);
    ~JspSource() override;

    void parse(const SourceParseInput& input) override;
    // Inside a declaration block ("<%!"): the servlet class; elsewhere the scriptlets' block,
    // or the file before the first parse.
    CodeUnit* getScopeRootAt(int line, int column) override;
    // "prefix:name" for every tag of the libraries that the page's taglib directives name (as
    // the project's tag-library registry finds them), in prefix order.
    void getTagLibraryTags(std::vector<std::string>& names);
    // Tag names by prefix, as the last parse found them.
    std::map<std::string, std::vector<std::string>> tagLibraries();
    // Whether the last parse found isErrorPage="true".
    bool isErrorPage();
    // The servlet class of the last parse (none before the first).
    ClassInfoRef getServletClass() const { return servletClass; }
    // Where taglib URIs are looked up; unset, the project's registry (web projects only).
    void setTagLibraryRegistry(TagLibraryRegistry* registry) { tagRegistry = registry; }

protected:
    void runChecks(StopFlags& stopFlags, bool interactive, const std::function<bool()>& stopped) override;

private:
    void readDirectives(const std::vector<antlr::RefToken>& directives);
    static bool findErrorPage(const PageElementIndex& index);
    void declareBeans(const PageElementIndex& index, ClassInfo& servlet);
    std::map<std::string, std::vector<std::string>> readTagLibraries(const std::vector<antlr::RefToken>& directives);

    ClassInfoRef servletClass;   // of the last parse
    CodeUnitRef scriptletScope;  // the servlet class's block of scriptlets and expressions
    TagLibraryRegistry* tagRegistry = nullptr;
    std::mutex libraryMutex;
    std::map<std::string, std::vector<std::string>> libraries;
    bool errorPage = false;
};
