/*
 * Records what the tree walker finds in a script: variables, assignment targets and functions
 * become fields with a position, and the caller gets a reference through which the value's type is
 * filled in later. Statements and blocks open no scope of their own, so their names land in the
 * enclosing holder; only a function body gets a new one.
 */
#include "webmodel/GenericStatementHolder.h"

#include "webmodel/ES3WalkerBase.h"
#include "webmodel/JsExpressionEvaluation.h"
#include "webmodel/JsField.h"
#include "webmodel/JsMethodType.h"

#include "parsers/java/TNode.h"

#include "grammars/ES3TokenTypes.hpp"

JsClass* newScopeHolder()
{
    return new parsedinfo::GenericStatementHolder;
}

void jsNodePosition(const antlr::RefAST& node, int& line, int& column)
{
    line = 0;
    column = 0;
    if (auto* n = dynamic_cast<TNode*>(node.get())) {
        line = n->getLine();
        column = n->getColumn();
    }
}

namespace parsedinfo {

JsClass* GenericStatementHolder::scopeForExpression(String name)
{
    (void)name;
    return this;
}

JsClass* GenericStatementHolder::scopeForStatement(const antlr::RefAST& block)
{
    (void)block;
    return this;
}

JsTypeRef* GenericStatementHolder::declareVariable(const antlr::RefAST& name, JsField** member)
{
    JsField* field = ensureField(String::fromStdString(name->getText()));
    if (member)
        *member = field;
    // The name belongs to another holder. The caller still gets the field through member, but
    // neither its position nor its type is to be changed from here.
    if (field->isForeign(this))
        return nullptr;
    int line = 0;
    int column = 0;
    jsNodePosition(name, line, column);
    field->setDeclPosition(line, column);
    return &field->type();
}

JsTypeRef* GenericStatementHolder::assignTo(const antlr::RefAST& target, JsClass* holder, JsClass* scope, JsField** member)
{
    if (!target)
        return nullptr;
    const int type = target->getType();
    String text;
    if (type == ES3TokenTypes::Identifier)
        text = String::fromStdString(target->getText());
    else if (type == ES3TokenTypes::BYFIELD || type == ES3TokenTypes::BYINDEX)
        text = String::fromStdString(memberChainText(target));
    else
        return nullptr;
    JsTypeRef* declaring = nullptr;
    JsField* found = nullptr;
    // Evaluates the target's text to find the field and the type reference to write to. Either can
    // stay null, and the caller then falls back to its own reference.
    evaluateJsExpressionType(text, scope, holder, &declaring, &found, nullptr, true, false);
    if (found) {
        // For a.b the position is that of b, the second child, not the start of the chain.
        antlr::RefAST at = type == ES3TokenTypes::Identifier ? target : target->getFirstChild()->getNextSibling();
        int line = 0;
        int column = 0;
        jsNodePosition(at, line, column);
        found->setDeclPosition(line, column);
        if (member)
            *member = found;
    }
    return declaring;
}

// member must not be null here, unlike in declareVariable. The cast below relies on addMethod
// giving the field a method type.
JsClass* GenericStatementHolder::declareFunction(const antlr::RefAST& name, const antlr::RefAST& body, JsField** member)
{
    String text = name ? String::fromStdString(name->getText()) : String::emptyString();
    static const String unknownReturn("60");
    JsField* field = addMethod(JsTypeRef(unknownReturn), false, text, String::emptyString());
    int line = 0;
    int column = 0;
    // An anonymous function has no name node, so it is placed at its body.
    jsNodePosition(name ? name : body, line, column);
    field->setDeclPosition(line, column);
    *member = field;
    auto* fn = static_cast<JsMethodType*>(field->type().resolve());
    JsClass* scope = newScopeHolder();
    fn->setBodyScope(scope);
    if (auto* block = dynamic_cast<TNode*>(body.get()))
        scope->setExtent(block->getStartLine(), block->getStartColumn(), block->getEndLine(), block->getEndColumn());
    return scope;
}

} // namespace parsedinfo
