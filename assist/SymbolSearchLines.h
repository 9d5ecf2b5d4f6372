#pragma once

#include "assist/SymbolQuery.h"

#include <QString>

#include <vector>

class PackageManager;

// One hit line of find symbol: its text (with "\r\n") and, for a hit in a source file, where it
// leads.
struct SymbolSearchLine
{
    QString text;
    QString file; // empty: the line leads nowhere
    int line = 0;
    int column = 0;
};

namespace SymbolSearchLines {

// The hit lines of a query over a package manager (null: none), in the symbols database's
// order; the caller holds the code-model lock. restrict: only that manager's symbols.
std::vector<SymbolSearchLine> find(const SymbolQuery& query, PackageManager* manager, bool restrict);

} // namespace SymbolSearchLines
