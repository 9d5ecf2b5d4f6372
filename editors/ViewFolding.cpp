/*
 * Reads and changes the fold structure of a Scintilla view. The class keeps no fold state: levels,
 * parents and expanded flags are asked of the control each time, with lines counted from zero.
 * Expanding or collapsing all blocks and searching for an edge first style the text they depend
 * on, because the folders set levels while styling.
 */
#include "editors/ViewFolding.h"

#include "editcontrol/EditControlIds.h"
#include "editors/VemtoView.h"
#include "resources/ResourceIds.h"

namespace {
using Sci = QsciScintillaBase;
using namespace EditorIds;
} // namespace

long ViewFolding::send(unsigned int message, unsigned long wParam, long lParam)
{
    return m_view.SendMessage(message, wParam, lParam);
}

bool ViewFolding::isHeader(int line)
{
    return (send(Sci::SCI_GETFOLDLEVEL, line) & EditMsg::FOLD_HEADER) != 0;
}

int ViewFolding::levelOf(int line)
{
    // The low 12 bits are the level number; the flags above them, such as the header flag, would
    // spoil comparisons.
    return int(send(Sci::SCI_GETFOLDLEVEL, line) & 0x0FFF);
}

bool ViewFolding::IsElseLine(int line)
{
    if (line <= 0)
        return false;
    // The folders keep the level at which a line ends in the upper 16 bits.
    const int endedAt = int((send(Sci::SCI_GETFOLDLEVEL, line - 1) >> 16) & 0x0FFF);
    // Zero in the upper bits means that no end level is known. If the previous line ended at 0x402
    // and this one has level 0x401, the result is true.
    return endedAt != 0 && levelOf(line) < endedAt;
}

void ViewFolding::ColouriseToLine(int line)
{
    const long styledLine = send(Sci::SCI_LINEFROMPOSITION, send(Sci::SCI_GETENDSTYLED));
    const long lines = send(Sci::SCI_GETLINECOUNT);
    const long start = send(Sci::SCI_POSITIONFROMLINE, styledLine);
    // The end is the start of the following line, so that the line is styled whole; the last line
    // has no follower and ends with the text.
    const long end = line + 1 < lines ? send(Sci::SCI_POSITIONFROMLINE, line + 1) : send(Sci::SCI_GETLENGTH);
    // Nothing when the text is styled that far already.
    if (end > start)
        send(Sci::SCI_COLOURISE, start, end);
}

void ViewFolding::ToggleFoldAt(int line, bool expandOnly, bool collapseOnly)
{
    if (expandOnly && collapseOnly)
        return;
    if (line < 0)
        line = m_view.GetCurrentLine();
    // An ordinary line stands for the block around it; outside all blocks the parent is -1 and
    // nothing happens.
    if (!isHeader(line))
        line = int(send(Sci::SCI_GETFOLDPARENT, line));
    if (line < 0)
        return;
    const bool expanded = send(Sci::SCI_GETFOLDEXPANDED, line) != 0;
    // With one flag set, a block already in the wanted state is left alone; with neither, it is
    // always toggled.
    if ((!expandOnly && !collapseOnly) || (expandOnly && !expanded) || (collapseOnly && expanded))
        send(Sci::SCI_TOGGLEFOLD, line);
}

void ViewFolding::ExpandOrCollapseAll(int firstLine, int lastLine, bool expand, bool collapse)
{
    const int lines = int(send(Sci::SCI_GETLINECOUNT));
    // Callers may pass the line count itself: with 50 lines, 50 becomes 49.
    lastLine = std::min(lastLine, lines - 1);
    ColouriseToLine(lastLine);
    for (int line = firstLine; line <= lastLine; ++line)
        if (isHeader(line))
            m_view.ToggleFoldAt(line, expand, collapse);
}

