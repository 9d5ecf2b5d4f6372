#pragma once

// Which declaration the expression at an AST node refers to: for navigation, completion,
// the semantic checks and refactoring. The caller holds the code-model lock.

#include "codemodel/ClassInfo.h"
#include "codemodel/LSymbol.h"
#include "codemodel/PackageInfo.h"
#include "codemodel/SymbolsTable.h"

#include <antlr/AST.hpp>

// The symbol (method, constructor, field, variable, class or package) of the expression at
// node, choosing among overloads by the call's arguments; isPackage tells a package prefix.
LSymbolRef findReferencedSymbol(const antlr::RefAST& node, bool* isPackage = nullptr);

// Argument-count and type match of a call (or declaration) root against a method:
// 0 the count differs, 1 every argument matches, 2 the count is right but a type differs.
int argumentsMatchParameters(const antlr::RefAST& root, const LSymbolRef& method);
// The node that holds the qualified name containing node (a METHOD_CALL, "new", a
// constructor call or a declaration); null when there is none.
antlr::RefAST getQualifiedNameRoot(const antlr::RefAST& node);

// The class whose members follow the expression at node, after indexCount index steps and a
// call when callSuffix is set; staticAccess tells that the expression names a type, kindMask
// receives the kinds of member it admits, package the package an expression names (the
// class is then null), selfAccess (when given) that the expression is this or super.
ClassInfoRef findCompletionClass(const antlr::RefAST& node, int indexCount, bool callSuffix, bool& staticAccess, int& kindMask,
                                 PackageInfoRef& package, bool* selfAccess = nullptr);
// The symbol a tip at node describes, with its overloads (the constructors after new) in
// overloads; a field, variable or class enters alone. isPackage tells a package name (the
// symbol is then the class of that name in the package, when there is one).
LSymbolRef findTipSymbols(const antlr::RefAST& node, SymbolsTable& overloads, bool& isPackage);

// The type text of an expression's value ("int", "String", "int[]") by the argument typing,
// with Java's promotions; empty when it cannot be typed. Leaves no error records.
String expressionTypeText(const antlr::RefAST& node);
