/*
 * Finds JDK homes by testing folders for an executable "javac", and lists the class archives of a
 * given home. The PATH search and the folder search both pass each candidate to homeOfJavacIn and
 * the result to addHome, so a JDK reached through several links enters the list once. The caller's
 * list is only appended to, which lets several searches gather into one list in search order.
 */
#include "foundation/JdkDetection.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The JDK home of a folder that should hold "javac", or empty.
QString homeOfJavacIn(const QString& binFolder)
{
    const QFileInfo javac(QDir(binFolder).filePath(QStringLiteral("javac")));
    if (!javac.exists() || !javac.isExecutable())
        return QString();
    const QString real = javac.canonicalFilePath(); // follows every link of the chain
    if (real.isEmpty())
        return QString();
    const QDir bin = QFileInfo(real).dir();
    // The test is on the real file's folder, so a "javac" that ends up in, say, /opt/tools gives
    // no home.
    if (bin.dirName() != QLatin1String("bin"))
        return QString();
    QDir home = bin;
    if (!home.cdUp())
        return QString();
    return home.absolutePath();
}

bool addHome(QStringList& homes, const QString& home)
{
    // False for a duplicate as well as for a failed lookup, so with stopAtFirst the callers go on
    // searching until a home is really new.
    if (home.isEmpty() || homes.contains(home))
        return false;
    homes.append(home);
    return true;
}

} // namespace

void FindJdkOnPathValue(QStringList& homes, const QString& pathValue, bool stopAtFirst)
{
    const QStringList parts = pathValue.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (addHome(homes, homeOfJavacIn(part)) && stopAtFirst)
            return;
    }
}

void FindJdkOnPath(QStringList& homes, bool stopAtFirst)
{
    FindJdkOnPathValue(homes, qEnvironmentVariable("PATH"), stopAtFirst);
}

void FindJdksInFolders(QStringList& homes, const QStringList& folders, bool stopAtFirst)
{
    for (const QString& folder : folders) {
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            // Linked sub-folders are listed too: if "default" points to "jdk-17", both resolve to
            // the same home and the second is dropped.
            const QString home = homeOfJavacIn(entry.absoluteFilePath() + QStringLiteral("/bin"));
            if (addHome(homes, home) && stopAtFirst)
                return;
        }
    }
}

void FindInstalledJdks(QStringList& homes, bool stopAtFirst)
{
    FindJdksInFolders(homes,
                      {QStringLiteral("/usr/lib/jvm"), QStringLiteral("/usr/java"), QStringLiteral("/opt"),
                       QStringLiteral("/usr/local")},
                      stopAtFirst);
}

QStringList JdkClassLibrary(const QString& home)
{
    const QString rtJar = home + QStringLiteral("/lib/rt.jar");
    if (QFileInfo(rtJar).isFile())
        return {rtJar};
    QStringList jmods;
    const QDir dir(home + QStringLiteral("/jmods"));
    for (const QString& name : dir.entryList({QStringLiteral("*.jmod")}, QDir::Files, QDir::Name))
        jmods.append(dir.filePath(name));
    return jmods;
}
