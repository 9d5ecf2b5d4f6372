#pragma once

#include "rundebug/ui/CompilerPositionNavigator.h"

#include <QList>

// Records the jumps that the panes ask of the editors.
struct RecordingNavigator : CompilerPositionNavigator
{
    struct Jump
    {
        QString path;
        int line;
        int column;
        qint64 stamp;
    };
    bool gotoCompilerPosition(const QString& path, int line, int column, qint64 textStamp) override
    {
        jumps.append({path, line, column, textStamp});
        return true;
    }
    QList<Jump> jumps;
};
