// Compiling with the real JDK: the source list file, the command line, the rebuild of
// dependent projects through the build queue, and javadoc.
#include "BuildTestSupport.h"

#include "project/AdmClasspath.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// Runs the real javac, jar and javadoc on small projects written into a temporary folder, and
// checks the text of the commands, the output pane and the files left on disk. A test writes its
// sources, scans them into the project, starts the build and then waits, because a started process
// ends later and reports through host.finished. Tests that only compare command text, or expect a
// refusal, need no wait. RebuildTest extends the fixture with a workspace of three projects, so
// that the queue carries one compile over to the next.
class BuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // An ASSERT that fails in SetUp makes GoogleTest skip the test body, so a machine without
        // this JDK reports the missing javac instead of a string of odd build failures.
        ASSERT_TRUE(QFileInfo(kJdkHome + QStringLiteral("/bin/javac")).isExecutable());
    }
    QString dir(const QString& rel) const { return tmp.path() + QLatin1Char('/') + rel; }

    // A jar with lib.Greeter, made with the real compiler and jar tool.
    QString makeLibraryJar()
    {
        writeText(dir("libsrc/lib/Greeter.java"),
                  "package lib;\npublic class Greeter { public static String greet(String n) { return \"Hello \" + n; } }\n");
        RunAndCaptureOutput(QStringLiteral("\"%1/bin/javac\" -d \"%2\" \"%3\"")
                                .arg(kJdkHome, dir("libclasses"), dir("libsrc/lib/Greeter.java")));
        // The space in the file name makes the jar a check on quoting: unquoted, it would split
        // into two arguments on the command line.
        const QString jar = dir("jars/greeter lib.jar");
        QDir().mkpath(dir("jars"));
        // With -C the tool changes into libclasses before it adds ".", so the entry is
        // lib/Greeter.class, as package lib demands. Packed from outside, the entry would carry
        // the folder's path and the class would not be found.
        RunAndCaptureOutput(QStringLiteral("\"%1/bin/jar\" cf \"%2\" -C \"%3\" .").arg(kJdkHome, jar, dir("libclasses")));
        EXPECT_TRUE(QFileInfo::exists(jar));
        return jar;
    }

    QTemporaryDir tmp;
    SettingsSandbox settings;
    BuildHost host;
};

TEST_F(BuildTest, TwoSourceFoldersAndALibraryJarCompileIntoTheOutputFolder)
{
    const QString jar = makeLibraryJar();
    auto project = makeProject(dir("Calc"), QStringLiteral("Calc"), {QStringLiteral("src"), QStringLiteral("more src")}, host.jdk(), host.roles());
    auto* entry = new AdmClasspath(project.get());
    entry->setEntryPath(jar);
    project->containers().append(entry);
    writeText(dir("Calc/src/app/Main.java"),
              "package app;\nimport util.Helper;\npublic class Main { public static void main(String[] a) {"
              " System.out.println(lib.Greeter.greet(Helper.name())); } }\n");
    writeText(dir("Calc/more src/util/Helper.java"), "package util;\npublic class Helper { public static String name() { return \"\u00e9t\u00e9\"; } }\n");
    writeText(dir("Calc/more src/util/notes.txt"), "not a source\n");
    scanSources(*project);

    ASSERT_TRUE(project->compileProject());
    // A true result means just that javac was started; the class files and the finished entry can
    // be relied on once this wait is over.
    ASSERT_TRUE(waitUntil([&] { return !host.finished.isEmpty(); }));
    EXPECT_EQ(host.finished, QStringList{QStringLiteral("0:0")}) << host.launcher.text(AdmProcessLauncher::Build).toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir("Calc/output/classes/app/Main.class")));
    EXPECT_TRUE(QFileInfo::exists(dir("Calc/output/classes/util/Helper.class")));

    // The source list: each Java file quoted on a line of its own, nothing else.
    const QString list = QString::fromUtf8(readAll(dir("Calc/sourcefileList.txt")));
    EXPECT_EQ(list, QStringLiteral("\"%1\"\n\"%2\"\n").arg(dir("Calc/src/app/Main.java"), dir("Calc/more src/util/Helper.java")));
    const QString command = host.launcher.lastCommand(AdmProcessLauncher::Build);
    // The output folder, %3, appears twice: as the target of -d and as the first class path entry,
    // ahead of the jar. Every path in both lists is followed by a colon, the last one too.
    EXPECT_EQ(command, QStringLiteral("\"%1/bin/javac\" -g @\"%2\" -d \"%3\" -sourcepath \"%4\":\"%5\": -classpath \"%3\":\"%6\":")
                           .arg(kJdkHome, dir("Calc/sourcefileList.txt"), dir("Calc/output/classes"), dir("Calc/src"),
                                dir("Calc/more src"), jar));
    const QString pane = host.launcher.text(AdmProcessLauncher::Build);
    EXPECT_THAT(pane.toStdString(), HasSubstr(">Start compiling [Calc] ...\r\n>Command: "));
}

