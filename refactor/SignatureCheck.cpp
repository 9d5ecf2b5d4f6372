#include "refactor/SignatureCheck.h"

#include "refactor/AstQueries.h"
#include "refactor/OverrideCollector.h"
#include "refactor/RefactorMessages.h"
#include "refactor/RefactorOperation.h"
#include "refactor/ReferenceSearch.h"
#include "refactor/ReferenceSearchOptions.h"

#include "analysis/ArgumentChecks.h"
#include "analysis/ExpressionTyping.h"
#include "analysis/SourceFileInfo.h"
#include "analysis/SymbolAtNode.h"
#include "analysis/TreeNodeHandle.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/PackageManager.h"
#include "codemodel/ScopeLookup.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <QFileInfo>

#include <algorithm>

using antlr::RefAST;

namespace {

QString symbolName(const LSymbol& symbol)
{
    const String name = symbol.getSymbolName();
    return name.isNull() ? QString() : name.toCString();
}

const QString VariableArityMark = QStringLiteral("...");

// A parameter's type as written: "String... parts" for a variable arity.
QString parameterTypeText(const MethodInfo& method, int index, bool variableArity)
{
    JavaType type = method.getParameterType(index);
    if (variableArity && type.dimensions > 0) {
        type.dimensions -= 1;
        return QString(type.toString().toCString()) + VariableArityMark;
    }
    return type.toString().toCString();
}

// The type of a row's text; "T..." is an array of T.
JavaType rowType(const QString& text)
{
    QString written = text.trimmed();
    const bool variable = written.endsWith(VariableArityMark);
    if (variable)
        written.chop(VariableArityMark.size());
    JavaType type = JavaType::fromString(String(written.trimmed()));
    if (variable)
        type.dimensions += 1;
    return type;
}

QString declaredTextOf(const MethodInfo& method)
{
    const bool variable = isVariableArity(method);
    const int n = method.getParameterCount();
    QStringList parameters;
    for (int i = 0; i < n; ++i)
        parameters << parameterTypeText(method, i, variable && i == n - 1) + QLatin1Char(' ') + QString(method.getParameterName(i).toCString());
    ClassInfo* owner = method.getEnclosingClass();
    const QString name = method.isConstructor() && owner ? symbolName(*owner) : symbolName(method);
    return name + QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The name node of a declaration (a constructor's, a class's): where a message points.
TNode* nameOfDeclaration(const RefAST& declaration)
{
    for (RefAST c = declaration ? declaration->getFirstChild() : RefAST(); c; c = c->getNextSibling())
        if (c->getType() == JavaTokenTypes::IDENT)
            return asTNode(c);
    return asTNode(declaration);
}

// The error line of a call whose method changes: where it is, what it reaches now, and what
// it would reach (another method, an ambiguity, nothing).
QString movedCallText(const QString& where, const OverloadChoice::Result& was, const OverloadChoice::Result& will)
{
    const QString reachedNow = declaredTextOf(*was.method);
    if (will.outcome == OverloadChoice::Outcome::Chosen)
        return RefactorMessages::callTargetChanges().arg(where, reachedNow, declaredTextOf(*will.method));
    if (will.outcome == OverloadChoice::Outcome::Ambiguous)
        return RefactorMessages::callWouldBeAmbiguous().arg(where, reachedNow);
    return RefactorMessages::callWouldReachNothing().arg(where, reachedNow);
}

// A call by the bare name, without a qualifier.
bool isUnqualifiedCall(const RefAST& root)
{
    const RefAST first = root ? root->getFirstChild() : RefAST();
    return root->getType() == JavaTokenTypes::METHOD_CALL && first && first->getType() == JavaTokenTypes::IDENT;
}

// The methods an unqualified call of their name can reach from the site: those of the innermost
// class around it that has a method of the name (declared or inherited) and of no class
// further out; a statically imported one only when no class around has one.
std::vector<MethodInfoRef> innermostCandidates(CodeUnit* site, const std::vector<MethodInfoRef>& candidates)
{
    for (CodeUnit* unit = site; unit; unit = unit->parent) {
        auto* cls = dynamic_cast<ClassInfo*>(unit);
        if (!cls)
            continue;
        std::vector<MethodInfoRef> members;
        for (const MethodInfoRef& m : candidates) {
            ClassInfo* owner = m->getEnclosingClass();
            if (owner == cls || (owner && !m->getModifiers().test(JavaModifiers::Private) && OverrideCollector::inheritsFrom(cls, owner)))
                members.push_back(m);
        }
        if (!members.empty())
            return members;
    }
    return candidates;
}

} // namespace

SignatureCheck::SignatureCheck(PackageManager* project, const MethodInfoRef& target, const QString& name, const std::vector<SignatureRow>& given)
    : scope(project), method(target), givenName(name), rows(given), variableArity(target && isVariableArity(*target))
{
    if (!method)
        return;
    ClassInfo* owner = method->getEnclosingClass();
    oldName = method->isConstructor() && owner ? symbolName(*owner) : symbolName(*method);
}

std::vector<SignatureRow> SignatureCheck::currentRows(const MethodInfo& method)
{
    std::vector<SignatureRow> rows;
    const int n = method.getParameterCount();
    const bool variable = isVariableArity(method);
    for (int i = 0; i < n; ++i)
        rows.push_back({i, parameterTypeText(method, i, variable && i == n - 1), method.getParameterName(i).toCString(), QString()});
    return rows;
}

QString SignatureCheck::declaredText(const MethodInfo& method)
{
    return declaredTextOf(method);
}

QString SignatureCheck::clashText() const
{
    const QString& newName = givenName;
    ClassInfo* owner = method ? method->getEnclosingClass() : nullptr;
    if (!owner || newName.isEmpty())
        return QString();
    MethodInfoRef prototype(new MethodInfo(String(newName), JavaModifiers()));
    for (const SignatureRow& row : rows)
        prototype->newParameter(JavaModifiers(), String(row.name), rowType(row.type));
    if (method->matches(*prototype))
        return QString();
    // Every class of the family changes: a method of another family that one of them declares
    // or inherits with the new signature clashes.
    OverrideCollector collector(ReferenceSearchOptions::wholeFamily(), scope);
    collector.collect(LSymbolRef(method.get()));
    std::set<const LSymbol*> family{method.get()};
    std::vector<ClassInfo*> classes{owner};
    for (const LSymbolRef& member : collector.result()) {
        family.insert(member.get());
        ClassInfo* cls = member->getEnclosingClass();
        if (cls && member->getSourceFile() && std::find(classes.begin(), classes.end(), cls) == classes.end())
            classes.push_back(cls);
    }
    for (ClassInfo* cls : classes) {
        SymbolsTable declared;
        isIdentifierDeclared(String(newName), &declared, cls, 12);
        for (auto it = declared.begin(); it != declared.end(); ++it) {
            auto* other = dynamic_cast<MethodInfo*>(it->second.get());
            ClassInfo* holder = other ? other->getEnclosingClass() : nullptr;
            // A private method of a supertype is not inherited: nothing to clash with.
            const bool inherited = other && (holder == cls || !other->getModifiers().test(JavaModifiers::Private));
            if (inherited && !family.count(other) && other->matches(*prototype)) {
                return QStringLiteral("%1 already exists in class %2").arg(prototype->toString().toCString(), symbolName(holder ? *holder : *cls));
            }
        }
    }
    // A subclass's method of the new signature would override the changed one (or clash with
    // it): the calls of the changed method would reach it.
    std::vector<ClassInfoRef> pending;
    std::set<const ClassInfo*> walked;
    for (ClassInfo* cls : classes)
        for (const ClassInfoRef& sub : OverrideCollector::directSubtypes(scope, cls))
            pending.push_back(sub);
    while (!pending.empty()) {
        const ClassInfoRef sub = pending.back();
        pending.pop_back();
        if (!sub || !walked.insert(sub.get()).second)
            continue;
        const auto range = sub->getMethodScope().equalRange(String(newName));
        for (auto it = range.first; it != range.second; ++it) {
            auto* other = dynamic_cast<MethodInfo*>(it->second.get());
            if (other && !family.count(other) && other->matches(*prototype))
                return QStringLiteral("%1 already exists in class %2").arg(prototype->toString().toCString(), symbolName(*sub));
        }
        for (const ClassInfoRef& below : OverrideCollector::directSubtypes(scope, sub.get()))
            pending.push_back(below);
    }
    return QString();
}

MethodInfoRef SignatureCheck::changedCopy(const MethodInfo& member) const
{
    // The member as the change leaves it: new name, the rows' parameters (an old one keeps its
    // exact type), a variable arity when the last row is one.
    MethodInfoRef copy(new MethodInfo(String(givenName.isEmpty() ? oldName : givenName), member.getModifiers()));
    copy->parent = member.parent;
    copy->resultType = member.resultType;
    // Its own type variables stay its own: a parameter of type V takes any argument.
    copy->typeParameters = member.typeParameters;
    bool variable = false;
    for (const SignatureRow& row : rows) {
        const bool old = row.oldIndex >= 0 && row.oldIndex < member.getParameterCount();
        copy->newParameter(JavaModifiers(), String(row.name), old ? member.getParameterType(row.oldIndex) : rowType(row.type));
        variable = old ? variableArity && row.oldIndex == member.getParameterCount() - 1 : row.type.trimmed().endsWith(VariableArityMark);
    }
    // A method without a declaration marks its variable arity as a class file does.
    JavaModifiers modifiers = copy->getModifiers();
    if (variable)
        modifiers.set(JavaModifiers::Transient);
    else
        modifiers.clear(JavaModifiers::Transient);
    copy->modifiers = modifiers;
    return copy;
}

std::vector<CallArgument> SignatureCheck::rewrittenArguments(const std::vector<CallArgument>& old) const
{
    // The arguments as the call passes them after the change: the old ones in their new
    // places (the trailing ones of a variable arity together), the added values.
    const int n = method ? method->getParameterCount() : 0;
    std::vector<CallArgument> now;
    for (const SignatureRow& row : rows) {
        if (row.oldIndex >= 0 && row.oldIndex < n) {
            if (variableArity && row.oldIndex == n - 1) {
                for (size_t i = size_t(n - 1); i < old.size(); ++i)
                    now.push_back(old[i]);
            } else if (size_t(row.oldIndex) < old.size()) {
                now.push_back(old[size_t(row.oldIndex)]);
            }
        } else {
            now.push_back(OverloadChoice::argumentOfValue(row.value, row.type));
        }
    }
    return now;
}

QStringList SignatureCheck::callsReachingTheChange(const std::set<const antlr::AST*>& changed) const
{
    QStringList found;
    if (!scope || !method || oldName.isEmpty())
        return found;
    // A constructor keeps its class's name.
    const bool constructor = method->isConstructor();
    const QString newName = givenName.isEmpty() || constructor ? oldName : givenName;
    const bool renamed = newName != oldName;
    OverrideCollector collector(ReferenceSearchOptions::wholeFamily(), scope);
    collector.collect(LSymbolRef(method.get()));
    std::set<const LSymbol*> family;
    for (const LSymbolRef& member : collector.result())
        family.insert(member.get());
    const auto key = [&family](const MethodInfoRef& m, const std::set<const MethodInfo*>& copies) -> const void* {
        return family.count(m.get()) || copies.count(m.get()) ? static_cast<const void*>(&family) : m.get();
    };
    // Every call of either name (of a constructor: every new, this(...) and super(...) that may
    // reach the class), resolved before and after the change with Java's choice among
    // overloads: the changed calls with their new arguments and name, the others as they are.
    std::set<const void*> seen;
    QStringList names{oldName};
    if (renamed)
        names << newName;
    for (const QString& name : names) {
        std::vector<const void*> nodes = scope->getReferences(name);
        if (constructor) {
            const std::vector<const void*> more = constructorCallNodes(scope, method->getEnclosingClass());
            nodes.insert(nodes.end(), more.begin(), more.end());
        }
        for (const void* candidate : nodes) {
            if (!seen.insert(candidate).second)
                continue;
            const antlr::RefAST node(static_cast<antlr::AST*>(const_cast<void*>(candidate)));
            const MethodInfoRef reached(dynamic_cast<MethodInfo*>(findReferencedSymbol(node).get()));
            OverloadChoice::Call call;
            if (!OverloadChoice::callAt(node, reached, call))
                continue;
            const ExpressionType& e = call.lookup;
            const std::vector<MethodInfoRef>& before = call.candidates;
            const bool rewritten = changed.count(node.get()) > 0;
            const QString afterName = rewritten ? newName : name;
            // The methods of the name the call has after the change, the family as changed.
            std::vector<MethodInfoRef> others = before;
            if (afterName != name) {
                SymbolsTable renamedTable;
                collectMembersFrom(e.context.get(), renamedTable, e.lookupFirst, e.lookupSecond, e.lookupOptions, String(afterName), NameMethod);
                others = methodCandidates(renamedTable);
            }
            std::vector<MethodInfoRef> after;
            for (const MethodInfoRef& m : others)
                if (!family.count(m.get()))
                    after.push_back(m);
            std::set<const MethodInfo*> copies;
            if (afterName == newName) {
                std::vector<MethodInfoRef> seenHere = before;
                seenHere.insert(seenHere.end(), others.begin(), others.end());
                for (const LSymbolRef& member : collector.result()) {
                    auto* m = dynamic_cast<MethodInfo*>(member.get());
                    if (!m || !m->getSourceFile())
                        continue;
                    // A member is seen under the new name where the class the call looks in (or
                    // the class of one of its candidates) is its class or below it.
                    ClassInfo* memberClass = m->getEnclosingClass();
                    ClassInfo* lookedIn = e.context ? e.context->getEnclosingClass() : nullptr;
                    const bool visible =
                        (renamed && memberClass && OverrideCollector::inheritsFrom(lookedIn, memberClass)) ||
                        std::any_of(seenHere.begin(), seenHere.end(), [&](const MethodInfoRef& c) {
                            if (c.get() == m)
                                return true;
                            ClassInfo* candidateClass = c->getEnclosingClass();
                            return renamed && memberClass && OverrideCollector::inheritsFrom(candidateClass, memberClass);
                        });
                    if (!visible)
                        continue;
                    MethodInfoRef copy = changedCopy(*m);
                    const bool twin = std::any_of(copies.begin(), copies.end(), [&copy](const MethodInfo* c) { return c->matches(*copy); });
                    if (twin)
                        continue;
                    after.push_back(copy);
                    copies.insert(copy.get());
                }
            }
            // The changed members of the family override one another: of those the call sees,
            // only the lowest is a member where it looks (the others are overridden there).
            // Judged over the whole list before any goes: `copies` names them by address, so
            // the list keeps every copy alive until this call is done.
            std::vector<MethodInfoRef> seen;
            seen.swap(after);
            for (const MethodInfoRef& m : seen) {
                ClassInfo* mine = copies.count(m.get()) ? m->getEnclosingClass() : nullptr;
                const bool overridden = mine && std::any_of(copies.begin(), copies.end(), [&](const MethodInfo* other) {
                                            ClassInfo* below = other->getEnclosingClass();
                                            return other != m.get() && below && below != mine && OverrideCollector::inheritsFrom(below, mine);
                                        });
                if (!overridden)
                    after.push_back(m);
            }
            if (copies.empty() && !rewritten && before.size() == after.size())
                continue; // nothing of the change can reach this call
            const OverloadChoice choice(*call.file, call.site);
            const bool unqualified = isUnqualifiedCall(call.root);
            if (unqualified) {
                after = innermostCandidates(call.site, after);
                const std::vector<MethodInfoRef> reachable = innermostCandidates(call.site, before);
                if (reachable.size() != before.size())
                    call.choice = choice.choose(reachable, call.arguments);
            }
            const OverloadChoice::Result& was = call.choice;
            if (was.outcome != OverloadChoice::Outcome::Chosen)
                continue; // the call does not compile now: nothing to keep
            const OverloadChoice::Result will = choice.choose(after, rewritten ? rewrittenArguments(call.arguments) : call.arguments);
            if (will.outcome == OverloadChoice::Outcome::Chosen && key(was.method, copies) == key(will.method, copies))
                continue;
            TNode* t = asTNode(node);
            int codePage = 0;
            const QString path = sourcePathOf(call.file, codePage);
            const QString where = QStringLiteral("%1:%2:%3").arg(QFileInfo(path).fileName()).arg(t->getLine()).arg(t->getColumn());
            found << movedCallText(where, was, will);
        }
    }
    if (constructor)
        found << impliedSuperCallsReachingTheChange();
    return found;
}

QStringList SignatureCheck::impliedSuperCallsReachingTheChange() const
{
    // A constructor of a subclass that starts with neither this(...) nor super(...), or a
    // subclass that declares none, calls super() without arguments.
    QStringList found;
    ClassInfo* cls = method->getEnclosingClass();
    if (!cls)
        return found;
    std::vector<MethodInfoRef> before;
    std::vector<MethodInfoRef> after;
    const MethodInfoRef changedOne = changedCopy(*method);
    const auto range = cls->getMethodScope().equalRange(String("<init>"));
    for (auto it = range.first; it != range.second; ++it)
        if (auto* m = dynamic_cast<MethodInfo*>(it->second.get())) {
            before.push_back(MethodInfoRef(m));
            after.push_back(m == method.get() ? changedOne : MethodInfoRef(m));
        }
    const auto startsWithConstructorCall = [](const antlr::RefAST& declaration) {
        for (antlr::RefAST c = declaration ? declaration->getFirstChild() : antlr::RefAST(); c; c = c->getNextSibling())
            if (c->getType() == JavaTokenTypes::SLIST) {
                const antlr::RefAST first = c->getFirstChild();
                return first && (first->getType() == JavaTokenTypes::CTOR_CALL || first->getType() == JavaTokenTypes::SUPER_CTOR_CALL);
            }
        return false;
    };
    for (const ClassInfoRef& sub : OverrideCollector::directSubtypes(scope, cls)) {
        SourceFileInfo* file = sub ? sub->getSourceFile() : nullptr;
        if (!file || isAnonymousName(*sub))
            continue; // an anonymous class passes its creation's arguments on
        std::vector<TNode*> places;
        bool declares = false;
        const auto constructors = sub->getMethodScope().equalRange(String("<init>"));
        for (auto it = constructors.first; it != constructors.second; ++it) {
            auto* constructorOfSub = dynamic_cast<MethodInfo*>(it->second.get());
            auto* handle = constructorOfSub ? dynamic_cast<TreeNodeHandle*>(constructorOfSub->getDeclarationNode().get()) : nullptr;
            if (!handle || !handle->getNode())
                continue;
            declares = true;
            if (!startsWithConstructorCall(handle->getNode()))
                places.push_back(nameOfDeclaration(handle->getNode()));
        }
        if (!declares)
            if (auto* handle = dynamic_cast<TreeNodeHandle*>(sub->getDeclarationNode().get()))
                places.push_back(nameOfDeclaration(handle->getNode()));
        const OverloadChoice choice(*file, sub.get());
        const OverloadChoice::Result was = choice.choose(before, {});
        if (was.outcome != OverloadChoice::Outcome::Chosen)
            continue; // the subclass does not compile now
        const OverloadChoice::Result will = choice.choose(after, {});
        const bool same = will.outcome == OverloadChoice::Outcome::Chosen &&
                          (will.method == was.method || (was.method == method && will.method == changedOne));
        if (same)
            continue;
        int codePage = 0;
        const QString fileName = QFileInfo(sourcePathOf(file, codePage)).fileName();
        for (TNode* t : places) {
            if (!t)
                continue;
            const QString where = RefactorMessages::impliedSuperCall().arg(fileName).arg(t->getLine()).arg(t->getColumn());
            found << movedCallText(where, was, will);
        }
    }
    return found;
}
