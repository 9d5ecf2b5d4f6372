// The JavaScript side of the completion engine: member and identifier lists, call and hover
// tips and the declaration of a name, on the JavaScript model of the view's document.

#include "assist/EditorAutoCodeCompletion.h"

#include "analysis/SourceFileInfo.h"
#include "assist/CompletionHost.h"
#include "assist/JsAssist.h"
#include "codemodel/SymbolsLockState.h"
#include "webmodel/JsClass.h"
#include "webmodel/JsCollection.h"
#include "webmodel/JsField.h"
#include "webmodel/JsFileUnit.h"
#include "webmodel/JsIncludeFile.h"
#include "webmodel/JsMethodType.h"
#include "webmodel/JsTypeLibrary.h"
#include "webmodel/JsTypeRef.h"

#include <memory>

namespace {

// The innermost scope at a 1-based place, the unit's global scope when none holds it.
JsClassRef scopeAt(JsFileUnit& unit, int line, int column, bool attributeScope)
{
    JsClassRef scope = unit.findScopeAt(line, column, attributeScope);
    // With attributeScope set, the fallback is the unit's local holder rather than its global one.
    if (!scope)
        scope = JsClassRef(attributeScope ? unit.localHolder() : unit.globalHolder());
    return scope;
}

// An expression as the evaluation reads it: the trailing '.' of a member request dropped.
String evaluable(QString expression)
{
    expression = expression.trimmed();
    while (expression.endsWith(QLatin1Char('.')))
        expression.chop(1);
    // The second trim removes blanks that stood before the dot, so "a.b ." is evaluated as a.b.
    return String(expression.trimmed());
}

// The text of a model string; empty for a null one.
QString textOf(const String& s)
{
    return s.isNull() ? QString() : s.toCString();
}

// What an expression names in the scope at a 1-based place (the caller holds the model lock).
struct Evaluated
{
    JsClass* type = nullptr;
    JsClassRef keepType; // the type may be held by nothing else once the evaluation's reference goes
    // No reference is held for the member, so it may be used only while the model lock is held.
    JsField* member = nullptr;
    // The member when there is one, else the type.
    JsNode* node() const { return member ? static_cast<JsNode*>(member) : static_cast<JsNode*>(type); }
};

Evaluated evaluateAt(JsFileUnit& unit, const QString& expression, int line, int column, bool attributeScope)
{
    Evaluated result;
    JsClassRef scope = scopeAt(unit, line, column, attributeScope);
    // Evaluation yields two results: the returned type, and through the last argument the member
    // that the expression ends in, if there is one.
    JsTypeRef type = JsTypeRef::fromExpression(evaluable(expression), scope.get(), nullptr, &result.member);
    result.type = type.resolve();
    // Taken before the local type reference goes out of scope, so that the raw type pointer
    // outlives this call.
    result.keepType = JsClassRef(result.type);
    return result;
}

// What an expression names in the global scopes of the scripts a page includes, first found
// first; includePath: that script's resolved path.
Evaluated evaluateInIncludes(JsFileUnit& unit, const QString& expression, QString& includePath)
{
    RefVector<Object>& includes = unit.includes();
    for (int i = 0; i < includes.size(); ++i) {
        auto* directive = dynamic_cast<JsIncludeDirective*>(includes.get(i).get());
        // Passes over directives without a parsed unit, and over a script that includes itself,
        // which would only repeat the search the caller has already made.
        if (!directive || !directive->unit || directive->unit.get() == &unit)
            continue;
        Evaluated named = evaluateAt(*directive->unit, expression, 0, 0, false);
        // A name without a declaration line does not count as found; the search goes on with the
        // next script.
        if (named.node() && named.node()->declLine() > 0) {
            includePath = directive->resolvedPath;
            return named;
        }
    }
    return {};
}

// In an element's event handler `this` is the element: the type of a chain that starts with
// it, evaluated from the element's DOM interface; whether the chain starts with `this` at all.
bool evaluateOnHandlerElement(const QString& expression, const QString& handlerTag, JsTypeRef& type)
{
    const QString chain = evaluable(expression).toCString();
    const bool onThis = chain == QLatin1String("this") || chain.startsWith(QLatin1String("this."));
    if (!onThis)
        return false;
    JsClass* element = lookupJsTypeByName(String(JsAssist::handlerElementTypeName(handlerTag)));
    // Returning true with the type left unset keeps the caller from evaluating the chain again in
    // the script's own scope, where this would mean something else.
    if (!element)
        return true;
    // Five characters are this and its dot: this.form.name leaves form.name, evaluated with the
    // element as scope. A bare this has only four, which leaves nothing, and the element itself is
    // the type.
    const QString rest = chain.mid(5).trimmed();
    if (rest.isEmpty())
        type.assign(JsTypeRef(element->typeId()));
    else
        type.assign(JsTypeRef::fromExpression(String(rest), element));
    return true;
}

} // namespace