TEST_F(BuildTest, TheCompilerCommandFollowsTheProfileAndTheOutputRoot)
{
    auto project = makeProject(dir("P"), QStringLiteral("P"), {QStringLiteral("src")}, host.jdk(), host.roles());
    AdmCompiler custom;
    custom.setHomePath(kJdkHome);
    custom.setCustomCommand(QStringLiteral("/opt/ecj -1.8"));
    custom.isCustomEdit = true;
    // The custom command takes the place of both the quoted javac path and -g, although a home
    // path is set; the arguments from @ onwards stay as they are.
    EXPECT_EQ(project->buildCompileCommand(custom),
              QStringLiteral("/opt/ecj -1.8 @\"%1\" -d \"%2\" -sourcepath \"%3\": -classpath \"%2\":")
                  .arg(dir("P/sourcefileList.txt"), dir("P/output/classes"), dir("P/src")));
    // With the flag off the stored custom command is ignored. Without an output root the -d option
    // disappears, and the class path is left empty, so the expected text ends in a space.
    custom.isCustomEdit = false;
    project->setOutputRoot(QString());
    EXPECT_EQ(project->buildCompileCommand(custom),
              QStringLiteral("\"%1/bin/javac\" -g @\"%2\" -sourcepath \"%3\": -classpath ")
                  .arg(kJdkHome, dir("P/sourcefileList.txt"), dir("P/src")));
}

TEST_F(BuildTest, MissingCompilerAndMissingSourceFoldersStartNothing)
{
    auto project = makeProject(dir("P"), QStringLiteral("P"), {}, host.jdk(), host.roles());
    EXPECT_FALSE(project->compileProject());
    EXPECT_TRUE(QFileInfo(dir("P/output/classes")).isDir());
    EXPECT_THAT(host.launcher.text(AdmProcessLauncher::Build).toStdString(),
                HasSubstr("No source folder found for specific project \r\n\r\n"));

    AdmCompiler broken;
    broken.setHomePath(dir("nojdk"));
    project->setCompiler(&broken);
    host.launcher.clearOutput(AdmProcessLauncher::Build);
    EXPECT_FALSE(project->compileProject());
    // The project still has no source folder, yet only the compiler is complained about: that
    // check comes first.
    EXPECT_EQ(host.launcher.text(AdmProcessLauncher::Build), QStringLiteral("Error: No compiler is found in the specific location\r\n"));
    // The project holds the address of a local that is destroyed before it, being declared later;
    // the reset keeps it from pointing at a dead object.
    project->setCompiler(nullptr);
    EXPECT_TRUE(host.finished.isEmpty());
}

TEST_F(BuildTest, AProjectWithoutJdkAsksForOneUntilCancelled)
{
    // A project without a profile of its own can use the default one, as the queue tests do, so
    // both have to be null before the question comes up.
    host.jdkProfiles().setDefaultProfile(nullptr);
    auto project = makeProject(dir("P"), QStringLiteral("P"), {QStringLiteral("src")}, nullptr, host.roles());
    host.answers = {ProjectPrompts::Yes, ProjectPrompts::Cancel}; // the dialog is closed without OK, then Cancel
    EXPECT_FALSE(project->compileProject());
    EXPECT_EQ(host.questions, QStringList{QStringLiteral("No compiler is assigned for project P. Do you want to assign now?")});
    // Two buttons, no third "Cancel" beside the question's own one.
    EXPECT_EQ(host.buttons, (QList<QStringList>{{QStringLiteral("Select Compiler"), QStringLiteral("Cancel")}}));
}

