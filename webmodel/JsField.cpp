/*
 * Implements a named member whose type decides how it is shown and whether it can be called. The
 * display methods resolve the type reference first and treat a function type differently from
 * other classes. Copying a member takes two calls, assign for the name and mergeFrom for the type.
 */
#include "webmodel/JsField.h"

#include "webmodel/JsClass.h"
#include "webmodel/JsMethodType.h"

JsField::JsField() : JsNode(MemberKind)
{
    m_type.bindTo(this);
}

bool JsField::isBuiltin() const
{
    // A member without an owner counts as not built in.
    return getOwner() && getOwner()->isBuiltin();
}

// A function is shown with its parameters, as in "add(a, b)"; a null name or parameter text
// becomes empty.
String JsField::shownName()
{
    String name = m_name.isNull() ? String::emptyString() : m_name;
    if (auto* fn = dynamic_cast<JsMethodType*>(m_type.resolve())) {
        String params = fn->parameterText().isNull() ? String::emptyString() : fn->parameterText();
        return name + String("(") + params + String(")");
    }
    return name;
}

// For a function this is the type it returns, not the function type itself.
String JsField::shownType()
{
    JsClass* cls = m_type.resolve();
    if (auto* fn = dynamic_cast<JsMethodType*>(cls))
        return describeJsType(fn->returnType().resolve());
    return describeJsType(cls);
}

String JsField::getTypeText() const
{
    // The cast is needed because the shown texts come from non-const methods that resolve the
    // type.
    auto* self = const_cast<JsField*>(this);
    return self->shownType() + String(" ") + self->shownName();
}

String JsField::getDescription() const
{
    auto* self = const_cast<JsField*>(this);
    return self->shownName() + String("\t") + self->shownType();
}

JsNode* JsField::assign(JsNode* other)
{
    if (other)
        m_name = other->getName();
    return this;
}

void JsField::mergeFrom(JsNode* other, JsOverlayMap* map)
{
    // A node of another kind is ignored, and the type stays unchanged.
    if (auto* field = dynamic_cast<JsField*>(other))
        m_type.mergeAssign(field->m_type, map);
}

// An existing function type is reused and only its parameter text changes; builtin applies to a
// newly made one.
JsMethodType* JsField::makeFunctionType(bool builtin, const String& parameterText)
{
    JsMethodType* fn = nullptr;
    if (JsClass* held = m_type.heldClass()) {
        fn = dynamic_cast<JsMethodType*>(m_type.resolveLazily());
        // A class of another kind stays alive with the member's scope; the member gets a new
        // function type instead of having that class reinterpreted.
        if (!fn && getOwner())
            getOwner()->retainClass(held);
    }
    if (!fn) {
        // The type name is reset before the factory runs; the static_cast relies on the class
        // coming from newJsMethodType.
        m_type.assign(JsTypeRef(String::emptyString()));
        fn = static_cast<JsMethodType*>(m_type.resolveOrCreate(newJsMethodType, nullptr, nullptr));
        fn->setName(m_name);
        if (!fn->enclosingScope() && getOwner())
            fn->setEnclosingScope(getOwner());
        fn->setBuiltin(builtin);
    }
    fn->setParameterText(parameterText);
    return fn;
}
