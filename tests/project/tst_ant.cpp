// The generated Ant build files and the Ant command line, run with the real Ant.
#include "BuildTestSupport.h"

#include "project/AdmAppRunProfile.h"
#include "project/AdmClasspath.h"
#include "project/AdmLibrary.h"
#include "foundation/FileUtils.h"

#include <QStandardPaths>

#include <algorithm>
#include <cerrno>

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// Each test runs in a fixture of its own, so the folder, the settings and the recorded answers,
// questions and pane texts start fresh. The projects are locals of the test bodies and die before
// these members do, which matters because they are made with the roles that host hands out.
class AntTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest leave out the test body, so on a machine without
        // ant in the PATH each test fails here instead of waiting for a process that can't start.
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("ant")).isEmpty());
        CGlobalSetting::getInstance()->useDefaultAnt = true;
    }
    QString dir(const QString& rel) const { return tmp.path() + QLatin1Char('/') + rel; }

    // Runs Ant on the project's build file with targets and waits for its end.
    QString runAnt(AdmProject& project, const QString& targets)
    {
        // Counting the earlier ends first lets one test call this several times: with one run
        // already recorded, the wait is for a second entry and index 1 is read, so an old result
        // can't pass for the new one.
        const int before = host.finished.size();
        // These checks are the non-fatal kind because gtest's ASSERT macros need a function that
        // returns void. A refused start is therefore reported and the wait is still entered.
        EXPECT_TRUE(project.runAnt(targets));
        EXPECT_TRUE(waitUntil([&] { return host.finished.size() == before + 1; }));
        // value() gives a default entry when the index is out of range, so a run that never ended
        // fails the comparison instead of reading past the list. The same text is expected when
        // Ant finds no build file, as in the last test, so it doesn't prove a successful build;
        // callers look for BUILD SUCCESSFUL in the pane.
        EXPECT_EQ(host.finished.value(before), QStringLiteral("3:0"));
        // A run empties the pane at its start, so the text holds this run's lines and none from an
        // earlier generation or run.
        return host.launcher.text(AdmProcessLauncher::Ant);
    }
    QString jarListing(const QString& jar)
    {
        // Both paths are quoted because either may contain spaces. The listing has one entry name
        // per line, relative to the root of the archive.
        return RunAndCaptureOutput(QStringLiteral("\"%1/bin/jar\" tf \"%2\"").arg(kJdkHome, jar));
    }

    QTemporaryDir tmp;
    SettingsSandbox settings;
    BuildHost host;
};

// Target names and their "depends" of a build file.
QStringList targets(const QString& path)
{
    // Each target becomes "name<depends": a compile target that depends on init gives
    // "compile<init", and one without the attribute gives "init<". The list keeps document order,
    // so comparing it also checks the order of the targets.
    TiXmlDocument doc;
    const QByteArray bytes = readAll(path);
    doc.Parse(bytes.constData());
    QStringList out;
    // Text that yields no root element leaves this null and the list empty, so a broken or missing
    // build file shows up as a failed comparison, not a crash.
    const TiXmlElement* root = doc.RootElement();
    for (const TiXmlElement* t = root ? root->FirstChildElement("target") : nullptr; t; t = t->NextSiblingElement("target"))
        out.append(QString::fromUtf8(t->Attribute("name")) + QLatin1Char('<') + QString::fromUtf8(t->Attribute("depends") ? t->Attribute("depends") : ""));
    return out;
}

