/*
 * Replaces one piece of a document, given either by its expected old text or by an end position.
 * apply() and lengthDelta() both measure that piece through replacedLength(), so they agree on
 * when nothing is replaced.
 */
#include "refactor/ReplaceChange.h"

#include "refactor/ChangeDocument.h"

ReplaceChange::ReplaceChange(int line, int column, QByteArray old, QByteArray text) : TextChange(line, column)
{
    oldText = std::move(old);
    newText = std::move(text);
}

ReplaceChange::ReplaceChange(int line, int column, int toLine, int toColumn, QByteArray text) : TextChange(line, column)
{
    endLine = toLine;
    endColumn = toColumn;
    newText = std::move(text);
}

int ReplaceChange::replacedLength(const ChangeDocument& document, int start) const
{
    if (hasEnd())
        return endPosition(document) - start;
    // Lengths are in bytes of the encoded text, not characters.
    if (document.textRange(start, start + int(oldText.size())) != oldText)
        return -1;
    return int(oldText.size());
}

int ReplaceChange::lengthDelta(const ChangeDocument& document) const
{
    const int length = replacedLength(document, startPosition(document));
    // Replacing "foo" by "total" gives 5 - 3 = 2; a mismatch gives 0, as apply() then leaves the
    // text alone.
    return length < 0 ? 0 : int(newText.size()) - length;
}

bool ReplaceChange::apply(ChangeDocument& document)
{
    if (!isSwitchedOn())
        return false;
    const int s = startPosition(document);
    const int length = replacedLength(document, s);
    if (length < 0)
        return false; // another text stands there ("this(...)" at a constructor's place)
    document.deleteText(s, length);
    document.insertText(s, newText);
    return true;
}