// A workspace of A -> B -> C (A depends on B, B on C) with real sources.
class RebuildTest : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        ws.setWorkspacePath(dir("ws.cws"));
        host.workspace = &ws;
        const char* names[] = {"A", "B", "C"};
        for (const char* n : names) {
            const QString name = QString::fromLatin1(n);
            auto p = makeProject(dir(name), name, {QStringLiteral("src")}, host.jdk(), host.roles());
            ws.addProject(std::move(p), true);
        }
        a()->dependencyNames = {QStringLiteral("B")};
        b()->dependencyNames = {QStringLiteral("C")};
        writeText(dir("A/src/a/A.java"), "package a;\npublic class A {}\n");
        writeText(dir("B/src/b/B.java"), "package b;\npublic class B {}\n");
        writeText(dir("C/src/c/C.java"), "package c;\npublic class C {}\n");
    }
    AdmProject* a() { return ws.findProject(QStringLiteral("A")); }
    AdmProject* b() { return ws.findProject(QStringLiteral("B")); }
    AdmProject* c() { return ws.findProject(QStringLiteral("C")); }
    // Called by the tests and not by SetUp, so that a test can first change a source, as the one
    // with the compile error does.
    void scanAll()
    {
        for (const auto& p : ws.projects())
            scanSources(*p);
    }
    // Built after the base part, so host is ready when roles() is called, and destroyed before it.
    AdmWorkspace ws{host.roles()};
};

TEST_F(RebuildTest, DependenciesCompileFirstEachAfterTheOneBefore)
{
    writeText(dir("B/output/classes/b/Stale.class"), "stale");
    writeText(dir("A/output/classes/a/Kept.class"), "kept");
    scanAll();
    ASSERT_TRUE(a()->rebuild());
    ASSERT_TRUE(waitUntil([&] { return host.finished.size() == 3; }));
    EXPECT_EQ(host.compiled, (QStringList{"C", "B", "A"}));
    EXPECT_EQ(host.finished, (QStringList{"0:0", "0:0", "0:0"}));
    EXPECT_EQ(ws.peekBuildTask(), 0);
    for (const char* cls : {"A/output/classes/a/A.class", "B/output/classes/b/B.class", "C/output/classes/c/C.class"})
        EXPECT_TRUE(QFileInfo::exists(dir(QString::fromLatin1(cls)))) << cls;
    EXPECT_FALSE(QFileInfo::exists(dir("B/output/classes/b/Stale.class"))); // dependencies are cleaned
    EXPECT_TRUE(QFileInfo::exists(dir("A/output/classes/a/Kept.class")));   // the project itself is not
}

TEST_F(RebuildTest, ACompileErrorInTheMiddleStopsTheQueue)
{
    writeText(dir("B/src/b/B.java"), "package b;\npublic class B { int x = ; }\n");
    scanAll();
    ASSERT_TRUE(a()->rebuild());
    // Two ends are all there will be: C compiles, B fails, and A is dropped from the queue.
    ASSERT_TRUE(waitUntil([&] { return host.finished.size() == 2; }));
    // The queue is moved on inside the finished notice, so nothing can start A later.
    EXPECT_EQ(host.compiled, (QStringList{"C", "B"}));
    // The second number is 1 for the compile that printed errors.
    EXPECT_EQ(host.finished, (QStringList{"0:0", "0:1"}));
    EXPECT_EQ(ws.peekBuildTask(), 0);
    const QString pane = host.launcher.text(AdmProcessLauncher::Build);
    EXPECT_THAT(pane.toStdString(), HasSubstr("B.java:2: error"));
    EXPECT_TRUE(pane.endsWith(QStringLiteral("User request terminated.\r\n"))) << pane.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir("A/output/classes/a/A.class")));
}

