#pragma once

#include "refactor/TextChange.h"

class DeleteChange;

// Inserts newText at its place; as the destination of a move it inserts the moved text.
class InsertChange : public TextChange
{
public:
    InsertChange(int line, int column, QByteArray text);

    bool apply(ChangeDocument& document) override;
    int lengthDelta(const ChangeDocument& document) const override { return int(newText.size()); }

    DeleteChange* moveSource = nullptr; // not owned; cleared once the source prepared the text
};
