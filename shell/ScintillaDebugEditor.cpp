/*
 * Connects one Scintilla editor to the debugger in both directions. Requests from the debugger
 * become Scintilla messages through send(), or go to the VemtoView when the editor is one, since
 * that view keeps its own markers and deferred caret. In return, mouse dwells become valueHover,
 * and text or marker changes pass through onModified(), which compares each breakpoint record with
 * the line its marker is on now. The object is a child of the editor and holds it by a guarded
 * pointer.
 */
#include "shell/ScintillaDebugEditor.h"

#include "editors/CJavaEditorView.h"
#include "editors/VemtoView.h"
#include "project/ADMBOOKMARK.h"

#include <Qsci/qsciscintillabase.h>

#include <QEvent>

#include <algorithm>

ScintillaDebugEditor::ScintillaDebugEditor(QsciScintillaBase* editor, const QString& path)
    : QObject(editor), editor_(editor), watched_(editor), path_(path)
{
    // Scintilla colours are written 0xBBGGRR: the breakpoint circle is red (0x0000FF) with a dark
    // red outline, the execution arrow yellow (0x00FFFF) with a black one.
    send(QsciScintillaBase::SCI_MARKERDEFINE, BreakpointMarker, QsciScintillaBase::SC_MARK_CIRCLE);
    send(QsciScintillaBase::SCI_MARKERSETFORE, BreakpointMarker, 0x000080);
    send(QsciScintillaBase::SCI_MARKERSETBACK, BreakpointMarker, 0x0000FF);
    send(QsciScintillaBase::SCI_MARKERDEFINE, ExecutionMarker, QsciScintillaBase::SC_MARK_SHORTARROW);
    send(QsciScintillaBase::SCI_MARKERSETFORE, ExecutionMarker, 0x000000);
    send(QsciScintillaBase::SCI_MARKERSETBACK, ExecutionMarker, 0x00FFFF);
    // The margin shows just the markers whose bits are in its mask. Bits 5 and 7 (0x20 | 0x80 =
    // 0xA0) are added to the present mask, so markers set up by others stay visible.
    const long mask = send(QsciScintillaBase::SCI_GETMARGINMASKN, SymbolMargin);
    send(QsciScintillaBase::SCI_SETMARGINMASKN, SymbolMargin, mask | (1 << BreakpointMarker) | (1 << ExecutionMarker));
    if (send(QsciScintillaBase::SCI_GETMARGINWIDTHN, SymbolMargin) < 16)
        send(QsciScintillaBase::SCI_SETMARGINWIDTHN, SymbolMargin, 16);
    send(QsciScintillaBase::SCI_SETMARGINSENSITIVEN, SymbolMargin, 1);
    // In milliseconds. Scintilla's default dwell time is endless, so without this SCN_DWELLSTART
    // would not arrive.
    send(QsciScintillaBase::SCI_SETMOUSEDWELLTIME, 500);
    // Margin clicks are the editor view's: it asks the breakpoint pane through the editor host.
    connect(editor, &QsciScintillaBase::SCN_DWELLSTART, this, [this](int position, int x, int y) {
        // The Java editor asks for values itself, in the order of its hover tips.
        if (position < 0 || !editor_ || qobject_cast<CJavaEditorView*>(editor_.data()))
            return;
        const QString expression = expressionAt(position);
        if (!expression.isEmpty())
            emit valueHover(expression, editor_->viewport()->mapToGlobal(QPoint(x, y)));
    });
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char* text, int length, int linesAdded, int, int, int, int, int) {
                onModified(position, type, text, length, linesAdded);
            });
    // The editor removes the filter before its own destruction begins (its children's filters
    // go first).
    editor->installEventFilter(this);
}

long ScintillaDebugEditor::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return editor_ ? editor_->SendScintilla(message, wParam, lParam) : 0;
}

void ScintillaDebugEditor::AddBreakpointMarker(ADMBREAKPOINT* record)
{
    if (auto* view = qobject_cast<VemtoView*>(editor_.data()))
        view->AddBreakpointMarker(record, record->line);
}

void ScintillaDebugEditor::RemoveBreakpointMarker(ADMBREAKPOINT* record)
{
    if (auto* view = qobject_cast<VemtoView*>(editor_.data()))
        view->RemoveBreakpointMarker(record->line, record);
}

// Lines count from 0 here. A VemtoView draws its own arrow; for other editors the old marker is
// cleared first, so that one arrow at most remains.
void ScintillaDebugEditor::ShowExecutionLine(int line)
{
    gotoLine(line);
    if (auto* view = qobject_cast<VemtoView*>(editor_.data())) {
        view->ShowExecutionLine(line);
        return;
    }
    ClearExecutionMarkers();
    send(QsciScintillaBase::SCI_MARKERADD, line, ExecutionMarker);
}

void ScintillaDebugEditor::ClearExecutionMarkers()
{
    send(QsciScintillaBase::SCI_MARKERDELETEALL, ExecutionMarker);
}

