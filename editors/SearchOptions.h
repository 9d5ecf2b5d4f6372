#pragma once

#include <QString>

// Where a find or replace request looks (the item data of the Look-in lists).
enum SearchScope : int {
    ScopeWorkspace = 0,
    ScopeProject = 1,
    ScopeMethod = 2,
    ScopeOpenDocuments = 3,
    ScopeDocument = 4,
    ScopeSelection = 5,
    ScopePath = 8,
};

// One find or replace request of the editors, copied by value. Equality tells whether a new
// request continues the previous search, so the range and the tab width do not take part.
struct SearchOptions
{
    QString findText;
    QString replaceText;
    QString folder;
    int includeSubfolders = 0;
    int wholeWord = 0;
    int matchCase = 0;
    int regularExpression = 0;
    int wrapAround = 0; // only 1 counts
    int searchBackward = 0;
    int scope = ScopeDocument;
    QString fileMasks = QStringLiteral("*.*;");
    int rangeStart = -1;
    int rangeEnd = -1;
    int singleQuotes = 0;
    int inStringLiterals = 0;
    int tabWidth = 4;

    bool operator==(const SearchOptions& other) const;
    bool operator!=(const SearchOptions& other) const { return !(*this == other); }

    // The edit component's search flags for these options.
    int searchFlags() const;
    // A scope that searches one document (as opposed to a set of files).
    static bool isSingleDocument(int scope) { return scope == ScopeMethod || scope == ScopeDocument || scope == ScopeSelection; }
};
