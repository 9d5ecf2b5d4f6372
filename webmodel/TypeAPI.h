#pragma once

// The statement interface of a scope holder, through which the tree walker asks which scope
// records a statement or expression and declares variables, assignment targets and functions.

#include "foundation/String.h"

#include <antlr/AST.hpp>

class JsClass;
class JsField;
class JsTypeRef;
namespace parsedinfo { class Type; }

namespace parsedinfo {

class TypeAPI
{
public:
    virtual ~TypeAPI() = default;
    // The holder of an expression statement (its text + "-EXPR") or of a block.
    virtual JsClass* scopeForExpression(String name)
    {
        (void)name;
        return nullptr;
    }
    virtual JsClass* scopeForStatement(const antlr::RefAST& block)
    {
        (void)block;
        return nullptr;
    }
    // The declared member's type reference, or none when the member is foreign.
    virtual JsTypeRef* declareVariable(const antlr::RefAST& name, JsField** member)
    {
        (void)name;
        (void)member;
        return nullptr;
    }
    // Creates what the target names and gives its declaring type reference.
    virtual JsTypeRef* assignTo(const antlr::RefAST& target, JsClass* holder, JsClass* scope, JsField** member)
    {
        (void)target;
        (void)holder;
        (void)scope;
        (void)member;
        return nullptr;
    }
    // Declares the function member and gives its new body scope.
    virtual JsClass* declareFunction(const antlr::RefAST& name, const antlr::RefAST& body, JsField** member)
    {
        (void)name;
        (void)body;
        (void)member;
        return nullptr;
    }
};

} // namespace parsedinfo
