#include "refactor/ParameterModifier.h"

#include "refactor/AstQueries.h"
#include "refactor/DeleteChange.h"
#include "refactor/InsertChange.h"
#include "refactor/OverloadChoice.h"
#include "refactor/OverrideCollector.h"
#include "refactor/RefactorEditorContext.h"
#include "refactor/RefactorMessages.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorStrategyDialogs.h"
#include "refactor/ReferenceSearch.h"
#include "refactor/ReplaceChange.h"

#include "analysis/ArgumentChecks.h"
#include "analysis/ExpressionTyping.h"
#include "analysis/SourceFileInfo.h"
#include "analysis/SymbolAtNode.h"
#include "analysis/TreeNodeHandle.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/FieldInfo.h"
#include "codemodel/LookupMemo.h"
#include "codemodel/PackageManager.h"
#include "codemodel/ScopeLookup.h"
#include "foundation/NameChecks.h"
#include "foundation/TextConversions.h"
#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <set>
#include <tuple>

using antlr::RefAST;

namespace {

const QString DefaultAccess = QStringLiteral("<default>");

bool startsLikeIdentifier(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return false;
    const unsigned char c = static_cast<unsigned char>(utf8.at(0));
    return c == '_' || c == '$' || std::isalpha(c) || c >= 0x80;
}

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

// The argument places of a call of a variable-arity method of n parameters, one per
// parameter: the trailing arguments that fill the array count as one. False when the call
// passes nothing for the variable arity (its places are left as they are).
bool joinVariableArguments(ArgumentPositions& at, int n)
{
    const int m = int(at.starts.size()) - 1;
    if (m == n - 1)
        return false;
    if (m > n) {
        at.starts.erase(at.starts.begin() + n, at.starts.begin() + m);
        at.ends.erase(at.ends.begin() + (n - 1), at.ends.begin() + (m - 1));
    }
    return true;
}

// A method as the possible errors name it: its name and parameters as declared ("T... name"
// for a variable arity).
QString declaredText(const MethodInfo& method)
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
    const QString reachedNow = declaredText(*was.method);
    if (will.outcome == OverloadChoice::Outcome::Chosen)
        return RefactorMessages::callTargetChanges().arg(where, reachedNow, declaredText(*will.method));
    if (will.outcome == OverloadChoice::Outcome::Ambiguous)
        return RefactorMessages::callWouldBeAmbiguous().arg(where, reachedNow);
    return RefactorMessages::callWouldReachNothing().arg(where, reachedNow);
}

struct Hit
{
    QString path;
    int codePage = 0;
    int line = 0;
    int column = 0;
    RefAST node;
};

} // namespace

ParameterModifier::ParameterModifier(const RefactorRoles& given) : RefactorStrategy(given) {}

QString ParameterModifier::refusal(const LSymbolRef& symbol)
{
    auto* m = dynamic_cast<MethodInfo*>(symbol.get());
    if (!m)
        return QStringLiteral("Please select a valid method.");
    if (!m->getSourceFile())
        return QStringLiteral("Method's source code is not in project.");
    return QString();
}

QString ParameterModifier::checkHeader(const QString& oldReturnType, const QString& newReturnType, const QString& newName)
{
    if (!oldReturnType.isEmpty() && !startsLikeIdentifier(newReturnType.trimmed()))
        return QStringLiteral("Invalid return type.");
    const QByteArray name = newName.trimmed().toUtf8();
    if (name.isEmpty() || !IsValidJavaIdentifier(name))
        return QStringLiteral("Invalid method name.");
    return QString();
}

QString ParameterModifier::checkParameter(const QString& type, const QString& name, const QString& value)
{
    if (!startsLikeIdentifier(type.trimmed()))
        return QStringLiteral("Invalid return type.");
    const QByteArray utf8 = name.trimmed().toUtf8();
    if (utf8.isEmpty() || !IsValidJavaIdentifier(utf8))
        return QStringLiteral("Invalid method name.");
    // Every call gets the value in the new argument's place: without one it would read "f(a, )".
    if (value.trimmed().isEmpty())
        return QStringLiteral("Please enter default value.");
    return QString();
}

bool ParameterModifier::nameTaken(const std::vector<SignatureRow>& rows, const QString& name, int except)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (int(i) != except && rows[i].name == name)
            return true;
    return false;
}

