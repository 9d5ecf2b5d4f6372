#pragma once

#include "codemodel/LSymbol.h"

#include <QString>

class PackageManager;

// The refusal of a refactoring that rewrites every occurrence of a member's name (rename,
// change method signature) when an occurrence may lie in code the parser cannot read: the
// reference search would not find it, and the refactoring would leave it as it was.
class UnreadCodeGuard
{
public:
    // Why the symbol's occurrences cannot all be found, as the text says it (%1: the file, %2:
    // the line, %3: the name); empty when every file that can hold the name (the Java files of
    // the scope's source packages, the Java parts of a web project's pages) reads whole where
    // it does. A private member's name can be used in its own file only. A constructor is
    // judged by its class's name; its calls through this(...) and super(...) spell no name, so
    // a file holding the class's name refuses where it has a syntax error at all.
    static QString refusal(PackageManager* scope, const LSymbolRef& symbol, const QString& text);
};
