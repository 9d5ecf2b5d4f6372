// Every command-line tool given a path that names no plain file (a named pipe, a device, a
// folder, a dangling link, a link to each, a file too large): it refuses at once with a message
// naming the path and what it is, and ends with a non-zero status.
#include "support/FileKinds.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

struct ToolRow
{
    const char* tool;
    // A settings file that cannot be read gives way to the defaults, and the tool goes on.
    bool goesOnWithDefaults;
    const char* fileName; // the name each entry of the table gets
    // The arguments, given the entry's path.
    std::function<QStringList(const QString& path)> args;
};

const ToolRow toolRows[] = {
    {"javaparse", false, "F.java", [](const QString& p) { return QStringList{p}; }},
    {"javaparse", false, "F.java", [](const QString& p) { return QStringList{QStringLiteral("--check"), p}; }},
    {"jspparse", false, "F.jsp", [](const QString& p) { return QStringList{p}; }},
    {"htmlparse", false, "F.html", [](const QString& p) { return QStringList{p}; }},
    {"es3parse", false, "F.js", [](const QString& p) { return QStringList{p}; }},
    {"lexdump", false, "F.java", [](const QString& p) { return QStringList{p}; }},
    {"outlinedump", false, "F.java", [](const QString& p) { return QStringList{p}; }},
    {"edcmd", false, "F.java", [](const QString& p) { return QStringList{p, QStringLiteral("57600")}; }},
    {"textfile", false, "F.java", [](const QString& p) { return QStringList{p}; }},
    {"classdump", false, "F.class", [](const QString& p) { return QStringList{p}; }},
    {"webrun", false, "F.class", [](const QString& p) { return QStringList{QStringLiteral("smap"), p}; }},
    {"optionsdump", true, "settings.xml", [](const QString& p) { return QStringList{p}; }},
    {"profiles", true, "settings.xml", [](const QString& p) { return QStringList{QStringLiteral("--settings"), p, QStringLiteral("jdk"), QStringLiteral("close")}; }},
    {"projtree", false, "W.cws", [](const QString& p) { return QStringList{p}; }},
    // The project file, then the settings file of a run; the other file of each lies beside
    // the row's folder and is missing (its defaults, or a project that is not there).
    {"webrun", false, "P.cpj",
     [](const QString& p) {
         return QStringList{QStringLiteral("run"), p, QStringLiteral("--settings"), QFileInfo(p).absolutePath() + QStringLiteral("/../settings.xml")};
     }},
    {"webrun", false, "settings.xml",
     [](const QString& p) {
         return QStringList{QStringLiteral("run"), QFileInfo(p).absolutePath() + QStringLiteral("/../none/P.cpj"), QStringLiteral("--settings"), p};
     }},
};

// The entries of the folder that holds the path, each with its kind.
QStringList entriesBeside(const QString& path)
{
    QStringList entries;
    const QDir folder = QFileInfo(path).dir();
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        struct stat st {};
        ::lstat(QFile::encodeName(folder.filePath(name)).constData(), &st);
        entries << QStringLiteral("%1 %2 %3").arg(name).arg(st.st_mode & S_IFMT, 0, 8).arg(qint64(st.st_size));
    }
    return entries;
}

std::string rowName(const ToolRow& tool, const QString& path, const FileKindRow& row)
{
    QStringList args = tool.args(path);
    return (QString::fromLatin1(tool.tool) + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(" (") + row.name
            + QLatin1Char(')'))
        .toStdString();
}

TEST(ToolFileKinds, EveryToolRefusesWhatIsNoPlainFileAtOnceWithItsMessage)
{
    QTemporaryDir home;
    for (const ToolRow& tool : toolRows) {
        FileKinds kinds(QString::fromLatin1(tool.fileName));
        if (!kinds.ok())
            GTEST_SKIP() << FileKinds::skipMessage();
        for (const FileKindRow& row : kinds.rows()) {
            // A settings file that is missing is no fault: the defaults are the settings.
            if ((tool.goesOnWithDefaults || QLatin1String(tool.fileName) == QLatin1String("settings.xml"))
                && row.message.startsWith(QLatin1String("No such")))
                continue;
            const QStringList before = entriesBeside(row.path);
            const BoundedToolRun run = runToolBounded(QString::fromLatin1(tool.tool), tool.args(row.path), home.path());
            const std::string name = rowName(tool, row.path, row);
            EXPECT_TRUE(run.ended) << name << ": did not end";
            if (!tool.goesOnWithDefaults)
                EXPECT_NE(run.exitCode, 0) << name << ": " << run.err.toStdString();
            // A missing file may be told in the tool's own words.
            const bool told = (run.err + run.out).contains(row.message)
                              || (row.message.startsWith(QLatin1String("No such")) && run.err.contains(QLatin1String("not exist")));
            EXPECT_TRUE(told) << name << ": " << (run.err + run.out).toStdString();
            // Nothing was moved, replaced or written beside the entry.
            EXPECT_EQ(entriesBeside(row.path).join(QLatin1Char('|')).toStdString(), before.join(QLatin1Char('|')).toStdString()) << name;
        }
    }
}

} // namespace

