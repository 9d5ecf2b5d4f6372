#pragma once

#include "codemodel/LSymbol.h"
#include "foundation/RefVector.h"

class PackageManager;

// Name search over the whole model: the package index of a manager (its packages and the
// attached core packages), then the global member index (every class and member). The
// result lists the matches in that order, once per matching index entry.
RefVector<LSymbol> findSymbolsNamed(const String& pattern, PackageManager* manager, bool onlyThisManager, bool matchCase);
RefVector<LSymbol> findSymbolsStartingWith(const String& pattern, PackageManager* manager, bool onlyThisManager, bool matchCase);
RefVector<LSymbol> findSymbolsContaining(const String& pattern, PackageManager* manager, bool onlyThisManager, bool matchCase);

// The dotted name of a found symbol: a package's name, a class's package and (nested) class
// names, a member after its class's name.
QString qualifiedSymbolName(const LSymbol& symbol);
