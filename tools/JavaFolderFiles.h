#pragma once

// The Java files below a folder with their bytes, by path relative to it: what a refactoring
// tool's run is compared with.

#include "foundation/RegularFile.h"
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <map>

inline std::map<QString, QByteArray> javaFilesBelow(const QString& folder)
{
    std::map<QString, QByteArray> all;
    QDirIterator it(folder, {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        all[QDir(folder).relativeFilePath(path)] = RegularFile::readWhole(path).value_or(QByteArray());
    }
    return all;
}
