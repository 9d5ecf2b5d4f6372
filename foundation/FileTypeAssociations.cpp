/*
 * Edits the desktop's configuration files as lists of lines: a file is read whole, one key or
 * entry is changed, and the list is written back with the other lines in their order. Nothing is
 * cached, so each query sees what is on disk. Associating goes from the MIME type to the desktop
 * entry, the backup and last the default, and stops at the first step that fails. Removing an
 * association runs from the current default back to the saved one. A failed write leaves its
 * reason in m_lastError.
 */
#include "foundation/FileTypeAssociations.h"

#include "foundation/FileUtils.h"
#include "foundation/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>

namespace {

QString dataHome()
{
    // An empty variable counts as unset; otherwise the paths built on it would start at the file
    // system's root, such as "/applications".
    const QString v = qEnvironmentVariable("XDG_DATA_HOME");
    return v.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : v;
}

QString configHome()
{
    const QString v = qEnvironmentVariable("XDG_CONFIG_HOME");
    return v.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : v;
}

// Gives an empty list for an unreadable file as well as for an empty one. The empty piece after
// the final line feed is dropped, because writeLines adds that line feed again: "a\nb\n" becomes
// two lines and is written back the same. Carriage returns are removed, so keys and headers
// compare equal in files with either line end.
QStringList readLines(const QString& path)
{
    const std::optional<QByteArray> bytes = RegularFile::readWhole(path);
    if (!bytes)
        return {};
    QStringList lines = QString::fromUtf8(*bytes).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

bool writeLines(const QString& path, const QStringList& lines, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString reason;
    if (!writeFileAtomically(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &reason)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, reason);
        return false;
    }
    return true;
}

// Index range [begin, end) of a section's key lines; begin = -1 when the section is missing.
std::pair<int, int> sectionRange(const QStringList& lines, const QString& section)
{
    // For the lines "[A]", "x=1", "[B]" and section A this gives {1, 2}: the header is left out,
    // and the next header ends the range. A section that runs to the end of the file ends at the
    // line count.
    const QString header = QLatin1Char('[') + section + QLatin1Char(']');
    int begin = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (begin < 0) {
            if (t == header)
                begin = i + 1;
        } else if (t.startsWith(QLatin1Char('['))) {
            return {begin, i};
        }
    }
    return {begin, int(lines.size())};
}

bool getKey(const QStringList& lines, const QString& section, const QString& key, QString* value)
{
    const auto [b, e] = sectionRange(lines, section);
    if (b < 0)
        return false;
    for (int i = b; i < e; ++i) {
        const int eq = lines[i].indexOf(QLatin1Char('='));
        // A line that starts with "=" has no key and is passed over. Blanks around the key are
        // ignored, and the first match wins, as in setKey and removeKey, so all three work on the
        // same line.
        if (eq > 0 && lines[i].left(eq).trimmed() == key) {
            if (value)
                *value = lines[i].mid(eq + 1).trimmed();
            return true;
        }
    }
    return false;
}

void setKey(QStringList& lines, const QString& section, const QString& key, const QString& value)
{
    auto [b, e] = sectionRange(lines, section);
    if (b < 0) {
        // A blank line sets the new section apart, unless the file is empty or already ends with
        // one.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(key + QLatin1Char('=') + value);
        return;
    }
    for (int i = b; i < e; ++i) {
        const int eq = lines[i].indexOf(QLatin1Char('='));
        if (eq > 0 && lines[i].left(eq).trimmed() == key) {
            lines[i] = key + QLatin1Char('=') + value;
            return;
        }
    }
    int at = e;
    while (at > b && lines[at - 1].trimmed().isEmpty())
        --at;
    lines.insert(at, key + QLatin1Char('=') + value);
}

void removeKey(QStringList& lines, const QString& section, const QString& key)
{
    const auto [b, e] = sectionRange(lines, section);
    if (b < 0)
        return;
    for (int i = b; i < e; ++i) {
        const int eq = lines[i].indexOf(QLatin1Char('='));
        if (eq > 0 && lines[i].left(eq).trimmed() == key) {
            lines.removeAt(i);
            return;
        }
    }
}

