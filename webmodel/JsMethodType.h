#pragma once

// A function type of the JavaScript model: its return type, its parameter text as shown and
// the scope of its body (whose members are the function's locals).

#include "webmodel/JsClass.h"

class JsMethodType : public JsClass
{
public:
    JsMethodType();
    ~JsMethodType() override;

    String toString() const override;
    String getTypeName() const override;
    String getTypeText() const override;
    JsNode* newInstance() const override;
    JsNode* assign(JsNode* other) override;
    void mergeFrom(JsNode* other, JsOverlayMap* map) override;

    JsTypeRef& returnType() { return m_returnType; }
    const String& parameterText() const { return m_parameterText; }
    void setParameterText(const String& text) { m_parameterText = text; }
    JsClass* getBodyScope();
    JsClass* bodyScope() const { return m_bodyScope.get(); }
    JsClass* setBodyScope(JsClass* scope);
    JsField* getThisMember();
    JsField* findThisMember() const;

private:
    JsTypeRef m_returnType;
    String m_parameterText;
    JsClassRef m_bodyScope;
};

// The shared "prototype" member of every function type.
JsField* getPrototypeMember();