// Gives the file with a model that matches the text, or null when there is no host or file or the
// host is stopping. Callers must test for null before they use the host, since a missing host
// shows up only this way.
SourceFileInfo* EditorAutoCodeCompletion::currentJsModel(bool directCall)
{
    SourceFileInfo* file = host ? host->sourceFile() : nullptr;
    if (!file || host->isStopping())
        return nullptr;
    // An edit since the last parse means that the model's lines and columns may no longer fit the
    // text, so it is parsed again before a place is looked up in it.
    if (host->parseStamp() < host->lastEditTick()) {
        if (host->isStopping())
            return nullptr;
        host->reparse(directCall);
    }
    // Asked once more because a stop may have been requested while the reparse ran.
    return host->isStopping() ? nullptr : file;
}

void EditorAutoCodeCompletion::showJsMemberList(bool directCall)
{
    // Without a handler tag, a chain that starts with this is evaluated like other expressions.
    makeJsMemberList(directCall, QString());
}

// Clears the old list, brings the model up to date, reads the expression in front of the word, and
// collects members after a dot or visible names otherwise. Each early return leaves the list
// empty, because nothing is published.
void EditorAutoCodeCompletion::makeJsMemberList(bool directCall, const QString& handlerTag)
{
    int line, column;
    {
        // The mutex covers only the reset and the copy of the place; the parse and the evaluation
        // below run without it, on the local line and column.
        std::lock_guard<std::mutex> lock(mutex);
        listText.clear();
        clearSuggestionsLocked();
        line = listLine;
        column = listColumn;
    }
    SourceFileInfo* file = currentJsModel(directCall);
    if (!file)
        return;
    JsFileUnitRef unit = file->getJsFileUnit();
    if (!unit)
        return;
    const int codePage = host->codePage(directCall);
    // The word being typed starts here, so its letters are not part of the expression: for a.b.na
    // the text read is a.b. with its dot, which asks for members.
    const int wordStart = host->positionOf(line, column, directCall);
    QString expression;
    if (!JsAssist::extractJsExpressionBeforeCaret(*host, wordStart, directCall, expression))
        return;
    // Reads and clears the flag in one step, so that it does not carry over to the next list.
    const bool attributeScope = jsAttributeScope.exchange(false);

    std::string text;
    std::vector<CodeCompletionSuggestion> made;
    {
        // The entries point into the model, so the item texts are built as plain strings under
        // this lock. Publishing follows once it is released.
        SymbolsLockState::WriteLock modelLock(getSymbolsLockState());
        JsClassRef scope = scopeAt(*unit, line + 1, column + 1, attributeScope);
        std::unique_ptr<JsCollection> entries;
        if (expression.endsWith(QLatin1Char('.'))) {
            JsTypeRef type;
            if (!(attributeScope && !handlerTag.isEmpty() && evaluateOnHandlerElement(expression, handlerTag, type)))
                type.assign(JsTypeRef::fromExpression(evaluable(expression), scope.get()));
            JsClass* cls = type.resolve();
            if (!cls)
                return;
            entries.reset(JsAssist::collectJsTypeMembers(cls));
        } else {
            entries.reset(JsAssist::collectJsScopeIdentifiers(scope.get()));
        }
        JsAssist::sortUnique(*entries);
        int i = 0;
        // Skips just the leading run of null or nameless entries, which depends on the sort above
        // having put them first. The loop after it tests only for null.
        while (i < entries->size() && (!entries->get(i) || textOf(entries->get(i)->getName()).isEmpty()))
            ++i;
        for (; i < entries->size(); ++i) {
            JsNode* node = entries->get(i);
            if (!node)
                continue;
            addSuggestion(textOf(node->getDescription()), codePage, text, made, 0, QString(), textOf(node->getName()));
        }
    }
    if (!host->isStopping())
        publishList(std::move(text), made, line, column, ListKind::JavaScript);
}

