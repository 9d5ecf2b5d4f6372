#pragma once

// A member of a class or scope of the JavaScript model: a name and its type reference.
// Owned by the class that created it.

#include "webmodel/JsNode.h"
#include "webmodel/JsTypeRef.h"

class JsMethodType;

class JsField : public JsNode
{
public:
    JsField();
    ~JsField() override = default;

    void setName(const String& name) override { m_name = name; }
    String getName() const override { return m_name; }
    bool isBuiltin() const override;
    String getTypeText() const override;
    String getDescription() const override;
    JsNode* newInstance() const override { return new JsField; }
    JsNode* assign(JsNode* other) override;
    void mergeFrom(JsNode* other, JsOverlayMap* map) override;
    JsClass* getScopeClass() const override { return getOwner(); }

    // The member's function type; a class of another kind is kept by the member's scope and
    // replaced by a new function type.
    JsMethodType* makeFunctionType(bool builtin, const String& parameterText);

    JsTypeRef& type() { return m_type; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    // The shown name (with the parameters of a function) and the shown type.
    String shownName();
    String shownType();

private:
    String m_name;
    JsTypeRef m_type;
    bool m_readOnly = false;
};
