#include "refactor/InsertChange.h"

#include "refactor/ChangeDocument.h"
#include "refactor/DeleteChange.h"

InsertChange::InsertChange(int line, int column, QByteArray text) : TextChange(line, column)
{
    newText = std::move(text);
}

bool InsertChange::apply(ChangeDocument& document)
{
    if (!isSwitchedOn())
        return false;
    const int s = startPosition(document);
    if (moveSource) {
        // The source has not been carried out yet (it lies before this place in change order,
        // or the preview keeps it): the moved text is taken from the text as it is now,
        // without touching the source's place; a switched-off source moves nothing.
        if (moveSource->isSwitchedOn())
            newText = moveSource->movedText(document) + ", ";
        else
            newText = moveSource->newText;
    }
    document.insertText(s, newText);
    return true;
}
