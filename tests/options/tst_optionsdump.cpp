/*
 * Starts the options dump tool, and in one test the profiles tool too, as separate processes on
 * settings files in scratch folders, then checks what they print, how they exit and what they
 * leave on disk. runDump redirects the tool's environment and replaces machine paths in its
 * output; withoutAnt masks the row that depends on the installed Ant, so that the full text can be
 * compared with a stored file. The other tests look at exit codes, messages and file bytes
 * instead. Every test makes its own scratch home, so none depends on what another has written.
 */
#include "support/GoldenFile.h"
#include "support/SmallFileSystem.h"
#include "support/ToolRun.h"
#include "support/TrickyXml.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "support/TestProcess.h"

namespace {

// Runs the dump tool over a settings file in a scratch home; machine folders are replaced by
// names so that the output is the same everywhere.
QString runDump(const QTemporaryDir& home, const QStringList& args, int* exitCode = nullptr)
{
    TestProcess p;
    // The tool inherits the test's environment with three entries overridden: Qt draws offscreen,
    // so no display is needed, and the XDG folders lie in the scratch home, so the configuration
    // and data of the user running the test stay out of it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUENDRAIL_BIN_DIR "/optionsdump"), args);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitCode();
    QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The scratch home has to be replaced first, because it may lie inside the user's home. With
    // /home/u and /home/u/tmp/x, the other order would turn the path into "<user>/tmp/x", which
    // home.path() no longer matches.
    out.replace(home.path(), QStringLiteral("<home>"));
    out.replace(QDir::homePath(), QStringLiteral("<user>"));
    return out;
}

// The Ant on this machine shows as "<ant>".
QString withoutAnt(QString text)
{
    // Only the value is masked. The markers are put back because they tell the state of the
    // option, not of the machine: "  Ant Home = /opt/ant [read-only]" becomes "  Ant Home = <ant>
    // [read-only]".
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.startsWith(QLatin1String("  Ant Home = ")))
            l = QStringLiteral("  Ant Home = <ant>") + (l.contains(QLatin1String(" [changed]")) ? QStringLiteral(" [changed]") : QString()) +
                (l.contains(QLatin1String(" [read-only]")) ? QStringLiteral(" [read-only]") : QString());
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TEST(OptionsDump, EditsRestoreAndOkAsTheToolPrintsThem)
{
    QTemporaryDir home;
    const QString settings = home.path() + QStringLiteral("/settings.xml");
    // The order of the arguments matters: the caret width is set to 3 before its page is restored.
    // The default path mixes a non-ASCII letter with characters that XML has to escape.
    const QString out = withoutAnt(runDump(home, {settings, QStringLiteral("--set"), QStringLiteral("Editor/Tab Width=8"),
                                                  QStringLiteral("--set"), QStringLiteral("Appearance/View/View Theme=Visio"),
                                                  QStringLiteral("--set"), QStringLiteral("Editor/Keyword/Java/keywords=class interface"),
                                                  QStringLiteral("--set"), QStringLiteral("System/Default Path=/home/ü/<&\">"),
                                                  QStringLiteral("--set"), QStringLiteral("Editor/Caret/Caret Width (pixels)=3"),
                                                  QStringLiteral("--restore"), QStringLiteral("Editor/Caret"),
                                                  QStringLiteral("--set"), QStringLiteral("Editor/Insert Space instead of Tab=1"),
                                                  QStringLiteral("--ok")}));
    EXPECT_TRUE(golden::matchesFile(QUENDRAIL_TEST_DATA "/dump_ok.txt", out.toStdString()));
}

TEST(OptionsDump, RefusedEditsAndUnknownPagesFail)
{
    QTemporaryDir home;
    const QString settings = home.path() + QStringLiteral("/settings.xml");
    // The first three cases hold one refused argument each. The last needs both of its edits: it
    // turns on spaces instead of tabs before it tries the indent width. The exit code covers the
    // whole run, so it does not tell which argument was refused.
    struct Case {
        QStringList args;
    } cases[] = {{{QStringLiteral("--set"), QStringLiteral("Editor/Nothing=1")}},
                 {{QStringLiteral("--set"), QStringLiteral("Editor/Tab Width=x")}},
                 {{QStringLiteral("--restore"), QStringLiteral("Nowhere")}},
                 {{QStringLiteral("--set"), QStringLiteral("Editor/Insert Space instead of Tab=1"), QStringLiteral("--set"),
                   QStringLiteral("Editor/Indent Width=2")}}};
    for (const Case& c : cases) {
        int code = 0;
        runDump(home, QStringList{settings} + c.args, &code);
        EXPECT_EQ(code, 1) << qPrintable(c.args.join(QLatin1Char(' ')));
    }
}

// The tools that read the settings file tell a file of the table, set it aside, print nothing
// of it and fail, without a crash.
TEST(OptionsDump, SettingsThatHideTheirNestingAreToldAndTheToolsFail)
{
    for (const TrickyXml& c : trickyXmlDeepest("settings", "version=\"030001\"")) {
        for (const QString tool : {QStringLiteral("optionsdump"), QStringLiteral("profiles")}) {
            SCOPED_TRACE((tool + QStringLiteral(": ") + c.name).toStdString());
            // A new home for each pair of input and tool, so that a .bak file left by one run
            // cannot satisfy the check of the next.
            QTemporaryDir home;
            const QString settings = home.path() + QStringLiteral("/settings.xml");
            QFile f(settings);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
            f.close();
            // The two tools take the settings file differently: optionsdump as its first argument,
            // profiles after --settings and followed by a command.
            const QStringList args = tool == QLatin1String("optionsdump")
                                         ? QStringList{settings}
                                         : QStringList{QStringLiteral("--settings"), settings, QStringLiteral("servers"), QStringLiteral("close")};
            const ToolRun run = runTool(tool, args, home.path());
            EXPECT_FALSE(run.crashed);
            EXPECT_NE(run.exitCode, 0);
            // Both streams are joined, so the test does not care which of them a tool uses for its
            // message.
            const QString told = run.out + run.err;
            // The profiles tool names the settings' folder "$DIR".
            const QString shown = tool == QLatin1String("profiles") ? QStringLiteral("$DIR/settings.xml") : settings;
            for (const QString& part : {QStringLiteral("The file ") + shown + QStringLiteral(" cannot be read: ") + trickyXmlFault(),
                                        QStringLiteral("It is kept as ") + shown + QStringLiteral(".bak")})
                EXPECT_TRUE(told.contains(part)) << part.toStdString() << " not in " << told.toStdString();
            // The file set aside must hold the input byte for byte.
            QFile kept(settings + QStringLiteral(".bak"));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), c.bytes);
        }
    }
}

// A save that cannot be written is a failure of the tool too: it says so and ends with 1.
TEST(OptionsDump, AWriteOntoAFullDiskEndsWithOne)
{
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << SmallFileSystem::skipMessage();
    QTemporaryDir home;
    const QString settings = disk.path() + QStringLiteral("/settings.xml");
    int code = 0;
    // This save runs while there is still room. It creates the file whose bytes are compared at
    // the end, and it shows that a later failure comes from the full disk and not from the
    // arguments.
    runDump(home, {settings, QStringLiteral("--ok")}, &code);
    ASSERT_EQ(code, 0) << "the first save needs room";
    const QByteArray before = SmallFileSystem::bytesOf(settings);
    ASSERT_TRUE(disk.fill());
    const QString out = runDump(home, {settings, QStringLiteral("--set"), QStringLiteral("Editor/Tab Width=8"), QStringLiteral("--ok")}, &code);
    EXPECT_TRUE(out.contains(QStringLiteral("saved=0 write-failed"))) << out.toStdString();
    EXPECT_EQ(code, 1);
    // The failed save must leave the earlier file whole, neither truncated nor half written.
    EXPECT_EQ(SmallFileSystem::bytesOf(settings), before);
}
