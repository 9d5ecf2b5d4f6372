#include "project/UnreadableFile.h"

#include "foundation/RegularFile.h"

#include "project/AdmXml.h"
#include "project/ProjectPrompts.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Enough for any number of starts with a damaged file; past it nothing is moved.
constexpr int MaxBackups = 10000;

} // namespace

QString UnreadableFile::freeBackupName(const QString& path)
{
    const QString first = path + QStringLiteral(".bak");
    if (!QFileInfo::exists(first) && !QFileInfo(first).isSymLink())
        return first;
    for (int n = 2; n <= MaxBackups; ++n) {
        const QString name = first + QString::number(n);
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
    return QString();
}

QString UnreadableFile::keepAside(const QString& path)
{
    // A pipe, a device, a folder or a file too large to read at the path is no damaged file:
    // it stays where it is (and so is not written over either).
    RegularFile probe;
    if (!probe.open(path) && probe.refusedKindOrSize())
        return QString();
    // A rename never replaces a file here; one made meanwhile under the chosen name makes the
    // next free name be tried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString backup = freeBackupName(path);
        if (backup.isEmpty())
            return QString();
        if (QFile::rename(path, backup))
            return backup;
        if (!QFileInfo::exists(path))
            return QString();
    }
    return QString();
}

QString UnreadableFile::message(const QString& path, const QString& reason, const QString& keptAs, const QString& usedInstead)
{
    QString text = QStringLiteral("The file %1 cannot be read: %2.\n").arg(path, reason);
    if (keptAs.isEmpty())
        text += QStringLiteral("It could not be moved aside; it stays as it is and is not written over.\n");
    else
        text += QStringLiteral("It is kept as %1.\n").arg(keptAs);
    return text + usedInstead;
}

QString UnreadableFile::setAside(const QString& path, const QString& reason, const QString& usedInstead, ProjectPrompts& prompts)
{
    const QString backup = keepAside(path);
    const QString text = message(path, reason, backup, usedInstead);
    AdmXml::log("LoadFile", 0, QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    prompts.showMessage(text, ProjectPrompts::WarningIcon);
    return backup;
}
