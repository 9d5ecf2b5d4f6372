// The export wizard and its copies: a workspace copy that loads and compiles with this JDK's
// javac, the portable program copy with its relative profiles, and the failures that must
// not pass as success.

#include "ProjectUiFixture.h"

#include "projectui/DlgExport.h"
#include "projectui/DlgExportSetting.h"
#include "projectui/ExportEngine.h"

#include "project/AdmCompiler.h"
#include "project/AdmLibrary.h"
#include "project/AdmServer.h"
#include "foundation/FolderCopy.h"
#include "project/AdmXml.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>

#include <tinyxml.h>
#include "support/TestProcess.h"

namespace {

// The JDK folder that runTool puts in front of "/bin/" and the tool name. The jars of the fixtures
// and the compile check both go through it, so without javac and jar in that place every test that
// builds an ExportFixture reports failures from its set-up on.
const QString JdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

// True only if the tool ended within 120 seconds, ended normally and returned 0. The output is
// filled in for a failed run as well, so that the caller can print the compiler's messages beside
// the failed check.
bool runTool(const QString& tool, const QStringList& arguments, QString* output = nullptr)
{
    TestProcess process;
    // javac writes its errors to the error channel. Merged, they come back from the one readAll
    // below together with the normal output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(JdkHome + QStringLiteral("/bin/") + tool, arguments);
    // The wait stands first in the chain: exit status and exit code say something about this run
    // only after the process has ended, and a timeout stops the evaluation before they are read.
    const bool ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return ok;
}

// A file that cannot be opened reads as a null string, which compares equal to empty text. The
// tests therefore compare with text that is not empty, so that a missing file fails them.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Two jars that share one file name ("one/lib.jar" with libone.L1, "two/lib.jar" with
// libtwo.L2) and the class folder "libclasses" with both classes.
QString libraries()
{
    // The folder is static and declared before the flag below, because the build writes into it.
    // It lives until the test program ends, and each fixture copies from it instead of running the
    // JDK tools again.
    static QTemporaryDir dir;
    // The initialiser of a static local runs once, on the first call, so javac and jar run once
    // however many fixtures are made. The value itself has no meaning.
    static const bool built = [] {
        const QString root = dir.path();
        writeFixtureFile(root + "/libsrc/libone/L1.java", "package libone;\npublic class L1 {}\n");
        writeFixtureFile(root + "/libsrc/libtwo/L2.java", "package libtwo;\npublic class L2 {}\n");
        QString messages;
        EXPECT_TRUE(runTool("javac", { "-d", root + "/libclasses", root + "/libsrc/libone/L1.java", root + "/libsrc/libtwo/L2.java" },
                            &messages))
            << messages.toStdString();
        QDir().mkpath(root + "/one");
        QDir().mkpath(root + "/two");
        // With -C the jar tool changes into libclasses before it adds the package folder. The
        // entries then start with "libone/", as a class path needs, and each jar holds just one of
        // the two packages.
        EXPECT_TRUE(runTool("jar", { "cf", root + "/one/lib.jar", "-C", root + "/libclasses", "libone" }));
        EXPECT_TRUE(runTool("jar", { "cf", root + "/two/lib.jar", "-C", root + "/libclasses", "libtwo" }));
        return true;
    }();
    (void)built;
    return dir.path();
}

// A workspace "ws" of two projects. "a" (application) uses a library of two jars that share
// one file name; "b" (web) has two source folders named "src", one given with a trailing
// separator, a class folder on its class path, an output folder and its web folder.
class ExportFixture
{
public:
    ExportFixture()
    {
        // The root is taken before anything else because every path below is built from it as
        // plain text.
        root = dir.path();
        // The jars and the class folder, built once with this JDK and copied for each fixture.
        for (const char* part : { "/one", "/two", "/libclasses" })
            EXPECT_EQ(CopyFolderTree({ libraries() + part, root + part, true }), 0) << part;

        // A uses one class from each jar, so it compiles only if both files named lib.jar come
        // through the export as separate files. An export that let the second overwrite the first
        // would fail in javac.
        writeFixtureFile(root + "/a/src/pa/A.java",
                         "package pa;\npublic class A {\n    libone.L1 one = new libone.L1();\n    libtwo.L2 two = new libtwo.L2();\n}\n");
        writeFixtureFile(root + "/a/output/classes/pa/old.txt");
        // The sources of b form a chain over its folders: B needs C from the other folder named
        // "src" and libone.L1 from the class folder, and C needs pg.G from "gen". Losing one of
        // these folders breaks the compile of b.
        writeFixtureFile(root + "/b/one/src/pb/B.java", "package pb;\npublic class B {\n    C c = new C();\n    libone.L1 l;\n}\n");
        writeFixtureFile(root + "/b/two/src/pb/C.java", "package pb;\npublic class C {\n    pg.G g;\n}\n");
        writeFixtureFile(root + "/b/gen/pg/G.java", "package pg;\npublic class G {}\n");
        writeFixtureFile(root + "/b/web/index.jsp", "<html/>\n");
        writeFixtureFile(root + "/b/output/build.txt");

        workspace.setName("ws");
        workspace.setWorkspacePath(root + "/ws.cws");
        // Type 0 makes the application project and type 2 further down the web project.
        auto a = project(0, "a", { root + "/a/src" });
        auto* library = new AdmLibrary;
        library->setName("Two jars");
        library->addEntry(root + "/one/lib.jar");
        library->addEntry(root + "/two/lib.jar");
        a->containers().append(library);
        // The plain pointer is taken before the move, since the local unique_ptr is empty
        // afterwards. The same order is kept for b.
        this->a = a.get();
        workspace.addProject(std::move(a), true);
        // "gen/" keeps its trailing separator on purpose: the exported folder must still be called
        // "gen" and not get an empty name.
        auto b = project(2, "b", { root + "/b/one/src", root + "/b/two/src", root + "/b/gen/" });
        auto* classes = new AdmClasspath(b.get());
        classes->setEntryPath(root + "/libclasses");
        b->containers().append(classes);
        // The cast is unchecked. It holds because type 2 gives an AdmJspProject; with another type
        // number in the call above it would be undefined behaviour.
        static_cast<AdmJspProject*>(b.get())->setWebRoot(root + "/b/web");
        this->b = b.get();
        workspace.addProject(std::move(b), false);
    }

