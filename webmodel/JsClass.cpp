/*
 * Builds and merges the object types and scopes of the JavaScript model. The member collections
 * made here are views that own no nodes: new members go into a separate owning list, so a member
 * can be replaced or moved between the collections without being freed. A declaration first looks
 * for a member of the same name to reuse, but one whose owner is another class counts as inherited
 * and is replaced, not changed. Merging runs under a depth limit and a busy mark that end cycles.
 */
#include "webmodel/JsClass.h"

#include "webmodel/JsClassTeardown.h"
#include "webmodel/JsCollection.h"
#include "webmodel/JsField.h"
#include "webmodel/JsFileUnit.h"
#include "webmodel/JsMethodType.h"
#include "webmodel/JsTypeLibrary.h"

// A node without a scope class is never foreign, and one in a built-in class is foreign to every
// context. Otherwise the file units are compared, where a context without a scope class counts as
// having no unit. With no context, belonging to any file unit is enough.
bool JsNode::isForeign(const JsNode* context) const
{
    JsClass* cls = getScopeClass();
    if (!cls)
        return false;
    if (cls->isBuiltin())
        return true;
    if (context) {
        JsClass* contextClass = context->getScopeClass();
        return cls->fileUnit() != (contextClass ? contextClass->fileUnit() : nullptr);
    }
    return cls->fileUnit() != nullptr;
}

const String& jsThisName()
{
    static const String name("this");
    return name;
}

const String& userObjectTypeName()
{
    static const String name("UserObject");
    return name;
}

JsClass::JsClass(int kind) : JsNode(kind)
{
    m_elementType.bindTo(this);
}

JsClass::~JsClass()
{
    JsClassTeardown parts;
    parts.takeCollections(m_fields, m_functions, m_ownedMembers);
    parts.takeRetained(m_retainedClasses);
    parts.takeClass(m_elementType.takeOwnClass());
    JsClassTeardown::release(std::move(parts));
}

JsClass* newJsClass()
{
    return new JsClass(JsNode::ObjectKind);
}

JsClass* newJsMethodType()
{
    return new JsMethodType;
}

String describeJsType(JsClass* cls)
{
    return cls ? cls->getTypeText() : String("?");
}

String JsClass::toString() const
{
    return m_name.isNull() ? String::emptyString() : m_name;
}

String JsClass::getTypeText() const
{
    return toString();
}

String JsClass::getTypeName() const
{
    if (m_name.isNull() || m_name.length() == 0)
        return userObjectTypeName();
    return m_name;
}

JsNode* JsClass::newInstance() const
{
    return new JsClass(ObjectKind);
}

String JsClass::dump()
{
    String base = String::emptyString();
    if (!m_baseTypeName.isNull() && !(m_baseTypeName == String("3"))) {
        JsClass* baseClass = lookupJsType(m_baseTypeName);
        base = String("<") + (baseClass ? baseClass->getTypeName() : String("?") + m_baseTypeName) + String(">");
    }
    bool hasMembers = (m_fields && m_fields->size() > 0) || (m_functions && m_functions->size() > 0);
    if (!hasMembers)
        return toString() + base;
    String text = String("(") + toString() + base;
    if (m_functions) {
        for (int i = 0; i < m_functions->size(); ++i) {
            auto* member = static_cast<JsField*>(m_functions->get(i));
            if (!member || member->isBuiltin())
                continue;
            auto* fn = dynamic_cast<JsMethodType*>(member->type().resolve());
            text += String(" |");
            if (!fn)
                text += member->getDescription();
            else if (fn->isBuiltin())
                text += fn->getName();
            else if (fn->getBodyScope() != this)
                text += fn->getBodyScope()->dump();
        }
    }
    if (m_fields) {
        for (int i = 0; i < m_fields->size(); ++i) {
            auto* member = static_cast<JsField*>(m_fields->get(i));
            if (member && !member->isBuiltin())
                text += String(" |") + member->getDescription();
        }
    }
    return text + String(")");
}

// Replaces the fields with a view of the base's fields followed by its functions; m_functions
// stays as it is. The members keep their owner, which is how takeForDeclaration later recognises
// them as inherited. A null base just empties the fields.
void JsClass::inheritFrom(JsClass* base)
{
    delete m_fields;
    m_fields = nullptr;
    if (!base)
        return;
    if (base->m_fields)
        m_fields = base->m_fields->clone();
    if (base->m_functions) {
        if (m_fields)
            m_fields->addAll(base->m_functions);
        else
            m_fields = base->m_functions->clone();
    }
}

