/*
 * Runs the projtree command line tool as a separate process and checks its exit code and the text
 * it prints. Fixture workspaces show the printed tree with and without expansion, and bad
 * arguments, missing files and damaged XML show how the tool fails. Exit code 0 stands for a
 * printed tree, 1 for a workspace or project that cannot be loaded, and 2 for wrong arguments.
 */
#include "ProjectUiFixture.h"
#include "support/ToolRun.h"
#include "support/TrickyXml.h"

#include <QProcess>
#include "support/TestProcess.h"

namespace {

// Returns standard output only, so error text is not part of the result. The exit code is stored
// only when the caller passes a place for it.
QString runProjtree(const QStringList& args, int* exitCode = nullptr)
{
    TestProcess p;
    p.start(QStringLiteral(QUENDRAIL_BIN_DIR "/projtree"), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(ProjtreeTool, PrintsTheTreeWithImagesLevelsAndBoldMark)
{
    ProjectFixture fixture;
    // Starts at a value other than the expected 0, so a code that was never stored cannot pass for
    // success.
    int code = -1;
    QString out = runProjtree({ fixture.workspacePath(), "--expand", "--compatible", "on" }, &code);
    EXPECT_EQ(code, 0);
    out.replace(fixture.root, "ROOT");
    // Only the start of the output is compared. Expanded folders show image 6, while empty keeps
    // the closed image 2 because it has nothing to open.
    EXPECT_TRUE(out.startsWith("0 Workspace ws\n  *1 Project App\n    12 Source ./test\n      3 TestMain.java\n    12 Source ./src\n"
                               "      6 com\n        6 acme\n          3 Main.java\n      2 empty\n      8 lib.JAR\n      4 readme.txt\n"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("    14 Webpages \n      6 WEB-INF\n        4 web.xml\n      3 index.jsp\n")) << out.toStdString();
    EXPECT_FALSE(out.contains("data.bin"));
    const QString all = runProjtree({ fixture.workspacePath(), "--expand", "--compatible", "off" });
    EXPECT_TRUE(all.contains("      4 data.bin\n"));
    EXPECT_TRUE(all.contains("          4 notes.md\n"));
    // Without --expand folders are not filled.
    EXPECT_FALSE(runProjtree({ fixture.workspacePath() }).contains("Main.java"));
}

TEST(ProjtreeTool, RefusesBadArgumentsAndMissingWorkspaces)
{
    int code = 0;
    runProjtree({}, &code);
    EXPECT_EQ(code, 2);
    runProjtree({ "/nowhere/ws.cws" }, &code);
    EXPECT_EQ(code, 1);
    // The workspace is missing here too, but the bad option value decides: the result is 2 and not
    // 1.
    runProjtree({ "/nowhere/ws.cws", "--compatible", "maybe" }, &code);
    EXPECT_EQ(code, 2);
}

} // namespace

// A workspace file of the table, or one whose project file is one, is told with its fault and
// the tool fails, without a crash.
TEST(ProjtreeTool, WorkspacesAndProjectsThatHideTheirNestingAreToldAndTheToolFails)
{
    for (const TrickyXml& c : trickyXmlDeepest("project", "version=\"030001\"")) {
        for (const bool inProject : {false, true}) {
            SCOPED_TRACE((c.name + (inProject ? QStringLiteral(" in the project file") : QStringLiteral(" in the workspace file"))).toStdString());
            QTemporaryDir home;
            const QString workspace = home.path() + QStringLiteral("/ws.cws");
            const QString project = home.path() + QStringLiteral("/p/p.cpj");
            // With inProject the workspace is well formed and only leads to the damaged project
            // file; otherwise the workspace itself holds the damaged bytes. The path expected in
            // the error text changes accordingly.
            writeFixtureFile(workspace, inProject ? QByteArray("<?xml version=\"1.0\"?><project version=\"030001\"><target name=\"workspace\">"
                                                               "<projs><proj>./p/p.cpj</proj></projs></target></project>")
                                                  : c.bytes);
            writeFixtureFile(project, c.bytes);
            const ToolRun run = runTool(QStringLiteral("projtree"), {workspace}, home.path());
            EXPECT_FALSE(run.crashed);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains((inProject ? project : workspace))) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(trickyXmlFault())) << run.err.toStdString();
        }
    }
}
