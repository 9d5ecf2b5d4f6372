#pragma once

#include "assist/CodeCompletionSuggestion.h"
#include "codemodel/LSymbol.h"
#include "codemodel/SymbolsTable.h"
#include "foundation/String.h"

#include <antlr/AST.hpp>

#include <string>
#include <utility>
#include <vector>

class ClassInfo;
class CodeUnit;
class SourceFileInfo;

// What Java and JSP code is offered: member lists after '.', identifier lists, package lists
// and static-import lists, how a symbol becomes a list item, and the tip text of a symbol or
// of a call's overloads. The caller holds the code-model lock.
namespace JavaCompletionLists {

using SymbolPairs = std::vector<std::pair<String, LSymbolRef>>;

// The character between an item's text and its image digit in Java lists.
constexpr char TypeSeparator = '?';
// The image of a package item.
constexpr int PackageImage = 8;

struct CollectResult
{
    bool isPackage = false;
    int packagePrefixLength = 0; // the package name and its '.', cut from sub-package names
    LSymbolRef symbol;           // tip form only
    // List form after an expression: the expression's class, and whether it is this or super.
    antlr_improved::RefCount<ClassInfo> qualifier;
    bool selfQualifier = false;
};

// List form: the members to offer after the expression at node; tip form: the symbol the
// expression refers to and its overloads. True when something was collected.
bool collectSymbolsAt(int indexDepth, bool listForm, const antlr::RefAST& node, bool callSuffix, SymbolsTable& symbols,
                      CollectResult& result);
// What an identifier typed at a place may be: the symbols visible from the unit, the imported
// names, and (withPackages) the top-level package names.
void collectIdentifierSymbols(SourceFileInfo* file, CodeUnit* unit, int line, int column, bool staticContext, bool withPackages,
                              SymbolsTable& symbols);
// Whether the node belongs to the name of a static import.
bool isInsideStaticImport(const antlr::RefAST& node);

// Drops from the pairs the members that the code of the class around (line, column) of the
// file may not use, by Java's access rules (the qualifier as collected).
void dropInaccessible(SymbolPairs& pairs, SourceFileInfo* file, int line, int column, const CollectResult& collected);

// The pairs of a set sorted for display: case-insensitive first, then by the first
// difference in case, a name before a longer one it begins.
SymbolPairs sortedPairs(SymbolsTable& symbols);
bool listNameLess(const QString& a, const QString& b);
// Appends one item per pair to the list text ("\n" between items) and the suggestions.
void addSymbolSuggestions(const SymbolPairs& pairs, int packagePrefixLength, std::string& listText,
                          std::vector<CodeCompletionSuggestion>& suggestions, int codePage, bool insideStaticImport);
// The item text of a symbol without its image: the display name with qualifiers trimmed from
// the parameter list, and for a field or method a tab and its type.
QString itemText(const LSymbol& symbol, int packagePrefixLength);
// Trims qualifiers in the last parenthesised part: java.util.List<java.lang.String> -> List<String>.
QString trimParameterQualifiers(QString text);
// The image of a code-model symbol: 1 class, 2-4 method, 5-7 field or variable; -1 otherwise.
int symbolImageNumber(const LSymbol& symbol);
// The tip of a symbol, or of every overload in the set joined by an empty line; the short
// form (without the full name) for call tips.
std::string buildOverloadTipText(const LSymbolRef& symbol, SymbolsTable& overloads, int codePage, bool callTip);

} // namespace JavaCompletionLists
