#pragma once

#include "rundebug/ui/CompilerPositionNavigator.h"

// Jumps from compiler messages to their source through the application's document
// opening: the file's open document is activated (else the file is opened) and its caret
// put on the message's position as the text stands now.
class DocumentNavigator : public CompilerPositionNavigator
{
public:
    bool gotoCompilerPosition(const QString& path, int line, int column, qint64 textStamp) override;
};
