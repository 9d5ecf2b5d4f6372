/*
 * Resolves a JavaScript type in stages: a pending expression is evaluated into type names or a
 * class, a held class wins over a type name, and a name is looked up in the built-in library. The
 * class is reached through a slot pointer that can point into another reference, so references
 * sharing a slot see the same class, and a write through the slot changes it for them all.
 * Assigning either copies the source or, for a bound reference marked MergeOnAssign, merges the
 * source's class into the one held.
 */
#include "webmodel/JsTypeRef.h"

#include "webmodel/JsClass.h"
#include "webmodel/JsExpressionEvaluation.h"
#include "webmodel/JsField.h"
#include "webmodel/JsFileUnit.h"
#include "webmodel/JsTypeLibrary.h"

// Points the slot at the reference's own class, which lets other references share it by address. A
// class seen until now through another slot is no longer seen.
void JsTypeRef::bindTo(JsNode* owner)
{
    m_owner = owner;
    m_flags |= Bound;
    m_classSlot = &m_cachedClass;
}

// Bound and the owner stay behind, since the copy belongs to no member. The slot is a raw pointer
// into the reference that owns it, so a copy that shares it must not outlive that reference.
JsTypeRef::JsTypeRef(const JsTypeRef& other)
    : m_typeName(other.m_typeName),
      m_elementTypeName(other.m_elementTypeName),
      m_expression(other.m_expression),
      m_expressionScope(other.m_expressionScope),
      m_flags(other.m_flags & ~Bound)
{
    if (other.m_classSlot)
        m_classSlot = other.m_classSlot;
    else
        m_cachedClass = other.m_cachedClass;
}

JsClass* JsTypeRef::heldClass() const
{
    return m_classSlot ? m_classSlot->get() : m_cachedClass.get();
}

// Hands over a class that is about to be replaced, because callers may still hold the raw pointer
// that heldClass or resolve gave them. Its enclosing scope comes first, then the owner's scope; a
// class is not handed to itself.
void JsTypeRef::retainReplaced(JsClass* old)
{
    if (!old)
        return;
    JsClass* keeper = old->enclosingScope();
    if (!keeper && m_owner)
        keeper = m_owner->getScopeClass();
    if (keeper && keeper != old)
        keeper->retainClass(old);
}

// Ends any sharing: a bound reference goes back to its own slot, an unbound one to no slot. The
// old class must be handed over before the assignment, which can drop the last reference to it.
void JsTypeRef::setClass(JsClass* cls)
{
    JsClass* old = m_cachedClass.get();
    if (m_owner && old && old != cls)
        retainReplaced(old);
    m_cachedClass = cls;
    m_classSlot = hasFlag(Bound) ? &m_cachedClass : nullptr;
}

void JsTypeRef::assign(const JsTypeRef& source)
{
    if (&source == this)
        return;
    if (hasFlag(Bound) && hasFlag(MergeOnAssign)) {
        JsClass* scope = m_owner ? m_owner->getScopeClass() : nullptr;
        JsFileUnit* unit = scope ? scope->fileUnit() : nullptr;
        JsOverlayMap local;
        JsOverlayMap* map = unit ? &unit->overlayClasses() : &local;
        // The map can be the file unit's own, and assign can run again inside the merge, so the
        // outer target is put back afterwards.
        JsClass* savedTarget = map->target;
        map->target = scope;
        // mergeAssign evaluates its source in place; working on a copy leaves the const source's
        // pending expression as it was.
        JsTypeRef copy(source);
        mergeAssign(copy, map);
        map->target = savedTarget;
        return;
    }
    m_typeName = source.m_typeName;
    m_elementTypeName = source.m_elementTypeName;
    if (source.m_classSlot)
        m_classSlot = source.m_classSlot;
    else
        setClass(source.heldClass());
    m_expression = source.m_expression;
    m_expressionScope = source.m_expressionScope;
    copyNonOwnerFlags(source.m_flags);
}

void JsTypeRef::ensureResolved()
{
    if (!m_expressionScope)
        return;
    JsClass* scope = m_expressionScope;
    // Cleared before the evaluation, so an expression that leads back to this reference finds
    // nothing pending and does not recurse without end.
    m_expressionScope = nullptr;
    JsTypeRef* declaring = nullptr;
    JsTypeRef result = evaluateJsExpressionType(m_expression, scope, nullptr, &declaring, nullptr, nullptr, false, true);
    JsTypeRef temp;
    temp.assign(result);
    if (declaring && declaring->isPending()) {
        declaring->ensureResolved();
        temp.assign(*declaring);
    }
    m_typeName = temp.m_typeName;
    m_elementTypeName = temp.m_elementTypeName;
    copyNonOwnerFlags(temp.m_flags);
    // The slot is shared only if a declaring reference was found; otherwise just the class is
    // taken over.
    if (declaring && temp.m_classSlot)
        m_classSlot = temp.m_classSlot;
    else
        setClass(temp.heldClass());
}

