/*
 * Measures an error's token and hit-tests its mark.
 */
#include "editors/EditorSyntaxError.h"

#include <algorithm>

int EditorSyntaxError::tokenLength() const
{
    return std::max<int>(1, int(token->getText().size()));
}

bool EditorSyntaxError::covers(int line, int column) const
{
    const int startLine = GetLine();
    const int endLine = startLine - lineOffset;
    if (line < startLine || line > endLine)
        return false;
    if (line == startLine && column < GetColumn())
        return false;
    return line != endLine || column <= GetEndColumn();
}
