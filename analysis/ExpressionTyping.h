#pragma once

// Typing of the expression at a node of a walked Java tree: the steps of the expression
// model are run along the tree (qualifier first, then the node), a name is resolved to the
// symbol it denotes (with the overload candidates of a method or constructor), and the
// evaluated qualified names of one check run are cached per DOT node.

#include "codemodel/ClassInfo.h"
#include "codemodel/ExpressionType.h"
#include "codemodel/LSymbol.h"
#include "codemodel/SymbolsTable.h"
#include "foundation/String.h"

#include <antlr/AST.hpp>

#include <map>
#include <utility>

// A DOT node -> its evaluated expression and the code page it was evaluated with.
using ResolutionCache = std::map<const antlr::AST*, std::pair<ExpressionType, int>>;

// Lookup kinds of a name (sums of the code model's kind bits).
enum NameKinds { NameField = 1, NameMethod = 2, NameClass = 4, NameValueOrClass = 5, NameAny = 7 };

// Starts typing at the node: the enclosing code unit becomes the scope, its static-context
// answer the options, the node's position the lookup position. A null node or a node
// outside any unit leaves e without scope.
ExpressionType& evaluateExpressionType(const antlr::RefAST& node, ExpressionType& e);

// The symbol the name at node denotes; candidates (when given) receives every overload
// of a method or the constructors of a class; packagePrefix tells that the name only
// extends a package prefix. Null when nothing is found.
LSymbolRef resolveReferencedSymbol(ExpressionType& e, const antlr::RefAST& node, SymbolsTable* candidates, bool* packagePrefix,
                                   ResolutionCache* cache);

// The class of the value of the expression at node; contextMode receives the lookup
// options after typing (5: the expression names a class).
ClassInfoRef resolveExpressionClass(const antlr::RefAST& node, ExpressionType& e, int* contextMode = nullptr);

// Types the part of a qualified name left of node; false when it does not resolve.
bool evaluateQualifier(ExpressionType& e, const antlr::RefAST& node, ResolutionCache* cache);
// Types the expression of node (recursively) with the given lookup kind.
void evaluateNode(ExpressionType& e, const antlr::RefAST& node, int kind, ResolutionCache* cache);
// One typing step for the single node.
void applyNode(ExpressionType& e, const antlr::RefAST& node, int kind);

// The lookup kind a name's place in the tree gives (see NameKinds).
int lookupKindOfName(const antlr::RefAST& node);
// The kind mask of the node type that contains a whole qualified name.
int qualifierMask(int containerType);
// The text of an IDENT, or of a DOT chain joined with '.'.
String dottedNameText(const antlr::RefAST& node);
// The members of that name and kind visible from the class at the position; methods
// enter once per parameter-type list, in the table's key order.
void collectMembers(ClassInfo* cls, SymbolsTable& target, int line, int column, int contextMode, const String& name, int kind);
// The same from any unit (a method's overloads from a statement scope, say).
void collectMembersFrom(CodeUnit* unit, SymbolsTable& target, int line, int column, int contextMode, const String& name, int kind);
// For a package prefix: the class named by the last selected name in the package.
ClassInfoRef findClassInPackage(ExpressionType& e);
// The resolved class, or for a package prefix the class findClassInPackage finds.
ClassInfoRef getResolvedOrPackageClass(ExpressionType& e);

class SourceFileInfo;
// The source file of a unit (the unit itself for a file); null for units of class files.
SourceFileInfo* sourceFileOf(CodeUnit* unit);
// The file's resolution cache while one of its check runs is in progress, else null: the
// cache is keyed by node address and only a run keeps its tree alive until it empties it.
ResolutionCache* checkRunCache(SourceFileInfo* file);
