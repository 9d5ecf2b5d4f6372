#pragma once

// Which declaration the expression at an AST node refers to: for navigation, completion,
// the semantic checks and refactoring. The caller holds the code-model lock.

#include "codemodel/LSymbol.h"

#include <antlr/AST.hpp>

// The symbol (method, constructor, field, variable, class or package) of the expression at
// node, choosing among overloads by the call's arguments; isPackage tells a package prefix.
LSymbolRef findReferencedSymbol(const antlr::RefAST& node, bool* isPackage = nullptr);
// The symbol of an IDENT node without overload choice (the package for a package name).
LSymbolRef findIdentifierSymbol(const antlr::RefAST& node);
// The symbol at node after indexCount index steps (and a call when memberAccess) as
// completion needs it; lookupOptions receives the options of the evaluated expression.
LSymbolRef findCompletionSymbol(const antlr::RefAST& node, int indexCount, bool memberAccess, int& lookupOptions);

// Argument-count and type match of a call (or declaration) root against a method:
// 0 the count differs, 1 every argument matches, 2 the count is right but a type differs.
int argumentsMatchParameters(const antlr::RefAST& root, const LSymbolRef& method);
// The node that holds the qualified name containing node (a METHOD_CALL, "new", a
// constructor call or a declaration); null when there is none.
antlr::RefAST getQualifiedNameRoot(const antlr::RefAST& node);
