// Positions reported against an older text (build output, the error list, search results)
// mapped onto the current text, and caret moves kept until the view is first laid out.
#include "editors/VemtoView.h"

#include <QResizeEvent>

namespace {

// The records newer than the tick; an undo that follows an ordinary edit drops what was
// taken so far (the edits it takes back are among them), later undos are taken.
std::vector<const DocumentModification*> changesSince(const std::vector<DocumentModification>& all, qint64 tick)
{
    // The pointers lead into the caller's vector, so they hold until that vector changes.
    std::vector<const DocumentModification*> taken;
    const uint32_t since = uint32_t(tick);
    bool lastOrdinary = false;
    for (const DocumentModification& m : all) {
        // A record with the same tick is taken as already part of the reported text.
        if (m.tick <= since)
            continue;
        const bool undo = (m.type & QsciScintillaBase::SC_PERFORMED_UNDO) != 0;
        // With tick 5, an insert at 6, an undo at 7 and an insert at 8, the undo empties the list
        // and the result holds the insert at 8 alone. A further undo right after the one at 7
        // would be taken as an edit of its own.
        if (undo && lastOrdinary) {
            taken.clear();
            lastOrdinary = false;
            continue;
        }
        lastOrdinary = !undo;
        taken.push_back(&m);
    }
    return taken;
}

bool isInsert(const DocumentModification& m) { return (m.type & QsciScintillaBase::SC_MOD_INSERTTEXT) != 0; }
bool isDelete(const DocumentModification& m) { return (m.type & QsciScintillaBase::SC_MOD_DELETETEXT) != 0; }

// Compiler columns are counted here with a tab stop every 8 columns, whatever tab width the editor
// shows.
constexpr int CompilerTabStop = 8;
constexpr int LaidOutMinimum = 10;

} // namespace

// Applies the edits from oldest to newest, as each one's position refers to the text of its time.
// Position 100 becomes 105 after an insert of 5 at 40; a delete of 10 at 100 then covers it and
// gives -1, which ends the walk. Unlike TranslateLine, this also moves the caret.
int VemtoView::TranslatePosition(int position, qint64 tick)
{
    for (const DocumentModification* m : changesSince(modifications(), tick)) {
        if (position < 0)
            break;
        if (m->position > position)
            continue;
        if (isInsert(*m))
            position += m->length;
        else if (isDelete(*m))
            position = position < m->position + m->length ? -1 : position - m->length;
    }
    SendMessage(SCI_GOTOPOS, position);
    return position;
}

int VemtoView::TranslateLine(int line, qint64 tick) const
{
    for (const DocumentModification* m : changesSince(modifications(), tick)) {
        if (line < 0)
            break;
        // Edits further down, and edits that neither add nor remove a line, leave the number as it
        // is.
        if (m->line > line || m->linesAdded == 0)
            continue;
        if (isInsert(*m))
            line += m->linesAdded;
        else if (isDelete(*m))
            line = m->line < line && line <= m->line - m->linesAdded ? -1 : line + m->linesAdded;
    }
    return line;
}

// Does nothing for a tick of 0 or a line that has been deleted, whereas GotoCompilerPosition falls
// back to the old number.
void VemtoView::GotoLineColumn(qint64 tick, int line, int column, bool selectWord)
{
    if (tick == 0)
        return;
    const int l = TranslateLine(line, tick);
    if (l < 0)
        return;
    MoveCaretOrDefer(int(SendMessage(SCI_FINDCOLUMN, l, qMax(0, column))), selectWord);
    SendMessage(SCI_ENSUREVISIBLE, l);
    setFocus();
}

