/*
 * Builds a second classes folder next to the deployed one and then puts it in its place. prepare
 * fills the staged folder, the compiler writes into it, and commit swaps, renames or copies it
 * into position. Both paths are fixed at construction; the state between the calls is what lies on
 * the disk. The destructor discards whatever still stands at the staged path, so giving up before
 * commit leaves the deployed classes alone.
 */
#include "project/StagedClassesFolder.h"
#include "foundation/RegularFile.h"

#include "foundation/FileUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kStagedName = QStringLiteral(".classes-build");

bool isClassFile(const QString& path)
{
    return path.endsWith(QLatin1String(".class"), Qt::CaseInsensitive);
}

// The files below a folder, relative to it.
QStringList filesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The extra one drops the slash: below "/app/classes", "/app/classes/p/A.class" becomes
    // "p/A.class". The folder must come without a trailing slash, which cleanPath in the
    // constructor sees to.
    while (it.hasNext())
        files.append(it.next().mid(folder.size() + 1));
    return files;
}

bool sameBytes(const QString& a, const QString& b)
{
    if (QFileInfo(a).size() != QFileInfo(b).size())
        return false;
    // A file that can't be read counts as different, so the caller tries to copy it.
    const std::optional<QByteArray> first = RegularFile::readWhole(a, nullptr, -1);
    const std::optional<QByteArray> second = first ? RegularFile::readWhole(b, nullptr, -1) : std::nullopt;
    return first && second && *first == *second;
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// m_staged is derived from m_deployed, which must therefore stay declared first.
// "/app/WEB-INF/classes/" gives "/app/WEB-INF/.classes-build"; the shared parent lets commit
// rename or swap instead of copying.
StagedClassesFolder::StagedClassesFolder(const QString& deployed)
    : m_deployed(QDir::cleanPath(deployed)), m_staged(QFileInfo(m_deployed).absolutePath() + QLatin1Char('/') + kStagedName)
{
}

StagedClassesFolder::~StagedClassesFolder()
{
    discard();
}

bool StagedClassesFolder::prepare(bool keepClasses, QString* error)
{
    // Leftovers at the staged path must go first, since QFile::copy refuses a target that exists.
    discard();
    if (!QDir().mkpath(m_staged))
        return fail(error, QStringLiteral("cannot make the folder %1").arg(m_staged));
    return !QFileInfo(m_deployed).isDir() || copyInto(m_deployed, m_staged, keepClasses, error);
}

bool StagedClassesFolder::copyInto(const QString& from, const QString& to, bool keepClasses, QString* error) const
{
    for (const QString& file : filesBelow(from)) {
        if (!keepClasses && isClassFile(file))
            continue;
        const QString target = to + QLatin1Char('/') + file;
        QDir().mkpath(QFileInfo(target).absolutePath());
        const QString source = from + QLatin1Char('/') + file;
        if (!QFile::copy(source, target))
            return fail(error, QStringLiteral("cannot copy %1 to %2").arg(source, target));
        // A copy keeps its time: it is not taken for a class the compile made, and the server
        // sees no change in it.
        QFile copy(target);
        if (copy.open(QIODevice::ReadWrite))
            copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    }
    return true;
}

bool StagedClassesFolder::commit(QString* error)
{
    if (!QFileInfo(m_staged).isDir())
        return fail(error, QStringLiteral("the folder %1 is gone").arg(m_staged));
    // On a first deployment there is nothing to swap with, so a plain rename does.
    if (!QFileInfo::exists(m_deployed)) {
        QDir().mkpath(QFileInfo(m_deployed).absolutePath());
        return RenamePath(m_staged, m_deployed, error);
    }
    bool unsupported = false;
    if (ExchangePaths(m_staged, m_deployed, error, &unsupported)) {
        // The old classes now stand where the new ones were made.
        discard();
        return true;
    }
    // Only a missing swap leads on to the slower way; another failure of the exchange ends the
    // commit.
    if (!unsupported)
        return false;
    if (!replaceFileByFile(error))
        return false;
    discard();
    return true;
}

bool StagedClassesFolder::replaceFileByFile(QString* error)
{
    // New files first: nothing loaded them yet, so their arrival reloads nothing, and a
    // reload that a changed file causes finds them there.
    const QStringList staged = filesBelow(m_staged);
    const QStringList deployedFiles = filesBelow(m_deployed);
    const QSet<QString> deployed(deployedFiles.begin(), deployedFiles.end());
    QStringList changed;
    for (const QString& file : staged) {
        const QString target = m_deployed + QLatin1Char('/') + file;
        if (deployed.contains(file)) {
            changed.append(file);
            continue;
        }
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!copyFileAtomically(m_staged + QLatin1Char('/') + file, target, error))
            return false;
    }
    for (const QString& file : changed) {
        const QString source = m_staged + QLatin1Char('/') + file;
        const QString target = m_deployed + QLatin1Char('/') + file;
        // Equal files are skipped, which keeps their times and gives the server no change to react
        // to.
        if (!sameBytes(source, target) && !copyFileAtomically(source, target, error))
            return false;
    }
    // Removal comes last, so a class that the old set still refers to is there until the new files
    // stand.
    const QSet<QString> kept(staged.begin(), staged.end());
    for (const QString& file : deployed) {
        if (!kept.contains(file))
            QFile::remove(m_deployed + QLatin1Char('/') + file);
    }
    return true;
}

void StagedClassesFolder::discard()
{
    if (QFileInfo(m_staged).isDir())
        QDir(m_staged).removeRecursively();
}
