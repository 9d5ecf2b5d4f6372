/*
 * Finds the references that break when members of a class move into a new superclass, an interface
 * or a subclass, and words each as a message for the user. Members are first registered through
 * addMoving; problems() then runs the checks over them and over the members that stay, and
 * collects the messages in one list. The checks walk the syntax tree of a declaration, resolve
 * identifiers to symbols and compare the owner of each symbol with the class, its enclosing
 * classes and its superclasses. Which checks apply depends on the kind of the new type, and some
 * return at once for the other kinds.
 */
#include "refactor/MovedMemberUses.h"

#include "refactor/AstQueries.h"
#include "refactor/MemberSourceText.h"

#include "analysis/SymbolAtNode.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/MethodInfo.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

namespace {

QString qtext(const String& s)
{
    return s.isNull() ? QString() : s.toCString();
}

// Calls visit for every node of the member's declaration, or of its header only (its body
// left out).
template <class Visit>
void walkDeclaration(const antlr::RefAST& node, bool headerOnly, Visit visit)
{
    // A member without a declaration node is skipped silently, so it yields no problems.
    if (!node)
        return;
    if (!headerOnly) {
        walkSubtree(node, visit);
        return;
    }
    // The node itself is visited too, then each child subtree except a direct SLIST child.
    // Parameter types, the result type and the like are therefore still checked when only the
    // header moves.
    visit(node);
    for (antlr::RefAST c = node->getFirstChild(); c; c = c->getNextSibling())
        if (c->getType() != JavaTokenTypes::SLIST)
            walkSubtree(c, visit);
}

// The first child of a DOT node is what qualifies its name: this, super or an expression.
bool qualifiedBy(TNode* parent, const antlr::RefAST& name, int qualifierType)
{
    // In "a.b" both names are children of the DOT. Comparing the first child with the name keeps
    // "a" from counting as qualified by itself.
    return parent && parent->getType() == JavaTokenTypes::DOT && parent->getFirstChild() != name && parent->getFirstChild()->getType() == qualifierType;
}

bool isQualified(TNode* parent, const antlr::RefAST& name)
{
    return parent && parent->getType() == JavaTokenTypes::DOT && parent->getFirstChild() != name;
}

} // namespace

MovedMemberUses::MovedMemberUses(ClassInfo* given, NewType k, const QString& name) : cls(given), kind(k), newName(name) {}

void MovedMemberUses::addMoving(const LSymbolRef& member, bool headerOnly)
{
    if (!member)
        return;
    // The pair keeps whether the body stays behind, while movingSymbols answers by address whether
    // a symbol moves at all. Both must be filled together, as the checks read one or the other.
    moving.emplace_back(member, headerOnly);
    movingSymbols.insert(member.get());
}

bool MovedMemberUses::enclosesClass(const void* unit) const
{
    // Starts at the parent, so the class does not count as enclosing itself.
    for (CodeUnit* p = cls->parent; p; p = p->parent)
        if (p == unit)
            return true;
    return false;
}

bool MovedMemberUses::enclosesTarget(const void* unit) const
{
    // Without a target the loop does not run and the answer is false, so uses of an enclosing
    // class's members are then reported.
    for (CodeUnit* p = target ? target->parent : nullptr; p; p = p->parent)
        if (p == unit)
            return true;
    return false;
}

// Names what in the target would capture an unqualified use of the symbol once the code stands
// there; an empty result means no capture. A field clashes by name alone. A method clashes only
// when the name is equal and matches() fails: a matching one is passed over.
QString MovedMemberUses::subclassTakes(const LSymbol& symbol) const
{
    if (!target)
        return QString();
    if (dynamic_cast<const FieldInfo*>(&symbol)) {
        for (const LSymbolRef& f : target->getFields())
            if (f->name.equals(symbol.name))
                return QStringLiteral("the field");
        return QString();
    }
    const auto* method = dynamic_cast<const MethodInfo*>(&symbol);
    if (!method)
        return QString();
    for (const LSymbolRef& m : target->getMethods()) {
        auto* own = dynamic_cast<MethodInfo*>(m.get());
        if (own && !own->isConstructor() && own->name.equals(symbol.name) && !own->matches(*method))
            return QStringLiteral("an overload");
    }
    return QString();
}

// The opposite direction of checkUsesOf: members that stay in the class and refer to one that goes
// down to the subclass, where the class can no longer reach it. Members moved by header only are
// in movingSymbols and are not scanned here.
void MovedMemberUses::checkUsesOfPushedDown(QStringList& found) const
{
    if (kind != NewType::Subclass)
        return;
    for (const LSymbolRef& s : cls->getFields())
        if (!movingSymbols.count(s.get()))
            walkSubtree(declarationNodeOf(dynamic_cast<CommonInfo*>(s.get())), [&](const antlr::RefAST& n) { reportUseOfMoving(n, s, found); });
    for (const LSymbolRef& s : cls->getMethods())
        if (!movingSymbols.count(s.get()))
            walkSubtree(declarationNodeOf(dynamic_cast<CommonInfo*>(s.get())), [&](const antlr::RefAST& n) { reportUseOfMoving(n, s, found); });
}

