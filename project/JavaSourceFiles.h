#pragma once

#include <QString>
#include <QStringList>

// The Java sources of a source folder as they are on disk, whether or not the project tree
// has read the folder yet.
class JavaSourceFiles {
public:
    // Every ".java" file below the directory (hidden entries skipped), in the order the
    // project tree shows them: depth first, folders before files, each by name without case.
    static QStringList below(const QString& dir);
};
