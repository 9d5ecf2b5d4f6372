/*
 * Folds and unfolds blocks in a Scintilla control and keeps the data around a fold in step with
 * it. The public entry points resolve a line to its header, and collapse or expand then records
 * the new state under the block's last line, folds the header and refreshes its margin markers. In
 * label mode collapsing also passes a box text to Scintilla and moves the selection out of the
 * hidden range. Fold levels and stored keys are read from the control each time, so nothing here
 * can go stale.
 */
#include "editcontrol/FoldLabels.h"

#include "editcontrol/CScintillaCtrl.h"
#include "editcontrol/EditControlIds.h"

namespace {
constexpr int FoldContract = 0;
constexpr int FoldExpand = 1;
} // namespace

int FoldLabels::headerOf(int line)
{
    if (line < 0)
        return -1;
    if (m_control.foldLevel(line) & EditMsg::FOLD_HEADER)
        return line;
    // Scintilla answers -1 when the line lies in no fold, which is why callers test for a negative
    // header.
    return static_cast<int>(m_control.send(QsciScintillaBase::SCI_GETFOLDPARENT, static_cast<unsigned long>(line)));
}

int FoldLabels::lastLineOfBlock(int header)
{
    // Scintilla's search styles ahead of the lines it looks at.
    int last = static_cast<int>(m_control.send(QsciScintillaBase::SCI_GETLASTCHILD, static_cast<unsigned long>(header), -1));
    if (!m_control.foldLabelMode())
        return last;
    const int lineCount = static_cast<int>(m_control.send(QsciScintillaBase::SCI_GETLINECOUNT));
    const int after = last + 1;
    if (after < lineCount) {
        // The upper half of a level is read as the number in force after that line. With header
        // 1024, a last line that records 1025 and a following line numbered 1024, the following
        // line joins the block. Where the upper half is 0 the header test fails and nothing is
        // added.
        const int nextOfLast = (m_control.foldLevel(last) >> 16) & 0xFFFF;
        const int headerNumber = m_control.foldLevel(header) & EditMsg::FOLD_NUMBER_MASK;
        // A line that closes the block and opens another ("} else {") belongs to the block.
        if ((m_control.foldLevel(after) & EditMsg::FOLD_NUMBER_MASK) < nextOfLast && headerNumber < nextOfLast)
            last = after;
    }
    return last;
}

int FoldLabels::blockEndOf(int header, int lastLine)
{
    // The key is the header's depth: 0 at FOLD_BASE, 1 one level deeper. Blocks of different depth
    // that end on the same line therefore keep separate entries.
    const int key = (m_control.foldLevel(header) & EditMsg::FOLD_NUMBER_MASK) - EditMsg::FOLD_BASE;
    return m_control.lineLabels().lineKeyValue(lastLine, key);
}