JsClass* JsTypeRef::resolve()
{
    ensureResolved();
    if (JsClass* held = heldClass())
        return held;
    // A null name is an error, while an empty one means that no type is known and gives nullptr.
    if (m_typeName.isNull())
        throw String::StringNullDereference;
    if (m_typeName.length() == 0)
        return nullptr;
    return lookupJsType(m_typeName);
}

JsClass* JsTypeRef::resolveLazilyIn(JsClass* scope)
{
    if (JsClass* held = heldClass())
        return held;
    return resolveOrCreate(newJsClass, nullptr, scope);
}

// Gives the reference a class to modify. With the name "15" and no class held, the library class
// "15" becomes the base of the new class, which also records "15" as its base type name, and both
// names here are then emptied. The owner's scope takes precedence over the scope passed in.
JsClass* JsTypeRef::resolveOrCreate(JsClass* (*factory)(), JsClass* existing, JsClass* scope)
{
    JsClass* base = resolve();
    if (!heldClass() || existing) {
        JsClass* made = existing ? existing : factory();
        JsClassRef keep(made);
        if (base && base != made)
            made->inheritFrom(base);
        if (m_typeName.length() > 0)
            made->setBaseTypeName(m_typeName);
        if (m_classSlot) {
            JsClass* old = m_classSlot->get();
            if (old && old != made)
                retainReplaced(old);
            *m_classSlot = made;
        } else {
            setClass(made);
        }
        made->elementType().assign(JsTypeRef(m_elementTypeName));
        JsClass* where = m_owner ? m_owner->getScopeClass() : scope;
        if (!made->enclosingScope() && where && where != made)
            made->setEnclosingScope(where);
    }
    m_typeName = String::emptyString();
    m_elementTypeName = String::emptyString();
    return heldClass();
}

// Picks the class p to end with: y itself if it is local and nothing is held, x if it is local, y
// unchanged if it is built in, otherwise a new instance made from y. Only a p that differs from y
// and is not foreign to the target is merged into, so built-in and foreign classes are not
// modified.
void JsTypeRef::mergeAssign(JsTypeRef& source, JsOverlayMap* map)
{
    ensureResolved();
    source.ensureResolved();
    // References assigned from one source during a walk share one class: the slot this one
    // ends with is recorded for the source's slot once the merge is done.
    bool recordSlot = false;
    if (map && source.m_classSlot && (!source.m_owner || !source.m_owner->isBuiltin())) {
        auto it = map->slotMap.find(source.m_classSlot);
        if (it != map->slotMap.end())
            m_classSlot = static_cast<JsClassRef*>(it->second);
        else
            recordSlot = true;
    }
    m_typeName = source.m_typeName;
    bool elementPending = false;
    if (source.m_elementTypeName.length() > 0) {
        if (!heldClass())
            m_elementTypeName = source.m_elementTypeName;
        else
            elementPending = true;
    }
    m_expression = source.m_expression;
    m_expressionScope = source.m_expressionScope;
    JsClass* target = map ? map->target : nullptr;
    JsClass* x = resolve();
    JsClass* y = source.resolve();
    JsClass* p = x;
    if (y && y != x) {
        bool yLocal = !y->isForeign(target);
        bool made = false;
        if (yLocal && !x) {
            p = y;
        } else if (x && !x->isForeign(target)) {
            p = x;
        } else if (y->isBuiltin()) {
            p = y;
        } else {
            p = static_cast<JsClass*>(y->newInstance());
            made = true;
        }
        JsClassRef keep(p);
        if (p != x) {
            if (made) {
                p->setEnclosingScope(target);
                // The null factory is not called, because p is passed as the existing class.
                resolveOrCreate(nullptr, p, nullptr);
            } else if (p == y && yLocal) {
                if (source.m_classSlot)
                    m_classSlot = source.m_classSlot;
                else
                    setClass(y);
            } else {
                setClass(y);
            }
        }
        if (p != y && !p->isForeign(target)) {
            p->assign(y);
            p->mergeFrom(y, map);
        }
    }
    // Left until now because p may differ from the class held at the start; an element type that p
    // already resolves is kept.
    if (elementPending && p && !p->isForeign(target) && !p->elementType().resolve())
        p->elementType().assign(JsTypeRef(source.m_elementTypeName));
    if (recordSlot && m_classSlot && m_classSlot != source.m_classSlot)
        map->slotMap.emplace(source.m_classSlot, m_classSlot);
}

void JsTypeRef::setElementType(const String& elementTypeName)
{
    ensureResolved();
    if (JsClass* held = heldClass())
        held->elementType().assign(JsTypeRef(elementTypeName));
    else
        m_elementTypeName = elementTypeName;
}

void JsTypeRef::applyOverlay(const JsOverlayMap* map)
{
    ensureResolved();
    if (!map || !m_classSlot)
        return;
    auto it = map->slotMap.find(m_classSlot);
    if (it != map->slotMap.end())
        m_classSlot = static_cast<JsClassRef*>(it->second);
}

JsTypeRef JsTypeRef::fromExpression(const String& expression, JsClass* scope, JsTypeRef** declaringRef, JsField** member)
{
    return evaluateJsExpressionType(expression, scope, nullptr, declaringRef, member, nullptr, false, false);
}