void MovedMemberUses::reportUseOfMoving(const antlr::RefAST& n, const LSymbolRef& user, QStringList& found) const
{
    if (n->getType() != JavaTokenTypes::IDENT)
        return;
    const LSymbolRef symbol = findReferencedSymbol(n);
    if (!symbol || !movingSymbols.count(symbol.get()))
        return;
    const QString problem = QStringLiteral("%1 uses %2, which leaves class %3").arg(qtext(user->name), qtext(symbol->name), qtext(cls->name));
    if (!found.contains(problem))
        found << problem;
}

bool MovedMemberUses::ownedByClassOrSupers(const void* owner) const
{
    // The limit of 100 steps ends the walk even if the superclass chain in the model loops. The
    // class itself counts as the first step.
    int depth = 0;
    for (ClassInfoRef c(cls); c && depth < 100; c = c->getSuperclass(), ++depth)
        if (c.get() == owner)
            return true;
    return false;
}

// A new superclass is put between the class and its old superclass. A method that stays behind can
// still be called from moved code if it overrides an inherited one, because the new class inherits
// that one. Private and static methods do not override, so they are ruled out on both sides.
bool MovedMemberUses::newTypeInheritsOverridden(const MethodInfo* method) const
{
    if (kind != NewType::Superclass || method->getModifiers().test(JavaModifiers::Static) || method->getModifiers().test(JavaModifiers::Private))
        return false;
    int depth = 0;
    for (ClassInfoRef c = cls->getSuperclass(); c && depth < 100; c = c->getSuperclass(), ++depth)
        for (const LSymbolRef& m : c->getMethods()) {
            auto* other = dynamic_cast<MethodInfo*>(m.get());
            if (other && !other->isConstructor() && !other->getModifiers().test(JavaModifiers::Private)
                && !other->getModifiers().test(JavaModifiers::Static) && other->matches(*method))
                return true;
        }
    return false;
}

void MovedMemberUses::checkUsesOf(const LSymbolRef& member, bool headerOnly, QStringList& found) const
{
    const QString user = qtext(member->name);
    const QString className = qtext(cls->name);
    walkDeclaration(declarationNodeOf(dynamic_cast<CommonInfo*>(member.get())), headerOnly, [&](const antlr::RefAST& n) {
        if (n->getType() != JavaTokenTypes::IDENT)
            return;
        TNode* parent = asTNode(n) ? asTNode(n)->getParent() : nullptr;
        if (qualifiedBy(parent, n, JavaTokenTypes::LITERAL_super))
            return; // the old superclass is the new class's superclass too
        const LSymbolRef symbol = findReferencedSymbol(n);
        if (!symbol || movingSymbols.count(symbol.get()))
            return;
        // The parent of a class member is a class; a field symbol with another parent belongs to
        // the moved code itself and travels with it.
        if (dynamic_cast<FieldInfo*>(symbol.get()) && !dynamic_cast<ClassInfo*>(symbol->parent))
            return; // a local or a parameter
        auto* type = dynamic_cast<ClassInfo*>(symbol.get());
        CodeUnit* owner = type ? type->parent : symbol->parent;
        auto* ownerClass = dynamic_cast<ClassInfo*>(owner);
        auto* constructor = dynamic_cast<MethodInfo*>(symbol.get());
        // From here on the pointer is set for constructors only; an ordinary method is handled as
        // a plain member.
        if (constructor && !constructor->isConstructor())
            constructor = nullptr;
        if (constructor && !constructor->getModifiers().test(JavaModifiers::Private))
            return; // new C(...) reaches it from anywhere in the package
        const QString used = constructor && ownerClass ? qtext(ownerClass->name) : qtext(symbol->name);
        // "this.x" counts as unqualified, since "this" means the new type after the move. For
        // "other.x" the qualifier still leads to the same object.
        const bool qualified = isQualified(parent, n) && !qualifiedBy(parent, n, JavaTokenTypes::LITERAL_this);
        QString problem;
        // The private test stands before the return for qualified uses, because a qualifier does
        // not help to reach a private member: "other.secret" is reported, "other.open" is not. The
        // "stays in" wording is kept for an unqualified non-constructor member of this class when
        // the new type is no subclass.
        if (symbol->getModifiers().test(JavaModifiers::Private) && ownerClass)
            problem = qualified || owner != cls || constructor || kind == NewType::Subclass ? QStringLiteral("%1 uses %2, which is private in class %3").arg(user, used, qtext(ownerClass->name))
                                                : QStringLiteral("%1 uses %2, which stays in class %3").arg(user, used, className);
        else if (qualified)
            return; // reached through its qualifier as before
        else if (kind == NewType::Subclass) {
            // A target nested in the same enclosing class still sees its members, so only a target
            // outside it loses them.
            if (ownerClass && enclosesClass(owner) && !enclosesTarget(owner))
                problem = QStringLiteral("%1 uses %2 of the enclosing class %3").arg(user, used, qtext(ownerClass->name));
            else if (const QString taken = ownerClass && ownedByClassOrSupers(owner) ? subclassTakes(*symbol) : QString(); !taken.isEmpty())
                problem = QStringLiteral("%1 uses %2, which %3 of class %4 would take").arg(user, used, taken, newName);
        } else if (owner == cls) {
            auto* method = dynamic_cast<MethodInfo*>(symbol.get());
            if (!method || !newTypeInheritsOverridden(method))
                problem = QStringLiteral("%1 uses %2, which stays in class %3").arg(user, used, className);
        } else if (ownerClass && enclosesClass(owner)) {
            // Reached for a new superclass or interface only; the subclass case was settled above.
            problem = QStringLiteral("%1 uses %2 of the enclosing class %3").arg(user, used, qtext(ownerClass->name));
        } else if (ownerClass && kind == NewType::Interface && ownedByClassOrSupers(owner)) {
            // The class's own members were caught earlier, so this concerns members inherited from
            // its superclasses, which an interface does not get.
            problem = QStringLiteral("%1 uses %2 of class %3, which %4 does not inherit").arg(user, used, qtext(ownerClass->name), newName);
        }
        if (!problem.isEmpty() && !found.contains(problem))
            found << problem;
    });
}