QByteArray FoldLabels::displayText(int header)
{
    QByteArray text = m_control.foldLabelText(m_control.lineLabels().labelKind(header));
    const int last = lastLineOfBlock(header);
    // This is Scintilla's own last child, without the added else line. If the two differ, the
    // added line stays visible and its tail must not be repeated in the box.
    const int hiddenLast = static_cast<int>(m_control.send(QsciScintillaBase::SCI_GETLASTCHILD, static_cast<unsigned long>(header), -1));
    const int blockEnd = blockEndOf(header, last);
    // The tail is shown only when its line is hidden under the header.
    if (blockEnd < 0 || last != hiddenLast || last == header)
        return text;
    const int lineEnd = static_cast<int>(m_control.send(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(last)));
    // Both ends are excluded: with blockEnd 50 and lineEnd 53 the two bytes at 51 and 52 are
    // appended.
    if (blockEnd + 1 < lineEnd) {
        // The pointer leads into Scintilla's buffer and holds only until the next change, so the
        // bytes are copied at once.
        const char* document = reinterpret_cast<const char*>(m_control.send(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
        text.append(document + blockEnd + 1, lineEnd - blockEnd - 1);
    }
    return text;
}

void FoldLabels::toggle(int line)
{
    const int header = headerOf(line);
    if (header < 0)
        return;
    if (m_control.send(QsciScintillaBase::SCI_GETFOLDEXPANDED, static_cast<unsigned long>(header)))
        collapse(header);
    else
        expand(header);
}

// Contract and expand do nothing when the header is already in that state. This matters because
// collapse in label mode uses a toggling message, which would open a header that is already
// closed.
void FoldLabels::foldLine(int line, int action)
{
    const int header = headerOf(line);
    if (header < 0)
        return;
    const bool expanded = m_control.send(QsciScintillaBase::SCI_GETFOLDEXPANDED, static_cast<unsigned long>(header)) != 0;
    if (action == FoldContract) {
        if (expanded)
            collapse(header);
    } else if (action == FoldExpand) {
        if (!expanded)
            expand(header);
    } else {
        toggle(header);
    }
}

void FoldLabels::collapse(int header)
{
    const int last = lastLineOfBlock(header);
    const int key = (m_control.foldLevel(header) & EditMsg::FOLD_NUMBER_MASK) - EditMsg::FOLD_BASE;
    m_control.lineLabels().setLineKeyExpanded(last, key, false);
    if (m_control.foldLabelMode()) {
        // The named variable keeps the bytes alive while Scintilla reads them through the raw
        // pointer.
        const QByteArray text = displayText(header);
        m_control.send(QsciScintillaBase::SCI_TOGGLEFOLDSHOWTEXT, static_cast<unsigned long>(header), reinterpret_cast<long>(text.constData()));
        moveSelectionOut(header);
    } else {
        m_control.send(QsciScintillaBase::SCI_FOLDLINE, static_cast<unsigned long>(header), FoldContract);
    }
    updateMarkers(header, true);
}

// Finds the last line and key by the same steps as collapse, so it updates the entry that collapse
// wrote.
void FoldLabels::expand(int header)
{
    const int last = lastLineOfBlock(header);
    const int key = (m_control.foldLevel(header) & EditMsg::FOLD_NUMBER_MASK) - EditMsg::FOLD_BASE;
    m_control.lineLabels().setLineKeyExpanded(last, key, true);
    m_control.send(QsciScintillaBase::SCI_FOLDLINE, static_cast<unsigned long>(header), FoldExpand);
    updateMarkers(header, false);
}

void FoldLabels::moveSelectionOut(int header)
{
    const int headerEnd = static_cast<int>(m_control.send(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(header)));
    const int headerStart = static_cast<int>(m_control.send(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(header)));
    int labelPos = m_control.lineLabels().labelPos(header);
    // A label position outside the header line is replaced by the end of that line.
    if (labelPos < headerStart || labelPos > headerEnd)
        labelPos = headerEnd;
    const int last = lastLineOfBlock(header);
    int blockEnd = blockEndOf(header, last);
    if (blockEnd < 0)
        blockEnd = static_cast<int>(m_control.send(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(last)));
    // The label position itself counts as visible, the block end as hidden.
    const auto inside = [&](int p) { return p > labelPos && p <= blockEnd; };
    const int after = static_cast<int>(m_control.send(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(blockEnd)));
    int caret = static_cast<int>(m_control.send(QsciScintillaBase::SCI_GETCURRENTPOS));
    int anchor = static_cast<int>(m_control.send(QsciScintillaBase::SCI_GETANCHOR));
    if (!inside(caret) && !inside(anchor))
        return;
    // With the label at 20 and the block end at 80, caret 50 and anchor 10 give caret 20, while
    // caret 50 and anchor 90 put the caret just after 80. A selection wholly inside shrinks to a
    // caret at 20.
    if (caret == anchor || (inside(caret) && inside(anchor))) {
        caret = anchor = labelPos;
    } else if (inside(caret)) {
        caret = anchor <= labelPos ? labelPos : after;
    } else {
        anchor = caret <= labelPos ? labelPos : after;
    }
    m_control.send(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
}

void FoldLabels::updateMarkers(int header, bool collapsed)
{
    // Both markers go first, so a repeated call neither stacks markers nor leaves the wrong kind
    // behind.
    m_control.send(QsciScintillaBase::SCI_MARKERDELETE, static_cast<unsigned long>(header), EditMsg::MARKER_FOLD_INNER);
    m_control.send(QsciScintillaBase::SCI_MARKERDELETE, static_cast<unsigned long>(header), EditMsg::MARKER_FOLDEND_BASE);
    if (!collapsed)
        return;
    const int last = lastLineOfBlock(header);
    const int headerNumber = m_control.foldLevel(header) & EditMsg::FOLD_NUMBER_MASK;
    const int lastLevel = m_control.foldLevel(last);
    // Stays -1, meaning no marker, unless the depth of the header and the level of the last line
    // match one of the two cases below.
    int marker = -1;
    if (lastLevel & EditMsg::FOLD_HEADER) {
        if (headerNumber == EditMsg::FOLD_BASE)
            marker = EditMsg::MARKER_FOLDEND_BASE;
    } else if (headerNumber != EditMsg::FOLD_BASE && (lastLevel & EditMsg::FOLD_NUMBER_MASK) == EditMsg::FOLD_BASE + 1) {
        marker = EditMsg::MARKER_FOLD_INNER;
    }
    if (marker >= 0)
        m_control.send(QsciScintillaBase::SCI_MARKERADD, static_cast<unsigned long>(header), marker);
}

void FoldLabels::modeChanged()
{
    const bool on = m_control.foldLabelMode();
    m_control.send(QsciScintillaBase::SCI_FOLDDISPLAYTEXTSETSTYLE,
        on ? QsciScintillaBase::SC_FOLDDISPLAYTEXT_BOXED : QsciScintillaBase::SC_FOLDDISPLAYTEXT_HIDDEN);
    if (!on)
        return;
    // Collapsed headers get their boxes: setting a fold text toggles, so fold them again.
    for (int line = static_cast<int>(m_control.send(QsciScintillaBase::SCI_CONTRACTEDFOLDNEXT, 0ul)); line >= 0;
         line = static_cast<int>(m_control.send(QsciScintillaBase::SCI_CONTRACTEDFOLDNEXT, static_cast<unsigned long>(line + 1)))) {
        const QByteArray text = displayText(line);
        // This opens the line while setting its text, and the contract message after it closes the
        // line again with the box in place.
        m_control.send(QsciScintillaBase::SCI_TOGGLEFOLDSHOWTEXT, static_cast<unsigned long>(line), reinterpret_cast<long>(text.constData()));
        m_control.send(QsciScintillaBase::SCI_FOLDLINE, static_cast<unsigned long>(line), FoldContract);
    }
}
