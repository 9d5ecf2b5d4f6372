/*
 * Turns an edited list of parameter rows, with a new access, return type and name, into text
 * changes at the declarations and calls that a reference search finds. run() vets the symbol at
 * the caret and opens the dialog; createOperation() stores the texts and rows, works out the plans
 * and collects error messages, and computeChanges() then applies a plan to the argument positions
 * of each hit. A plan speaks only of parameter indices, so one plan serves hits in different
 * files. setTarget() has to come first, because method, scope and variableArity feed the later
 * steps.
 */
#include "refactor/ParameterModifier.h"

#include "refactor/AstQueries.h"
#include "refactor/DeleteChange.h"
#include "refactor/InsertChange.h"
#include "refactor/OverrideCollector.h"
#include "refactor/RefactorEditorContext.h"
#include "refactor/RefactorMessages.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorPrompts.h"
#include "refactor/RefactorStrategyDialogs.h"
#include "refactor/ReferenceSearch.h"
#include "refactor/ReplaceChange.h"
#include "refactor/UnreadCodeGuard.h"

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

// Stands for access without a keyword in the texts handed to previewText() and createOperation().
// The latter turns it into an empty string, so that it equals the oldAccess currentTexts() gives
// for such a method and no change results.
const QString DefaultAccess = QStringLiteral("<default>");

// Looks at the first byte only: "int[]" and "List<String>" pass, "9x" and an empty text fail. It
// does not prove that the text is a type.
bool startsLikeIdentifier(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return false;
    // std::isalpha is undefined for negative values other than EOF, which a plain char can hold,
    // hence the unsigned type. Bytes from 0x80 up belong to non-ASCII characters in UTF-8 and pass
    // without a closer look.
    const unsigned char c = static_cast<unsigned char>(utf8.at(0));
    return c == '_' || c == '$' || std::isalpha(c) || c >= 0x80;
}

QString symbolName(const LSymbol& symbol)
{
    const String name = symbol.getSymbolName();
    return name.isNull() ? QString() : name.toCString();
}

const QString VariableArityMark = QStringLiteral("...");

// The argument places of a call of a variable-arity method of n parameters, one per
// parameter: the trailing arguments that fill the array count as one. False when the call
// passes nothing for the variable arity (its places are left as they are).
bool joinVariableArguments(ArgumentPositions& at, int n)
{
    // starts has one entry more than there are arguments, the last being where the list ends. The
    // caller passes only lists with m >= n - 1, which the erase ranges below rely on.
    const int m = int(at.starts.size()) - 1;
    if (m == n - 1)
        return false;
    // With n = 2 and f(a, b, c, d), m is 4: starts 2 and 3 and ends 1 and 2 go, so the second
    // argument now runs from the start of b to the end of d.
    if (m > n) {
        at.starts.erase(at.starts.begin() + n, at.starts.begin() + m);
        at.ends.erase(at.ends.begin() + (n - 1), at.ends.begin() + (m - 1));
    }
    return true;
}

// One place the search found. Line and column count from 1, so the text changes built from them
// take 1 off; codePage decides how new text for that file is encoded.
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
    // A null symbol is refused here too, since dynamic_cast turns a null pointer into null.
    auto* m = dynamic_cast<MethodInfo*>(symbol.get());
    if (!m)
        return QStringLiteral("Please select a valid method.");
    if (!m->getSourceFile())
        return QStringLiteral("Method's source code is not in project.");
    return QString();
}

QString ParameterModifier::checkHeader(const QString& oldReturnType, const QString& newReturnType, const QString& newName)
{
    // currentTexts() leaves the old return type empty for a constructor, which therefore needs no
    // new one.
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
    // The comparison is case-sensitive, like Java names. An except of -1 matches no index, so then
    // each row counts.
    for (size_t i = 0; i < rows.size(); ++i)
        if (int(i) != except && rows[i].name == name)
            return true;
    return false;
}

QString ParameterModifier::previewText(const QString& access, const QString& returnType, const QString& name, const std::vector<SignatureRow>& rows)
{
    // The access brings its own trailing blank: "public ", "int", "f" and two rows give "public
    // int f(int a, String b)".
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
    // Derived from the target, so method must not be changed elsewhere without refreshing this:
    // the plans and the matching of calls depend on it.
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
    // A constructor is spelled with the name of its class, so the text comes from there when the
    // class is known.
    t.oldName = method->isConstructor() && owner ? symbolName(*owner) : symbolName(*method);
    t.newAccess = t.oldAccess;
    t.newReturnType = t.oldReturnType;
    t.newName = t.oldName;
    return t;
}

std::vector<SignatureRow> ParameterModifier::currentRows() const
{
    return method ? SignatureCheck::currentRows(*method) : std::vector<SignatureRow>();
}

SignatureCheck ParameterModifier::check() const
{
    // Built anew on each call from the stored name and rows, so it judges whatever
    // createOperation() stored last.
    return SignatureCheck(scope, method, texts.newName, newRows);
}

