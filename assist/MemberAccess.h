#pragma once

class ClassInfo;
class LSymbol;

// Which members the code of one class may use, by Java's access rules: a private member only
// inside the top-level class that declares it, a package member inside its package and reached
// through classes of that package only, a protected one there and in subclasses, an instance
// member of those through an expression of the subclass's own type (or this and super). The member lists offer only what passes. The caller
// holds the code-model lock.
class MemberAccess
{
public:
    // `from`: the class whose code asks (null: no class, everything passes); `qualifier`: the
    // class of the expression before the '.' (null for a name typed alone); `selfQualifier`: that
    // expression is this or super; `arrayClass`: the model's class of arrays, whose members are
    // public.
    MemberAccess(ClassInfo* from, ClassInfo* qualifier, bool selfQualifier, const ClassInfo* arrayClass);

    bool allows(const LSymbol& member) const;

private:
    bool protectedAllows(const LSymbol& member, const ClassInfo* declaring) const;
    // Whether a package member of the declaring class is a member of the class it is reached
    // through: each class from there up to the declaring class is in the declaring class's
    // package.
    bool inheritedWithinPackage(const ClassInfo* declaring) const;

    ClassInfo* m_from;
    ClassInfo* m_qualifier;
    bool m_selfQualifier;
    const ClassInfo* m_arrayClass;
};
