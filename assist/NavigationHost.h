#pragma once

#include "codemodel/LSymbol.h"

#include <QString>

// What go to definition needs of the application: recording the place it leaves, and opening
// a file (or an archive entry, read-only) with the caret at a line and column. The shell
// implements it over its documents and navigation history.
class NavigationHost
{
public:
    // Records the place being left in the navigation history (0-based line).
    virtual void addNavigationPoint(int line) = 0;
    // Opens a file at a 1-based line and column; false when it cannot be opened.
    virtual bool openSourceAt(const QString& path, int line, int column) = 0;
    // Opens a text that belongs to no file (an archive entry or a generated prototype)
    // read-only under a title, caret at a 1-based line and column.
    virtual bool openReadOnlyText(const QString& title, const QString& text, int line, int column) = 0;
    // The home folder of the active project's JDK, else of the default one; empty when none.
    virtual QString jdkHome() const = 0;

protected:
    ~NavigationHost() = default;
};
