#pragma once

#include "codemodel/LSymbol.h"

#include <QString>
#include <QStringList>

#include <set>

class ClassInfo;
class MethodInfo;

// What moving members of a class into a new type would change in the names they use and in the
// names the class's remaining code uses: the new type is a superclass put between the class and
// its superclass, or an interface the class implements. A use is reported when, from the new
// type, it would bind to another declaration (a field of the class that a field of the old
// superclass would shadow, a method of the class that the new type does not inherit, a member
// of an enclosing class) or would lose its access (a private member reached by name or through
// a qualifier); and in the class's own code a super call that would reach a moved body or a
// declaration made abstract. Each report names the use. The caller holds the code-model lock.
class MovedMemberUses
{
public:
    enum class NewType { Superclass, Interface };

    MovedMemberUses(ClassInfo* cls, NewType kind, const QString& newName);

    // A member that moves; headerOnly: only its declaration goes into the new type (a method
    // made abstract there, an interface's method), its body stays in the class.
    void addMoving(const LSymbolRef& member, bool headerOnly);
    // The problems found, each once, in the order met.
    QStringList problems() const;

private:
    void checkUsesOf(const LSymbolRef& member, bool headerOnly, QStringList& found) const;
    void checkBlankFinal(const LSymbolRef& member, QStringList& found) const;
    void checkSuperUsesLeft(QStringList& found) const;
    // Whether the new type inherits a method that the class's method overrides (so a call of
    // it from there still reaches the class's method).
    bool newTypeInheritsOverridden(const MethodInfo* method) const;
    bool enclosesClass(const void* unit) const;
    bool ownedByClassOrSupers(const void* owner) const;

    ClassInfo* cls;
    NewType kind;
    QString newName;
    std::vector<std::pair<LSymbolRef, bool>> moving;
    std::set<const LSymbol*> movingSymbols;
};
