#pragma once

#include "assist/CodeCompletionSuggestion.h"
#include "codemodel/LSymbol.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CompletionHost;
class PageElementIndex;
class SourceFileInfo;
class NavigationHost;

// The code-assistance engine of one editor view: the member or identifier list, the tip, a
// model refresh, go to definition and the symbol at a line and column of the view's
// document. It keeps the last list and tip in the edit component's form, with one suggestion
// per list item. It starts no thread: the view asks on its user-interface thread
// (directCall) or from its workers, and the engine guards its results with its own mutex,
// taken after the code-model lock.
class EditorAutoCodeCompletion
{
public:
    enum QueryMode { QueryList = 0, QueryTip = 1, QueryRefresh = 2, QueryGoToDefinition = 3, QuerySymbol = 4 };
    enum RequestState { RequestNone = 0, RequestPending = 1, RequestReady = 2 };
    // What the last published list offers.
    enum class ListKind { None, Java, JavaScript, Tags, Attributes, EventScript };
    // The view's pending requests; the engine only moves a state from none to pending.
    struct RequestBlock
    {
        std::atomic<int> listState{RequestNone};
        std::atomic<int> tipState{RequestNone};
        std::atomic<int> refreshState{RequestNone};
    };
    // Before the first Java or tag list: a character no JavaScript item holds.
    static constexpr char InitialTypeSeparator = '\x1e';
    static constexpr char TagTypeSeparator = '#';
    static constexpr const char* CannotEvaluate = "Cannot evaluate expression";

    EditorAutoCodeCompletion(RequestBlock* requestBlock, CompletionHost* host);
    ~EditorAutoCodeCompletion();
    EditorAutoCodeCompletion(const EditorAutoCodeCompletion&) = delete;
    EditorAutoCodeCompletion& operator=(const EditorAutoCodeCompletion&) = delete;

    void setNavigationHost(NavigationHost* navigation) { navigationHost = navigation; }

    void requestList(int line, int column, bool isJavaScript, bool identifierOnly, bool afterDot, int indexDepth);
    void requestTip(int line, int column, bool isJavaScript);

    LSymbolRef query(QueryMode mode, bool directCall, int line, int column, bool callTip, bool identifierOnly, bool afterDot,
                     bool& callSuffix, int& indexDepth);

    void computeMemberList();
    void computeSymbolTip(bool directCall);
    void computeCallTip();
    void refreshModel();
    void goToDefinition(int line, int column);
    // The symbol at a place (refactoring); directCall.
    LSymbolRef symbolAt(int line, int column);

    // JavaScript requests (isJavaScript set): the member or identifier list at the list
    // request's place (its word start), the call tip of the '(' at the tip request's place,
    // and the hover tip of the name there.
    void showJsMemberList(bool directCall);
    void computeJsCallTip();
    void computeJsHoverTip();
    // Markup lists of HTML and JSP pages, made at once on the calling thread: the tags at the
    // caret (with the closing tag of the open element and a JSP page's tag-library tags); the
    // attributes that the tag or JSP directive at the caret does not have yet (true when a list
    // was made); the script list inside the value of an event-handler attribute at anchor, for
    // the place that setListPlace gave (true when a list was made).
    // parsedLine, parsedColumn: where the caret was in the text of the last parse (0-based)
    // when that parse still holds the page's tags; the tag list then takes that parse as it
    // is, without parsing the page again (-1: it parses the page first when it is stale).
    void showTagList(int caret, int parsedLine = -1, int parsedColumn = -1);
    bool showAttributeList(bool directCall, int caret);
    bool showEventScriptList(bool directCall, int anchor);
    // The place (0-based line and column of the word start) of a list the view makes at once.
    void setListPlace(int line, int column, bool javaScript);
    ListKind listKind() const { return publishedKind; }
    // The caret adjustment of an item (characters back from the end of its insert text).
    int suggestionExtra(int index) const;
    // Whether an item is a markup name that keeps the case the user typed.
    bool suggestionKeepsTypedCase(int index) const;
    // The next JavaScript look-up uses the scope of event-handler attributes; cleared by it.
    void setJsAttributeScope(bool on) { jsAttributeScope = on; }
    bool jsAttributeScopeSet() const { return jsAttributeScope; }
    // Where the JavaScript name that ends at the word end after position is declared.
    struct JsDeclaration
    {
        QString unitName; // empty: the document's own unit
        bool otherUnit = false;
        int line = 0; // 1-based; 0 when nothing was found
        int column = 0;
        int nameLength = 0;
    };
    JsDeclaration findJsDeclaration(int position, bool directCall);

    std::string getListText() const;
    // Whether the list text was computed for a request at this line and column.
    bool listTextIsFor(int line, int column) const;
    std::string getTipText() const;
    std::vector<std::string> getOverloadTips() const;
    void splitOverloadTips();
    void nextOverload();
    // The shown tip is gone: no overload is current.
    void resetOverloads();
    bool isModelCurrent() const;
    void clearSuggestions();
    // The insert text of an item; empty when there is none.
    QString suggestionInsertText(int index) const;
    int suggestionCount() const;

    char getTypeSeparator() const { return typeSeparator; }
    int getCurrentOverload() const;
    int getOverloadCount() const;
    bool isJavaScriptRequest() const { return isJavaScript; }

    // Positions of the pending requests (0-based; -1 when none was made).
    int getListLine() const { return listLine; }
    int getListColumn() const { return listColumn; }
    int getTipLine() const { return tipLine; }
    int getTipColumn() const { return tipColumn; }

    // Guards the texts, the counters and the suggestions against a worker writing them.
    std::mutex& getMutex() const { return mutex; }

    // Appends one item to a list text and its suggestion.
    static void addSuggestion(const QString& displayText, int codePage, std::string& listText,
                              std::vector<CodeCompletionSuggestion>& suggestions, int extra, const QString& suffix,
                              const QString& key);

private:
    void clearSuggestionsLocked();
    // The JavaScript list at the list request's place; handlerTag: the tag name of the element
    // whose event-handler value holds the place (empty elsewhere), which `this` names there.
    void makeJsMemberList(bool directCall, const QString& handlerTag);
    // Replaces the list and its suggestions (an empty text publishes nothing).
    void publishList(std::string text, std::vector<CodeCompletionSuggestion>& made, int line, int column, ListKind kind);
    // The document's model brought up to date for a JavaScript query; null when there is none
    // or the view is closing.
    SourceFileInfo* currentJsModel(bool directCall);
    // Empties the list; then the model (file), brought up to date unless asLastParsed, and its
    // page element index, none for a file that is no page.
    std::shared_ptr<const PageElementIndex> currentPageForList(bool directCall, SourceFileInfo*& file, bool asLastParsed = false);

    RequestBlock* requestBlock;
    CompletionHost* host;
    NavigationHost* navigationHost = nullptr;

    std::atomic<bool> isJavaScript{false};
    std::atomic<bool> jsAttributeScope{false};
    int tipLine = -1;
    int tipColumn = -1;
    int listLine = -1;
    int listColumn = -1;
    bool listIdentifierOnly = false;
    bool listAfterDot = false;
    bool listCallSuffix = false;
    int listIndexDepth = -1;
    int currentOverload = -1;
    int overloadCount = -1;
    std::atomic<char> typeSeparator{InitialTypeSeparator};
    std::atomic<ListKind> publishedKind{ListKind::None};
    mutable std::mutex mutex;
    std::string tipText;
    std::vector<std::string> overloadTips;
    std::string listText;
    int listTextLine = -1;
    int listTextColumn = -1;
    std::vector<CodeCompletionSuggestion> suggestions;
};