// Evaluates the expression that ends at the tip's anchor. The text is cleared first, so each early
// return leaves no tip.
void EditorAutoCodeCompletion::computeJsCallTip()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        tipText.clear();
    }
    SourceFileInfo* file = currentJsModel(true);
    JsFileUnitRef unit = file ? file->getJsFileUnit() : JsFileUnitRef();
    if (!unit)
        return;
    const int anchor = host->positionOf(tipLine, tipColumn, true);
    QString expression;
    if (!JsAssist::extractJsExpressionBeforeCaret(*host, anchor, true, expression) || expression.isEmpty())
        return;
    std::string tip;
    {
        SymbolsLockState::WriteLock modelLock(getSymbolsLockState());
        const Evaluated named = evaluateAt(*unit, expression, tipLine + 1, tipColumn + 1, false);
        // Needs both a method type and a member: the type shows that the name can be called, the
        // member supplies the text.
        if (dynamic_cast<JsMethodType*>(named.type) && named.member)
            tip = textOf(named.member->getTypeText()).toStdString();
    }
    std::lock_guard<std::mutex> lock(mutex);
    tipText = tip;
    // Counts a found function as a single signature; there is no set of overloads to step through
    // as in Java.
    overloadCount = tip.empty() ? 0 : 1;
}

void EditorAutoCodeCompletion::computeJsHoverTip()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        tipText.clear();
    }
    SourceFileInfo* file = currentJsModel(true);
    JsFileUnitRef unit = file ? file->getJsFileUnit() : JsFileUnitRef();
    // Taken before the test for a unit, so a request that ends early still uses up the flag.
    const bool attributeScope = jsAttributeScope.exchange(false);
    if (!unit)
        return;
    // Reading starts from the end of the word, so a pointer in the middle of count in a.count.x
    // still gives a.count, without the x.
    const int end = JsAssist::wordEndAt(*host, host->positionOf(tipLine, tipColumn, true), true);
    QString expression;
    if (!JsAssist::extractJsExpressionBeforeCaret(*host, end, true, expression) || expression.isEmpty())
        return;
    std::string tip;
    {
        SymbolsLockState::WriteLock modelLock(getSymbolsLockState());
        JsNode* node = evaluateAt(*unit, expression, tipLine + 1, tipColumn + 1, attributeScope).node();
        // The keyword this gets no tip, even though it evaluates to a node.
        if (node && textOf(node->getName()) != QLatin1String("this"))
            tip = textOf(node->getTypeText()).toStdString();
    }
    std::lock_guard<std::mutex> lock(mutex);
    tipText = tip;
}

// Looks first in the document's own unit and then in the included scripts. A result without a
// place is returned as a default JsDeclaration, so the caller has to check it before jumping.
EditorAutoCodeCompletion::JsDeclaration EditorAutoCodeCompletion::findJsDeclaration(int position, bool directCall)
{
    JsDeclaration found;
    SourceFileInfo* file = currentJsModel(directCall);
    JsFileUnitRef unit = file ? file->getJsFileUnit() : JsFileUnitRef();
    if (!unit)
        return found;
    const int line = host->lineOf(position, directCall);
    const int column = host->columnOf(position, directCall);
    const int end = JsAssist::wordEndAt(*host, position, directCall);
    QString expression;
    if (!JsAssist::extractJsExpressionBeforeCaret(*host, end, directCall, expression) || expression.isEmpty())
        return found;
    // Held until the return, because the node, its owner and the declaring unit are all read from
    // the model below.
    SymbolsLockState::WriteLock modelLock(getSymbolsLockState());
    Evaluated named = evaluateAt(*unit, expression, line + 1, column + 1, false);
    JsNode* node = named.node();
    QString includePath;
    if (!node || node->declLine() <= 0) {
        // The page's copy of a name from an included script has no place: the script has.
        named = evaluateInIncludes(*unit, expression, includePath);
        node = named.node();
    }
    if (!node || node->declLine() <= 0)
        return found;
    // A member is declared where its owner is; without a member, the type itself tells the unit.
    JsClass* owner = named.member ? named.member->getOwner() : named.type;
    JsFileUnit* declaringUnit = owner ? owner->fileUnit() : nullptr;
    found.otherUnit = (declaringUnit && declaringUnit != unit.get()) || !includePath.isEmpty();
    // The declaring unit's own name comes first. The include path stands in when that unit is
    // unknown, is this document's or has no name.
    if (found.otherUnit)
        found.unitName = declaringUnit && declaringUnit != unit.get() && !declaringUnit->name().isNull()
            ? textOf(declaringUnit->name()) : includePath;
    found.line = node->declLine();
    found.column = node->declColumn();
    // Counted in UTF-8 bytes, not characters: größe has five letters but gives 7.
    found.nameLength = int(textOf(node->getName()).toUtf8().size());
    return found;
}
