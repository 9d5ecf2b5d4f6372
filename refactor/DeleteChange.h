#pragma once

#include "refactor/TextChange.h"

#include <memory>
#include <vector>

class InsertChange;

// Deletes oldText (without an end) or the range up to its end. As the source of a move it
// carries the changes inside its range along and hands its text to the insertion.
class DeleteChange : public TextChange
{
public:
    DeleteChange(int line, int column, QByteArray oldText);
    DeleteChange(int line, int column, int endLine, int endColumn);

    bool apply(ChangeDocument& document) override;
    bool isApplicable() const override { return group != nullptr; }
    int lengthDelta(const ChangeDocument& document) const override;
    QString describeHtml(const ChangeDocument& document) const override;

    // Whether another change starts strictly inside the range (a replacement also at its
    // start).
    bool covers(const ChangeDocument& document, const TextChange& other) const;
    // The moved text proper, with the changes inside the range carried out, computed on a
    // copy: the document is not changed.
    QByteArray movedText(const ChangeDocument& document) const;
    int rangeLength(const ChangeDocument& document) const;

    std::vector<std::unique_ptr<TextChange>> nestedChanges;
    int splitLine = 0;
    int splitColumn = 0;
    InsertChange* moveTarget = nullptr; // not owned

private:
    // Carries out the nested changes on the document; returns the sum of their deltas.
    int applyNested(ChangeDocument& document);
};

// The change order: by start line and column; at one place every other change before a
// deletion.
bool changeOrderBefore(const TextChange& a, const TextChange& b);
// Sorts by start line and column; at one place every other change before a deletion.
void sortChanges(std::vector<std::unique_ptr<TextChange>>& changes, bool stable);