namespace {

struct FolderToolRow
{
    const char* tool;
    const char* entryName; // the name of the entry that is no plain file, beside the tool's file
    const char* fileName;  // the plain file the tool works on
    const char* text;
    std::function<QStringList(const QString& file)> args;
};

const FolderToolRow folderToolRows[] = {
    {"errmarks", "F.java", "A.java", "class A { int x; }\n",
     [](const QString& f) { return QStringList{QStringLiteral("--src"), QFileInfo(f).absolutePath(), f}; }},
    {"jrefactor", "F.java", "A.java", "class A { int x; }\n",
     [](const QString& f) { return QStringList{QStringLiteral("--rename"), f + QStringLiteral(":1:15"), QStringLiteral("y"), f}; }},
    {"webassist", "s.js", "p.html", "<html><body><script src=\"s.js\"></script></body></html>\n",
     [](const QString& f) { return QStringList{QStringLiteral("--complete"), f + QStringLiteral(":1:13")}; }},
};

} // namespace

// The same entries inside the source folder (or web root) of a tool's file: the background
// parse and the project's walk pass over them, and the tool does its work on the plain file.
TEST(ToolFileKinds, ToolsWorkingInAFolderPassOverWhatIsNoPlainFileInIt)
{
    QTemporaryDir home;
    for (const FolderToolRow& tool : folderToolRows) {
        FileKinds kinds(QString::fromLatin1(tool.entryName));
        if (!kinds.ok())
            GTEST_SKIP() << FileKinds::skipMessage();
        for (const FileKindRow& row : kinds.rows()) {
            const QString file = FileKinds::folderOf(row) + QLatin1Char('/') + QLatin1String(tool.fileName);
            QFile plain(file);
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly) && plain.write(tool.text) > 0);
            plain.close();
            // These tools boot the JDK's class library first: a longer limit, still far from a hang.
            const BoundedToolRun run = runToolBounded(QString::fromLatin1(tool.tool), tool.args(file), home.path(), 120000);
            const std::string name = std::string(tool.tool) + " beside a " + row.name.toStdString();
            EXPECT_TRUE(run.ended) << name << ": did not end";
            EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err.toStdString();
        }
    }
}

namespace {

// A source that uses a class of the class path.
constexpr char UsesLib[] = "package q;\nclass Use { p.Lib lib; }\n";

} // namespace

// A class file of a class-path folder that names no plain file (a pipe, a device, a folder, a
// link to one of these, a file too large): a check of a source that uses the class ends at once
// instead of waiting on the pipe or reading the device without end; the class is then one that is not found.
TEST(ToolFileKinds, ACheckPassesOverAClassPathClassFileThatIsNoPlainFile)
{
    QTemporaryDir home;
    FileKinds kinds(QStringLiteral("p/Lib.class"));
    if (!kinds.ok())
        GTEST_SKIP() << FileKinds::skipMessage();
    QTemporaryDir sources;
    const QString source = sources.path() + QStringLiteral("/q/Use.java");
    QDir().mkpath(QFileInfo(source).absolutePath());
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(UsesLib) > 0);
    file.close();
    for (const FileKindRow& row : kinds.rows()) {
        // A class file that is not there is only a class that is not found.
        if (row.message.startsWith(QLatin1String("No such")))
            continue;
        const QString classPath = QFileInfo(FileKinds::folderOf(row)).absolutePath();
        const QStringList before = entriesBeside(row.path);
        // The check boots the JDK's class library first: a longer limit, still far from a hang.
        const BoundedToolRun run = runToolBounded(QStringLiteral("javaparse"),
                                                  {QStringLiteral("--check"), QStringLiteral("--cp"), classPath, source}, home.path(), 120000);
        const std::string name = "javaparse --check with a class-path " + row.name.toStdString();
        ASSERT_TRUE(run.ended) << name << ": did not end";
        // The check ends as checks do (not killed for its memory): the class is not found.
        EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QLatin1String("undeclared identifier: Lib")) && run.out.contains(QLatin1String("files=1 errors=")))
            << name << ": " << (run.err + run.out).toStdString();
        EXPECT_EQ(entriesBeside(row.path).join(QLatin1Char('|')).toStdString(), before.join(QLatin1Char('|')).toStdString()) << name;
    }
}
