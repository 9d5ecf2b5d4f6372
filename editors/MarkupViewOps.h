#pragma once

#include <functional>

#include <cstdint>

class CJavaBaseView;
class OutlineRefresher;
struct BlockCommentSyntax;

// The operations the HTML and JSP views share: fold set-up, the collapsed-block tip and
// double click, and the comment commands that wrap markup in delimiters and leave script to
// the C-like commands.
namespace MarkupViewOps {

// Fold labels and the hypertext lexer's fold properties.
void SetUpFolding(CJavaBaseView& view);
// The text of the collapsed block whose label is under the position, as a tip; only for label
// kinds the filter admits (none: all). True when shown.
bool ShowCollapsedBlockTip(CJavaBaseView& view, int position, const std::function<bool(int kind)>& kindFilter = {});
// A double click on a collapsed block opens and selects it; false when the click was elsewhere.
bool OpenCollapsedBlock(CJavaBaseView& view);
// Before an edit at the caret on a collapsed tag line, the block is opened.
void OpenFoldBeforeEdit(CJavaBaseView& view);

// Comment and uncomment: both ends in script run the script command; otherwise markup is
// wrapped in (or freed of) the syntax's delimiters, never inside a comment or script.
void Comment(CJavaBaseView& view, const BlockCommentSyntax& syntax, const std::function<void()>& scriptComment);
void Uncomment(CJavaBaseView& view, const BlockCommentSyntax& syntax, const std::function<void()>& scriptUncomment);

// The idle step's outline refresh: once typing paused a second after a change not yet shown.
void RefreshOutlineWhenIdle(CJavaBaseView& view, uint32_t& lastOutlineStamp, OutlineRefresher* outline);
// The outline is read again now (after a reload: the text changed all at once).
void RefreshOutlineNow(CJavaBaseView& view, uint32_t& lastOutlineStamp, OutlineRefresher* outline);
// The tag outline of the view's file.
void ShowTagOutline(CJavaBaseView& view, OutlineRefresher* outline);

} // namespace MarkupViewOps
