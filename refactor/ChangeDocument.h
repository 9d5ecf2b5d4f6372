#pragma once

#include <QByteArray>

// The text that change objects are applied to: a closed file's or a preview's TextDocument,
// or the document of an open editor. Positions are byte offsets; lines count from 0.
class ChangeDocument
{
public:
    virtual ~ChangeDocument() = default;

    virtual int length() const = 0;
    // The bytes of [start, end), clamped to the text.
    virtual QByteArray textRange(int start, int end) const = 0;
    // The position of a column on a line: a tab jumps to the next multiple of the tab width,
    // every other character (a UTF-8 sequence) counts one; the search stops at the line's end.
    virtual int findColumn(int line, int column) const = 0;
    virtual int lineFromPosition(int position) const = 0;
    virtual int lineStart(int line) const = 0;
    virtual void insertText(int position, const QByteArray& text) = 0;
    virtual void deleteText(int position, int length) = 0;
    // Everything between the two undoes as one step (where the text keeps an undo history).
    // Columns with tabs resolve with this width.
    virtual int tabWidth() const = 0;
    virtual void beginUndoAction() {}
    virtual void endUndoAction() {}

    char charAt(int position) const
    {
        const QByteArray c = textRange(position, position + 1);
        return c.isEmpty() ? '\0' : c.at(0);
    }
};
