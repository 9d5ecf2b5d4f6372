#pragma once

#include "project/AdmSnippet.h"

#include <memory>
#include <vector>

class TiXmlElement;

// The snippets of one editor language (the edit component's lexer number).
class AdmSnippetsList {
public:
    AdmSnippetsList() = default;
    AdmSnippetsList(const AdmSnippetsList& other);
    AdmSnippetsList& operator=(const AdmSnippetsList&) = delete;

    int language = 0;
    QString languageName;

    const std::vector<std::unique_ptr<AdmSnippet>>& snippets() const { return m_snippets; }
    AdmSnippet* append(std::unique_ptr<AdmSnippet> s);
    // Deletes the snippet when the list holds it.
    void remove(const AdmSnippet* s);
    // Replaces the snippets by copies of the other list's.
    void assign(const AdmSnippetsList& other);
    // Body of the first snippet with exactly that abbreviation, or empty.
    QString findCode(const QString& abbreviation) const;
    QString findCodeByAbbreviation(const QString& abbreviation) const { return findCode(abbreviation); }

    // Reads one "snippets" element; none when it has no "lang".
    static std::unique_ptr<AdmSnippetsList> fromXml(const TiXmlElement* e);
    // "snippets" with "lang", "langName" and one "Snippet" per snippet, its code escaped in CDATA.
    TiXmlElement toXml() const;

    // The code as the snippet file keeps it: backslash, CR, LF and tab written as "\\", "\r",
    // "\n" and "\t"; unescape reads those four back and leaves every other backslash as it is.
    static QString escapeCode(const QString& code);
    static QString unescapeCode(const QString& stored);

private:
    std::vector<std::unique_ptr<AdmSnippet>> m_snippets;
};