    // Name, folder and file follow one pattern: "a" gives root/a/a.cpj with its output in
    // root/a/output. The caller owns the project until it is moved into the workspace.
    std::unique_ptr<AdmProject> project(int type, const QString& name, const QStringList& sources)
    {
        auto p = createProjectOfType(type);
        p->quietRelease = true;
        p->setPath(root + "/" + name + "/" + name + ".cpj");
        for (const QString& s : sources)
            p->addSourceFolder(s);
        p->setOutputRoot(root + "/" + name + "/output");
        return p;
    }

    // Declared before the workspace, so it is destroyed after it: the folder is still on disk
    // while the projects are taken down.
    QTemporaryDir dir;
    QString root;
    AdmWorkspace workspace;
    // Both pointers are borrowed from the workspace, which owns the projects, and are valid as
    // long as the projects stay in it.
    AdmProject* a = nullptr;
    AdmProject* b = nullptr;
};

// Collects the log of one export run. The engine's callback holds a pointer to this object, so a
// LogRun has to outlive the engine it handed out and must not be moved meanwhile.
struct LogRun
{
    QString text;
    ExportEngine engine(bool overwrite, bool detail)
    {
        return ExportEngine({ overwrite, detail }, [this](const QString& t) { text += t; });
    }
};

QStringList lastNames(const QStringList& paths)
{
    // The names keep their extension (the true below), so that "lib.jar" and "lib_2.jar" can be
    // told apart from a folder called "lib".
    QStringList names;
    for (const QString& p : paths)
        names << ExportEngine::lastName(p, true);
    return names;
}

class ExportTest : public ::testing::Test
{
protected:
    // The settings object is shared by the whole program. Removing it after each test keeps a
    // remembered browse folder or another setting from reaching the next test.
    void TearDown() override { CGlobalSetting::removeInstance(); }
    QTemporaryDir out;
};

} // namespace

