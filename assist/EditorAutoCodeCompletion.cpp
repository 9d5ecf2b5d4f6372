/*
 * Answers completion, tip, go-to-definition and symbol requests against the Java code model. A
 * request function claims its slot and stores a place; a compute function later reads that place
 * and hands it to query(), or to the JavaScript functions when that flag is set. query() parses a
 * stale document again, empties the old result, finds the node at the place under the model lock
 * and leaves a list or tip in the fields that the getters copy out. Lists are published as a text
 * plus one suggestion per line, replaced together under the mutex, so an item's index is valid for
 * both.
 */
#include "assist/EditorAutoCodeCompletion.h"

#include "analysis/SourceFileInfo.h"
#include "analysis/SymbolAtNode.h"
#include "assist/CompletionHost.h"
#include "assist/DeclarationOpener.h"
#include "assist/ExpressionScan.h"
#include "assist/JavaCompletionLists.h"
#include "assist/NavigationHost.h"
#include "codemodel/LookupMemo.h"
#include "codemodel/SymbolsLockState.h"

#include "JavaTokenTypes.hpp"

#include <optional>

namespace {

// Map 0 of the node index holds calls, casts, assignments and new by their end; map 1 names.
constexpr bool CallMap = false;
constexpr bool NameMap = true;

} // namespace

// Neither pointer is owned, and both may be null: without a request block the request functions do
// nothing, and without a host query() answers null. Where given, they must outlive the engine.
EditorAutoCodeCompletion::EditorAutoCodeCompletion(RequestBlock* requestBlock, CompletionHost* host)
    : requestBlock(requestBlock), host(host)
{
}

EditorAutoCodeCompletion::~EditorAutoCodeCompletion()
{
    clearSuggestions();
}

void EditorAutoCodeCompletion::requestList(int line, int column, bool javaScript, bool identifierOnly, bool afterDot, int indexDepth)
{
    // Only the caller that moves the state from none to pending may store its place. A request
    // made while another is pending or ready is dropped whole, so the stored place is not replaced
    // under a request already accepted.
    int expected = RequestNone;
    if (!requestBlock || !requestBlock->listState.compare_exchange_strong(expected, RequestPending))
        return;
    std::lock_guard<std::mutex> lock(mutex);
    isJavaScript = javaScript;
    listLine = line;
    listColumn = column;
    listIdentifierOnly = identifierOnly;
    listAfterDot = afterDot;
    listIndexDepth = indexDepth;
    listCallSuffix = false;
}

// Claims its own state, so a tip and a list can be pending together. The JavaScript flag is shared
// by both, however, and the later accepted request decides it.
void EditorAutoCodeCompletion::requestTip(int line, int column, bool javaScript)
{
    int expected = RequestNone;
    if (!requestBlock || !requestBlock->tipState.compare_exchange_strong(expected, RequestPending))
        return;
    std::lock_guard<std::mutex> lock(mutex);
    isJavaScript = javaScript;
    tipLine = line;
    tipColumn = column;
}

