#pragma once

#include <QString>

// One item of a completion list: what the view inserts when the item is chosen.
struct CodeCompletionSuggestion
{
    QString displayText; // left empty: the text shown is in the list text
    QString insertText;
    int extra = 0; // caret adjustment of tag items
    // A markup name that the page may write in any case (an HTML tag or attribute): chosen, it
    // keeps the case the user typed.
    bool anyCase = false;
};