QString ParameterModifier::previewText(const QString& access, const QString& returnType, const QString& name, const std::vector<SignatureRow>& rows)
{
    QString text = access == DefaultAccess ? QString() : access;
    text += returnType.trimmed() + QLatin1Char(' ') + name.trimmed() + QLatin1Char('(');
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += rows[i].type + QLatin1Char(' ') + rows[i].name;
    }
    return text + QLatin1Char(')');
}

void ParameterModifier::setTarget(PackageManager* project, const MethodInfoRef& target)
{
    scope = project;
    method = target;
    variableArity = method && isVariableArity(*method);
}

SignatureTexts ParameterModifier::currentTexts() const
{
    SignatureTexts t;
    if (!method)
        return t;
    const JavaModifiers& m = method->getModifiers();
    t.oldAccess = m.test(JavaModifiers::Public)      ? QStringLiteral("public ")
                  : m.test(JavaModifiers::Protected) ? QStringLiteral("protected ")
                  : m.test(JavaModifiers::Private)   ? QStringLiteral("private ")
                                                     : QString();
    if (!method->isConstructor())
        t.oldReturnType = method->resultType.toString().toCString();
    ClassInfo* owner = method->getEnclosingClass();
    t.oldName = method->isConstructor() && owner ? symbolName(*owner) : symbolName(*method);
    t.newAccess = t.oldAccess;
    t.newReturnType = t.oldReturnType;
    t.newName = t.oldName;
    return t;
}

std::vector<SignatureRow> ParameterModifier::currentRows() const
{
    std::vector<SignatureRow> rows;
    const int n = method ? method->getParameterCount() : 0;
    for (int i = 0; i < n; ++i)
        rows.push_back({i, parameterTypeText(*method, i, variableArity && i == n - 1), method->getParameterName(i).toCString(), QString()});
    return rows;
}

ParameterModifier::Plan ParameterModifier::makePlan(const std::vector<SignatureRow>& rows, int n)
{
    Plan p;
    p.count = n;
    int bound = n;
    bool inOrderMet = false;
    std::vector<bool> carried(size_t(n), false);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (row->oldIndex >= 0 && row->oldIndex < n) {
            carried[size_t(row->oldIndex)] = true;
            if (row->oldIndex < bound) {
                bound = row->oldIndex;
                if (!inOrderMet) {
                    inOrderMet = true;
                    p.lastKeptEnd = row->oldIndex + 1;
                    if (row->oldIndex == n - 1)
                        p.appendAfterGap = false;
                }
            } else {
                p.entries.insert(p.entries.begin(), {row->oldIndex, bound});
                p.declarationTexts.prepend(QString());
                p.defaultValues.prepend(QString());
            }
        } else {
            p.entries.insert(p.entries.begin(), {-1, bound});
            p.declarationTexts.prepend(row->type + QLatin1Char(' ') + row->name);
            p.defaultValues.prepend(row->value);
            if (!inOrderMet)
                p.appendAfterGap = true;
        }
    }
    for (int i = 0; i < n; ++i)
        if (!carried[size_t(i)])
            p.removedIndices.push_back(i);
    return p;
}

void ParameterModifier::setPlan(const std::vector<SignatureRow>& rows)
{
    const int n = method ? method->getParameterCount() : 0;
    plan = makePlan(rows, n);
    planWithoutVariableArity = Plan();
    if (!variableArity || n == 0)
        return;
    std::vector<SignatureRow> shorter;
    for (const SignatureRow& row : rows)
        if (row.oldIndex != n - 1)
            shorter.push_back(row);
    planWithoutVariableArity = makePlan(shorter, n - 1);
}

int ParameterModifier::placeForAddedRow(const std::vector<SignatureRow>& rows) const
{
    const int n = method ? method->getParameterCount() : 0;
    if (variableArity && !rows.empty() && rows.back().oldIndex == n - 1)
        return int(rows.size()) - 1;
    return int(rows.size());
}

