/*
 * Edits go straight to the control, while the marks of lines that disappear are carried to where
 * the same text turns up again. A deletion first stores wholly deleted lines with their marks in
 * moved, and a later insertion claims them from there. Insertions are also logged in
 * insertedLines, so that endUndoAction can settle lines inserted before they were deleted. Both
 * lists last until endUndoAction clears them, so a set of changes has to end with that call.
 */
#include "refactor/ui/ScintillaChangeDocument.h"

#include "editcontrol/CScintillaCtrl.h"

#include <algorithm>

using Sci = QsciScintillaBase;

// The cast gives null for a control that is not a CGenericEditorView; text edits then still work,
// but no marks are tracked.
ScintillaChangeDocument::ScintillaChangeDocument(CScintillaCtrl& control, int tabWidth)
    : control(control), tab(tabWidth), marked(dynamic_cast<CGenericEditorView*>(&control))
{
}

int ScintillaChangeDocument::length() const
{
    return int(control.length());
}

// Clamping end against the already clamped start makes a reversed range empty: with a length of
// 10, 8 to 50 reads two bytes and 8 to 3 reads none.
QByteArray ScintillaChangeDocument::textRange(int start, int end) const
{
    start = std::clamp(start, 0, length());
    end = std::clamp(end, start, length());
    QByteArray bytes(end - start, Qt::Uninitialized);
    control.copyRange(start, end, bytes.data());
    return bytes;
}

int ScintillaChangeDocument::findColumn(int line, int column) const
{
    // The control resolves tabs with its own width: the same as the documents' here.
    return int(control.SendMessage(Sci::SCI_FINDCOLUMN, line, column));
}

int ScintillaChangeDocument::lineFromPosition(int position) const
{
    return int(control.SendMessage(Sci::SCI_LINEFROMPOSITION, position));
}

int ScintillaChangeDocument::lineStart(int line) const
{
    const int lines = int(control.SendMessage(Sci::SCI_GETLINECOUNT));
    if (line >= lines)
        return length();
    return int(control.SendMessage(Sci::SCI_POSITIONFROMLINE, std::max(0, line)));
}

void ScintillaChangeDocument::insertText(int position, const QByteArray& text)
{
    if (text.isEmpty())
        return;
    control.SendMessage(Sci::SCI_INSERTTEXT, position, text.constData());
    placeMovedLines(position, text);
}

void ScintillaChangeDocument::deleteText(int position, int count)
{
    if (count <= 0)
        return;
    // This has to come before the deletion, while the lines and their marks can still be read.
    noteMovedLines(position, count);
    control.SendMessage(Sci::SCI_DELETERANGE, position, count);
}

void ScintillaChangeDocument::noteMovedLines(int position, int count)
{
    if (!marked)
        return;
    const int end = position + count;
    const int last = lineFromPosition(end);
    for (int line = lineFromPosition(position); line <= last; ++line) {
        const int lineEnd = int(control.SendMessage(Sci::SCI_GETLINEENDPOSITION, line));
        const QByteArray whole = textRange(lineStart(line), lineEnd).trimmed();
        // Trimming lets a line count as whole without its indentation. If "    run();" starts at
        // 100, deleting 104 to 110 matches, but deleting 104 to 107 leaves "run" against "run();"
        // and is skipped.
        const QByteArray deleted = textRange(std::max(position, lineStart(line)), std::min(end, lineEnd)).trimmed();
        // Only a line whose whole text goes: a name replaced inside a line moves nothing.
        if (deleted.isEmpty() || deleted != whole)
            continue;
        CGenericEditorView::LineMarks marks = marked->MarksOnLine(line);
        if (!marks.empty())
            moved.push_back({ deleted, std::move(marks) });
    }
}

void ScintillaChangeDocument::placeMovedLines(int position, const QByteArray& text)
{
    if (!marked)
        return;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray& line : lines)
        insertedLines.push_back(line.trimmed());
    if (moved.empty())
        return;
    const int firstLine = lineFromPosition(position);
    // The search resumes after the last match, so equal lines do not share a target: two stored
    // "a;" lines and an inserted "a;\nb;\na;" give offsets 0 and 2.
    qsizetype from = 0;
    for (auto it = moved.begin(); it != moved.end();) {
        qsizetype found = -1;
        for (qsizetype i = from; i < lines.size() && found < 0; ++i)
            if (lines.at(i).trimmed() == it->text)
                found = i;
        // An unmatched line stays stored, as a later insertion may still bring it back.
        if (found < 0) {
            ++it;
            continue;
        }
        marked->MoveMarks(it->marks, firstLine + int(found));
        from = found + 1;
        it = moved.erase(it);
    }
}

void ScintillaChangeDocument::beginUndoAction()
{
    control.SendMessage(Sci::SCI_BEGINUNDOACTION);
}

void ScintillaChangeDocument::endUndoAction()
{
    placeLinesInsertedEarlier();
    control.SendMessage(Sci::SCI_ENDUNDOACTION);
}

void ScintillaChangeDocument::placeLinesInsertedEarlier()
{
    if (!marked)
        return;
    for (const MovedLine& line : moved) {
        if (std::find(insertedLines.begin(), insertedLines.end(), line.text) == insertedLines.end())
            continue;
        int found = -1;
        int count = 0;
        const int lines = int(control.SendMessage(Sci::SCI_GETLINECOUNT));
        // Two matches are enough to make the place ambiguous, so the scan stops there and the
        // marks are not moved.
        for (int i = 0; i < lines && count < 2; ++i)
            if (textRange(lineStart(i), int(control.SendMessage(Sci::SCI_GETLINEENDPOSITION, i))).trimmed() == line.text) {
                found = i;
                ++count;
            }
        if (count == 1)
            marked->MoveMarks(line.marks, found);
    }
    moved.clear();
    insertedLines.clear();
}
