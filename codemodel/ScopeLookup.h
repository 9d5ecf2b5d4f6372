#pragma once

#include "codemodel/CodeUnit.h"
#include "codemodel/LSymbol.h"
#include "codemodel/SymbolsTable.h"

#include <QString>

#include <map>

class MethodInfo;

// Which symbol a name denotes at a place in the code, and which symbols are visible there.
// Every scope reachable from the starting unit is listed once with an order number; the
// global member index gives the symbols of the name grouped by parent scope, and the
// candidate of the scope with the smallest number wins.

// Mode bits of lookupIdentifier.
enum LookupMode { LookupOwnClassOnly = 1, LookupMembers = 4 };
// Flags of collectVisibleSymbols.
enum VisibleFlags { VisibleFromEnclosingClass = 4, VisibleMembersOnly = 8 };

// The answer, also stored in out; null when nothing is found (or only an instance member
// seen from a static context). With a result table, methods collect every overload of the
// found method's class hierarchy (unless mode has LookupMembers).
LSymbolRef lookupIdentifier(int mode, LSymbolRef& out, SymbolsTable* results, CodeUnit* unit, int line, int column, const String& name,
                            int kinds, bool walkOut);
LSymbolRef lookupSymbol(int kinds, LSymbolRef& out, CodeUnit* unit, int line, int column, int mode, bool walkOut, const String& name);
bool isIdentifierDeclared(const String& name, SymbolsTable* results, CodeUnit* unit, int mode);

void collectVisibleSymbols(CodeUnit* unit, SymbolsTable& target, int line, int column, int kinds, int flags, bool walkOut, int mode);
void collectMethodsBySignature(std::map<QString, MethodInfo*>& signatures, SymbolsTable& methods, SymbolsTable& target, bool staticOnly);

// The forward-reference rule: locals from their declaration on, field initialisers see
// the fields declared before them (and static fields from instance initialisers).
bool isVisibleAt(CodeUnit* unit, LSymbol* symbol, int line, int column);
// The kind test of a lookup (bit 3 of wanted inverts the sub-kind selection).
bool kindMatches(int symbolKind, int wanted, bool resolved);

bool removeScopeSymbol(CodeUnit* blockScope, SymbolsTable& variables, const LSymbolRef& symbol);
