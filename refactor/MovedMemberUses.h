#pragma once

#include "codemodel/LSymbol.h"

#include <antlr/AST.hpp>

#include <QString>
#include <QStringList>

#include <set>

class ClassInfo;
class MethodInfo;

// What moving members of a class into another type would change in the names they use and in
// the names the class's remaining code uses: the type is a new superclass put between the class
// and its superclass, a new interface the class implements, or a subclass the members are pushed
// down into. A use is reported when, from the new
// type, it would bind to another declaration (a field of the class that a field of the old
// superclass would shadow, a method of the class that the new type does not inherit, a member
// of an enclosing class) or would lose its access (a private member reached by name or through
// a qualifier; from a subclass, a field of its own of the name, or an overload of its own); and
// in the class's own code a super call that would reach a moved body or a declaration made
// abstract, or, pushed down, a use of what leaves the class. Each report names the use. The caller holds the code-model lock.
class MovedMemberUses
{
public:
    enum class NewType { Superclass, Interface, Subclass };

    MovedMemberUses(ClassInfo* cls, NewType kind, const QString& newName);
    // The members go down into this subclass of the class (kind Subclass).
    void setSubclass(ClassInfo* subclass) { target = subclass; }

    // A member that moves; headerOnly: only its declaration goes into the new type (a method
    // made abstract there, an interface's method), its body stays in the class.
    void addMoving(const LSymbolRef& member, bool headerOnly);
    // The problems found, each once, in the order met.
    QStringList problems() const;

private:
    void checkUsesOf(const LSymbolRef& member, bool headerOnly, QStringList& found) const;
    void checkBlankFinal(const LSymbolRef& member, QStringList& found) const;
    void checkSuperUsesLeft(QStringList& found) const;
    void checkUsesOfPushedDown(QStringList& found) const;
    // What the subclass declares of its own that a use of the symbol would reach instead.
    QString subclassTakes(const LSymbol& symbol) const;
    // Whether the new type inherits a method that the class's method overrides (so a call of
    // it from there still reaches the class's method).
    bool newTypeInheritsOverridden(const MethodInfo* method) const;
    void reportUseOfMoving(const antlr::RefAST& node, const LSymbolRef& user, QStringList& found) const;
    bool enclosesClass(const void* unit) const;
    bool enclosesTarget(const void* unit) const;
    bool ownedByClassOrSupers(const void* owner) const;

    ClassInfo* cls;
    ClassInfo* target = nullptr;
    NewType kind;
    QString newName;
    std::vector<std::pair<LSymbolRef, bool>> moving;
    std::set<const LSymbol*> movingSymbols;
};
