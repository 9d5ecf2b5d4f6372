/*
 * Decides from lexer styles and the last parse of the page which completion list fits the caret,
 * and has the engine build it. CompleteMarkupNow picks a trigger for a forced request; the
 * triggers also serve typed characters. A trigger first sets the list anchor, then gives up if the
 * place is unsuitable, then stores the word start and fill-up characters, and only then calls the
 * engine. The request block is shared state that changes even when no list follows, and
 * context.requests and context.engine must be set whenever there is a view.
 */
#include "editors/MarkupTriggers.h"

#include "analysis/SourceFileInfo.h"
#include "editors/CGenericEditorDoc.h"
#include "editors/MarkupHelpers.h"
#include "editors/TagStructureWatch.h"
#include "webmodel/PageElementIndex.h"

namespace MarkupTriggers {

namespace {

int styleAt(const MarkupTriggerContext& context, int position)
{
    if (!context.view || position < 0)
        return -1;
    // The mask keeps a real style within 0 to 255, so -1 can only mean that there is no view or
    // the position is negative.
    return int(context.view->SendMessage(QsciScintillaBase::SCI_GETSTYLEAT, position)) & 0xFF;
}

using Sci = QsciScintillaBase;

// The characters of tag and attribute names while a markup list is shown.
constexpr const char* TagNameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:.-_";

// Uses the view unchecked; callers test it first or rely on having one.
int caretOf(const MarkupTriggerContext& context)
{
    return int(context.view->SendMessage(Sci::SCI_GETCURRENTPOS));
}

SourceFileInfo* fileOf(const MarkupTriggerContext& context)
{
    CGenericEditorDoc* document = context.view ? context.view->document() : nullptr;
    return document ? document->GetSourceFileInfo() : nullptr;
}

// The element index of the page's last parse; none before the first.
PageElementsRef pageOf(const MarkupTriggerContext& context)
{
    SourceFileInfo* file = fileOf(context);
    return file ? file->getPageElements() : PageElementsRef();
}

// The caret, with the list anchor where the caret is once a typed character is in; -1 without
// a view.
int anchorList(const MarkupTriggerContext& context, bool forced)
{
    if (!context.view)
        return -1;
    const int p = caretOf(context);
    // With the caret at 10, a typed character puts the anchor at 11 and a forced request at 10.
    // The caret itself is returned in both cases, so callers needing the place after the character
    // add 1 themselves.
    context.requests->listAnchor = p + (forced ? 0 : 1);
    return p;
}

// Shows what the engine made, when it made anything.
void listMade(const MarkupTriggerContext& context)
{
    if (!context.engine->getListText().empty())
        context.view->ListMadeNow();
}

} // namespace

bool IsClientScript(int style)
{
    return style >= ClientScriptFirst && style <= ClientScriptLast;
}

bool IsServerScript(int style)
{
    return style >= ServerScriptFirst && style <= ServerScriptLast;
}

bool IsScript(int style)
{
    return IsClientScript(style) || IsServerScript(style);
}

bool IsHtmlCodeStyle(int style)
{
    switch (style) {
    case 40: case 41: case 45: case 46: case 47: case 50: case 55: case 56: case 60: case 61: case 62: case 65: return true;
    default: return false;
    }
}

bool IsJspCodeStyle(int style)
{
    return style == StyleJspBlock || IsHtmlCodeStyle(style);
}

bool IsMarkupStopStyle(int style)
{
    // A negative style, as a failed lookup gives, also stops the search.
    return style < 0 || style == 51 || style == 66;
}

bool IsMarkupCommentStyle(int style)
{
    return style == StyleComment || style == 42 || style == 43 || style == 57 || style == 58;
}

bool IsJspCommentStyle(int style)
{
    return style == StyleJspComment || IsMarkupCommentStyle(style);
}

bool IsClientScriptStyle(const MarkupTriggerContext& context, int position)
{
    return IsClientScript(styleAt(context, position));
}

bool IsMarkupStyle(const MarkupTriggerContext& context, int position)
{
    const int style = styleAt(context, position);
    return style >= 0 && style < FirstScriptStyle;
}

bool IsMarkupCompletionSuppressed(int offset, int position, const MarkupTriggerContext& context, bool forAttributes)
{
    // While typing, the new character lies between the two places compared, position - 1 and
    // position + 1; forced, they are the neighbours of the caret.
    const int s = styleAt(context, position + offset);
    if (s >= FirstScriptStyle)
        return true;
    const int e = styleAt(context, position - 1);
    // Inside a string or a comment.
    if (s == e && MarkupHelpers::MarkupSkipStyle(s))
        return true;
    switch (s) {
    case StyleJspBlock:
    case StyleQuestion:
    // In these blocks a list may open only at the front edge, where the style before is a
    // different markup style. With s 15, an e of 1 allows it and an e of 15 suppresses it; an e of
    // 16, a directive just before, allows attributes but no tags.
    case StyleSgml: return !(e != s && e >= 0 && e < FirstScriptStyle && (e != StyleJspDirective || forAttributes));
    // A directive takes attributes but contains no tags.
    case StyleJspDirective: return !forAttributes;
    case StyleCData: return e == StyleCData;
    default: return false;
    }
}

bool InsideAttributeValue(const MarkupTriggerContext& context, int before, int after)
{
    const int b = styleAt(context, before);
    // Testing for a string style first keeps two equal non-string styles, or -1 on both sides,
    // from counting as a value.
    return (b == StyleDoubleString || b == StyleSingleString) && b == styleAt(context, after);
}

bool CaretInJspElement(const MarkupTriggerContext& context, bool directivesOnly)
{
    const PageElementsRef page = pageOf(context);
    if (!page)
        return false;
    const int caret = caretOf(context);
    // The page counts lines and columns from 1, the view from 0, hence the added ones.
    return page->findJspElementAt(context.view->lineOf(caret, true) + 1, context.view->columnOf(caret, true) + 1, directivesOnly);
}

bool CaretInHtmlTag(const MarkupTriggerContext& context)
{
    const PageElementsRef page = pageOf(context);
    if (!page)
        return false;
    const int caret = caretOf(context);
    CJavaBaseView* view = context.view;
    // The way back for the page's search: its places counted from 1 become view positions counted
    // from 0.
    const PagePositionOf positionOf = [view](int line, int column) { return int64_t(view->positionOf(line - 1, column - 1, true)); };
    return page->findHtmlTagAt(view->lineOf(caret, true) + 1, view->columnOf(caret, true) + 1, positionOf);
}

void TriggerTagList(const MarkupTriggerContext& context, bool forced)
{
    CJavaBaseView* view = context.view;
    if (!view || !view->hasFocus())
        return;
    // Has to come before the word start lookup below, which reads the anchor set here.
    const int p = anchorList(context, forced);
    if (IsMarkupCompletionSuppressed(forced ? 0 : 1, p, context, false) || !fileOf(context))
        return;
    // While the edits since the last parse leave the tags alone, that parse serves at the
    // place the caret had in its text (a parse that ends meanwhile, a worker's, leaves it to
    // the parse of the engine).
    int parsedLine = -1;
    int parsedColumn = -1;
    // Read before the page is fetched and compared afterwards: equal stamps show that no parse
    // finished in between, so the page and the stamp belong together.
    const uint32_t parseTick = view->document()->GetParseTimeStamp();
    const PageElementsRef page = pageOf(context);
    if (!page || !context.tags || parseTick != view->document()->GetParseTimeStamp()
        || !context.tags->placeInParse(*view, parseTick, p, !forced, parsedLine, parsedColumn))
        parsedLine = parsedColumn = -1;
    // parsedLine can be 0 or more only if page was set, so the dereference needs no further test.
    // Otherwise the caret's present place is looked up in the last parse.
    if (parsedLine >= 0 ? page->findJspElementAt(parsedLine + 1, parsedColumn + 1, false) != nullptr : CaretInJspElement(context, false))
        return;
    // A forced list also replaces the opening characters. With '<' at 10, both "<ta" (word start
    // 11) and "</ta" (word start 12) give 10. When typed, the word starts at the caret.
    int wordStart = p;
    if (forced) {
        const int w = int(view->SendMessage(Sci::SCI_WORDSTARTPOSITION, context.requests->listAnchor, 1));
        if (view->charAt(w - 1, true) == '<')
            wordStart = w - 1;
        else if (view->charAt(w - 1, true) == '/' && view->charAt(w - 2, true) == '<')
            wordStart = w - 2;
    }
    context.requests->wordStart = wordStart;
    // A blank or '>' typed while the list is open accepts the selected tag. The setting stays in
    // the control, so the other triggers clear it.
    view->SendMessage(Sci::SCI_AUTOCSETFILLUPS, 0, " >");
    context.engine->showTagList(p, parsedLine, parsedColumn);
    listMade(context);
}

void TriggerAttributeList(bool forced, const MarkupTriggerContext& context)
{
    CJavaBaseView* view = context.view;
    const int p = anchorList(context, forced);
    // The -1 for a missing view is caught here, before the view is used.
    if (p < 0 || IsMarkupCompletionSuppressed(forced ? 0 : 1, p, context, true))
        return;
    // Inside an attribute's name.
    if (forced && styleAt(context, p - 1) == StyleAttribute && styleAt(context, p) == StyleAttribute)
        return;
    context.requests->wordStart = int(view->SendMessage(Sci::SCI_WORDSTARTPOSITION, context.requests->listAnchor, 1));
    // Clears the tag list's " >", which would otherwise accept an attribute on a blank.
    view->SendMessage(Sci::SCI_AUTOCSETFILLUPS, 0, "");
    if (context.engine->showAttributeList(forced, p))
        listMade(context);
}

void TriggerEventScriptList(bool forced, const MarkupTriggerContext& context)
{
    CJavaBaseView* view = context.view;
    const int p = anchorList(context, forced);
    const int anchor = forced ? p : p + 1;
    if (p < 0)
        return;
    // When typed, the character before the caret must already belong to a quoted value; a forced
    // request relies on the caller's check.
    if (!forced && styleAt(context, p - 1) != StyleDoubleString && styleAt(context, p - 1) != StyleSingleString)
        return;
    // The word start must be taken between the two character settings. By default '.' ends a word,
    // so in "this.va" it is the start of "va"; with the tag name characters it would be the start
    // of "this".
    view->SendMessage(Sci::SCI_SETCHARSDEFAULT);
    const int wordStart = int(view->SendMessage(Sci::SCI_WORDSTARTPOSITION, anchor, 1));
    context.requests->wordStart = wordStart;
    view->SendMessage(Sci::SCI_SETWORDCHARS, 0, TagNameCharacters);
    view->SendMessage(Sci::SCI_AUTOCSETFILLUPS, 0, "");
    context.engine->setJsAttributeScope(true);
    // The place given is the start of the script word, not the caret, and must be set before the
    // list is asked for.
    context.engine->setListPlace(view->lineOf(wordStart, true), view->columnOf(wordStart, true), true);
    if (context.engine->showEventScriptList(forced, anchor))
        listMade(context);
}

void CompleteMarkupNow(const MarkupTriggerContext& context, bool lookAtTags)
{
    CJavaBaseView* view = context.view;
    const int caret = caretOf(context);
    bool inTag = false;
    bool afterTagOpen = false;
    if (lookAtTags) {
        inTag = CaretInHtmlTag(context);
        // Set before the word start is looked up, so that a name like "jsp:use-x" counts as one
        // word and the character before it is the '<'.
        view->SendMessage(Sci::SCI_SETWORDCHARS, 0, TagNameCharacters);
        afterTagOpen = view->charAt(int(view->SendMessage(Sci::SCI_WORDSTARTPOSITION, caret, 1)) - 1, true) == '<';
    }
    // A tag name still being written takes the tag list even if the last parse puts the caret
    // inside a tag. With lookAtTags false both flags stay false, which leads there too.
    if (inTag && !afterTagOpen) {
        // The characters on both sides of the caret must share a string style, so a caret just
        // before the opening quote gets attributes instead.
        if (InsideAttributeValue(context, caret - 1, caret))
            TriggerEventScriptList(true, context);
        else
            TriggerAttributeList(true, context);
    } else {
        TriggerTagList(context, true);
    }
}

} // namespace MarkupTriggers
