#pragma once

#include "refactor/TextChange.h"

// Replaces text at its place: without an end, exactly oldText (and only where the document
// holds it); with an end, the range up to it.
class ReplaceChange : public TextChange
{
public:
    ReplaceChange(int line, int column, QByteArray oldText, QByteArray newText);
    ReplaceChange(int line, int column, int endLine, int endColumn, QByteArray newText);

    bool apply(ChangeDocument& document) override;
    int lengthDelta(const ChangeDocument& document) const override;

private:
    // The length replaced at the start position; -1 when the document does not hold oldText
    // there.
    int replacedLength(const ChangeDocument& document, int start) const;
};