TEST_F(ExportTest, WorkspaceCopyLoadsAndCompilesWithoutTheOriginals)
{
    ExportFixture fixture;
    LogRun log;
    // The target is given with a trailing slash here. The closing log line is compared with a path
    // that has a single slash, so the engine has to bring the folder into that form.
    ASSERT_TRUE(log.engine(false, true).ExportWorkspace(fixture.workspace, out.path() + "/")) << log.text.toStdString();
    const QString copy = out.path() + "/Quendrail_Workspace";
    for (const char* file : { "/a/a.cpj", "/b/b.cpj", "/ws.cws", "/b/web/index.jsp", "/b/output/build.txt",
                                 "/a/output/classes/pa/old.txt", "/b/classpaths/libclasses/libone/L1.class" })
        EXPECT_TRUE(QFileInfo::exists(copy + file)) << file;
    // The two pieces end differently, the finished line with a carriage return and line feed, the
    // starting line with a line feed alone. Checked as one string they also prove that b starts
    // right after a has finished.
    EXPECT_TRUE(log.text.contains(">Export [a] finished.\r\n>Exporting [b]...\n"));
    EXPECT_TRUE(log.text.endsWith("Workspace has been successfully  to " + copy + "\r\n"));

    // The originals go away: the copy stands alone.
    for (const char* gone : { "/one", "/two", "/libclasses", "/a", "/b" })
        ASSERT_TRUE(QDir(fixture.root + gone).removeRecursively());

    // Loading goes through the normal workspace reader, so the exported ws.cws and the project
    // files are tested as a user would open them and not just for being there.
    AdmWorkspace loaded;
    loaded.setWorkspacePath(copy + "/ws.cws");
    ASSERT_TRUE(loaded.loadWorkspaceFile());
    ASSERT_EQ(loaded.projects().size(), 2u);
    for (const auto& project : loaded.projects()) {
        project->quietRelease = true;
        QStringList sources;
        QStringList roots;
        // The roots are kept for the path checks, and the Java files below them are listed one by
        // one for javac. A source folder that came over empty shows up as a missing class.
        for (const auto& s : project->sourceFolders()) {
            roots << s->getPath();
            QDirIterator it(s->getPath(), { "*.java" }, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                sources << it.next();
        }
        QStringList entries;
        // The resolved entry ends with one extra character, which is cut off so that the entries
        // can be joined with colons for -cp. For project a the loaded copy has to give two entries
        // here, one for each jar.
        for (AdmLibraryContainer* c : project->containers().items())
            entries << project->resolveClasspathEntry(c->getPath(), true).chopped(1);
        // Each path has to lie below the copy's own project folder, for example below copy +
        // "/a/". A path that still led to the original or into the other project would be caught
        // here, before javac runs.
        for (const QString& path : roots + entries)
            EXPECT_TRUE(path.startsWith(copy + "/" + project->getName() + "/")) << path.toStdString();
        QString messages;
        // The class path holds nothing but the entries of the copy, and the originals have been
        // deleted, so a successful compile shows that the copy is complete.
        EXPECT_TRUE(runTool("javac", QStringList{ "-d", out.path() + "/classes", "-cp", entries.join(':') } + sources, &messages))
            << project->getName().toStdString() << messages.toStdString();
        // One last name, two sources or entries: each keeps a copy of its own.
        if (project->getName() == "a")
            EXPECT_EQ(lastNames(entries), QStringList({ "lib.jar", "lib_2.jar" }));
        else
            EXPECT_EQ(lastNames(roots), QStringList({ "src", "src_2", "gen" }));
    }
}

TEST_F(ExportTest, RerunFailsWithoutOverwriteAndSucceedsWithIt)
{
    ExportFixture fixture;
    LogRun first;
    ASSERT_TRUE(first.engine(false, false).ExportWorkspace(fixture.workspace, out.path()));
    LogRun again;
    // The second run meets the files of the first one. Without overwrite it has to stop at project
    // a, and with the detail log on its text also shows the ">>" lines that the first run must not
    // have.
    EXPECT_FALSE(again.engine(false, true).ExportWorkspace(fixture.workspace, out.path()));
    EXPECT_TRUE(again.text.contains(">Export [a] failed.\r\n")) << again.text.toStdString();
    EXPECT_TRUE(again.text.endsWith("Workspace is not completely exported.\r\n"));
    EXPECT_TRUE(again.text.contains(">>Copy sources form")) << again.text.toStdString();
    LogRun replaced;
    // Same folder and same files: the overwrite flag is the only setting that matters here for
    // turning the failure into a success.
    EXPECT_TRUE(replaced.engine(true, false).ExportWorkspace(fixture.workspace, out.path())) << replaced.text.toStdString();
    // Without the detail log only the summary lines appear.
    for (const QString& line : first.text.split('\n', Qt::SkipEmptyParts))
        EXPECT_FALSE(line.startsWith(">>")) << line.toStdString();
    EXPECT_EQ(first.text.count(">Exporting ["), 2);
}

// Each failure stops the workspace export at its project and writes no workspace file.
TEST_F(ExportTest, AFailedPartFailsTheExport)
{
    // One way to break an export. The function gets the fixture and the folder of the coming copy,
    // and runs before the export, so it can spoil either the sources or the target.
    struct Case
    {
        const char* name;
        std::function<void(ExportFixture&, const QString& copy)> breakIt;
    };
    // All four cases hit project a, which is exported first. The last two put something of the
    // wrong kind in the way: a folder where a.cpj is to be written, and a plain file where the
    // folder "a" is to be made.
    const QList<Case> cases = {
        { "missing source folder", [](ExportFixture& f, const QString&) { f.a->addSourceFolder(f.root + "/a/nowhere"); } },
        { "missing class-path jar",
          [](ExportFixture& f, const QString&) {
              auto* entry = new AdmClasspath(f.a);
              entry->setEntryPath(f.root + "/gone.jar");
              f.a->containers().append(entry);
          } },
        { "project file cannot be saved", [](ExportFixture&, const QString& copy) { QDir().mkpath(copy + "/a/a.cpj"); } },
        { "project folder cannot be made", [](ExportFixture&, const QString& copy) { writeFixtureFile(copy + "/a"); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fixture and target are new for each case, since breakIt changes them and the damage
        // would otherwise add up.
        ExportFixture fixture;
        QTemporaryDir target;
        const QString copy = target.path() + "/Quendrail_Workspace";
        c.breakIt(fixture, copy);
        LogRun log;
        // Overwrite is on, so files that merely exist cannot be the reason for the failure; it has
        // to come from the broken part.
        EXPECT_FALSE(log.engine(true, true).ExportWorkspace(fixture.workspace, target.path()));
        EXPECT_TRUE(log.text.contains(">Export [a] failed.\r\n")) << log.text.toStdString();
        EXPECT_FALSE(log.text.contains(">Exporting [b]"));
        EXPECT_FALSE(QFileInfo::exists(copy + "/ws.cws"));
    }
}

TEST_F(ExportTest, NamesAreTakenWithoutTrailingSeparatorsAndKeptApart)
{
    // The second argument says whether the extension stays. With false "lib.jar" becomes "lib";
    // with true the dots of "jdk-17.0.2" survive, which matters for folder names that carry a
    // version.
    EXPECT_EQ(ExportEngine::lastName("/x/src/", false), "src");
    EXPECT_EQ(ExportEngine::lastName("/x/jdk-17.0.2//", true), "jdk-17.0.2");
    EXPECT_EQ(ExportEngine::lastName("/x/lib.jar", false), "lib");
    ExportEngine::NameSet names;
    // A reserved name counts as taken, so the first take of "output" already gets "output_2". This
    // keeps a source folder of that name apart from the project's output folder.
    names.reserve("output");
    EXPECT_EQ(names.take("output", false), "output_2");
    EXPECT_EQ(names.take("lib.jar", true), "lib.jar");
    // The number goes before the extension and counts on from 2, so the file type stays readable:
    // lib.jar, lib_2.jar, lib_3.jar.
    EXPECT_EQ(names.take("lib.jar", true), "lib_2.jar");
    EXPECT_EQ(names.take("lib.jar", true), "lib_3.jar");
}

TEST_F(ExportTest, FolderHoldingFindsTheCopiedFolderAroundAPath)
{
    ExportFixture fixture;
    const QStringList folders = ExportEngine::workspaceCopiedFolders(fixture.workspace);
    // The answer is the folder as the workspace names it, here with its trailing separator, and
    // not a tidied form of it. The next check shows that a copied folder also holds itself.
    EXPECT_EQ(ExportEngine::folderHolding(folders, fixture.root + "/b/gen/out"), fixture.root + "/b/gen/");
    EXPECT_EQ(ExportEngine::folderHolding(folders, fixture.root + "/b/web"), fixture.root + "/b/web");
    EXPECT_EQ(ExportEngine::folderHolding(folders, fixture.root + "/libclasses/x/y"), fixture.root + "/libclasses");
    // Beside a copied folder is not inside it.
    EXPECT_EQ(ExportEngine::folderHolding(folders, fixture.root + "/b/web2"), QString());
    EXPECT_EQ(ExportEngine::folderHolding(folders, fixture.root + "/out"), QString());
}

namespace {

// A program folder with its list, a user folder with layout and settings, a small JDK home
// (named with a trailing separator) and a server home, with entries outside both homes.
class ProgramFixture
{
public:
    ProgramFixture()
    {
        root = dir.path();
        // The list is untidy on purpose: mixed line ends, spaces around a name, a blank line and
        // an entry that is not on disk. The export must still succeed with it.
        writeFixtureFile(root + "/prog/_files.ini", "quendrail_java\r\n  jTemplates  \n\nmissing.txt\nconfig\n");
        // The installation's own settings carry a marker element. The user's settings have to take
        // their place in the copy, so the marker must not be found there later.
        writeFixtureFile(root + "/prog/config/settings.xml", "<settings><installedDefault/></settings>\n");
        writeFixtureFile(root + "/prog/quendrail_java", "program\n");
        writeFixtureFile(root + "/prog/jTemplates/class.cft", "class\n");
        writeFixtureFile(root + "/prog/notlisted.txt");
        // The user's settings hold one section that must survive (startupPage) and two that the
        // export replaces with the given profiles (compilers and servers).
        writeFixtureFile(root + "/user/settings.xml",
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings><startupPage value=\"1\"/>"
                         "<compilers><compiler name=\"old\"/></compilers><servers><old/></servers></settings>\n");
        writeFixtureFile(root + "/user/layout_3.0.1.xml", "<Settings/>\n");
        writeFixtureFile(root + "/jdk-fake/bin/javac", "#!/bin/sh\n");
        writeFixtureFile(root + "/jdk-fake/jmods/java.base.jmod", "JM\n");
        // Two jars with one name but different text, "x" and "y", so that a test can see which of
        // them became tools_2.jar.
        writeFixtureFile(root + "/x/tools.jar", "x\n");
        writeFixtureFile(root + "/y/tools.jar", "y\n");
        writeFixtureFile(root + "/tomcat/lib/servlet-api.jar", "s\n");
        writeFixtureFile(root + "/extra/extra.jar", "e\n");

        jdk.setName("JDK 17");
        jdk.setHomePath(root + "/jdk-fake/");
        // One class-path entry lies inside the JDK home and two lie outside. The inner one keeps
        // its place in the copy, and the outer ones are brought into the home.
        jdk.addEntry(root + "/jdk-fake/jmods/java.base.jmod");
        jdk.addEntry(root + "/x/tools.jar");
        jdk.addEntry(root + "/y/tools.jar");
        server.setName("Tomcat");
        server.setHomePath(root + "/tomcat");
        server.setPort(8080);
        auto* entry = new AdmClasspath(&server);
        entry->setEntryPath(root + "/tomcat/lib/servlet-api.jar");
        server.libraryContainers().append(entry);
        auto* library = new AdmLibrary;
        library->setName("extras");
        library->addEntry(root + "/extra/extra.jar");
        server.libraryContainers().append(library);

        sources.programFolder = root + "/prog";
        sources.appDataFolder = root + "/user";
        // The sources point at the members of this fixture and do not own them. A copy of the
        // sources is therefore valid only as long as the fixture lives.
        sources.jdk = &jdk;
        sources.server = &server;
    }

    QTemporaryDir dir;
    QString root;
    AdmCompiler jdk;
    AdmServer server;
    ExportEngine::ProgramSources sources;
};

// name=value of every attribute of an element, and its children's the same way, one a line.
QString describe(const TiXmlElement* e, int depth = 0)
{
    // A missing element gives a text of its own, so that a lost section can be compared like any
    // other and shows up readably in a failed check.
    if (!e)
        return "<none>";
    // Each level is indented by two spaces: <servers><old/></servers> becomes "servers", a line
    // feed, two spaces, "old" and a line feed. The version attribute is left out, so the expected
    // texts do not depend on it.
    QString text = QString(depth * 2, ' ') + e->Value();
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
        if (QString(a->Name()) != "version")
            text += QString(" %1=%2").arg(a->Name(), QString::fromUtf8(a->Value()));
    text += "\n";
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        text += describe(c, depth + 1);
    return text;
}

QString section(const QString& settingsPath, const char* name)
{
    TiXmlDocument doc;
    if (!AdmXml::load(settingsPath, doc) || !doc.FirstChildElement("settings"))
        return "<no settings>";
    return describe(doc.FirstChildElement("settings")->FirstChildElement(name));
}

} // namespace

TEST_F(ExportTest, ProgramCopyWritesRelativeCompilersAndServers)
{
    ProgramFixture fixture;
    LogRun log;
    ExportEngine engine = log.engine(false, true);
    ASSERT_TRUE(engine.ExportProgram(fixture.sources, out.path())) << log.text.toStdString();
    const QString copy = out.path() + "/Quendrail_Executables";
    EXPECT_EQ(engine.exportRoot(), copy);
    for (const char* file : { "/quendrail_java", "/jTemplates/class.cft", "/config/layout_3.0.1.xml", "/jdk-fake/bin/javac",
                                 "/jdk-fake/jmods/java.base.jmod", "/jdk-fake/tools.jar", "/jdk-fake/tools_2.jar",
                                 "/tomcat/lib/servlet-api.jar", "/tomcat/extra.jar" })
        EXPECT_TRUE(QFileInfo::exists(copy + file)) << file;
    // The file lies in the program folder but not in the list, and only listed entries are taken
    // over.
    EXPECT_FALSE(QFileInfo::exists(copy + "/notlisted.txt"));
    EXPECT_EQ(readText(copy + "/jdk-fake/tools_2.jar"), "y\n");
    const QString settings = copy + "/config/settings.xml";
    // The home is written relative to the program folder and the class path relative to that home.
    // The module below root/jdk-fake becomes "./jmods/java.base.jmod" under "./jdk-fake", so the
    // whole folder can be moved elsewhere.
    EXPECT_EQ(section(settings, "compilers"),
              "compilers\n"
              "  compiler name=JDK 17 homepath=./jdk-fake isCustomEdit=0 customcommand=\n"
              "    classpath path=./jmods/java.base.jmod\n"
              "    classpath path=./tools.jar\n"
              "    classpath path=./tools_2.jar\n");
    EXPECT_EQ(section(settings, "servers"),
              "servers iDefault=0\n"
              "  serverprofile type=1 name=Tomcat homepath=./tomcat port=8080\n"
              "    libcontainers\n"
              "      libcontainer\n"
              "        classpath path=./lib/servlet-api.jar\n"
              "      libcontainer\n"
              "        library name=\n"
              "          libraryclasspath path=./extra.jar\n");
    // The user's other settings stay; the replaced sections are there once.
    EXPECT_EQ(section(settings, "startupPage"), "startupPage value=1\n");
    EXPECT_EQ(section(settings, "installedDefault"), "<none>");
    EXPECT_EQ(readText(settings).count("<compilers"), 1);
    EXPECT_TRUE(log.text.startsWith("-- Starting exporting Quendrail executables --\r\n"));
    EXPECT_TRUE(log.text.endsWith("Quendrail has been successfully exported to " + copy + "\r\n"));

    // A second run into the same folder fails at the first existing file.
    LogRun again;
    // quendrail_java is the first line of the list, so it is the first existing file the second
    // run meets and the one its log has to name.
    EXPECT_FALSE(again.engine(false, true).ExportProgram(fixture.sources, out.path()));
    EXPECT_TRUE(again.text.endsWith("Quendrail is not completely exported.\r\n"));
    EXPECT_TRUE(again.text.contains(">Copy folder from " + fixture.root + "/prog/quendrail_java to " + copy + "/quendrail_java failed.\n"))
        << again.text.toStdString();
    LogRun replaced;
    EXPECT_TRUE(replaced.engine(true, false).ExportProgram(fixture.sources, out.path())) << replaced.text.toStdString();
}

TEST_F(ExportTest, ProgramCopyWithoutListOrProfiles)
{
    ProgramFixture fixture;
    QFile::remove(fixture.root + "/prog/_files.ini");
    // Without a server profile there is nothing to write in place of the user's servers, so that
    // section must come through as it was, with its "old" element.
    fixture.sources.server = nullptr;
    LogRun log;
    ExportEngine engine = log.engine(false, false);
    // Without the list nothing of the installation is copied; the rest goes into the folder itself.
    EXPECT_FALSE(engine.ExportProgram(fixture.sources, out.path()));
    // With no list the engine makes no Quendrail_Executables folder; the JDK and the settings go
    // directly into the chosen folder, although the run as a whole counts as failed.
    EXPECT_EQ(engine.exportRoot(), out.path());
    EXPECT_FALSE(QFileInfo::exists(out.path() + "/quendrail_java"));
    EXPECT_TRUE(QFileInfo::exists(out.path() + "/jdk-fake/bin/javac"));
    EXPECT_EQ(section(out.path() + "/config/settings.xml", "servers"), "servers\n  old\n");
    EXPECT_TRUE(log.text.endsWith("Quendrail is not completely exported.\r\n"));
}

TEST_F(ExportTest, ListEntriesOutsideTheProgramFolderAreRefused)
{
    ProgramFixture fixture;
    // Both lines lead to the same file, x/tools.jar beside the program folder, once as an absolute
    // path and once by climbing out with "..".
    for (const QString& line : { fixture.root + "/x/tools.jar", QString("../x/tools.jar") }) {
        SCOPED_TRACE(line.toStdString());
        writeFixtureFile(fixture.root + "/prog/_files.ini", line.toUtf8() + "\n");
        QTemporaryDir target;
        LogRun log;
        // With overwrite a copy onto itself would empty the file.
        EXPECT_FALSE(log.engine(true, false).ExportProgram(fixture.sources, target.path()));
        EXPECT_TRUE(log.text.contains(">" + line + " is not a path of the program folder.\n")) << log.text.toStdString();
        EXPECT_EQ(readText(fixture.root + "/x/tools.jar"), "x\n");
    }
}

namespace {

// Gives the dialog tests a workspace, a program folder and a prompt service that records questions
// and answers from a prepared list, so no real message box waits for a user.
class ExportDialogTest : public ExportTest
{
protected:
    void SetUp() override
    {
        sources.workspace = &fixture.workspace;
        // This copies the pointers to the JDK and the server that live in programs, a member of
        // the same test object.
        sources.program = programs.sources;
        sources.documentsFolder = out.path();
    }

    ExportFixture fixture;
    ProgramFixture programs;
    ExportSources sources;
    RecordingPrompts prompts;
};

} // namespace

TEST_F(ExportDialogTest, OpensWithNothingChosenAndStartFollowsTheChoices)
{
    DlgExport wizard(sources);
    DlgExportSetting* page = wizard.page();
    EXPECT_EQ(wizard.windowTitle(), "Export");
    EXPECT_EQ(wizard.titleLabel()->text(), "Export");
    EXPECT_EQ(wizard.descriptionLabel()->text(), "Configure export setting.");
    EXPECT_EQ(wizard.startButton()->text(), "&Start");
    EXPECT_EQ(wizard.finishButton()->text(), "&Finish");
    EXPECT_TRUE(wizard.finishButton()->isHidden());
    EXPECT_FALSE(wizard.startButton()->isEnabled());
    EXPECT_EQ(page->workspaceFolderEdit()->text(), out.path());
    EXPECT_EQ(page->programFolderEdit()->text(), out.path());
    // The control numbers double as object names, which is how findChild reaches the controls
    // without accessors of their own.
    const QList<std::pair<int, QString>> checks = { { 139, "Export &Workspace" }, { 1419, "Export &Quendrail " },
                                                    { 1389, "&Overwrite existing files" }, { 1426, "&Show detail log" } };
    for (const auto& [id, text] : checks) {
        auto* box = page->findChild<QCheckBox*>(QString::number(id));
        ASSERT_NE(box, nullptr) << id;
        EXPECT_EQ(box->text(), text);
        EXPECT_FALSE(box->isChecked());
    }
    EXPECT_TRUE(page->findChild<QTextEdit*>("1343")->isReadOnly());
    EXPECT_FALSE(page->findChild<QPushButton*>("1425")->isEnabled());
    EXPECT_FALSE(page->workspaceFolderEdit()->isEnabled());

    // A click toggles the box as a user would, so the connected updates run: Start and the program
    // side's button 1405 follow the choice, while button 1425 stays off until the other export is
    // chosen.
    page->exportProgramCheck()->click();
    EXPECT_TRUE(wizard.startButton()->isEnabled());
    EXPECT_TRUE(page->findChild<QPushButton*>("1405")->isEnabled());
    EXPECT_FALSE(page->findChild<QPushButton*>("1425")->isEnabled());
    page->exportProgramCheck()->click();
    EXPECT_FALSE(wizard.startButton()->isEnabled());

    // Without an open workspace the workspace export cannot be chosen.
    ExportSources none = sources;
    none.workspace = nullptr;
    DlgExport without(none);
    EXPECT_FALSE(without.page()->exportWorkspaceCheck()->isEnabled());
}

TEST_F(ExportDialogTest, NothingChosenIsReportedInTheLog)
{
    DlgExport wizard(sources);
    EXPECT_FALSE(wizard.page()->RunExport());
    EXPECT_EQ(wizard.page()->logView()->toPlainText(), ">Please configure export setting.\n");
}

TEST_F(ExportDialogTest, SuccessShowsFinishAndAFailureKeepsStart)
{
    DlgExport wizard(sources);
    DlgExportSetting* page = wizard.page();
    page->exportWorkspaceCheck()->click();
    page->detailLogCheck()->click();
    wizard.OnOK();
    EXPECT_TRUE(wizard.startButton()->isHidden());
    EXPECT_FALSE(wizard.finishButton()->isHidden());
    EXPECT_TRUE(QFileInfo::exists(out.path() + "/Quendrail_Workspace/ws.cws"));
    EXPECT_TRUE(page->logView()->toPlainText().contains("\n>>Copy sources form "));

    // The second wizard exports into the same folder without overwrite, so it must fail on the
    // files of the first. Start stays visible for another try, and the failure is told in the log
    // without a message box.
    DlgExport second(sources);
    second.page()->exportWorkspaceCheck()->click();
    second.OnOK();
    EXPECT_FALSE(second.startButton()->isHidden());
    EXPECT_TRUE(second.finishButton()->isHidden());
    EXPECT_TRUE(second.page()->logView()->toPlainText().endsWith("Workspace is not completely exported.\n"));
    EXPECT_TRUE(prompts.texts.isEmpty()) << prompts.texts.join('|').toStdString();
}

TEST_F(ExportDialogTest, AnEmptyWorkspaceFolderStillLetsTheProgramRun)
{
    DlgExport wizard(sources);
    DlgExportSetting* page = wizard.page();
    page->exportWorkspaceCheck()->click();
    page->exportProgramCheck()->click();
    page->workspaceFolderEdit()->clear();
    // The result is false because one of the two chosen exports did not run, although the log
    // shows that the program copy succeeded.
    EXPECT_FALSE(page->RunExport());
    EXPECT_EQ(prompts.texts, QStringList({ "Please select export directory." }));
    EXPECT_TRUE(page->logView()->toPlainText().contains("Quendrail has been successfully exported to "));
}

TEST_F(ExportDialogTest, ExportFoldersAreChecked)
{
    DlgExport wizard(sources);
    DlgExportSetting* page = wizard.page();
    writeFixtureFile(out.path() + "/file.txt");

    // A file is no folder.
    EXPECT_FALSE(page->ValidateExportDirectory(out.path() + "/file.txt"));
    // Taking the text out of the record leaves it empty, so the next check cannot be satisfied by
    // an earlier question.
    EXPECT_EQ(prompts.texts.takeLast(), "Invalid export directory?");
    // A missing folder is made only when asked to.
    prompts.answers = { PromptService::IDNO };
    EXPECT_FALSE(page->ValidateExportDirectory(out.path() + "/new/deeper"));
    EXPECT_FALSE(QFileInfo::exists(out.path() + "/new"));
    EXPECT_EQ(prompts.texts.takeLast(), "Export directory does not exist.");
    EXPECT_EQ(prompts.buttons.takeLast(), "Create Directory|Cancel");
    prompts.answers = { PromptService::IDYES };
    EXPECT_TRUE(page->ValidateExportDirectory(out.path() + "/new/deeper"));
    EXPECT_TRUE(QFileInfo(out.path() + "/new/deeper").isDir());
    // A folder that cannot be made takes no export.
    prompts.answers = { PromptService::IDYES };
    // "file.txt" is a plain file, so no folder can be made below it even though the user agreed to
    // create one.
    EXPECT_FALSE(page->ValidateExportDirectory(out.path() + "/file.txt/below"));
    EXPECT_TRUE(page->logView()->toPlainText().contains(">Cannot create the folder " + out.path() + "/file.txt/below."));
}

TEST_F(ExportDialogTest, AnExportFolderInsideACopiedFolderIsRefused)
{
    DlgExport wizard(sources);
    DlgExportSetting* page = wizard.page();
    page->exportWorkspaceCheck()->click();
    const QString inside = fixture.root + "/b/two/src/exports";
    QDir().mkpath(inside);
    page->workspaceFolderEdit()->setText(inside);
    EXPECT_FALSE(page->RunExport());
    // One question only: the export is refused before anything is written, which the empty folder
    // below confirms.
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_TRUE(prompts.texts.first().contains("lies inside " + fixture.root + "/b/two/src")) << prompts.texts.first().toStdString();
    EXPECT_TRUE(QDir(inside).isEmpty());

    // The program copy refuses a folder inside the program folder's listed folders and the homes.
    page->exportWorkspaceCheck()->click();
    page->exportProgramCheck()->click();
    page->programFolderEdit()->setText(programs.root + "/jdk-fake/bin");
    EXPECT_FALSE(page->RunExport());
    EXPECT_TRUE(prompts.texts.last().contains("lies inside " + programs.root + "/jdk-fake/")) << prompts.texts.last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(programs.root + "/jdk-fake/bin/Quendrail_Executables"));
}

TEST_F(ExportDialogTest, BrowseFillsTheFolderAndRemembersIt)
{
    DlgExport wizard(sources);
    DlgExportSetting* page = wizard.page();
    // The remembered folder is where the browse dialog has to start, and the chosen one has to
    // replace it as the last visited path.
    CGlobalSetting::getInstance()->setLastBrowseFolder(fixture.root);
    prompts.folder = programs.root;
    page->OnBrowseProgramFolder();
    EXPECT_EQ(page->programFolderEdit()->text(), programs.root);
    EXPECT_EQ(prompts.folderStarts, QStringList({ fixture.root }));
    EXPECT_EQ(CGlobalSetting::getInstance()->getLastVisitPath(), programs.root);
    // An empty answer stands for a cancelled dialog, and the edit must then keep its old text.
    prompts.folder.clear();
    page->OnBrowseWorkspaceFolder();
    EXPECT_EQ(page->workspaceFolderEdit()->text(), out.path());
}