// A build file that cannot be written is an error in the Ant pane that names the file and says
// it was not written, with the system's reason; the file there before keeps its bytes.
TEST_F(AntTest, ABuildFileThatCannotBeWrittenIsAnErrorNamingIt)
{
    auto project = makeProject(dir("Calc"), QStringLiteral("Calc"), {QStringLiteral("src")}, host.jdk(), host.roles());
    const QString buildFile = dir("Calc/output/build.xml");
    // The order counts: the first pass needs the folder without a build file, and the second then
    // puts one there.
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "replacing a build file" : "a new build file");
        if (existed)
            writeText(buildFile, "<project name=\"the user's own\"/>\n");
        // The hook returns an errno value for each write, with 0 letting it through, so the build
        // file alone fails. It is set after the user's file was written and lifted before the
        // results are read.
        setWriteFaultForTests([buildFile](const QString& path, qint64) { return path == buildFile ? ENOSPC : 0; });
        host.answers = {ProjectPrompts::Yes}; // Regenerate Ant Script
        project->generateBuildXml();
        setWriteFaultForTests({});
        const QString pane = host.launcher.text(AdmProcessLauncher::Ant);
        // The whole pane is compared, not just its end, so in the second pass this also shows that
        // the message of the first is gone and that no success line was added.
        EXPECT_EQ(pane, QStringLiteral(">Error: %1 was not written: No space left on device\r\n").arg(buildFile));
        EXPECT_EQ(host.launcher.lastColour(AdmProcessLauncher::Ant), int(AdmProcessLauncher::DarkRed));
        EXPECT_EQ(readAll(buildFile), existed ? QByteArray("<project name=\"the user's own\"/>\n") : QByteArray());
    }
}

// Execute Ant on a project without a build file, answered "Generate Ant Script", on a disk
// where the build file cannot be written: the build stops with the write error as the Ant
// pane's last line; Ant is never started on a build file that is not there. Every kind of
// project, each with its own generator.
TEST_F(AntTest, AntIsNotStartedWhenItsGeneratedBuildFileCannotBeWritten)
{
    struct Kind
    {
        const char* name;
        int type; // as the project file names it
    };
    const Kind kinds[] = { { "application", 0 }, { "applet", 1 }, { "web", 2 } };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QString folder = dir(QString::fromLatin1(kind.name));
        QDir().mkpath(folder + QStringLiteral("/src"));
        // The kind is chosen by a number at run time, while makeProject takes it as a template
        // argument, so the project is put together by hand here and one loop can cover all three.
        std::unique_ptr<AdmProject> project = createProjectOfType(kind.type, host.roles());
        project->setName(QStringLiteral("P"));
        project->setPath(folder + QStringLiteral("/P.cpj"));
        project->setOutputRoot(folder + QStringLiteral("/output"));
        project->addSourceFolder(folder + QStringLiteral("/src"));
        project->setCompiler(host.jdk());
        const QString buildFile = project->getBuildXmlPath();
        // With a build file present, the question would be whether to replace it and the final
        // existence check would prove nothing, so the test stops here in that case.
        ASSERT_FALSE(QFileInfo::exists(buildFile));
        // One launcher serves all three kinds, so text left by the previous kind has to go before
        // this one runs.
        host.launcher.clearOutput(AdmProcessLauncher::Ant);
        setWriteFaultForTests([buildFile](const QString& path, qint64) { return path == buildFile ? ENOSPC : 0; });
        host.answers = { ProjectPrompts::Yes }; // Generate Ant Script
        // The result is kept in a variable so that the write fault is lifted before anything is
        // checked.
        const bool started = project->runAnt(QStringLiteral("compile"));
        setWriteFaultForTests({});
        EXPECT_FALSE(started);
        // The host is new for this test and nothing ran before, so an empty command means that
        // neither this kind nor an earlier one in the loop started Ant.
        EXPECT_EQ(host.launcher.lastCommand(AdmProcessLauncher::Ant), QString());
        EXPECT_FALSE(host.launcher.isRunning(AdmProcessLauncher::Ant));
        const QString pane = host.launcher.text(AdmProcessLauncher::Ant);
        // Only the end is compared, which leaves room for lines written before the error but none
        // after it.
        EXPECT_TRUE(pane.endsWith(QStringLiteral(">Error: %1 was not written: No space left on device\r\n").arg(buildFile))) << pane.toStdString();
        EXPECT_EQ(host.launcher.lastColour(AdmProcessLauncher::Ant), int(AdmProcessLauncher::DarkRed));
        EXPECT_FALSE(QFileInfo::exists(buildFile));
    }
}