void VemtoView::GotoCompilerPosition(int line, int column, qint64 tick)
{
    int l = tick != 0 ? TranslateLine(line, tick) : line;
    if (l < 0)
        l = line; // the line went with deleted text: its old number is the nearest place left
    // The text may have become shorter than the reported line, so the number is held between 0 and
    // the last line.
    l = qBound(0, l, int(qMax(1L, SendMessage(SCI_GETLINECOUNT))) - 1);
    int editorColumn = 0;
    int compilerColumn = 0;
    if (column > 0) {
        const int tabWidth = int(qMax(1L, SendMessage(SCI_GETTABWIDTH)));
        const long end = SendMessage(SCI_GETLINEENDPOSITION, l);
        // Walks the line counting columns both ways until the compiler's count reaches the column.
        // For a tab followed by "foo", a tab width of 4 and column 10, the tab gives 8 and 4, and
        // two letters give 10 and 6, so the caret goes to editor column 6.
        for (long p = SendMessage(SCI_POSITIONFROMLINE, l); p < end && compilerColumn < column;
             p = SendMessage(SCI_POSITIONAFTER, p)) {
            if (SendMessage(SCI_GETCHARAT, p) == '\t') {
                compilerColumn = (compilerColumn / CompilerTabStop + 1) * CompilerTabStop;
                editorColumn = (editorColumn / tabWidth + 1) * tabWidth;
            } else {
                ++compilerColumn;
                ++editorColumn;
            }
        }
    }
    // The difference corrects for a walk that stopped off the column. Column 4 inside that tab
    // gives 4 + 4 - 8 = 0, the tab's start; a column past the line's end adds what is missing.
    const int target = column < 0 ? 0 : qMax(0, editorColumn + column - compilerColumn);
    MoveCaretOrDefer(int(SendMessage(SCI_FINDCOLUMN, l, target)), false);
    SendMessage(SCI_ENSUREVISIBLE, l);
    setFocus();
}

// Qt gives a widget a default size before its first layout, so the size alone would not tell;
// WA_Resized shows that one was set.
bool VemtoView::isLaidOut() const
{
    return testAttribute(Qt::WA_Resized) && width() > LaidOutMinimum && height() > LaidOutMinimum;
}

// Before the layout the move is stored, and a later one replaces it; resizeEvent carries it out
// once the view has a usable size.
void VemtoView::MoveCaretOrDefer(int position, bool selectWord)
{
    if (!isLaidOut()) {
        pendingCaretPosition = position;
        pendingSelectWord = selectWord;
        return;
    }
    SendMessage(SCI_GOTOPOS, position);
    if (selectWord)
        SelectWordAt(position);
}

// The end counts when selectWord is true: ApplyDeferredCaret then selects start to end, or the
// word at start if end is negative. With selectWord false the caret just goes to start.
void VemtoView::setPendingSelection(int start, int end, bool selectWord)
{
    pendingCaretPosition = start;
    pendingSelectionEnd = end;
    pendingSelectWord = selectWord;
}

void VemtoView::ApplyDeferredCaret()
{
    // A stored position wins over a stored line.
    if (pendingCaretPosition >= 0) {
        if (pendingSelectWord && pendingSelectionEnd < 0)
            SelectWordAt(pendingCaretPosition);
        else if (pendingSelectWord)
            SendMessage(SCI_SETSEL, pendingCaretPosition, pendingSelectionEnd);
        else
            SendMessage(SCI_GOTOPOS, pendingCaretPosition);
        SendMessage(SCI_SCROLLCARET);
    } else if (pendingCaretLine >= 0) {
        SendMessage(SCI_GOTOLINE, pendingCaretLine);
    }
    // Cleared so that the next resize doesn't pull the caret back.
    pendingCaretPosition = pendingCaretLine = pendingSelectionEnd = -1;
    pendingSelectWord = false;
}

void VemtoView::resizeEvent(QResizeEvent* event)
{
    // The control takes its new size first, because applying the caret scrolls the view to it.
    CScintillaCtrl::resizeEvent(event);
    if (event->size().width() > LaidOutMinimum && event->size().height() > LaidOutMinimum
        && (pendingCaretPosition >= 0 || pendingCaretLine >= 0))
        ApplyDeferredCaret();
}