// Serves each mode in one sequence: parse, clear, scan, lock the model, look up, publish. Only
// QuerySymbol returns a symbol; lists and tips are left in the fields, and a null answer says
// nothing about their success. The caller must not hold the mutex, which is locked here several
// times and is not recursive. The repeated isStopping() tests let a closing view get out between
// the slow steps.
LSymbolRef EditorAutoCodeCompletion::query(QueryMode mode, bool directCall, int line, int column, bool callTip, bool identifierOnly,
                                           bool afterDot, bool& callSuffix, int& indexDepth)
{
    // The scan below may move line and column back to an earlier part of the expression. The list
    // is published under the place asked for, since listTextIsFor() compares with that one.
    const int requestLine = line;
    const int requestColumn = column;
    SourceFileInfo* file = host ? host->sourceFile() : nullptr;
    // A closing view's results are left as they are: its worker may be asking as it stops.
    if (!file || host->isStopping())
        return nullptr;
    if (host->parseStamp() < host->lastEditTick()) {
        if (host->isStopping())
            return nullptr;
        host->reparse(directCall);
    }
    {
        // The old result goes before the look-up, so a query that finds nothing leaves an empty
        // text and not the answer for another place. Only the result of the mode asked for is
        // emptied.
        std::lock_guard<std::mutex> lock(mutex);
        if (mode == QueryTip)
            tipText.clear();
        else if (mode == QueryList) {
            listText.clear();
            clearSuggestionsLocked();
        }
    }
    // A refresh has done its work once the parse is current. Modes outside the enum's range end
    // here too.
    if (mode == QueryRefresh || mode < QueryList || mode > QuerySymbol)
        return nullptr;
    if (host->isStopping())
        return nullptr;

    // The host is asked for positions before the model lock is taken below, and the scan takes
    // that lock for itself whenever it reads a node.
    const int codePage = host->codePage(directCall);
    const int position = host->positionOf(line, column, directCall);
    // Only a member request is scanned; otherwise the answer is -1 and the place stays as asked.
    // The scan first sets callSuffix to false and indexDepth to 0, so the look-up sees its
    // findings, not the values passed in. For the text list[0]. with position 7, the dot, it steps
    // over the bracket pair and answers 4, the column just after list, with indexDepth 1.
    const int start = ExpressionScan::findExpressionStart(*host, callSuffix, indexDepth, file, afterDot && !identifierOnly,
                                                         position, directCall);
    if (start >= 0) {
        line = host->lineOf(start, directCall);
        column = host->columnOf(start, directCall);
    }
    if (host->isStopping())
        return nullptr;

    // Held in an optional so that go to definition can release it early. On the other paths the
    // reverse order of destruction frees the node and the memo, declared after it, while the lock
    // is still held.
    std::optional<SymbolsLockState::WriteLock> modelLock;
    modelLock.emplace(getSymbolsLockState());
    // Nobody changes the model while the lock is held: what a lookup from a unit found stays
    // true until it goes, and the lookups from a deep nest of classes share their walks out of
    // it (each class's supertypes resolved once, not once per class inside it).
    std::optional<LookupMemo> lookups;
    lookups.emplace();
    antlr::RefAST node;
    // A list after an expression prefers the call or cast that ends at the place and falls back to
    // a name; the other modes look at names only. With identifierOnly no node is looked up, which
    // leads to the scope list below. The host counts lines and columns from 0 and the model from
    // 1, hence the added ones.
    if (mode == QueryList) {
        if (!identifierOnly) {
            node = file->findAstNodeAt(line + 1, column + 1, CallMap);
            if (!node)
                node = file->findAstNodeAt(line + 1, column + 1, NameMap);
        }
    } else {
        node = file->findAstNodeAt(line + 1, column + 1, NameMap);
    }
    if (host->isStopping())
        return nullptr;

    if (mode == QueryList) {
        SymbolsTable symbols;
        JavaCompletionLists::CollectResult collected;
        bool any = false;
        bool staticImport = false;
        if (node) {
            any = JavaCompletionLists::collectSymbolsAt(indexDepth, true, node, callSuffix, symbols, collected);
            staticImport = any && JavaCompletionLists::isInsideStaticImport(node);
        } else if (!afterDot) {
            // With no node and no dot, the list offers what is visible from the unit around the
            // place. In a Java view nothing is offered above the end of the import header when
            // that unit is the file itself.
            const CompletionHost::ViewKind kind = host->viewKind();
            CodeUnit* unit = file->findCodeUnitAt(line + 1, column + 1);
            const bool inHeader = kind == CompletionHost::ViewKind::Java && unit == file && line < host->importHeaderEnd();
            if (unit && !inHeader) {
                const bool withPackages = kind == CompletionHost::ViewKind::Java || kind == CompletionHost::ViewKind::Jsp;
                JavaCompletionLists::collectIdentifierSymbols(file, unit, line + 1, column + 1, unit->isStaticContext(), withPackages,
                                                              symbols);
                any = true;
            }
        }
        if (host->isStopping())
            return nullptr;
        // When nothing was collected, nothing is published and the list stays empty from the
        // clearing above.
        if (any && !symbols.isEmpty()) {
            JavaCompletionLists::SymbolPairs pairs = JavaCompletionLists::sortedPairs(symbols);
            // Names inside a static import skip the access filter and are passed on as collected.
            if (!staticImport)
                JavaCompletionLists::dropInaccessible(pairs, file, line + 1, column + 1, collected);
            std::string text;
            std::vector<CodeCompletionSuggestion> made;
            JavaCompletionLists::addSymbolSuggestions(pairs, collected.packagePrefixLength, text, made, codePage, staticImport);
            // Set before the list is published, so whoever reads the new text finds the separator
            // that goes with it.
            typeSeparator = JavaCompletionLists::TypeSeparator;
            publishList(std::move(text), made, requestLine, requestColumn, ListKind::Java);
        }
        return nullptr;
    }

    LSymbolRef symbol;
    SymbolsTable overloads;
    JavaCompletionLists::CollectResult collected;
    // A label has no symbol to resolve. It skips both look-ups, and its tip is made from the
    // node's own text.
    const bool isLabel = node && node->getType() == JavaTokenTypes::LABEL_IDENT;
    if (node && !isLabel) {
        // Go to definition and symbol requests need the one symbol referred to, while a tip also
        // gathers the overloads to show.
        if (mode == QuerySymbol || mode == QueryGoToDefinition) {
            symbol = findReferencedSymbol(node, &collected.isPackage);
        } else {
            JavaCompletionLists::collectSymbolsAt(indexDepth, false, node, callSuffix, overloads, collected);
            symbol = collected.symbol;
        }
    }
    if (mode == QueryTip) {
        // A tip has three outcomes: the text built from the symbol or overloads, a label or
        // cannot-evaluate message when a node gave neither, and an empty text when there is no
        // node or the name is a package.
        std::lock_guard<std::mutex> lock(mutex);
        if (symbol || overloads.getCount() > 0) {
            tipText = JavaCompletionLists::buildOverloadTipText(symbol, overloads, codePage, callTip);
            overloadCount = overloads.getCount();
        } else if (node && !collected.isPackage) {
            tipText = isLabel ? "label " + node->getText() : std::string(CannotEvaluate);
            overloadCount = 0;
        }
    }
    if (mode == QueryGoToDefinition) {
        // The node's count is not atomic: it goes while the model lock still guards it.
        node = antlr::RefAST();
        lookups.reset();
        modelLock.reset();
        // The place left is recorded even when no symbol was found, and both navigation calls run
        // with the model lock released.
        if (navigationHost) {
            navigationHost->addNavigationPoint(line);
            if (symbol)
                DeclarationOpener::open(symbol, *navigationHost);
        }
        return nullptr;
    }
    return mode == QuerySymbol ? symbol : LSymbolRef();
}