// A widget has a non-empty default rectangle before it is laid out, so the rectangle alone proves
// nothing; WA_Resized tells that a size was really given.
bool ScintillaDebugEditor::isSized() const
{
    if (auto* view = qobject_cast<VemtoView*>(editor_.data()))
        return view->isLaidOut();
    return editor_ && !editor_->rect().isEmpty() && editor_->testAttribute(Qt::WA_Resized);
}

// For a plain editor the line waits in pendingCaret_ until eventFilter() sees the next resize; a
// second call before that replaces the first.
void ScintillaDebugEditor::setPendingCaretLine(int line)
{
    // Editor views keep a deferred caret of their own.
    if (auto* view = qobject_cast<VemtoView*>(editor_.data()))
        view->setPendingCaretLine(line);
    else
        pendingCaret_ = line;
}

void ScintillaDebugEditor::gotoLine(int line)
{
    // Unfolds the line if it is hidden, before the caret goes there.
    send(QsciScintillaBase::SCI_ENSUREVISIBLEENFORCEPOLICY, line);
    send(QsciScintillaBase::SCI_GOTOLINE, line);
}

int ScintillaDebugEditor::caretLine() const
{
    return int(send(QsciScintillaBase::SCI_LINEFROMPOSITION, send(QsciScintillaBase::SCI_GETCURRENTPOS)));
}

bool ScintillaDebugEditor::hasMarker(int line, int marker) const
{
    return (send(QsciScintillaBase::SCI_MARKERGET, line) & (1 << marker)) != 0;
}

// Widens the position to a whole name, to the right over name characters only and to the left over
// points too. In "a.b.c" a position in "b" ends at the second point and starts at "a", which gives
// "a.b". A position just behind a name still finds that name.
QString ScintillaDebugEditor::expressionAt(long position) const
{
    if (!editor_)
        return QString();
    const long length = send(QsciScintillaBase::SCI_GETLENGTH);
    auto charAt = [this](long p) { return char(send(QsciScintillaBase::SCI_GETCHARAT, p)); };
    auto isName = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'; };
    long end = position;
    while (end < length && isName(charAt(end)))
        ++end;
    long start = position;
    while (start > 0 && (isName(charAt(start - 1)) || charAt(start - 1) == '.'))
        --start;
    QByteArray bytes;
    for (long p = start; p < end; ++p)
        bytes += charAt(p);
    QString text = QString::fromUtf8(bytes);
    // The scan to the left can stop right behind a bracket: "f().x" leaves ".x", which becomes
    // "x".
    while (text.startsWith(u'.'))
        text.remove(0, 1);
    // Text that begins with a digit is a number, not something to look up.
    return text.isEmpty() || text.front().isDigit() ? QString() : text;
}

bool ScintillaDebugEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Runs for the first resize after a line was stored. The field is reset before the jump, so a
    // resize caused by the jump itself does not repeat it. The event is then passed on as usual.
    if (watched == watched_ && event->type() == QEvent::Resize && pendingCaret_ >= 0) {
        const int line = pendingCaret_;
        pendingCaret_ = -1;
        gotoLine(line);
    }
    return QObject::eventFilter(watched, event);
}

void ScintillaDebugEditor::onModified(int position, int type, const char* text, int length, int linesAdded)
{
    (void)position; (void)text; (void)length;
    // A marker put on another line (its text moved there) takes its breakpoint along.
    const bool markerMoved = (type & QsciScintillaBase::SC_MOD_CHANGEMARKER) != 0;
    // Styling, folding and other notifications end here; text changes and marker changes go on.
    if (!(type & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT)) && !markerMoved)
        return;
    if (!markerMoved)
        emit textChanged();
    // An edit within a line cannot shift markers to other lines, so typing costs no walk over the
    // breakpoints.
    if (linesAdded == 0 && !markerMoved)
        return;
    auto* view = qobject_cast<VemtoView*>(editor_.data());
    if (!view)
        return;
    // The records the view shows carry their marker handles. A marker gone with its text
    // takes its breakpoint along; two markers joined onto one line keep one breakpoint.
    const std::vector<ADMBREAKPOINT*> shown = view->breakpoints();
    // Lines already taken by a breakpoint in this pass. The first record on a line keeps it, and a
    // later one on the same line counts as joined.
    std::vector<int> keptLines;
    for (ADMBREAKPOINT* record : shown) {
        if (record->editorIndex < 0)
            continue;
        const int now = int(send(QsciScintillaBase::SCI_MARKERLINEFROMHANDLE, record->editorIndex));
        if (now < 0 || std::find(keptLines.begin(), keptLines.end(), now) != keptLines.end()) {
            // A marker change alone, such as a marker being deleted, does not report a breakpoint
            // as gone; just a text edit does.
            if (markerMoved)
                continue;
            emit breakpointGone(record);
            continue;
        }
        keptLines.push_back(now);
        if (now + 1 != record->line)
            emit breakpointMoved(record, now);
    }
}
