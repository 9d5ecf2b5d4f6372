#pragma once

#include "editors/CJavaBaseView.h"

class TagStructureWatch;

// What the markup triggers of the HTML and JSP views work on: whether the page is a JSP page,
// the view, its request block, its completion engine and the watch over the edits that may
// change the page's tags (none: every tag list parses the page first).
struct MarkupTriggerContext
{
    bool isJspPage = false;
    CJavaBaseView* view = nullptr;
    CJavaBaseView::Requests* requests = nullptr;
    EditorAutoCodeCompletion* engine = nullptr;
    const TagStructureWatch* tags = nullptr;
};

// The hypertext lexer's styles that the markup views decide by, and the decisions the HTML and
// JSP views share.
namespace MarkupTriggers {

constexpr int StyleTag = 1;
constexpr int StyleAttribute = 3;
constexpr int StyleDoubleString = 6;
constexpr int StyleSingleString = 7;
constexpr int StyleComment = 9;
constexpr int StyleTagEnd = 11;
constexpr int StyleJspBlock = 15;
constexpr int StyleJspDirective = 16;
constexpr int StyleCData = 17;
constexpr int StyleQuestion = 18;
constexpr int StyleSgml = 21;
constexpr int StyleJspComment = 20; // the text of a "<%-- --%>" comment
constexpr int FirstScriptStyle = 22; // markup styles lie below
constexpr int ClientScriptFirst = 40;
constexpr int ClientScriptLast = 52;
constexpr int ClientDefault = 41;
constexpr int ClientIdentifier = 46;
constexpr int ServerScriptFirst = 55;
constexpr int ServerScriptLast = 67;
constexpr int ServerIdentifier = 61;
constexpr int ServerString = 63;
constexpr int ServerSingleString = 64;

bool IsClientScript(int style);
bool IsServerScript(int style);
// Client or server script.
bool IsScript(int style);
// The views' style predicates (the JSP view's code styles add the "<% %>" block).
bool IsHtmlCodeStyle(int style);
bool IsJspCodeStyle(int style);
bool IsMarkupStopStyle(int style);
bool IsMarkupCommentStyle(int style);
// The JSP view's comments add the text of "<%-- --%>" comments.
bool IsJspCommentStyle(int style);

bool IsClientScriptStyle(const MarkupTriggerContext& context, int position);
bool IsMarkupStyle(const MarkupTriggerContext& context, int position);
// Whether a list must not open at position: offset 1 while typing (the style of the text the
// character went into), 0 when forced.
bool IsMarkupCompletionSuppressed(int offset, int position, const MarkupTriggerContext& context, bool forAttributes);

// The markup lists: typed (forced false, the character just went in at the caret) or asked for
// (forced, Alt+/). The tag list after '<'; the attributes missing from the tag or directive;
// the script list inside an event-handler attribute's value.
void TriggerTagList(const MarkupTriggerContext& context, bool forced);
void TriggerAttributeList(bool forced, const MarkupTriggerContext& context);
void TriggerEventScriptList(bool forced, const MarkupTriggerContext& context);
// Alt+/ in markup: the tag list after '<' or outside every tag; inside a tag the event-script
// list in a value, else the attribute list. lookAtTags false: the tag list whatever the place.
void CompleteMarkupNow(const MarkupTriggerContext& context, bool lookAtTags);
// Whether the styles on both sides of a place are one quoted attribute value's.
bool InsideAttributeValue(const MarkupTriggerContext& context, int before, int after);
// The caret's element of the page as the last parse saw it: inside a JSP element (directives
// only when asked), inside an HTML tag.
bool CaretInJspElement(const MarkupTriggerContext& context, bool directivesOnly);
bool CaretInHtmlTag(const MarkupTriggerContext& context);

} // namespace MarkupTriggers
