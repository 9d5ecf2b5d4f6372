#pragma once

#include <QString>

// What a double click on a compiler message asks of the editors: show the file (an open
// document's frame is activated, else the file is opened) and go to the position that the
// message had in the text as it was at the given tick count.
class CompilerPositionNavigator
{
public:
    virtual ~CompilerPositionNavigator() = default;
    // line and column count from 0; column -1 means none (start of the line).
    // False when the file cannot be shown.
    virtual bool gotoCompilerPosition(const QString& path, int line, int column, qint64 textStamp) = 0;
};
