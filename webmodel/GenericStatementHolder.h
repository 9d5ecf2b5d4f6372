#pragma once

// The scope holders of the tree walker: a file unit's two top-level scopes and every function
// body. Statements and blocks record into the holder itself.

#include "webmodel/JsClass.h"
#include "webmodel/TypeAPI.h"

namespace parsedinfo {

class GenericStatementHolder : public JsClass, public TypeAPI
{
public:
    GenericStatementHolder() : JsClass(ObjectKind) {}

    TypeAPI* getTypeAPI() override { return this; }
    JsNode* newInstance() const override { return new GenericStatementHolder; }

    JsClass* scopeForExpression(String name) override;
    JsClass* scopeForStatement(const antlr::RefAST& block) override;
    JsTypeRef* declareVariable(const antlr::RefAST& name, JsField** member) override;
    JsTypeRef* assignTo(const antlr::RefAST& target, JsClass* holder, JsClass* scope, JsField** member) override;
    JsClass* declareFunction(const antlr::RefAST& name, const antlr::RefAST& body, JsField** member) override;
};

} // namespace parsedinfo

// The holder factory (a new holder, not yet counted).
JsClass* newScopeHolder();
// Line and column of a tree node (0 for none).
void jsNodePosition(const antlr::RefAST& node, int& line, int& column);