void MovedMemberUses::checkBlankFinal(const LSymbolRef& member, QStringList& found) const
{
    if (!dynamic_cast<FieldInfo*>(member.get()) || !member->getModifiers().test(JavaModifiers::Final))
        return;
    const antlr::RefAST node = declarationNodeOf(dynamic_cast<CommonInfo*>(member.get()));
    // An initializer is a direct ASSIGN child of the declaration. "final int a = 1;" passes, while
    // "final int a;" is reported because its value is assigned elsewhere in the class.
    if (!node || childOfType(node, JavaTokenTypes::ASSIGN))
        return;
    const QString problem = QStringLiteral("%1 is final without a value: class %2 gives it one").arg(qtext(member->name), qtext(cls->name));
    if (!found.contains(problem))
        found << problem;
}

// After the move, "super.name" in code left in the class finds the new superclass first. The
// comparison is by name alone, so an overload with other parameters is reported as well.
void MovedMemberUses::checkSuperUsesLeft(QStringList& found) const
{
    if (kind != NewType::Superclass)
        return;
    std::set<QString> movedBodies, madeAbstract;
    for (const auto& [member, headerOnly] : moving)
        (headerOnly ? madeAbstract : movedBodies).insert(qtext(member->name));
    std::vector<LSymbolRef> staying;
    for (const LSymbolRef& f : cls->getFields())
        staying.push_back(f);
    for (const LSymbolRef& m : cls->getMethods())
        staying.push_back(m);
    for (const LSymbolRef& s : staying) {
        // A member registered with its header only keeps its body in the class, so that body is
        // still scanned; only members whose body leaves are skipped.
        const bool bodyMoves = movingSymbols.count(s.get()) && std::none_of(moving.begin(), moving.end(), [&s](const auto& p) {
                                   return p.first.get() == s.get() && p.second;
                               });
        if (bodyMoves)
            continue;
        walkSubtree(declarationNodeOf(dynamic_cast<CommonInfo*>(s.get())), [&](const antlr::RefAST& n) {
            TNode* parent = n->getType() == JavaTokenTypes::IDENT && asTNode(n) ? asTNode(n)->getParent() : nullptr;
            if (!qualifiedBy(parent, n, JavaTokenTypes::LITERAL_super))
                return;
            const QString name = QString::fromStdString(n->getText());
            QString problem;
            // When one overload becomes abstract and another moves with its body, the name is in
            // both sets and the abstract message wins.
            if (madeAbstract.count(name))
                problem = QStringLiteral("super.%1 in %2 would reach the abstract %1 of class %3").arg(name, qtext(s->name), newName);
            else if (movedBodies.count(name))
                problem = QStringLiteral("super.%1 in %2 would reach the %1 moved into class %3").arg(name, qtext(s->name), newName);
            if (!problem.isEmpty() && !found.contains(problem))
                found << problem;
        });
    }
}

QStringList MovedMemberUses::problems() const
{
    // One list is shared by the checks, each of which looks for its message there before adding
    // it, so a use repeated within a member is reported once.
    QStringList found;
    for (const auto& [member, headerOnly] : moving) {
        checkUsesOf(member, headerOnly, found);
        if (!headerOnly)
            checkBlankFinal(member, found);
    }
    checkSuperUsesLeft(found);
    checkUsesOfPushedDown(found);
    return found;
}
