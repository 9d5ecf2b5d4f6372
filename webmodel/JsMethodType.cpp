/*
 * Models a function type: a class that also has a return type, a parameter text and a body scope
 * whose members are the function's locals. The scope is made on first demand, and setBodyScope()
 * gives the scope it installs a read-only "this" member. mergeFrom() carries over the base class's
 * part, the return type and the "this" member, in that order.
 */
#include "webmodel/JsMethodType.h"

#include "webmodel/JsClassTeardown.h"
#include "webmodel/JsField.h"

#include <memory>

namespace {

String orEmpty(const String& s)
{
    return s.isNull() ? String::emptyString() : s;
}

} // namespace

JsMethodType::JsMethodType() : JsClass(FunctionKind)
{
    m_returnType.bindTo(this);
}

JsMethodType::~JsMethodType()
{
    // The body scope holds the functions declared in it, whose types hold theirs: they go
    // after this one (see JsClass's teardown).
    JsClassTeardown parts;
    parts.takeClass(std::move(m_bodyScope));
    parts.takeClass(m_returnType.takeOwnClass());
    JsClassTeardown::release(std::move(parts));
}

String JsMethodType::toString() const
{
    return orEmpty(m_name) + String("(") + orEmpty(m_parameterText) + String(")\t")
        + describeJsType(const_cast<JsTypeRef&>(m_returnType).resolve());
}

String JsMethodType::getTypeName() const
{
    return String("Function");
}

String JsMethodType::getTypeText() const
{
    return describeJsType(const_cast<JsTypeRef&>(m_returnType).resolve()) + String(" ") + orEmpty(m_name) + String("(")
        + orEmpty(m_parameterText) + String(")");
}

JsNode* JsMethodType::newInstance() const
{
    return new JsMethodType;
}

JsNode* JsMethodType::assign(JsNode* other)
{
    if (auto* fn = dynamic_cast<JsMethodType*>(other)) {
        m_name = fn->m_name;
        m_parameterText = fn->m_parameterText;
    }
    return this;
}

void JsMethodType::mergeFrom(JsNode* other, JsOverlayMap* map)
{
    // A function already being merged ends the branch, which stops cycles through return types and
    // "this"; so does a map at depth 400. From 399 one more level raises the depth to 400, where a
    // nested function merge returns at once.
    if (m_busy != 0 || (map && map->depth >= JsOverlayMap::MaxMergeDepth))
        return;
    JsClass::mergeFrom(other, map);
    ++m_busy;
    if (auto* fn = dynamic_cast<JsMethodType*>(other); fn && map) {
        // The return type's class may be a function's, whose return type's may be another's.
        ++map->depth;
        m_returnType.mergeAssign(fn->m_returnType, map);
        getBodyScope();
        if (!fn->isBuiltin()) {
            if (JsField* otherThis = fn->findThisMember()) {
                if (JsField* ownThis = getThisMember(); ownThis && ownThis != otherThis) {
                    ownThis->assign(otherThis);
                    ownThis->mergeFrom(otherThis, map);
                }
            }
        }
        --map->depth;
    }
    --m_busy;
}

JsClass* JsMethodType::getBodyScope()
{
    if (!m_bodyScope)
        setBodyScope(newJsClass());
    return m_bodyScope.get();
}

JsClass* JsMethodType::setBodyScope(JsClass* scope)
{
    // Holds a new scope, which may have no other reference yet, until m_bodyScope takes it. The
    // scope must not be null.
    JsClassRef keep(scope);
    JsClass* old = m_bodyScope.get();
    if (old && old != scope) {
        // Members point to their class by uncounted owner pointers, so the old scope is retained
        // by its enclosing scope, or else by this function's, rather than dying here.
        JsClass* keeper = old->enclosingScope() ? old->enclosingScope() : enclosingScope();
        if (keeper)
            keeper->retainClass(old);
    }
    m_bodyScope = scope;
    static const String objectId("3");
    JsField* self = scope->addMember(JsTypeRef(objectId), true, jsThisName());
    self->setReadOnly(true);
    scope->setEnclosingScope(enclosingScope());
    return scope;
}

JsField* JsMethodType::getThisMember()
{
    // A built-in function gets no scope made for it, so the result can be null there.
    if (!m_bodyScope && !isBuiltin())
        getBodyScope();
    return findThisMember();
}

JsField* JsMethodType::findThisMember() const
{
    return m_bodyScope ? m_bodyScope->findMember(jsThisName()) : nullptr;
}

JsField* getPrototypeMember()
{
    // Made once, on the first call; callers share the one object and must not delete it.
    struct Prototype
    {
        JsField member;
        Prototype()
        {
            member.setName(String("prototype"));
            member.type().resolveLazily();
        }
    };
    static Prototype prototype;
    return &prototype.member;
}
