#pragma once

#include <QStringList>

// The names the document tabs show: the file name, and for files of the same name as many
// of their last folders as tell them apart ("shop/Main.java", "src/Main.java").
class DocumentTitleHints
{
public:
    // One name per path, in order; an empty path gives an empty name (the title stays).
    static QStringList distinctNames(const QStringList& paths);
};