void EditorAutoCodeCompletion::computeMemberList()
{
    if (isJavaScript) {
        showJsMemberList(false);
        return;
    }
    // The request is copied out and the mutex released before query(), which locks the same mutex
    // itself; holding it across the call would deadlock. The scan's findings are stored back
    // afterwards.
    int line, column, depth;
    bool identifierOnly, afterDot, callSuffix;
    {
        std::lock_guard<std::mutex> lock(mutex);
        line = listLine;
        column = listColumn;
        identifierOnly = listIdentifierOnly;
        afterDot = listAfterDot;
        callSuffix = listCallSuffix;
        depth = listIndexDepth;
    }
    query(QueryList, false, line, column, false, identifierOnly, afterDot, callSuffix, depth);
    std::lock_guard<std::mutex> lock(mutex);
    listCallSuffix = callSuffix;
    listIndexDepth = depth;
}

void EditorAutoCodeCompletion::computeSymbolTip(bool directCall)
{
    if (isJavaScript) {
        computeJsHoverTip();
        return;
    }
    bool callSuffix = false;
    int depth = 0;
    query(QueryTip, directCall, tipLine, tipColumn, false, false, false, callSuffix, depth);
}

// Differs from the symbol tip in the callTip flag, which reaches the builder of the tip text, and
// in being always a direct call.
void EditorAutoCodeCompletion::computeCallTip()
{
    if (isJavaScript) {
        computeJsCallTip();
        return;
    }
    bool callSuffix = false;
    int depth = 0;
    query(QueryTip, true, tipLine, tipColumn, true, false, false, callSuffix, depth);
}

// The place 0, 0 is a filler: query() returns after the parse without using it, and leaves list
// and tip untouched.
void EditorAutoCodeCompletion::refreshModel()
{
    bool callSuffix = false;
    int depth = 0;
    query(QueryRefresh, false, 0, 0, false, false, false, callSuffix, depth);
}

void EditorAutoCodeCompletion::goToDefinition(int line, int column)
{
    bool callSuffix = false;
    int depth = 0;
    query(QueryGoToDefinition, true, line, column, false, false, false, callSuffix, depth);
}

// The one entry point that returns what query() found; callSuffix and depth only fill its
// reference parameters.
LSymbolRef EditorAutoCodeCompletion::symbolAt(int line, int column)
{
    bool callSuffix = false;
    int depth = 0;
    return query(QuerySymbol, true, line, column, false, false, false, callSuffix, depth);
}

// The test for an empty text matters because clearing the list leaves the place of the previous
// one in listTextLine and listTextColumn.
bool EditorAutoCodeCompletion::listTextIsFor(int line, int column) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return !listText.empty() && listTextLine == line && listTextColumn == column;
}

// Returns a copy made under the mutex, as a worker may replace the text at any time; the other
// getters of texts do the same.
std::string EditorAutoCodeCompletion::getListText() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return listText;
}

std::string EditorAutoCodeCompletion::getTipText() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return tipText;
}

std::vector<std::string> EditorAutoCodeCompletion::getOverloadTips() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return overloadTips;
}