std::vector<SignatureRow> ParameterModifier::keepVariableArityLast(std::vector<SignatureRow> rows) const
{
    const int n = method ? method->getParameterCount() : 0;
    if (!variableArity)
        return rows;
    auto it = std::find_if(rows.begin(), rows.end(), [n](const SignatureRow& row) { return row.oldIndex == n - 1; });
    if (it != rows.end() && std::all_of(it + 1, rows.end(), [](const SignatureRow& row) { return row.oldIndex < 0; }))
        std::rotate(it, it + 1, rows.end());
    return rows;
}

QString ParameterModifier::clashText(const std::vector<SignatureRow>& rows, const QString& newName) const
{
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
            if (other && !family.count(other) && other->matches(*prototype)) {
                ClassInfo* holder = other->getEnclosingClass();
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

std::unique_ptr<RefactorOperation> ParameterModifier::createOperation(const std::vector<SignatureRow>& given, const SignatureTexts& givenTexts,
                                                                      int tabWidth)
{
    const std::vector<SignatureRow> rows = keepVariableArityLast(given);
    texts = givenTexts;
    if (texts.newAccess == DefaultAccess)
        texts.newAccess.clear();
    texts.newReturnType = texts.newReturnType.trimmed();
    texts.newName = texts.newName.trimmed();
    auto result = std::make_unique<RefactorOperation>();
    result->tabWidth = tabWidth;
    result->setStrategy(shared_from_this());
    holdCodeModel();
    newRows = rows;
    setPlan(rows);
    const QString clash = clashText(rows, texts.newName);
    clashes = !clash.isEmpty();
    if (clashes)
        result->errorMessages.append(clash);
    // Only the last parameter can take a variable number of arguments.
    const int n = method ? method->getParameterCount() : 0;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const SignatureRow& row = rows[i];
        const bool old = row.oldIndex >= 0 && row.oldIndex < n;
        if (old ? variableArity && row.oldIndex == n - 1 : row.type.trimmed().endsWith(VariableArityMark))
            result->errorMessages.append(RefactorMessages::variableArityNotLast().arg(row.name));
    }
    computeRefactoring(*this, nullptr);
    return result;
}

void ParameterModifier::run()
{
    const std::shared_ptr<RefactorStrategy> self = shared_from_this(); // alive until run ends
    RefactorEditorContext& editor = roles.activeEditor();
    scope = editor.activeScope();
    const LSymbolRef symbol = editor.symbolAtCaret();
    const QString refused = refusal(symbol);
    if (!refused.isEmpty()) {
        roles.askUser().message(refused);
        return;
    }
    if (const QString library = libraryFamilyRefusal(scope, symbol); !library.isEmpty()) {
        roles.askUser().message(library);
        return;
    }
    setTarget(scope, MethodInfoRef(dynamic_cast<MethodInfo*>(symbol.get())));
    if (!prepareRun() || !scope)
        return;
    roles.dialogWindows().runChangeSignatureDialog(*this);
}

void ParameterModifier::computeChanges(void*)
{
    if (!operation || !method)
        return;
    // The strategy holds the model throughout: what a lookup from a unit found stays true.
    LookupMemo lookups;
    const int n = method->getParameterCount();
    const ReferenceSearchOptions options = ReferenceSearchOptions::wholeFamily();
    ReferenceSearch search;
    search.start(scope, LSymbolRef(method.get()), options);
    std::vector<Hit> hits;
    while (search.hasCurrent()) {
        const RefAST node = search.current();
        TNode* t = asTNode(node);
        Hit hit;
        hit.path = sourcePathOf(sourceFileOfNode(t), hit.codePage);
        if (t && !hit.path.isEmpty()) {
            hit.line = t->getLine();
            hit.column = t->getColumn();
            hit.node = node;
            hits.push_back(hit);
        }
        search.advance();
        search.nextMatch();
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        const int byPath = a.path.compare(b.path, Qt::CaseInsensitive);
        if (byPath != 0)
            return byPath < 0;
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    hits.erase(std::unique(hits.begin(), hits.end(),
                           [](const Hit& a, const Hit& b) { return a.path == b.path && a.line == b.line && a.column == b.column; }),
               hits.end());

    for (const Hit& hit : hits) {
        const RefAST root = getQualifiedNameRoot(hit.node);
        ArgumentPositions at;
        bool isCall = false;
        if (!collectArgumentPositions(root, at, isCall) || at.starts.empty())
            continue; // no declaration or call
        const int m = int(at.starts.size()) - 1;
        const Plan* chosen = &plan;
        if (isCall && variableArity && m >= n - 1 && m != n) {
            if (!joinVariableArguments(at, n))
                chosen = &planWithoutVariableArity;
        } else if (m != n) {
            continue; // another overload
        }
        const Plan& p = *chosen;
        const auto bytes = [&hit](const QString& text) { return QByteArray::fromStdString(CStringToStdString(text, hit.codePage)); };
        const auto file = [&]() { return operation->changeSet.findFileChange(hit.path); };
        const auto add = [&](std::unique_ptr<TextChange> change) { return addTextChange(*operation, std::move(change), hit.path, hit.codePage); };
        if (!addGroupChange(*operation, std::make_unique<InsertChange>(hit.line - 1, hit.column - 1, QByteArray()), hit.path, hit.codePage))
            continue;

        // The header of a method declaration (a constructor keeps its access).
        if (root->getType() == JavaTokenTypes::METHOD_DEF) {
            AstRange returnType, access;
            getMethodHeaderRanges(returnType, access, root);
            if (texts.oldAccess != texts.newAccess) {
                if (access.isEmpty())
                    add(std::make_unique<InsertChange>(access.start.line - 1, access.start.column - 1, bytes(texts.newAccess)));
                else
                    add(std::make_unique<ReplaceChange>(access.start.line - 1, access.start.column - 1, access.end.line - 1, access.end.column,
                                                        bytes(texts.newAccess)));
            }
            if (texts.oldReturnType != texts.newReturnType && !texts.newReturnType.isEmpty())
                add(std::make_unique<ReplaceChange>(returnType.start.line - 1, returnType.start.column - 1, returnType.end.line - 1,
                                                    returnType.end.column - 1, bytes(texts.newReturnType)));
        }

        const auto& s = at.starts;
        const auto& e = at.ends;
        // Removed parameters: each with the separator after it; the one right after the last
        // kept parameter also takes the separator before it.
        bool ok = true;
        for (int k : p.removedIndices) {
            ok = add(std::make_unique<DeleteChange>(s[k].line - 1, s[k].column - 1, s[k + 1].line - 1, s[k + 1].column - 1));
            if (!ok)
                break;
            if (k == p.lastKeptEnd && k > 0 && !p.appendAfterGap)
                add(std::make_unique<DeleteChange>(e[k - 1].line - 1, e[k - 1].column - 1, s[k].line - 1, s[k].column - 1));
        }
        if (!ok)
            continue;

        // Added and moved parameters.
        bool gap = p.appendAfterGap;
        bool separatorTaken = false;
        for (size_t i = 0; i < p.entries.size(); ++i) {
            const PlanEntry& entry = p.entries[i];
            const AstPosition place = s[size_t(entry.anchor)];
            if (entry.oldIndex < 0) {
                const bool noSeparator = entry.anchor >= p.lastKeptEnd && gap;
                if (noSeparator)
                    gap = false;
                const QString separator = noSeparator || (p.count == 0 && i == 0) ? QString() : QStringLiteral(", ");
                const QString value = isCall ? p.defaultValues.at(int(i)) : p.declarationTexts.at(int(i));
                const QString text = entry.anchor >= p.lastKeptEnd && !gap ? separator + value : value + separator;
                if (!add(std::make_unique<InsertChange>(place.line - 1, place.column - 1, bytes(text))))
                    break;
            } else {
                const int k = entry.oldIndex;
                FileChange* target = file();
                if (!target)
                    break;
                const bool deleteBefore = k == p.lastKeptEnd && k > 0 && !gap && !separatorTaken;
                const AstPosition before = k > 0 ? e[size_t(k - 1)] : s[size_t(k)];
                target->addMove(deleteBefore, s[k].line, s[k].column, place.line, place.column, s[k + 1].line, s[k + 1].column, before.line,
                                before.column, e[k].line, e[k].column);
                if (k == p.lastKeptEnd && !gap)
                    separatorTaken = true;
            }
        }

        // The name, where the node spells the old one.
        if (texts.newName != texts.oldName && !texts.newName.isEmpty())
            add(std::make_unique<ReplaceChange>(hit.line - 1, hit.column - 1, bytes(texts.oldName), bytes(texts.newName)));
    }
    std::set<const antlr::AST*> changed;
    for (const Hit& hit : hits)
        changed.insert(hit.node.get());
    for (const QString& text : removedParametersInUse())
        operation->errorMessages.append(text);
    // Beside a method of the same signature no call can be judged: the clash says it all.
    if (!clashes)
        for (const QString& text : callsReachingTheChange(changed))
            operation->errorMessages.append(text);
    sortFileChanges(*operation);
}

MethodInfoRef ParameterModifier::changedCopy(const MethodInfo& member) const
{
    // The member as the change leaves it: new name, the rows' parameters (an old one keeps its
    // exact type), a variable arity when the last row is one.
    MethodInfoRef copy(new MethodInfo(String(texts.newName.isEmpty() ? texts.oldName : texts.newName), member.getModifiers()));
    copy->parent = member.parent;
    copy->resultType = member.resultType;
    bool variable = false;
    for (const SignatureRow& row : newRows) {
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

std::vector<CallArgument> ParameterModifier::rewrittenArguments(const std::vector<CallArgument>& old) const
{
    // The arguments as the call passes them after the change: the old ones in their new
    // places (the trailing ones of a variable arity together), the added values.
    const int n = method ? method->getParameterCount() : 0;
    std::vector<CallArgument> now;
    for (const SignatureRow& row : newRows) {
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

QStringList ParameterModifier::callsReachingTheChange(const std::set<const antlr::AST*>& changed) const
{
    QStringList found;
    if (!scope || !method || texts.oldName.isEmpty())
        return found;
    // A constructor keeps its class's name.
    const bool constructor = method->isConstructor();
    const QString newName = texts.newName.isEmpty() || constructor ? texts.oldName : texts.newName;
    const bool renamed = newName != texts.oldName;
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
    QStringList names{texts.oldName};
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
            if (copies.empty() && !rewritten && before.size() == after.size())
                continue; // nothing of the change can reach this call
            const OverloadChoice::Result& was = call.choice;
            if (was.outcome != OverloadChoice::Outcome::Chosen)
                continue; // the call does not compile now: nothing to keep
            const OverloadChoice choice(*call.file, call.site);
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

QStringList ParameterModifier::impliedSuperCallsReachingTheChange() const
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

QStringList ParameterModifier::removedParametersInUse() const
{
    // A removed parameter that a body of the family still reads or writes: the body would
    // no longer compile.
    QStringList found;
    if (!method || plan.removedIndices.empty())
        return found;
    OverrideCollector collector(ReferenceSearchOptions::wholeFamily(), scope);
    collector.collect(LSymbolRef(method.get()));
    for (const LSymbolRef& member : collector.result()) {
        auto* m = dynamic_cast<MethodInfo*>(member.get());
        auto* handle = m ? dynamic_cast<TreeNodeHandle*>(m->getDeclarationNode().get()) : nullptr;
        SourceFileInfo* file = m ? m->getSourceFile() : nullptr;
        if (!handle || !file || !handle->getNode())
            continue;
        int codePage = 0;
        const QString fileName = QFileInfo(sourcePathOf(file, codePage)).fileName();
        for (int k : plan.removedIndices) {
            if (k >= m->getParameterCount())
                continue;
            const FieldInfoRef parameter = m->getParameter(k);
            const std::string name = m->getParameterName(k).toCString().toStdString();
            std::vector<antlr::RefAST> pending;
            for (antlr::RefAST c = handle->getNode()->getFirstChild(); c; c = c->getNextSibling())
                if (c->getType() == JavaTokenTypes::SLIST)
                    pending.push_back(c);
            while (!pending.empty()) {
                const antlr::RefAST n = pending.back();
                pending.pop_back();
                for (antlr::RefAST c = n->getFirstChild(); c; c = c->getNextSibling())
                    pending.push_back(c);
                TNode* t = asTNode(n);
                if (!t || n->getType() != JavaTokenTypes::IDENT || n->getText() != name)
                    continue;
                if (findReferencedSymbol(n).get() != parameter.get())
                    continue;
                const QString where = QStringLiteral("%1:%2:%3").arg(fileName).arg(t->getLine()).arg(t->getColumn());
                found << RefactorMessages::removedParameterInUse().arg(QString::fromStdString(name), declaredText(*m), where);
            }
        }
    }
    return found;
}
