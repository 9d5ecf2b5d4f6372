#include "refactor/ui/ScintillaChangeDocument.h"

#include "editcontrol/CScintillaCtrl.h"

#include <algorithm>

using Sci = QsciScintillaBase;

int ScintillaChangeDocument::length() const
{
    return int(control.length());
}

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
    if (!text.isEmpty())
        control.SendMessage(Sci::SCI_INSERTTEXT, position, text.constData());
}

void ScintillaChangeDocument::deleteText(int position, int count)
{
    if (count > 0)
        control.SendMessage(Sci::SCI_DELETERANGE, position, count);
}

void ScintillaChangeDocument::beginUndoAction()
{
    control.SendMessage(Sci::SCI_BEGINUNDOACTION);
}

void ScintillaChangeDocument::endUndoAction()
{
    control.SendMessage(Sci::SCI_ENDUNDOACTION);
}