TEST_F(AntTest, TheApplicationBuildFileCompilesExecutesArchivesAndCleans)
{
    // Main lies in src and uses util.Name from src2, so compiling works only if the build file
    // passes both source folders to the compiler.
    auto project = makeProject(dir("Calc"), QStringLiteral("Calc"), {QStringLiteral("src"), QStringLiteral("src2")}, host.jdk(), host.roles());
    writeText(dir("Calc/src/app/Main.java"),
              "package app;\npublic class Main { public static void main(String[] a) { System.out.println(\"Hello from \" + util.Name.get()); } }\n");
    writeText(dir("Calc/src2/util/Name.java"), "package util;\npublic class Name { public static String get() { return \"Ant\"; } }\n");
    project->getDefaultRunProfile()->setMainClass(QStringLiteral("app.Main"));
    project->generateBuildXml();
    const QString buildFile = dir("Calc/output/build.xml");
    EXPECT_EQ(host.launcher.text(AdmProcessLauncher::Ant), QStringLiteral(">%1 is generated sucessfully. \r\n").arg(buildFile));
    EXPECT_EQ(targets(buildFile), (QStringList{"init<", "compile<init", "execute<compile", "archive<compile", "clean<", "javadoc<init"}));
    const QByteArray text = readAll(buildFile);
    // Ant resolves basedir against the folder of the build file: from Calc/output, "../." leads to
    // Calc, so relative paths in the script start at the project folder.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\"?> \n<!-- build.xml generated by Quendrail-->\n<project name=\"Calc\" default=\"execute\" basedir=\"../.\">\n"));
    EXPECT_TRUE(text.endsWith("\t</target>\n\n</project>"));

    QString pane = runAnt(*project, QStringLiteral("compile"));
    EXPECT_TRUE(pane.startsWith(QStringLiteral(">Start executing ant script [Calc] ...\r\n>Ant JAVA_HOME: %1\r\n").arg(kJdkHome))) << pane.toStdString();
    EXPECT_THAT(pane.toStdString(), HasSubstr("BUILD SUCCESSFUL"));
    EXPECT_TRUE(QFileInfo::exists(dir("Calc/output/classes/app/Main.class")));
    EXPECT_TRUE(QFileInfo::exists(dir("Calc/output/classes/util/Name.class")));
    // Only the tail is fixed; the part before it names the ant program, which differs between
    // machines.
    EXPECT_TRUE(host.launcher.lastCommand(AdmProcessLauncher::Ant).endsWith(QStringLiteral(" -buildfile \"%1\" compile").arg(buildFile)));

    // The greeting joins text from both classes, so it appears only if the run finds the main
    // class and the compiled output of both folders.
    pane = runAnt(*project, QStringLiteral("execute"));
    EXPECT_THAT(pane.toStdString(), HasSubstr("Hello from Ant"));

    pane = runAnt(*project, QStringLiteral("archive"));
    EXPECT_THAT(pane.toStdString(), HasSubstr("BUILD SUCCESSFUL"));
    const QString listing = jarListing(dir("Calc/output/Calc.jar"));
    EXPECT_THAT(listing.toStdString(), HasSubstr("app/Main.class"));
    EXPECT_THAT(listing.toStdString(), HasSubstr("util/Name.class"));

    // Clean comes last because the earlier runs need the class files, and because their presence
    // was checked above, their absence now is the work of this target.
    pane = runAnt(*project, QStringLiteral("clean"));
    EXPECT_THAT(pane.toStdString(), HasSubstr("BUILD SUCCESSFUL"));
    EXPECT_FALSE(QFileInfo::exists(dir("Calc/output/classes/app/Main.class")));
}

TEST_F(AntTest, TheAppletArchiveTakesTheClassesOfEveryPackage)
{
    // One class sits in a package and one in the default package, so a pattern that reached only
    // subfolders or only the top folder would miss one of them.
    auto project = makeProject<AdmAptProject>(dir("Ap"), QStringLiteral("Ap"), {QStringLiteral("src")}, host.jdk(), host.roles());
    writeText(dir("Ap/src/demo/Hello.java"), "package demo;\npublic class Hello {}\n");
    writeText(dir("Ap/src/Top.java"), "public class Top {}\n");
    project->generateBuildXml();
    const QString buildFile = dir("Ap/output/build.xml");
    EXPECT_EQ(targets(buildFile), (QStringList{"init<", "compile<init", "archive<compile", "clean<", "javadoc<init"}));
    // Asking for archive alone is enough: its depends chain runs init and compile first, and the
    // classes in the jar come from that.
    const QString pane = runAnt(*project, QStringLiteral("archive"));
    EXPECT_THAT(pane.toStdString(), HasSubstr("BUILD SUCCESSFUL"));
    const QString listing = jarListing(dir("Ap/output/Ap.jar"));
    EXPECT_THAT(listing.toStdString(), HasSubstr("demo/Hello.class"));
    EXPECT_THAT(listing.toStdString(), HasSubstr("Top.class"));
}

