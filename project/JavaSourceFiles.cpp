#include "project/JavaSourceFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <vector>

QStringList JavaSourceFiles::below(const QString& dir)
{
    QStringList files;
    if (dir.isEmpty())
        return files;
    // Depth first with an explicit stack, folders before files as the tree shows them; a
    // folder reached again through a link is not walked twice.
    QSet<QString> walked;
    std::vector<QFileInfo> stack{QFileInfo(dir)};
    while (!stack.empty()) {
        const QFileInfo entry = stack.back();
        stack.pop_back();
        if (!entry.isDir()) {
            if (entry.suffix().compare(QLatin1String("java"), Qt::CaseInsensitive) == 0)
                files.append(entry.filePath());
            continue;
        }
        const QString canonical = entry.canonicalFilePath();
        if (canonical.isEmpty() || walked.contains(canonical))
            continue;
        walked.insert(canonical);
        const QFileInfoList children = QDir(entry.filePath())
                                           .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                                          QDir::Name | QDir::IgnoreCase | QDir::DirsFirst);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return files;
}