// The other's members are appended, so on a name clash within a collection find still returns the
// member that was there first.
void JsClass::mixIn(JsClass* other)
{
    if (!other)
        return;
    if (other->m_fields) {
        if (m_fields)
            m_fields->addAll(other->m_fields);
        else
            m_fields = other->m_fields->clone();
    }
    if (other->m_functions) {
        if (m_functions)
            m_functions->addAll(other->m_functions);
        else
            m_functions = other->m_functions->clone();
    }
}

JsField* JsClass::findMember(const String& name) const
{
    if (m_fields) {
        if (JsNode* n = m_fields->find(name))
            return static_cast<JsField*>(n);
    }
    if (m_functions) {
        if (JsNode* n = m_functions->find(name))
            return static_cast<JsField*>(n);
    }
    return nullptr;
}

JsNodeList* JsClass::ownedMembers()
{
    if (!m_ownedMembers)
        m_ownedMembers = newJsNodeList(true);
    return m_ownedMembers;
}

void JsClass::adoptMember(JsNode* member)
{
    ownedMembers()->add(member);
}

// Prefers an entry in the matching collection. Failing that, the name is taken out of the other
// collection even when its member is foreign and not reused, so that it changes kind: "var f"
// after "function f" leaves f in the fields only.
JsClass::Declaration JsClass::takeForDeclaration(JsCollection* own, JsCollection* other, const String& name)
{
    Declaration d;
    if (own) {
        d.member = static_cast<JsField*>(own->find(name));
        d.inherited = d.member && d.member->getOwner() != this;
    }
    if (!d.member && other) {
        auto* found = static_cast<JsField*>(other->find(name));
        if (found) {
            other->put(name, nullptr);
            if (!found->isForeign(this)) {
                d.member = found;
                d.inherited = found->getOwner() != this;
                d.fromOther = true;
            }
        }
    }
    return d;
}

void JsClass::storeDeclared(JsCollection*& collection, const Declaration& d, JsField* member, const String& name)
{
    if (!collection)
        collection = newJsCollection(false);
    // put swaps the member within its slot and so keeps the order; a member that came from the
    // other collection has no entry here yet and is appended.
    if (d.member && !d.fromOther)
        collection->put(name, member);
    else
        collection->add(member);
}

JsField* JsClass::newOwnMember(const String& name)
{
    auto* member = new JsField;
    member->setOwner(this);
    member->setName(name);
    adoptMember(member);
    return member;
}

JsField* JsClass::addMember(const JsTypeRef& type, bool mergeThis, const String& name)
{
    Declaration d = takeForDeclaration(m_fields, m_functions, name);
    // An inherited member is shared with the class that owns it, so a new member takes its place
    // here and the owner's type stays unchanged.
    if (!d.member || d.inherited) {
        JsField* member = newOwnMember(name);
        if (mergeThis && name == jsThisName())
            member->type().setFlag(JsTypeRef::MergeOnAssign);
        member->type().assign(type);
        storeDeclared(m_fields, d, member, name);
        return member;
    }
    if (d.fromOther)
        storeDeclared(m_fields, d, d.member, name);
    d.member->type().assign(type);
    return d.member;
}

JsField* JsClass::addMethod(const JsTypeRef& returnType, bool builtin, const String& name, const String& parameterText)
{
    Declaration d = takeForDeclaration(m_functions, m_fields, name);
    JsField* member = (!d.member || d.inherited) ? newOwnMember(name) : d.member;
    member->makeFunctionType(builtin, parameterText)->returnType().assign(returnType);
    if (member != d.member || d.fromOther)
        storeDeclared(m_functions, d, member, name);
    return member;
}

// Replaces the name where it is held, functions first, and passes ownership of the member to this
// class. A displaced member that this class owns lives on in the owning list until the class goes.
void JsClass::putMember(const String& name, JsField* member)
{
    if (m_functions && m_functions->find(name)) {
        m_functions->put(name, member);
    } else {
        if (!m_fields)
            m_fields = newJsCollection(false);
        m_fields->put(name, member);
    }
    adoptMember(member);
}