// Walks the rows from last to first and leaves an old parameter in place while its index stays
// below those already kept; any other old parameter is moved, and an added one is inserted, before
// the old index held in bound. For old parameters a, b, c and rows c, a, b: b (1) and a (0) stay,
// then c (2) is not below 0 and becomes the entry {2, 0}, a move to the front. lastKeptEnd is then
// 2, one past b.
ParameterModifier::Plan ParameterModifier::makePlan(const std::vector<SignatureRow>& rows, int n)
{
    Plan p;
    p.count = n;
    int bound = n;
    bool inOrderMet = false;
    std::vector<bool> carried(size_t(n), false);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // An index outside 0 to n - 1 counts as an added parameter, which also keeps the access to
        // carried within bounds.
        if (row->oldIndex >= 0 && row->oldIndex < n) {
            carried[size_t(row->oldIndex)] = true;
            if (row->oldIndex < bound) {
                bound = row->oldIndex;
                if (!inOrderMet) {
                    inOrderMet = true;
                    p.lastKeptEnd = row->oldIndex + 1;
                    // When the last old parameter stays, nothing behind it is removed or moved
                    // away, so there is no left-over separator for an added parameter to use.
                    if (row->oldIndex == n - 1)
                        p.appendAfterGap = false;
                }
            } else {
                // Inserting at the front restores row order. The two text lists get an empty
                // string for a moved parameter, because computeChanges() reads all three lists
                // with the same index.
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
    // Indices come out ascending; the deletions in computeChanges() run in that order.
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
    // For f(String s, int... v) with x added between them, a call f(s) has no place for v. Without
    // v's row and with a count of 1, x is anchored at the end of the list and the call becomes
    // f(s, x).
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
    // Moves the parameter only past added rows. If an old parameter follows it, the order was
    // chosen in the rows and stays, and createOperation() reports it.
    if (it != rows.end() && std::all_of(it + 1, rows.end(), [](const SignatureRow& row) { return row.oldIndex < 0; }))
        std::rotate(it, it + 1, rows.end());
    return rows;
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
    // check() reads newRows and texts.newName, so both must be set before the clash is looked for.
    newRows = rows;
    setPlan(rows);
    const QString clash = check().clashText();
    clashes = !clash.isEmpty();
    if (clashes)
        result->errorMessages.append(clash);
    // Only the last parameter can take a variable number of arguments.
    const int n = method ? method->getParameterCount() : 0;
    // Stops before the last row, the one place where variable arity is allowed. The old
    // variable-arity parameter is known by its index, an added one by the mark at the end of its
    // type.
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
    // Must precede the unread-code check, which asks about method and scope.
    setTarget(scope, MethodInfoRef(dynamic_cast<MethodInfo*>(symbol.get())));
    if (!prepareRun() || !scope)
        return;
    if (const QString unread = unreadCodeRefusal(); !unread.isEmpty()) {
        roles.askUser().message(unread);
        return;
    }
    // Set only after the check has passed, so computeChanges() need not repeat it for this method;
    // for a different target the pointers differ and it runs again.
    checkedForUnreadCode = method.get();
    roles.dialogWindows().runChangeSignatureDialog(*this);
}

void ParameterModifier::computeChanges(void*)
{
    if (!operation || !method)
        return;
    // The strategy holds the model throughout: what a lookup from a unit found stays true.
    LookupMemo lookups;
    // Started without run(): the same refusal, as the only text of an operation that changes
    // nothing.
    if (checkedForUnreadCode != method.get()) {
        if (const QString unread = unreadCodeRefusal(); !unread.isEmpty()) {
            operation->errorMessages = QStringList{unread};
            return;
        }
    }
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
    // Brings hits on the same place next to each other, as std::unique drops only adjacent
    // duplicates. A place left in twice would be edited twice.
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
        // The number of arguments or parameters at this hit, as the last start marks only the end
        // of the list.
        const int m = int(at.starts.size()) - 1;
        const Plan* chosen = &plan;
        // Only calls may differ in count: a declaration has to show exactly n parameters. With m
        // == n the list already fits the plan, even for variable arity.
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
        // When this group change cannot be added, the hit gets no changes at all.
        if (!addGroupChange(*operation, std::make_unique<InsertChange>(hit.line - 1, hit.column - 1, QByteArray()), hit.path, hit.codePage))
            continue;

        // The header of a method declaration (a constructor keeps its access).
        if (root->getType() == JavaTokenTypes::METHOD_DEF) {
            AstRange returnType, access;
            getMethodHeaderRanges(returnType, access, root);
            // The end column goes in without the 1 taken off for the return type below, so the
            // replaced range reaches one column further, over the blank after the old keyword; the
            // new text carries its own blank.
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
        // s[k + 1] exists for the last parameter as well, where it is the end of the list.
        for (int k : p.removedIndices) {
            ok = add(std::make_unique<DeleteChange>(s[k].line - 1, s[k].column - 1, s[k + 1].line - 1, s[k + 1].column - 1));
            if (!ok)
                break;
            // Cutting f(a, b, c) down to a removes b with its separator and then c, and this drops
            // the separator after a, giving f(a). If an added x follows a instead, that separator
            // stays for it: f(a, x).
            if (k == p.lastKeptEnd && k > 0 && !p.appendAfterGap)
                add(std::make_unique<DeleteChange>(e[k - 1].line - 1, e[k - 1].column - 1, s[k].line - 1, s[k].column - 1));
        }
        if (!ok)
            continue;

        // Added and moved parameters.
        bool gap = p.appendAfterGap;
        // Both flags start afresh for each hit and make sure that one separator is not used or
        // removed twice.
        bool separatorTaken = false;
        for (size_t i = 0; i < p.entries.size(); ++i) {
            const PlanEntry& entry = p.entries[i];
            // An anchor equal to the old count is valid and means the end of the list.
            const AstPosition place = s[size_t(entry.anchor)];
            if (entry.oldIndex < 0) {
                const bool noSeparator = entry.anchor >= p.lastKeptEnd && gap;
                if (noSeparator)
                    gap = false;
                // Only the first added parameter behind the kept ones can take over a left-over
                // separator; gap is then cleared and the next brings its own. The first entry of
                // an empty list needs none either, so x and y turn f() into f(x, y).
                const QString separator = noSeparator || (p.count == 0 && i == 0) ? QString() : QStringLiteral(", ");
                const QString value = isCall ? p.defaultValues.at(int(i)) : p.declarationTexts.at(int(i));
                // For f(a), lastKeptEnd is 1: an x behind a is anchored at 1 and inserted as ",
                // x", while an x before a is anchored at 0 and inserted as "x, ".
                const QString text = entry.anchor >= p.lastKeptEnd && !gap ? separator + value : value + separator;
                if (!add(std::make_unique<InsertChange>(place.line - 1, place.column - 1, bytes(text))))
                    break;
            } else {
                const int k = entry.oldIndex;
                FileChange* target = file();
                if (!target)
                    break;
                // Moving c to the front of f(a, b, c) leaves b last, so the separator between b
                // and c has to go along.
                const bool deleteBefore = k == p.lastKeptEnd && k > 0 && !gap && !separatorTaken;
                const AstPosition before = k > 0 ? e[size_t(k - 1)] : s[size_t(k)];
                // These positions are passed counting from 1, unlike those of the text changes
                // above.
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
    // Takes in each remaining hit, also those the loop skipped. The raw pointers stay valid
    // because hits still holds the nodes.
    std::set<const antlr::AST*> changed;
    for (const Hit& hit : hits)
        changed.insert(hit.node.get());
    for (const QString& text : removedParametersInUse())
        operation->errorMessages.append(text);
    // Beside a method of the same signature no call can be judged: the clash says it all.
    if (!clashes)
        for (const QString& text : check().callsReachingTheChange(changed))
            operation->errorMessages.append(text);
    sortFileChanges(*operation);
}

QString ParameterModifier::unreadCodeRefusal() const
{
    return UnreadCodeGuard::refusal(scope, LSymbolRef(method.get()), RefactorMessages::signatureOccurrencesInUnreadCode());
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
    // Overriding methods have bodies of their own, so each member of the family is searched; one
    // without a source tree is passed over.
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
            // Taken from this member, since an override may name the same parameter differently.
            const std::string name = m->getParameterName(k).toCString().toStdString();
            std::vector<antlr::RefAST> pending;
            for (antlr::RefAST c = handle->getNode()->getFirstChild(); c; c = c->getNextSibling())
                if (c->getType() == JavaTokenTypes::SLIST)
                    pending.push_back(c);
            // Walks the body with an explicit stack instead of recursion. Later siblings are
            // visited first, so the messages do not follow source order.
            while (!pending.empty()) {
                const antlr::RefAST n = pending.back();
                pending.pop_back();
                for (antlr::RefAST c = n->getFirstChild(); c; c = c->getNextSibling())
                    pending.push_back(c);
                TNode* t = asTNode(n);
                if (!t || n->getType() != JavaTokenTypes::IDENT || n->getText() != name)
                    continue;
                // The same name is not enough: a local variable or field may hide the parameter.
                // The cheap text comparison comes first, so that only matching identifiers are
                // resolved.
                if (findReferencedSymbol(n).get() != parameter.get())
                    continue;
                const QString where = QStringLiteral("%1:%2:%3").arg(fileName).arg(t->getLine()).arg(t->getColumn());
                found << RefactorMessages::removedParameterInUse().arg(QString::fromStdString(name), SignatureCheck::declaredText(*m), where);
            }
        }
    }
    return found;
}