TEST_F(AntTest, WithoutAJdkProfileThereIsNoCompileTarget)
{
    // With no compiler the compile target is left out, and the targets that would depend on it
    // depend on init instead; a dangling name in depends would make Ant reject the script.
    auto app = makeProject(dir("A"), QStringLiteral("A"), {QStringLiteral("src")}, nullptr, host.roles());
    app->generateBuildXml();
    EXPECT_EQ(targets(dir("A/output/build.xml")), (QStringList{"init<", "execute<init", "archive<init", "clean<", "javadoc<init"}));
    auto applet = makeProject<AdmAptProject>(dir("B"), QStringLiteral("B"), {QStringLiteral("src")}, nullptr, host.roles());
    applet->generateBuildXml();
    EXPECT_EQ(targets(dir("B/output/build.xml")), (QStringList{"init<", "archive<init", "clean<", "javadoc<init"}));
    EXPECT_THAT(readAll(dir("B/output/build.xml")).toStdString(), HasSubstr("default=\"init\""));
}

TEST_F(AntTest, ArchiveFilesetsFollowTheClassPathEntries)
{
    // This folder is the only one of the class path entries below that exists on disk, which is
    // what separates the two project kinds later in the test.
    QDir().mkpath(dir("P/libdir"));
    auto project = makeProject(dir("P"), QStringLiteral("P"), {QStringLiteral("src")}, host.jdk(), host.roles());
    for (const char* path : {"./libdir", "./missing.jar"}) {
        auto* e = new AdmClasspath(project.get());
        e->setEntryPath(QString::fromLatin1(path));
        project->containers().append(e);
    }
    auto* lib = new AdmLibrary;
    lib->addEntry(QStringLiteral("./missing-folder"));
    project->containers().append(lib);
    // This profile lives on the stack and the projects are given its address, so it must be
    // detached from them before the test ends.
    AdmCompiler jdk;
    jdk.setHomePath(kJdkHome);
    jdk.addEntry(QStringLiteral("lib/modules"));
    jdk.addEntry(QStringLiteral("lib/ct.sym"));
    project->setCompiler(&jdk);
    // The text is built in memory. The filesets follow the containers in the order they were
    // appended, with the compiler's entries last; the library's missing-folder gets the file form
    // although its name has no extension.
    const std::string app = project->buildXmlText().toStdString();
    EXPECT_THAT(app, HasSubstr("\t\t\t<fileset dir=\"./libdir\" includes=\"**/*.*\" /> \n"
                               "\t\t\t<fileset file=\"./missing.jar\" /> \n"
                               "\t\t\t<fileset file=\"./missing-folder\" /> \n"
                               "\t\t\t<fileset dir=\"lib/modules\" includes=\"**/*.*\" /> \n"
                               "\t\t\t<fileset file=\"lib/ct.sym\" /> \n"));

    // The applet kind asks the file system, and a missing path counts as a folder.
    auto applet = makeProject<AdmAptProject>(dir("P"), QStringLiteral("P"), {QStringLiteral("src")}, &jdk, host.roles());
    for (const char* path : {"./libdir", "./missing.jar"}) {
        auto* e = new AdmClasspath(applet.get());
        e->setEntryPath(QString::fromLatin1(path));
        applet->containers().append(e);
    }
    // The same missing.jar and lib/ct.sym that were file entries for the application now become
    // folder entries.
    const std::string apt = applet->buildXmlText().toStdString();
    EXPECT_THAT(apt, HasSubstr("\t\t\t<fileset dir=\"./libdir\" includes=\"**/*.*\" /> \n"
                               "\t\t\t<fileset dir=\"./missing.jar\" includes=\"**/*.*\" /> \n"
                               "\t\t\t<fileset dir=\"lib/modules\" includes=\"**/*.*\" /> \n"
                               "\t\t\t<fileset dir=\"lib/ct.sym\" includes=\"**/*.*\" /> \n"));
    // Locals are destroyed in reverse order, so project outlives jdk and would be left with a
    // pointer to a dead object without this.
    project->setCompiler(nullptr);
    applet->setCompiler(nullptr);
}