JsField* JsClass::ensureField(const String& name)
{
    if (m_fields) {
        if (JsNode* n = m_fields->find(name))
            return static_cast<JsField*>(n);
    }
    // Without this removal addMember could find the function and reuse its member instead of
    // making a fresh field.
    if (m_functions && m_functions->find(name))
        m_functions->put(name, nullptr);
    return addMember(JsTypeRef(String::emptyString()), false, name);
}

void JsClass::setEnclosingScope(JsClass* scope)
{
    setOwner(scope);
    // The unit is copied at this moment, so a scope's own unit has to be set before its inner
    // scopes are attached.
    m_fileUnit = scope ? scope->fileUnit() : nullptr;
}

void JsClass::setExtent(int startLine, int startColumn, int endLine, int endColumn)
{
    m_startLine = startLine;
    m_startColumn = startColumn;
    m_endLine = endLine;
    m_endColumn = endColumn;
}

JsCollection* JsClass::getAllMembers() const
{
    JsCollection* all = newJsCollection(false);
    all->addAll(m_fields);
    all->addAll(m_functions);
    if (kind() == FunctionKind)
        all->add(getPrototypeMember());
    return all;
}

JsCollection* JsClass::getScopeChainMembers() const
{
    JsCollection* all = newJsCollection(false);
    // Walks from the inside out, so a lookup by name in the result meets the innermost declaration
    // first; shadowed ones stay behind it.
    for (const JsClass* c = this; c; c = c->enclosingScope()) {
        all->addAll(c->m_fields);
        all->addAll(c->m_functions);
    }
    return all;
}

const JsCollection* JsClass::getFieldCollection() const
{
    return m_fields ? m_fields : emptyJsCollection();
}

const JsCollection* JsClass::getMethodCollection() const
{
    return m_functions ? m_functions : emptyJsCollection();
}

// Both the fields and the functions of the source end up in m_fields.
void JsClass::mergeCollection(const JsCollection* source, JsOverlayMap* map)
{
    if (!m_fields)
        m_fields = newJsCollection(false);
    JsClass* target = map->target;
    for (int i = 0; i < source->size(); ++i) {
        JsNode* n = source->get(i);
        if (!n)
            continue;
        String name = n->getName();
        JsNode* e = m_fields->find(name);
        JsNode* p = nullptr;
        bool made = false;
        // A local e is kept and n merged into it. Otherwise n itself is shared when it is not
        // built-in and displaces a foreign e, or when there is no e and n is local to the target.
        // What remains, such as a foreign n without an e, gets a new instance, because merging
        // into a shared node would change the other class as well.
        if (e && !e->isForeign(target))
            p = e;
        else if (e == n)
            p = n;
        else if (e ? !n->isBuiltin() : !n->isForeign(target))
            p = n;
        else {
            p = n->newInstance();
            made = true;
            adoptMember(p);
        }
        if (p != e) {
            if (made)
                p->setOwner(target);
            if (name.isNull() || name.length() == 0) {
                p->setName(String::emptyString());
                m_fields->add(p);
            } else {
                m_fields->put(name, p);
            }
            // The new instance first takes over the foreign entry it displaces and then, below, n,
            // so that it carries both.
            if (p != n && e && !e->isBuiltin()) {
                p->assign(e);
                p->mergeFrom(e, map);
            }
        }
        if (p != n && !p->isForeign(target)) {
            p->assign(n);
            p->mergeFrom(n, map);
        }
    }
}

void JsClass::mergeFrom(JsNode* other, JsOverlayMap* map)
{
    auto* o = dynamic_cast<JsClass*>(other);
    // A class already being merged into is skipped, which ends cycles such as a member whose type
    // leads back to its own class; the depth limit bounds long chains that never repeat.
    if (!o || m_busy != 0 || !map || map->depth >= JsOverlayMap::MaxMergeDepth)
        return;
    m_busy = 1;
    ++map->depth;
    // Nested merges set their own target, so the outer one must be put back before its loop goes
    // on.
    JsClass* savedTarget = map->target;
    map->target = this;
    if (o->m_fields && o->m_fields->size() > 0)
        mergeCollection(o->m_fields, map);
    if (o->m_functions && o->m_functions->size() > 0)
        mergeCollection(o->m_functions, map);
    m_elementType.mergeAssign(o->m_elementType, map);
    map->target = savedTarget;
    --map->depth;
    --m_busy;
}
