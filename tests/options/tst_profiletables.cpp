// The profile dialogs' edge cases as tables: each case of data/profiles_*.txt runs the real
// dialogs through the profiles tool on a fresh copy of a settings file and compares what the
// tool prints (rows, boxes, the written section) with the case's expected lines, and its exit
// code with the case's "status: N" where it gives one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include "support/TestProcess.h"

namespace {

struct TableCase {
    QString title;
    QString settings;           // fixture file in data/, "" for none
    QStringList files;          // files made empty under $DIR first
    QStringList copies;         // fixture files in data/ copied to $DIR ($DIR in them replaced); "A as B" names the copy B
    QString command;            // arguments after the settings
    QStringList expected;
    int status = -1;            // the tool's exit code, when the case names one ("status: N")
    int line = 0;
};

QList<TableCase> readCases(const QString& path)
{
    QList<TableCase> cases;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return cases;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    TableCase* current = nullptr;
    bool inOutput = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& l = lines[i];
        if (l.startsWith(QLatin1String("## "))) {
            cases.append(TableCase{});
            current = &cases.last();
            current->title = l.mid(3);
            current->line = i + 1;
            inOutput = false;
        } else if (!current || (l.isEmpty() && !inOutput) || l.startsWith(QLatin1String("# "))) {
            continue;
        } else if (l.startsWith(QLatin1String("settings: "))) {
            current->settings = l.mid(10);
        } else if (l.startsWith(QLatin1String("copy: "))) {
            current->copies << l.mid(6);
        } else if (l.startsWith(QLatin1String("file: "))) {
            current->files << l.mid(6);
        } else if (l.startsWith(QLatin1String("status: "))) {
            current->status = l.mid(8).toInt();
        } else if (l.startsWith(QLatin1String("$ "))) {
            current->command = l.mid(2);
            inOutput = true;
        } else if (inOutput && !l.isEmpty()) {
            current->expected << l;
        }
    }
    return cases;
}

// Copies a fixture of data/ to target with every $DIR in it replaced by dir.
void copyFixture(const QString& name, const QString& target, const QString& dir)
{
    QFile in(QStringLiteral(QUENDRAIL_TEST_DATA "/") + name);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << qPrintable(name);
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QLatin1String("$DIR"), dir);
    QFile out(target);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
}

struct CaseRun {
    QStringList lines;  // what the tool printed
    QString errors;     // its diagnostics, shown when the case fails
    int status = -1;    // its exit code
};

CaseRun runCase(const TableCase& c, const QString& dir)
{
    QDir().mkpath(dir);
    const QString settings = dir + QStringLiteral("/settings.xml");
    if (!c.settings.isEmpty())
        copyFixture(c.settings, settings, dir);
    for (const QString& copy : c.copies) {
        const QStringList names = copy.split(QStringLiteral(" as "));
        copyFixture(names.first(), dir + QLatin1Char('/') + names.last(), dir);
    }
    for (const QString& file : c.files) {
        const QString path = dir + QLatin1Char('/') + file;
        if (file.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(path);
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile made(path);
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
    }
    // No instance maker: the pre-installed server is listed only where its folder exists.
    QStringList args{QStringLiteral("--settings"), settings, QStringLiteral("--maker"), dir + QStringLiteral("/no maker")};
    QString command = c.command;
    command.replace(QLatin1String("$DIR"), dir);
    args += QProcess::splitCommand(command);
    TestProcess tool;
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/profiles"), args);
    // Until the tool ends, however slow the machine (the test's own time limit bounds it): a
    // tool killed early would print nothing.
    EXPECT_TRUE(tool.waitForFinished(-1));
    CaseRun run;
    run.lines = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'));
    while (!run.lines.isEmpty() && run.lines.last().isEmpty())
        run.lines.removeLast();
    run.errors = QString::fromUtf8(tool.readAllStandardError());
    if (tool.exitStatus() != QProcess::NormalExit)
        run.errors += QStringLiteral("\n(the tool crashed)");
    else
        run.status = tool.exitCode();
    return run;
}

void runTable(const QString& name)
{
    const QString path = QStringLiteral(QUENDRAIL_TEST_DATA "/") + name;
    const QList<TableCase> cases = readCases(path);
    ASSERT_FALSE(cases.isEmpty()) << qPrintable(path);
    QTemporaryDir temp;
    QStringList updated;
    bool mismatch = false;
    int n = 0;
    for (const TableCase& c : cases) {
        const CaseRun run = runCase(c, temp.path() + QStringLiteral("/case") + QString::number(++n));
        const QStringList& actual = run.lines;
        if (c.status >= 0 && run.status != c.status) {
            mismatch = true;
            ADD_FAILURE() << qPrintable(name) << ":" << c.line << " " << qPrintable(c.title) << "\nexit code " << run.status
                          << ", expected " << c.status << "\nthe tool's errors:\n" << qPrintable(run.errors);
        }
        if (actual != c.expected) {
            mismatch = true;
            ADD_FAILURE() << qPrintable(name) << ":" << c.line << " " << qPrintable(c.title) << "\nexpected:\n"
                          << qPrintable(c.expected.join(QLatin1Char('\n'))) << "\nactual:\n" << qPrintable(actual.join(QLatin1Char('\n')))
                          << "\nthe tool's errors:\n" << qPrintable(run.errors);
        }
        updated << QStringLiteral("## ") + c.title;
        if (!c.settings.isEmpty())
            updated << QStringLiteral("settings: ") + c.settings;
        for (const QString& f : c.copies)
            updated << QStringLiteral("copy: ") + f;
        for (const QString& f : c.files)
            updated << QStringLiteral("file: ") + f;
        if (c.status >= 0)
            updated << QStringLiteral("status: %1").arg(c.status);
        updated << QStringLiteral("$ ") + c.command;
        updated += actual;
        updated << QString();
    }
    if (mismatch && qEnvironmentVariableIsSet("QUENDRAIL_UPDATE_GOLDEN")) {
        QFile out(path + QStringLiteral(".new"));
        if (out.open(QIODevice::WriteOnly))
            out.write(updated.join(QLatin1Char('\n')).toUtf8());
    }
}

} // namespace

TEST(ProfileTables, JdkProfiles) { runTable(QStringLiteral("profiles_jdk.txt")); }
TEST(ProfileTables, Libraries) { runTable(QStringLiteral("profiles_libraries.txt")); }
TEST(ProfileTables, ExternalTools) { runTable(QStringLiteral("profiles_tools.txt")); }
TEST(ProfileTables, ServerProfiles) { runTable(QStringLiteral("profiles_servers.txt")); }
TEST(ProfileTables, RunProfiles) { runTable(QStringLiteral("profiles_run.txt")); }
TEST(ProfileTables, RemoteDebugProfiles) { runTable(QStringLiteral("profiles_remote.txt")); }
TEST(ProfileTables, Snippets) { runTable(QStringLiteral("profiles_snippets.txt")); }