TEST_F(AntTest, AProfileWithoutMainClassGetsTheOneARunWouldUse)
{
    auto project = makeProject(dir("P"), QStringLiteral("P"), {QStringLiteral("src")}, host.jdk(), host.roles());
    project->getDefaultRunProfile()->setMainClass(QString());
    // Two candidates show which one is taken: the last of the list, b.Last, not the first.
    host.mainClasses = {QStringLiteral("a.First"), QStringLiteral("b.Last")};
    EXPECT_THAT(project->buildXmlText().toStdString(),
                HasSubstr("<property name=\"mainClass\" value=\"b.Last\"/>"));
    // With no candidate left, the project's name P stands in. The text is built anew on each call,
    // so the earlier b.Last doesn't stick.
    host.mainClasses.clear();
    EXPECT_THAT(project->buildXmlText().toStdString(), HasSubstr("<property name=\"mainClass\" value=\"P\"/>"));
}

TEST_F(AntTest, AnExistingBuildFileIsReplacedOnlyWhenTheUserSaysSo)
{
    auto project = makeProject(dir("P"), QStringLiteral("P"), {QStringLiteral("src")}, host.jdk(), host.roles());
    writeText(dir("P/output/build.xml"), "mine");
    host.answers = {ProjectPrompts::Cancel};
    project->generateBuildXml();
    EXPECT_EQ(readAll(dir("P/output/build.xml")), QByteArray("mine"));
    // A declined replacement is silent: neither a success line nor an error reaches the pane.
    EXPECT_TRUE(host.launcher.text(AdmProcessLauncher::Ant).isEmpty());
    // Comparing the whole list shows that the user was asked exactly once; it is checked before
    // the second generation can ask again.
    EXPECT_EQ(host.questions, QStringList{QStringLiteral("Warning: build.xml already existed.")});

    host.answers = {ProjectPrompts::Yes};
    project->generateBuildXml();
    EXPECT_TRUE(readAll(dir("P/output/build.xml")).startsWith("<?xml"));
}

TEST_F(AntTest, TheCommandLineCarriesTheSwitchesAndTargets)
{
    auto project = makeProject(dir("P"), QStringLiteral("P"), {}, nullptr, host.roles());
    CGlobalSetting* s = CGlobalSetting::getInstance();
    // With the default Ant off, the program is taken from bin under antHome. That folder need not
    // exist, since only the command text is built here.
    s->useDefaultAnt = false;
    s->antHome = QStringLiteral("/opt/ant");
    s->quiet = s->verbose = s->keepgoing = true;
    // The switches come in a fixed order. Without targets the command ends in a space after the
    // build file, which leaves Ant to run the script's default target.
    EXPECT_EQ(project->buildAntCommand(QStringLiteral("/p/build.xml"), QString()),
              QStringLiteral("\"/opt/ant/bin/ant\" -q -v -k -buildfile \"/p/build.xml\" "));
    s->quiet = s->keepgoing = false;
    EXPECT_EQ(project->buildAntCommand(QStringLiteral("/p/build.xml"), QStringLiteral("archive")),
              QStringLiteral("\"/opt/ant/bin/ant\" -v -buildfile \"/p/build.xml\" archive"));

    // Without a JDK profile the warning stays readable after the pane was emptied; a
    // missing build file that the user does not generate is left to Ant to report.
    s->useDefaultAnt = true;
    // The other two switches were cleared above, so the real run that follows carries none of
    // them.
    s->verbose = false;
    host.answers = {ProjectPrompts::Cancel};
    const QString pane = runAnt(*project, QString());
    EXPECT_TRUE(pane.startsWith(QStringLiteral(">WARNING: Please set project JDK profile. \r\n>Start executing ant script [P] ...\r\n")))
        << pane.toStdString();
    EXPECT_THAT(pane.toStdString(), HasSubstr("does not exist"));
    EXPECT_EQ(host.questions, QStringList{QStringLiteral("Warning: build.xml does not exist.")});
}

} // namespace