const QString kDefaults = QStringLiteral("Default Applications");
const QString kBackups = QStringLiteral("Backups");

} // namespace

FileTypeAssociations& FileTypeAssociations::getInstance()
{
    static FileTypeAssociations instance;
    return instance;
}

QString FileTypeAssociations::programPath() const
{
    return m_programPath.isEmpty() ? QCoreApplication::applicationFilePath() : m_programPath;
}

// The verb is part of the name, so each verb has its own entry: "RAZazEdiv.File" and "Open" give
// "RAZazEdiv.File-open.desktop". The part up to the hyphen is how associate and unassociate
// recognise our entries.
QString FileTypeAssociations::desktopFileId(const QString& verb) const
{
    return m_progId + QLatin1Char('-') + verb.toLower() + QStringLiteral(".desktop");
}

QString FileTypeAssociations::commandLine() const
{
    // Quoted so that a program folder with blanks still starts the program.
    QString p = programPath();
    // Backslashes must be doubled before quotes are escaped. The path a"b becomes a\"b; in the
    // other order the new backslash would be doubled too, and the quote would end the argument
    // early.
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + p + QStringLiteral("\" %f");
}

QString FileTypeAssociations::applicationsFolder() const { return dataHome() + QStringLiteral("/applications"); }
QString FileTypeAssociations::mimeAppsListPath() const { return configHome() + QStringLiteral("/mimeapps.list"); }
QString FileTypeAssociations::backupListPath() const { return configHome() + QLatin1Char('/') + m_progId + QStringLiteral("_Backup.list"); }
QString FileTypeAssociations::mimePackagePath() const { return dataHome() + QStringLiteral("/mime/packages/") + m_progId + QStringLiteral(".xml"); }

QString FileTypeAssociations::mimeTypeOf(const QString& extension) const
{
    const QString ext = extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
    if (ext.isEmpty())
        return QString();
    // Our own package first: the system database may not have been rebuilt since.
    const QString own = QStringLiteral("application/x-") + m_progId.section(QLatin1Char('.'), 0, 0).toLower() +
                        QLatin1Char('-') + ext.toLower();
    // The surrounding quotes make this a match of the whole name, so the type for "c" is not found
    // in the line for "cpp".
    for (const QString& line : readLines(mimePackagePath()))
        if (line.contains(QLatin1Char('"') + own + QLatin1Char('"')))
            return own;
    // Only the name is matched, so the made-up file "x.ext" need not exist.
    const QMimeType t = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension);
    // The default type is the database's answer for an unknown extension. Treating it as no type
    // lets ensureMimeType create one, instead of tying the program to every unknown file.
    if (t.isValid() && !t.isDefault())
        return t.name();
    return QString();
}

QString FileTypeAssociations::ensureMimeType(const QString& extension)
{
    QString mime = mimeTypeOf(extension);
    if (!mime.isEmpty())
        return mime;
    const QString ext = extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
    // Must be spelled exactly as in mimeTypeOf, which looks for this name in the package later.
    // With the program ID "RAZazEdiv.File", ".ABC" gives "application/x-razazediv-abc".
    mime = QStringLiteral("application/x-") + m_progId.section(QLatin1Char('.'), 0, 0).toLower() + QLatin1Char('-') +
           ext.toLower();
    QStringList lines = readLines(mimePackagePath());
    if (lines.isEmpty())
        lines = {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                 QStringLiteral("<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"),
                 QStringLiteral("</mime-info>")};
    const int close = int(lines.lastIndexOf(QStringLiteral("</mime-info>")));
    const QStringList entry = {
        QStringLiteral("  <mime-type type=\"%1\">").arg(mime),
        QStringLiteral("    <comment>%1 (%2)</comment>").arg(m_description.toHtmlEscaped(), extension.toHtmlEscaped()),
        QStringLiteral("    <glob pattern=\"*.%1\"/>").arg(ext.toHtmlEscaped()),
        QStringLiteral("  </mime-type>")};
    // Each insertion pushes the closing tag down by one, so the entry stays in order before it. In
    // a new package the tag moves from index 2 to 6.
    for (int i = 0; i < entry.size(); ++i)
        lines.insert(close + i, entry[i]);
    if (!writeLines(mimePackagePath(), lines, &m_lastError))
        return QString();
    return mime;
}

