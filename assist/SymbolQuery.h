#pragma once

#include <QString>

// What find symbol looks for; the main frame keeps the one its page edits.
struct SymbolQuery
{
    enum Scope { CurrentProject = 1, LoadedLibrary = 6, ProjectAndLibrary = 7 };

    QString text;
    int wholeWord = 0;
    int matchCase = 0;
    int matchPrefix = 0;
    int includePackage = 1;
    int includeClass = 1;
    int includeMethod = 1;
    int includeField = 1;
    int scope = CurrentProject;

    bool operator==(const SymbolQuery& other) const = default;
};
