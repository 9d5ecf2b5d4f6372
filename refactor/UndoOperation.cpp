/*
 * Writes and reads the text record from which an apply can be undone. Each line begins with its
 * kind, and load takes a line only when the kind and the number of fields both fit, skipping the
 * rest. The folder is not part of the record: load sets it to where the record was found. Once the
 * record file is renamed or removed, load no longer finds one in that folder.
 */
#include "refactor/UndoOperation.h"
#include "foundation/RegularFile.h"

#include "foundation/FileUtils.h"

#include <QDir>
#include <QFile>

namespace {

// One line per item, fields separated by tabs (paths hold no tabs or line ends here).
QString line(std::initializer_list<QString> fields)
{
    QStringList parts(fields);
    return parts.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

} // namespace

bool UndoOperation::save(QString* reason) const
{
    QString text = line({QStringLiteral("name"), name}) + line({QStringLiteral("time"), QString::number(timeMs)});
    // Only a pending record has a state line; load takes its absence as completed.
    if (pending)
        text += line({QStringLiteral("state"), QStringLiteral("pending")});
    for (const CopyPair& c : copies)
        text += line({QStringLiteral("copy"), c.sourcePath, c.backupPath, QString::number(c.writtenMs)});
    for (const CreatedFile& f : createdFiles)
        text += line({QStringLiteral("created"), f.path, QString::number(f.writtenMs)});
    return writeFileAtomically(folder + QLatin1Char('/') + RecordFile, text.toUtf8(), reason);
}

bool UndoOperation::load(const QString& recordFolder)
{
    const std::optional<QByteArray> record = RegularFile::readWhole(recordFolder + QLatin1Char('/') + RecordFile);
    // Returns before any member changes, so a failed load leaves the object as it was.
    if (!record)
        return false;
    folder = recordFolder;
    copies.clear();
    createdFiles.clear();
    pending = false;
    const QStringList lines = QString::fromUtf8(*record).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& l : lines) {
        const QStringList f = l.split(QLatin1Char('\t'));
        if (f.size() == 2 && f[0] == QLatin1String("name"))
            name = f[1];
        else if (f.size() == 2 && f[0] == QLatin1String("time"))
            timeMs = f[1].toLongLong();
        else if (f.size() == 2 && f[0] == QLatin1String("state"))
            pending = f[1] == QLatin1String("pending");
        else if (f.size() == 4 && f[0] == QLatin1String("copy"))
            copies.push_back({f[1], f[2], f[3].toLongLong()});
        else if (f.size() == 3 && f[0] == QLatin1String("created"))
            createdFiles.push_back({f[1], f[2].toLongLong()});
    }
    return true;
}

void UndoOperation::markUndone() const
{
    QDir(folder).rename(RecordFile, UndoneFile);
}

void UndoOperation::discard() const
{
    QDir(folder).remove(RecordFile);
}