TEST_F(RebuildTest, CircularDependenciesAreRefusedBeforeAnythingIsCleaned)
{
    c()->dependencyNames = {QStringLiteral("A")};
    // With the ring A, B, C, A closed, C is still a dependency that a rebuild would clean, so this
    // file survives only if the ring is noticed first. No scan is needed, as nothing gets
    // compiled.
    writeText(dir("C/output/classes/c/Old.class"), "old");
    EXPECT_FALSE(a()->rebuild());
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("project dependency is circular.")});
    EXPECT_EQ(ws.peekBuildTask(), 0);
    EXPECT_TRUE(host.compiled.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(dir("C/output/classes/c/Old.class")));
}

TEST_F(RebuildTest, DependencyOrderPutsTheDeepestProjectsLast)
{
    // A depends on B and C, B on C: C must come before B although A names it last.
    a()->dependencyNames = {QStringLiteral("B"), QStringLiteral("C")};
    std::vector<AdmProject*> order;
    a()->collectDependencies(order);
    // A fatal check, as the lines below index into the vector. C is reached twice, from A and
    // through B, but is listed once, and A itself is left out. A build has to go through this list
    // from the back.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], b());
    EXPECT_EQ(order[1], c());
}

TEST_F(BuildTest, JavadocDocumentsEveryFileOfEverySourceFolder)
{
    auto project = makeProject(dir("Doc"), QStringLiteral("Doc"), {QStringLiteral("src1"), QStringLiteral("src2")}, host.jdk(), host.roles());
    // Two files in each of two folders: stopping after the first file or the first folder would
    // leave at least one of the four pages below missing.
    writeText(dir("Doc/src1/p/One.java"), "package p;\n/** One. */\npublic class One {}\n");
    writeText(dir("Doc/src1/p/Two.java"), "package p;\n/** Two. */\npublic class Two {}\n");
    writeText(dir("Doc/src2/q/Three.java"), "package q;\n/** Three. */\npublic class Three {}\n");
    writeText(dir("Doc/src2/q/Four.java"), "package q;\n/** Four. */\npublic class Four {}\n");
    scanSources(*project);
    project->generateJavadoc();
    ASSERT_TRUE(waitUntil([&] { return !host.finished.isEmpty(); }));
    const QString pane = host.launcher.text(AdmProcessLauncher::Build);
    EXPECT_TRUE(pane.startsWith(QStringLiteral(">Start generating Javadoc...\r\n\"%1/bin/javadoc\" -d \"%2\" -use -version -author -splitindex -classpath \"%3\" @\"%4\"\r\n")
                                    .arg(kJdkHome, dir("Doc/output/javadoc"), dir("Doc/output/classes"), dir("Doc/sourcefileList.txt"))))
        << pane.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir("Doc/output/javadoc/index.html"))) << pane.toStdString();
    for (const char* page : {"p/One.html", "p/Two.html", "q/Three.html", "q/Four.html"})
        EXPECT_TRUE(QFileInfo::exists(dir("Doc/output/javadoc/") + QString::fromLatin1(page))) << page;
}

TEST_F(BuildTest, JavadocOptionsFollowTheProjectSettings)
{
    auto project = makeProject(dir("Doc"), QStringLiteral("Doc"), {}, host.jdk(), host.roles());
    project->javadocIndex = 0;      // with the index off, no split index either
    project->javadocNavigationBar = 0;
    project->javadocTree = 0;
    project->javadocUsagePage = 0;
    project->javadocCaption = QStringLiteral("My API");
    project->javadocExtraParameters = QStringLiteral("-quiet");
    // Turning the usage page off removes -use, while the other three switches add -nonavbar,
    // -notree and -noindex. The source list that follows the class path when javadoc is really run
    // is not part of this text.
    EXPECT_EQ(project->buildJavadocCommand(*host.jdk()),
              QStringLiteral("\"%1/bin/javadoc\" -d \"%2\" -version -author -nonavbar -notree -noindex -windowtitle My API -quiet -classpath \"%3\"")
                  .arg(kJdkHome, dir("Doc/output/javadoc"), dir("Doc/output/classes")));
    project->setCompiler(nullptr);
    project->generateJavadoc(); // no JDK profile of its own: nothing, not even a message
    EXPECT_TRUE(host.launcher.text(AdmProcessLauncher::Build).isEmpty());
}

} // namespace
