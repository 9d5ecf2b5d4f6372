#include "assist/MemberAccess.h"

#include "codemodel/ClassInfo.h"
#include "codemodel/JavaModifiers.h"
#include "codemodel/PackageInfo.h"

#include <set>

namespace {

// The class that declares a member: a field's or method's class, a member class's outer
// class; null for a top-level class, a local or a parameter.
const ClassInfo* declaringClassOf(const LSymbol& member)
{
    if (dynamic_cast<const ClassInfo*>(&member))
        return member.parent ? member.parent->getEnclosingClass() : nullptr;
    if (!dynamic_cast<const FieldInfo*>(&member) && !dynamic_cast<const MethodInfo*>(&member))
        return nullptr;
    return member.getEnclosingClass();
}

// The class around a class's declaration (null for a top-level class).
ClassInfo* outerClassOf(const ClassInfo* cls)
{
    return cls->parent ? cls->parent->getEnclosingClass() : nullptr;
}

const ClassInfo* topLevelOf(const ClassInfo* cls)
{
    std::set<const ClassInfo*> seen;
    while (seen.insert(cls).second) {
        const ClassInfo* outer = outerClassOf(cls);
        if (!outer)
            break;
        cls = outer;
    }
    return cls;
}

bool samePackage(const ClassInfo* a, const ClassInfo* b)
{
    const PackageInfo* pa = a->getPackage();
    const PackageInfo* pb = b->getPackage();
    if (pa == pb)
        return true;
    return pa && pb && pa->name == pb->name;
}

bool sameClass(const ClassInfo* a, const ClassInfo* b)
{
    return a == b || (a && b && !a->qualifiedName.isEmpty() && a->qualifiedName == b->qualifiedName);
}

// Whether `sub` is `base` or extends it, through its superclasses.
bool isSubclass(const ClassInfo* sub, const ClassInfo* base)
{
    std::set<const ClassInfo*> seen;
    antlr_improved::RefCount<ClassInfo> held;
    for (const ClassInfo* c = sub; c && seen.insert(c).second;) {
        if (sameClass(c, base))
            return true;
        held = c->getSuperclass();
        c = held.get();
    }
    return false;
}

} // namespace

MemberAccess::MemberAccess(ClassInfo* from, ClassInfo* qualifier, bool selfQualifier, const ClassInfo* arrayClass)
    : m_from(from), m_qualifier(qualifier), m_selfQualifier(selfQualifier), m_arrayClass(arrayClass)
{
}

bool MemberAccess::allows(const LSymbol& member) const
{
    const ClassInfo* declaring = declaringClassOf(member);
    if (!m_from || !declaring)
        return true;
    // An array's length and clone() are public; its other members are Object's.
    if (m_arrayClass && (sameClass(declaring, m_arrayClass)
                         || (m_qualifier && sameClass(m_qualifier, m_arrayClass) && member.getSymbolName() == String("clone"))))
        return true;
    const JavaModifiers& modifiers = member.getModifiers();
    if (modifiers.test(JavaModifiers::Public))
        return true;
    if (modifiers.test(JavaModifiers::Private))
        return sameClass(topLevelOf(m_from), topLevelOf(declaring));
    // Members of an interface are public unless declared private.
    if (declaring->getModifiers().test(JavaModifiers::Interface) || declaring->getModifiers().test(JavaModifiers::Annotation))
        return true;
    // A protected member is inherited by every subclass; a package member only through
    // subclasses in its own package.
    if (samePackage(m_from, declaring) && (modifiers.test(JavaModifiers::Protected) || inheritedWithinPackage(declaring)))
        return true;
    return modifiers.test(JavaModifiers::Protected) && protectedAllows(member, declaring);
}

bool MemberAccess::inheritedWithinPackage(const ClassInfo* declaring) const
{
    // The class whose member the name is: the qualifier's, else the innermost class around the
    // code that extends the declaring class (none: a member of an enclosing class).
    const ClassInfo* subject = m_qualifier;
    std::set<const ClassInfo*> seen;
    for (const ClassInfo* c = m_from; !subject && c && seen.insert(c).second; c = outerClassOf(c))
        if (isSubclass(c, declaring))
            subject = c;
    // Every class on the way up to the declaring class lies in its package.
    seen.clear();
    antlr_improved::RefCount<ClassInfo> held;
    for (const ClassInfo* c = subject; c && seen.insert(c).second;) {
        if (sameClass(c, declaring))
            return true;
        if (!samePackage(c, declaring))
            return !isSubclass(c, declaring);
        held = c->getSuperclass();
        c = held.get();
    }
    return true;
}

bool MemberAccess::protectedAllows(const LSymbol& member, const ClassInfo* declaring) const
{
    // From the code of a subclass of the declaring class, or of a class nested in one; an
    // instance member through an expression other than this or super only when the
    // expression's class is that subclass or one of its own subclasses.
    std::set<const ClassInfo*> seen;
    for (const ClassInfo* c = m_from; c && seen.insert(c).second; c = outerClassOf(c)) {
        if (!isSubclass(c, declaring))
            continue;
        if (member.isStatic() || !m_qualifier || m_selfQualifier)
            return true;
        if (isSubclass(m_qualifier, c))
            return true;
    }
    return false;
}
