#pragma once

// A type of the JavaScript model named late: by the id text of the built-in library ("15"),
// by an expression still to be evaluated in a scope, or by a class of its own or shared with
// another reference through its class slot.

#include "foundation/RefCount.h"
#include "foundation/String.h"

class JsClass;
class JsField;
class JsNode;
struct JsOverlayMap;

using JsClassRef = antlr_improved::RefCount<JsClass>;

class JsTypeRef
{
public:
    enum Flag : unsigned { Bound = 1, MergeOnAssign = 4 };

    JsTypeRef() : m_typeName(String::emptyString()), m_elementTypeName(String::emptyString()), m_expression(String::emptyString()) {}
    explicit JsTypeRef(const String& typeName)
        : m_typeName(typeName), m_elementTypeName(String::emptyString()), m_expression(String::emptyString())
    {
    }
    // Makes this the reference of a member, class or function type (done once, by the owner).
    void bindTo(JsNode* owner);
    // Copy construction: texts, scope and flags without Bound; shares the source's class slot.
    JsTypeRef(const JsTypeRef& other);
    JsTypeRef& operator=(const JsTypeRef&) = delete;
    ~JsTypeRef() = default;

    void assign(const JsTypeRef& source);
    void ensureResolved();
    JsClass* resolve();
    JsClass* resolveLazily() { return resolveLazilyIn(nullptr); }
    JsClass* resolveLazilyIn(JsClass* scope);
    JsClass* resolveOrCreate(JsClass* (*factory)(), JsClass* existing, JsClass* scope);
    void mergeAssign(JsTypeRef& source, JsOverlayMap* map);
    void setElementType(const String& elementTypeName);
    void applyOverlay(const JsOverlayMap* map);
    static JsTypeRef fromExpression(const String& expression, JsClass* scope, JsTypeRef** declaringRef = nullptr,
        JsField** member = nullptr);

    // A pending expression (the walker's deferred types).
    void setExpression(const String& expression, JsClass* scope)
    {
        m_expression = expression;
        m_expressionScope = scope;
    }
    bool isPending() const { return m_expressionScope != nullptr; }
    const String& typeName() const { return m_typeName; }
    const String& elementTypeName() const { return m_elementTypeName; }
    const String& expression() const { return m_expression; }
    // The class held (through the slot when set), without resolving anything.
    JsClass* heldClass() const;
    JsClassRef* classSlot() const { return m_classSlot; }
    bool hasFlag(Flag f) const { return (m_flags & f) != 0; }
    void setFlag(Flag f) { m_flags |= f; }
    JsNode* owner() const { return m_owner; }
    // Takes the class of the reference's own slot away (its owner is being freed).
    JsClassRef takeOwnClass() { return std::move(m_cachedClass); }

private:
    void setClass(JsClass* cls);
    void retainReplaced(JsClass* old);
    void copyNonOwnerFlags(unsigned flags) { m_flags = (m_flags & (Bound | MergeOnAssign)) | (flags & ~(Bound | MergeOnAssign)); }

    String m_typeName;
    String m_elementTypeName;
    JsClassRef m_cachedClass;
    JsClassRef* m_classSlot = nullptr;
    String m_expression;
    JsClass* m_expressionScope = nullptr;
    JsNode* m_owner = nullptr;
    unsigned m_flags = 0;
};
