/*
 * Carries out editing commands for markup views: fold set-up, tips and opening of collapsed
 * blocks, block comments and outline refreshes. The functions hold no state; the view is passed
 * in, and the stamp of the last outlined edit belongs to the caller, who must pass the same
 * variable to the idle and the immediate refresh. Comment commands look at the styles at the ends
 * of the range and either hand over to the script callback, do nothing, or let BlockComment change
 * the text.
 */
#include "editors/MarkupViewOps.h"

#include "editors/BlockComment.h"
#include "editors/CGenericEditorDoc.h"
#include "editors/CJavaBaseView.h"
#include "editors/MarkupHelpers.h"
#include "editors/MarkupTriggers.h"
#include "editors/OutlineRefresher.h"
#include "platform/TickClock.h"
#include <cstring>
#include "project/AdmFile.h"

namespace MarkupViewOps {

namespace {

using Sci = QsciScintillaBase;

int styleAt(CJavaBaseView& view, long position)
{
    // No style is stored before the document's start, so -1 is returned, which counts as neither
    // script nor comment.
    return position < 0 ? -1 : int(view.SendMessage(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(position))) & 0xFF;
}

using Ends = BlockComment::Range;

// The style that tells what the range ends in: that of its last character (the line end after
// "<script>" is already script; the range is markup).
int endStyle(CJavaBaseView& view, const Ends& r)
{
    return styleAt(view, r.end > r.start ? r.end - 1 : r.end);
}

bool bothInScript(CJavaBaseView& view, const Ends& r)
{
    return MarkupTriggers::IsScript(styleAt(view, r.start)) && MarkupTriggers::IsScript(endStyle(view, r));
}

// A range that starts or ends inside a JSP block's code (a line that ends one with "%>", or
// opens one with "<%"): wrapped in a page comment it would cut the block in two.
bool cutsServerCode(CJavaBaseView& view, const Ends& r)
{
    // These are the characters just outside the range, since r.end is one past its last. They show
    // a block that continues beyond the range even when the range's own ends look like markup.
    return MarkupTriggers::IsServerScript(styleAt(view, r.start - 1)) || MarkupTriggers::IsServerScript(styleAt(view, r.end));
}

} // namespace

void SetUpFolding(CJavaBaseView& view)
{
    // No fold lines are drawn; the labels set below mark a collapsed block instead. With
    // fold.compact at 0, blank lines after a block stay outside it.
    view.SendMessage(Sci::SCI_SETFOLDFLAGS, 0ul);
    view.SendMessage(EditMsg::SCI_SETFOLDLABELMODE, 1ul);
    const std::pair<const char*, const char*> properties[] = { { "fold", "1" }, { "fold.compact", "0" }, { "fold.comment", "1" },
                                                               { "fold.html", "1" }, { "fold.html.preprocessor", "1" } };
    for (const auto& [name, value] : properties)
        view.SendMessage(Sci::SCI_SETPROPERTY, reinterpret_cast<unsigned long>(name), value);
    // Label kinds are reused with other texts here: the imports kind carries the JSP block text
    // and the method kind a comment text. A kind filter for ShowCollapsedBlockTip must go by these
    // texts, not by the kinds' names.
    const std::pair<int, const char*> labels[] = {
        { EditMsg::FOLDLABEL_DEFAULT, "..." },       { EditMsg::FOLDLABEL_COMMENT, "<!-- ... -->" },
        { EditMsg::FOLDLABEL_DOCCOMMENT, "<%-- ... --%>" }, { EditMsg::FOLDLABEL_IMPORTS, "<% ... %>" },
        { EditMsg::FOLDLABEL_CLASS, "{...}" },       { EditMsg::FOLDLABEL_METHOD, "/*Comment*/" },
        { EditMsg::FOLDLABEL_EXTRA1, " CDATA " },    { EditMsg::FOLDLABEL_EXTRA2, "/**JavaDoc*/" },
    };
    for (const auto& [kind, text] : labels)
        view.SendMessage(EditMsg::SCI_SETFOLDLABELTEXT, static_cast<unsigned long>(kind), text);
}

bool ShowCollapsedBlockTip(CJavaBaseView& view, int position, const std::function<bool(int kind)>& kindFilter)
{
    MarkupHelpers::CollapsedBlock block;
    // The filter can only refuse a tip. Without a filter or a collapsed block the code goes on,
    // and the text lookup below makes the decision.
    if (kindFilter && MarkupHelpers::CollapsedBlockAt(view, position, block)
        && !kindFilter(int(view.SendMessage(EditMsg::SCI_GETLABELKIND, static_cast<unsigned long>(block.header)))))
        return false;
    long labelStart = -1;
    const QByteArray text = MarkupHelpers::CollapsedBlockTextAt(view, position, labelStart);
    if (text.isEmpty())
        return false;
    // A text that is not empty means the label start was checked to be 0 or more, so it can anchor
    // the tip.
    view.ShowCallTip(int(labelStart), text);
    return true;
}

bool OpenCollapsedBlock(CJavaBaseView& view)
{
    // Tests the start of the selection, not the caret; on success the selection becomes the opened
    // block.
    return MarkupHelpers::OpenCollapsedBlockAt(view, view.SendMessage(Sci::SCI_GETSELECTIONSTART));
}

void OpenFoldBeforeEdit(CJavaBaseView& view)
{
    const long caret = view.SendMessage(Sci::SCI_GETCURRENTPOS);
    const long line = view.SendMessage(Sci::SCI_LINEFROMPOSITION, caret);
    // Must run before the edit, while the caret is still on the collapsed header line. Only a
    // caret in tag style opens the block.
    if ((view.SendMessage(Sci::SCI_GETFOLDLEVEL, line) & Sci::SC_FOLDLEVELHEADERFLAG) && !view.SendMessage(Sci::SCI_GETFOLDEXPANDED, line)
        && styleAt(view, caret) == MarkupTriggers::StyleTag)
        view.SendMessage(Sci::SCI_TOGGLEFOLD, line);
}

void Comment(CJavaBaseView& view, const BlockCommentSyntax& syntax, const std::function<void()>& scriptComment)
{
    const Ends r = BlockComment::CommentRange(view);
    // Both ends must be script for the callback to take over. It is called without a test, so it
    // must hold a function.
    if (bothInScript(view, r)) {
        scriptComment();
        return;
    }
    // Mixed ranges are left alone: a start in a tag (style 1) and an end in a script identifier
    // (46) fail the second test. The last three tests keep a comment from being put inside another
    // or across a server block.
    if (styleAt(view, r.start) >= MarkupTriggers::FirstScriptStyle || endStyle(view, r) >= MarkupTriggers::FirstScriptStyle
        || view.IsCommentAt(int(r.start)) || view.IsCommentAt(int(r.end)) || cutsServerCode(view, r))
        return;
    BlockComment::Comment(view, syntax);
}

void Uncomment(CJavaBaseView& view, const BlockCommentSyntax& syntax, const std::function<void()>& scriptUncomment)
{
    const Ends r = BlockComment::CommentRange(view);
    if (bothInScript(view, r)) {
        scriptUncomment();
        return;
    }
    if (styleAt(view, r.start) >= MarkupTriggers::FirstScriptStyle || endStyle(view, r) >= MarkupTriggers::FirstScriptStyle)
        return;
    // The opening is looked for from the start of the range and the closing from its end, so the
    // range may lie wholly inside the comment.
    const long open = BlockComment::FindCommentDelimiter(view, r.start, true, true, syntax.opening, syntax.closing);
    const long close = BlockComment::FindCommentDelimiter(view, r.end, false, true, syntax.opening, syntax.closing);
    // A delimiter counts when it, or the comment text next to it, is in comment style.
    const long openLength = long(std::strlen(syntax.opening));
    const long closeLength = long(std::strlen(syntax.closing));
    // With a four-character opening at 20, position 20 or 24 must be in comment style; with a
    // three-character closing at 50, position 50 or 47. Delimiters that merely appear in other
    // text are thereby refused, as is a missing one.
    if (open < 0 || close < 0 || !(view.IsCommentAt(int(open)) || view.IsCommentAt(int(open + openLength)))
        || !(view.IsCommentAt(int(close)) || view.IsCommentAt(int(close - closeLength))))
        return;
    // The positions found above only decide whether this runs; they are not passed on.
    BlockComment::Uncomment(view, syntax);
}

void RefreshOutlineWhenIdle(CJavaBaseView& view, uint32_t& lastOutlineStamp, OutlineRefresher* outline)
{
    constexpr uint32_t OutlineDelayMs = 1000;
    CGenericEditorDoc* d = view.document();
    if (!d)
        return;
    const uint32_t tick = d->lastEditTick();
    // The unsigned difference stays right when the 32-bit tick wraps: an edit at 0xFFFFFF00 seen
    // at 0x400 is 0x500, or 1280, ms old. The second test gives one refresh per edit, however
    // often this is called while idle.
    if (uint32_t(TickClock::now()) - tick > OutlineDelayMs && tick != lastOutlineStamp) {
        // Stored before the refresh and even without an outline, so the same edit is not taken up
        // again.
        lastOutlineStamp = tick;
        if (outline)
            outline->refreshOutline();
    }
}

void RefreshOutlineNow(CJavaBaseView& view, uint32_t& lastOutlineStamp, OutlineRefresher* outline)
{
    // Only the view the document names as its own refreshes. Storing the stamp keeps the idle
    // refresh from repeating the work for this edit.
    if (CGenericEditorDoc* d = view.document(); d && d->view() == &view) {
        lastOutlineStamp = d->lastEditTick();
        if (outline)
            outline->refreshOutline();
    }
}

void ShowTagOutline(CJavaBaseView& view, OutlineRefresher* outline)
{
    CGenericEditorDoc* d = view.document();
    AdmFile* file = d ? d->GetAdmFile() : nullptr;
    // Without an outline, a project file or its Java source nothing is shown; the file is passed
    // by reference and must exist.
    if (outline && file && file->getJavaSource())
        outline->showOutline(OutlineRefresher::TagView, *file);
}

} // namespace MarkupViewOps