// Cuts the tip text into overloadCount pieces, so the vector has one entry per overload even if
// the text runs out early; the missing ones are then empty.
void EditorAutoCodeCompletion::splitOverloadTips()
{
    std::lock_guard<std::mutex> lock(mutex);
    overloadTips.clear();
    size_t from = 0;
    for (int i = 1; i <= overloadCount; ++i) {
        const size_t end = from < tipText.size() ? tipText.find('\n', from) : std::string::npos;
        std::string piece = from < tipText.size() ? tipText.substr(from, end == std::string::npos ? std::string::npos : end - from)
                                                  : std::string();
        // Moves past the newline and the one character after it. With two overloads and the text
        // a, newline, newline, b, the first piece is a, from becomes 3 and the second piece is b.
        // A value beyond the end is caught by the size tests above.
        from = end == std::string::npos ? tipText.size() : end + 2;
        // A single overload gets no counter. With two, the first piece starts with "1 of 2"
        // between the bytes 1 and 2, then a space.
        if (overloadCount > 1)
            piece = '\x01' + std::to_string(i) + " of " + std::to_string(overloadCount) + '\x02' + ' ' + piece;
        overloadTips.push_back(std::move(piece));
    }
    currentOverload = overloadCount > 0 ? 1 : 0;
}

// Counts from 1 and wraps: with three overloads the order is 1, 2, 3, 1.
void EditorAutoCodeCompletion::nextOverload()
{
    std::lock_guard<std::mutex> lock(mutex);
    currentOverload = currentOverload == overloadCount ? 1 : currentOverload + 1;
}

int EditorAutoCodeCompletion::getCurrentOverload() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return currentOverload;
}

int EditorAutoCodeCompletion::getOverloadCount() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return overloadCount;
}

// Equal stamps count as current, matching the test with which query() decides to parse. Without a
// host the model is never current.
bool EditorAutoCodeCompletion::isModelCurrent() const
{
    return host && host->parseStamp() >= host->lastEditTick();
}

void EditorAutoCodeCompletion::clearSuggestions()
{
    std::lock_guard<std::mutex> lock(mutex);
    clearSuggestionsLocked();
}

// Replaces text, place, suggestions and kind in one locked step, so no reader sees a new text with
// old suggestions. An empty text returns early and changes nothing. The caller must not hold the
// mutex.
void EditorAutoCodeCompletion::publishList(std::string text, std::vector<CodeCompletionSuggestion>& made, int line, int column,
                                           ListKind kind)
{
    if (text.empty())
        return;
    std::lock_guard<std::mutex> lock(mutex);
    listText = std::move(text);
    listTextLine = line;
    listTextColumn = column;
    clearSuggestionsLocked();
    suggestions.insert(suggestions.end(), made.begin(), made.end());
    publishedKind = kind;
}

// The index may come from a list that has since been replaced, so one out of range yields 0 and is
// no error; the other item getters give false or an empty string.
int EditorAutoCodeCompletion::suggestionExtra(int index) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return index >= 0 && size_t(index) < suggestions.size() ? suggestions[size_t(index)].extra : 0;
}

bool EditorAutoCodeCompletion::suggestionKeepsTypedCase(int index) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return index >= 0 && size_t(index) < suggestions.size() && suggestions[size_t(index)].anyCase;
}

// Sets the place without claiming the request state, for lists made at once and not through
// requestList().
void EditorAutoCodeCompletion::setListPlace(int line, int column, bool javaScript)
{
    std::lock_guard<std::mutex> lock(mutex);
    isJavaScript = javaScript;
    listLine = line;
    listColumn = column;
}

// The caller must already hold the mutex; clearSuggestions() is the variant that locks it.
void EditorAutoCodeCompletion::clearSuggestionsLocked()
{
    suggestions.clear();
}

QString EditorAutoCodeCompletion::suggestionInsertText(int index) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return index >= 0 && size_t(index) < suggestions.size() ? suggestions[size_t(index)].insertText : QString();
}

int EditorAutoCodeCompletion::suggestionCount() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return int(suggestions.size());
}

// Adds to the caller's own text and vector, not to the members of the same names, so a list can be
// built without the mutex and published whole. The newline goes in front of each item but the
// first, which keeps line n of the text matched to suggestion n. A key that is empty but not null
// counts as a key, and the item then inserts just the suffix.
void EditorAutoCodeCompletion::addSuggestion(const QString& displayText, int codePage, std::string& listText,
                                             std::vector<CodeCompletionSuggestion>& suggestions, int extra, const QString& suffix,
                                             const QString& key)
{
    if (!listText.empty())
        listText += '\n';
    listText += String(displayText).toStdString(codePage);
    CodeCompletionSuggestion suggestion;
    // Without a key the item inserts what it shows.
    suggestion.insertText = (key.isNull() ? displayText : key) + suffix;
    suggestion.extra = extra;
    suggestions.push_back(std::move(suggestion));
}

// Zero means that no overload is current, while the fields start at -1, before any tip was made.
void EditorAutoCodeCompletion::resetOverloads()
{
    std::lock_guard<std::mutex> lock(mutex);
    currentOverload = 0;
    overloadCount = 0;
}
