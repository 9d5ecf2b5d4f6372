/*
 * Reads and writes settings in one ini file, with a fresh QSettings object for each access. The
 * shared state is the path alone, which setPath fixes or path() works out on first use; setPath
 * therefore has to run before the first access if all values are to share one file.
 */
#include "shell/AppProfile.h"

#include "platform/AppFolders.h"

#include <QDir>
#include <QSettings>

namespace {
QString g_profilePath;

// Section "Recent" and name "File1" give "Recent/File1"; QSettings takes the slash as a group
// separator.
QString key(const QString& section, const QString& name)
{
    return section.isEmpty() ? name : section + QLatin1Char('/') + name;
}
} // namespace

void AppProfile::setPath(const QString& iniPath)
{
    g_profilePath = iniPath;
}

QString AppProfile::path()
{
    // An empty folder name leaves the path empty, so the next call asks again.
    if (g_profilePath.isEmpty()) {
        const QString folder = AppFolders::perUserFolder();
        if (!folder.isEmpty())
            g_profilePath = folder + QLatin1Char('/') + QLatin1String(FileName);
    }
    return g_profilePath;
}

std::unique_ptr<QSettings> AppProfile::open()
{
    return std::make_unique<QSettings>(path(), QSettings::IniFormat);
}

QVariant AppProfile::value(const QString& section, const QString& name, const QVariant& fallback)
{
    return open()->value(key(section, name), fallback);
}

void AppProfile::setValue(const QString& section, const QString& name, const QVariant& value)
{
    auto s = open();
    s->setValue(key(section, name), value);
    s->sync();
}

bool AppProfile::contains(const QString& section, const QString& name)
{
    return open()->contains(key(section, name));
}

void AppProfile::remove(const QString& section, const QString& name)
{
    auto s = open();
    s->remove(key(section, name));
    s->sync();
}

int AppProfile::intValue(const QString& section, const QString& name, int fallback)
{
    // A stored text that is no number, such as "12x", yields the fallback too.
    bool ok = false;
    const int v = value(section, name, fallback).toInt(&ok);
    return ok ? v : fallback;
}

QByteArray AppProfile::binaryValue(const QString& section, const QString& name)
{
    return value(section, name).toByteArray();
}

void AppProfile::flush()
{
    open()->sync();
}