void ViewFolding::ToggleFoldsBelow(int line)
{
    if (line < 0 || !isHeader(line))
        return;
    // Read once before the loop, since the header's own state changes in its last step.
    const bool collapse = send(Sci::SCI_GETFOLDEXPANDED, line) != 0;
    const int last = int(send(Sci::SCI_GETLASTCHILD, line, send(Sci::SCI_GETFOLDLEVEL, line) & 0x0FFF));
    // Inner blocks first, so that the outer header's toggle sees them already done.
    for (int at = last; at >= line; --at)
        if (isHeader(at) && (send(Sci::SCI_GETFOLDEXPANDED, at) != 0) == collapse)
            send(Sci::SCI_FOLDLINE, at, collapse ? Sci::SC_FOLDACTION_CONTRACT : Sci::SC_FOLDACTION_EXPAND);
}

long ViewFolding::startEdgePosition(int line)
{
    const long label = send(EditMsg::SCI_GETLABELPOS, line);
    return label >= 0 ? label : send(Sci::SCI_POSITIONFROMLINE, line);
}

long ViewFolding::endEdgePosition(int line, int header)
{
    // The stored positions are keyed by the level inside the block, counted from the base: a
    // header at FOLD_BASE + 1 gives key 2.
    const int inner = levelOf(header) + 1;
    const long stored = send(EditMsg::SCI_GETLINEKEYVALUE, line, inner - EditMsg::FOLD_BASE);
    if (stored < 0)
        return send(Sci::SCI_POSITIONFROMLINE, line);
    // The caret goes before a closing tag but after any other closing character: a brace at 120
    // gives 121.
    return send(Sci::SCI_GETCHARAT, stored) == '<' ? stored : stored + 1;
}

long ViewFolding::FindFoldEdge(bool up)
{
    const int lines = int(send(Sci::SCI_GETLINECOUNT));
    const int from = m_view.GetCurrentLine();
    // Going down, a block may end anywhere, so the whole text is styled; going up, the caret's
    // line is far enough.
    ColouriseToLine(up ? from : lines - 1);
    const bool labelMode = send(EditMsg::SCI_GETFOLDLABELMODE) != 0;
    const int step = up ? -1 : 1;
    for (int line = from + step; line >= 0 && line < lines; line += step) {
        // Lines inside collapsed blocks are not there for the caret.
        if (!send(Sci::SCI_GETLINEVISIBLE, line))
            continue;
        if (isHeader(line)) {
            const bool expanded = send(Sci::SCI_GETFOLDEXPANDED, line) != 0;
            // Going up, "} else {" ends the block above it rather than starting one.
            if (up && labelMode && IsElseLine(line))
                return endEdgePosition(line, int(send(Sci::SCI_GETFOLDPARENT, line)));
            // A collapsed header is an edge only on the way down; on the way up it is passed over.
            if (!up || expanded)
                return startEdgePosition(line);
            continue;
        }
        const int header = int(send(Sci::SCI_GETFOLDPARENT, line));
        // An ordinary line is an edge only when it is the last line of its parent's expanded
        // block.
        if (header >= 0 && send(Sci::SCI_GETLASTCHILD, header, -1) == line && send(Sci::SCI_GETFOLDEXPANDED, header))
            return endEdgePosition(line, header);
    }
    return -1;
}

bool ViewFolding::OnCommand(int id)
{
    switch (id) {
    case ID_EDIT_TOGGLE_FOLD: m_view.ToggleFoldAt(m_view.GetCurrentLine(), false, false); return true;
    case ID_EDIT_EXPAND_ALL: ExpandOrCollapseAll(0, int(send(Sci::SCI_GETLINECOUNT)), true, false); return true;
    case ID_EDIT_COLLAPSE_ALL: ExpandOrCollapseAll(0, int(send(Sci::SCI_GETLINECOUNT)), false, true); return true;
    case ID_EDIT_SELECT_TO_PREVIOUS_FOLD_EDGE:
    case ID_EDIT_SELECT_TO_NEXT_FOLD_EDGE: {
        const long edge = FindFoldEdge(id == ID_EDIT_SELECT_TO_PREVIOUS_FOLD_EDGE);
        if (edge >= 0) {
            // Only the caret moves; the anchor stays, which makes the selection. This message does
            // not scroll, hence the next one.
            send(Sci::SCI_SETCURRENTPOS, edge);
            send(Sci::SCI_SCROLLCARET);
        }
        return true;
    }
    default: return false;
    }
}
