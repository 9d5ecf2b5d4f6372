#pragma once

#include "refactor/Change.h"

#include <QByteArray>
#include <QString>

class ChangeDocument;

// A change of a file's text at a (line, column) place, both counted from 0, the column with
// tabs jumping to the next multiple of the document's tab width. Texts are the document's
// bytes. Applied to a preview copy first, then for real.
class TextChange : public Change
{
public:
    virtual bool apply(ChangeDocument& document) { return false; }
    // Whether the preview carries the change out (plain deletions stay visible there).
    virtual bool isApplicable() const { return true; }
    virtual int lengthDelta(const ChangeDocument& document) const { return 0; }
    // The change list's text after "line:column ": the changed line with the new text in
    // bold, escaped for the tree's markup.
    virtual QString describeHtml(const ChangeDocument& document) const;
    // Records lengthDelta and the start position before applying; returns the position.
    int recordPosition(const ChangeDocument& document);

    int startPosition(const ChangeDocument& document) const;
    // The end position; -1 when the change has no end place.
    int endPosition(const ChangeDocument& document) const;
    bool hasEnd() const { return endLine != -1 && endColumn != -1; }
    // False when the change or its group is switched off.
    bool isSwitchedOn() const;

    int startLine;
    int startColumn;
    int endLine = -1;
    int endColumn = -1;
    QByteArray oldText;
    QByteArray newText;
    TextChange* group = nullptr;      // the group change it belongs to (not owned)
    int recordedDelta = 0;
    int recordedStart = -1;           // start position recorded by recordPosition
    int previewPosition = -1;         // where the change lies in the preview text

protected:
    TextChange(int line, int column) : startLine(line), startColumn(column) {}
};

// Text for the tree's markup: "<", ">" and "&" escaped.
QString escapeChangeHtml(const QString& text);