bool FileTypeAssociations::registerVerb(const QString& verb)
{
    const QString path = applicationsFolder() + QLatin1Char('/') + desktopFileId(verb);
    const QStringList lines = {
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=%1 (%2)").arg(m_description, verb),
        QStringLiteral("Exec=") + commandLine(),
        QStringLiteral("Icon=") + programPath(),
        QStringLiteral("NoDisplay=true"),
        QStringLiteral("Terminal=false"),
    };
    return writeLines(path, lines, &m_lastError);
}

bool FileTypeAssociations::isAssociated(const QString& extension, const QString& verb) const
{
    const QString mime = mimeTypeOf(extension);
    if (mime.isEmpty())
        return false;
    QString value;
    if (!getKey(readLines(mimeAppsListPath()), kDefaults, mime, &value))
        return false;
    // The value is a list separated by semicolons, and only its first program counts here.
    const QString first = value.section(QLatin1Char(';'), 0, 0).trimmed();
    if (first != desktopFileId(verb))
        return false;
    QString exec;
    if (!getKey(readLines(applicationsFolder() + QLatin1Char('/') + first), QStringLiteral("Desktop Entry"),
                QStringLiteral("Exec"), &exec))
        return false;
    // An entry that starts another copy of the program, at a different path, does not count as
    // associated.
    return exec.compare(commandLine(), Qt::CaseInsensitive) == 0;
}

bool FileTypeAssociations::associate(const QString& extension, const QString& verb)
{
    const QString mime = ensureMimeType(extension);
    // The type and the entry must exist before the default below names them.
    if (mime.isEmpty() || !registerVerb(verb))
        return false;
    QStringList apps = readLines(mimeAppsListPath());
    QString previous;
    const bool hadDefault = getKey(apps, kDefaults, mime, &previous);
    const QString ours = desktopFileId(verb);
    // Any verb of ours matches, so changing from one verb to another does not save our own entry
    // as the default to restore.
    const bool previousIsOurs = previous.section(QLatin1Char(';'), 0, 0).trimmed().startsWith(m_progId + QLatin1Char('-'));
    if (hadDefault && !previousIsOurs) {
        // Keep the first default we replaced; a second association leaves it alone.
        QStringList backups = readLines(backupListPath());
        if (!getKey(backups, kBackups, mime, nullptr)) {
            setKey(backups, kBackups, mime, previous);
            // The backup must be on disk before the default is overwritten; if it cannot be
            // written, the old default stays in force.
            if (!writeLines(backupListPath(), backups, &m_lastError))
                return false;
        }
    }
    // Replaces the whole list, not just its first program; the backup holds the full old value for
    // the same reason.
    setKey(apps, kDefaults, mime, ours + QLatin1Char(';'));
    return writeLines(mimeAppsListPath(), apps, &m_lastError);
}

bool FileTypeAssociations::unassociate(const QString& extension)
{
    const QString mime = mimeTypeOf(extension);
    if (mime.isEmpty())
        return false;
    QStringList apps = readLines(mimeAppsListPath());
    QString current;
    if (!getKey(apps, kDefaults, mime, &current) || current.isEmpty())
        return false;
    if (!current.section(QLatin1Char(';'), 0, 0).trimmed().startsWith(m_progId + QLatin1Char('-')))
        return false; // another program owns it now: nothing of ours to remove
    QStringList backups = readLines(backupListPath());
    QString previous;
    if (getKey(backups, kBackups, mime, &previous)) {
        setKey(apps, kDefaults, mime, previous);
        // associate never overwrites an existing backup, so a used one has to go; otherwise a
        // later association would keep this old default instead of the one it replaces.
        removeKey(backups, kBackups, mime);
        if (!writeLines(backupListPath(), backups, &m_lastError))
            return false;
    } else {
        // With no default to give back, the key is removed altogether rather than left with an
        // empty value.
        removeKey(apps, kDefaults, mime);
    }
    return writeLines(mimeAppsListPath(), apps, &m_lastError);
}
