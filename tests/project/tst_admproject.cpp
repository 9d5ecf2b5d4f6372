/*
 * Checks how project files are opened, saved, created and renamed, and how a project resolves
 * class path entries and finds sources. Paths come from copied test data or a temporary folder;
 * openProjectFile or createProjectOfType gives the project under test. Results are then seen from
 * three sides: the model flattened by describe, the bytes and section order on disk, and the
 * messages and questions recorded by host. The host also supplies the user's side, so answers,
 * tickCheckBox and saveAnswer must be set before the call that asks. Recorded messages and
 * questions add up within a test until it clears them.
 */
#include "ProjectTestSupport.h"

#include "project/AdmCompiler.h"
#include "project/AdmJspProject.h"
#include "project/AdmServer.h"
#include "project/AdmLibrary.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"

#include <QFile>

namespace {

// GoogleTest builds a new fixture for each test, so profiles, recorded messages and the temporary
// folder do not carry over from one test to the next.
class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto jdk = std::make_unique<AdmCompiler>();
        jdk->setName(QStringLiteral("JDK17"));
        jdk->setHomePath(QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64"));
        // The profile list takes over the unique_ptr, so jdk is empty from here on; the returned
        // raw pointer is the one to keep.
        jdk17 = host.jdkProfiles().append(std::move(jdk));
        auto other = std::make_unique<AdmCompiler>();
        other->setName(QStringLiteral("Fallback"));
        fallback = host.jdkProfiles().append(std::move(other));
        // The default is deliberately not JDK17: a project that names JDK17 and one that falls
        // back to the default then give different profiles.
        host.jdkProfiles().setDefaultProfile(fallback);
    }

    // rel may be a folder such as "ws" or a single file such as "projects/Weird.cpj"; tests build
    // on the returned path and write there.
    QString data(const QString& rel) { return copyTestData(tmp, rel); }

    SettingsSandbox settings;
    RecordingRoles host;
    QTemporaryDir tmp;
    // Both pointers are borrowed from the host's profile list, which owns the objects; they must
    // not be deleted here.
    AdmCompiler* jdk17 = nullptr;
    AdmCompiler* fallback = nullptr;
};

// A comparable picture of everything a project file holds.
QStringList describe(const AdmProject& p)
{
    // The lines come in a fixed order and are compared as a whole list, so adding or moving one
    // here means changing the expected list in LoadsEverySection too.
    QStringList d;
    const QString folder = p.getProjectFolder();
    d << QStringLiteral("type=%1").arg(p.getProjectType());
    // The folder ends with a slash, so cutting its length from ".../Calc/output" leaves "output".
    // The prefix is not checked here, which presumes an output root below the project folder.
    d << QStringLiteral("out=") + p.getOutputRoot().mid(folder.size());
    // Folders inside the project lose the temporary prefix and become comparable text, such as
    // "src"; one outside it, such as /opt/shared/src, keeps its full path.
    for (const auto& s : p.sourceFolders())
        d << QStringLiteral("src=") + (s->getPath().startsWith(folder) ? s->getPath().mid(folder.size()) : s->getPath());
    // Class path entries and libraries share one list, and walking it in order makes their mixed
    // sequence part of the comparison. A container of another type adds no line.
    for (AdmLibraryContainer* c : p.containers().items()) {
        if (auto* e = dynamic_cast<AdmClasspath*>(c))
            d << QStringLiteral("cp=") + e->getPath();
        else if (auto* l = dynamic_cast<AdmLibrary*>(c))
            d << QStringLiteral("lib=%1:%2").arg(l->getName()).arg(l->entries().size());
    }
    // A project without a compiler gives "jdk=" with nothing after it rather than a null access.
    d << QStringLiteral("jdk=") + (p.getCompiler() ? p.getCompiler()->getName() : QString());
    d << QStringLiteral("deps=") + p.dependencyNames.join(QLatin1Char(','));
    // The seven flags print as digits, so 1011010 means tree, navigation bar, index and author are
    // on. Caption and extra parameters go in with one arg call, so a percent sign in the caption
    // is not taken for the next placeholder.
    d << QStringLiteral("javadoc=%1%2%3%4%5%6%7 %8 %9")
             .arg(p.javadocTree).arg(p.javadocUsagePage).arg(p.javadocNavigationBar).arg(p.javadocIndex)
             .arg(p.javadocIndexLetter).arg(p.javadocAuthor).arg(p.javadocVersion)
             .arg(p.javadocCaption, p.javadocExtraParameters);
    // The cast only reaches the accessor from a const project; the loop reads and changes nothing.
    // An empty startup path leaves a blank at the end of the line, which the expected text in
    // LoadsEverySection includes.
    for (const auto& r : const_cast<AdmProject&>(p).remoteDebugProfiles())
        d << QStringLiteral("remote=%1@%2:%3 %4").arg(r->getName(), r->host).arg(r->port).arg(r->startupPath);
    return d;
}

} // namespace

TEST_F(ProjectFileTest, LoadsEverySection)
{
    const QString ws = data(QStringLiteral("ws"));
    auto p = openProjectFile(ws + QStringLiteral("/Calc/Calc.cpj"), host.roles());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getName(), QStringLiteral("Calc"));
    // Source folders come back as full paths, while class path entries keep their stored spelling,
    // such as "./lib/a.jar". The library standing between two jars shows that the order in the
    // file is kept.
    EXPECT_EQ(describe(*p), (QStringList{
                                "type=0", "out=output", "src=src", "src=/opt/shared/src", "cp=./lib/a.jar",
                                "lib=junit:1", "cp=../shared/b.jar", "jdk=JDK17", "deps=Lib",
                                "javadoc=1011010 Calc API -quiet", "remote=server@10.0.0.5:8000 "}));
    // Reading must not count as a change, or opening a project would be enough to make closing ask
    // for a save.
    EXPECT_FALSE(p->isModified());
    EXPECT_TRUE(host.messages.isEmpty());
}

TEST_F(ProjectFileTest, SaveAndReloadGivesTheSameModelAndKeepsForeignSections)
{
    const QString ws = data(QStringLiteral("ws"));
    const QString path = ws + QStringLiteral("/Calc/Calc.cpj");
    auto p = openProjectFile(path, host.roles());
    ASSERT_TRUE(p);
    // Taken before the save, so it pictures the model as loaded and can be held against the
    // reloaded one at the end.
    const QStringList before = describe(*p);
    ASSERT_TRUE(p->saveFile(false));
    // custom_owner is a section the project does not know; it has to survive and stay in its place
    // ahead of the known ones.
    EXPECT_EQ(sectionNames(path), (QStringList{"custom_owner", "compile_project", "proj", "dependency", "runprofiles",
                                               "javadoc", "remotedebugprofiles"}));
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.contains("<anything keep=\"yes\""));
    EXPECT_TRUE(bytes.contains("mainclass=\"calc.Main\"")) << "run profiles must survive a save";
    // A path below the project folder is written relative with a leading "./", whereas the source
    // folder outside it stays absolute.
    EXPECT_TRUE(bytes.contains("outputpath=\"./output\""));
    EXPECT_TRUE(bytes.contains("path=\"/opt/shared/src\""));

    // A second object is read from the disk, so the comparison covers what was written and not
    // what the first object still remembers.
    auto again = openProjectFile(path, host.roles());
    ASSERT_TRUE(again);
    EXPECT_EQ(describe(*again), before);
}

// The file may spell its paths in an older way, but the model has to give full paths with forward
// slashes below the project folder.
TEST_F(ProjectFileTest, OlderSpellingsOfStoredPathsAreRead)
{
    const QString ws = data(QStringLiteral("ws"));
    auto p = openProjectFile(ws + QStringLiteral("/Lib/Lib.cpj"), host.roles());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getOutputRoot(), ws + QStringLiteral("/Lib/out"));
    // This has to be an ASSERT: it ends the test on a wrong count, before the next line indexes
    // the list.
    ASSERT_EQ(p->sourceFolders().size(), 1u);
    EXPECT_EQ(p->sourceFolders()[0]->getPath(), ws + QStringLiteral("/Lib/src/main"));
    EXPECT_EQ(p->getCompiler(), fallback) << "an empty proj section gives the default JDK profile";
}

// Non-ASCII text is tried in the folder, the file name, a source folder that also holds a blank,
// and a Cyrillic caption; all of it has to come through a save unchanged.
TEST_F(ProjectFileTest, NonAsciiPathsRoundTrip)
{
    const QString ws = data(QStringLiteral("ws"));
    const QString path = ws + QStringLiteral("/Ünïcödé/Ünïcödé.cpj");
    auto p = openProjectFile(path, host.roles());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getProjectType(), 1);
    EXPECT_EQ(p->getName(), QStringLiteral("Ünïcödé"));
    ASSERT_EQ(p->sourceFolders().size(), 1u);
    EXPECT_EQ(p->sourceFolders()[0]->getPath(), ws + QStringLiteral("/Ünïcödé/sources été"));
    EXPECT_EQ(p->javadocCaption, QStringLiteral("Документация"));
    const QStringList before = describe(*p);
    ASSERT_TRUE(p->saveFile(false));
    auto again = openProjectFile(path, host.roles());
    ASSERT_TRUE(again);
    EXPECT_EQ(describe(*again), before);
}

TEST_F(ProjectFileTest, NewerFileIsRefusedWithItsTitle)
{
    const QString path = data(QStringLiteral("projects")) + QStringLiteral("/Newer.cpj");
    // The bytes are read before the attempt to open, so the last check can show that the refusal
    // left the file as it was.
    const QByteArray bytes = readAll(path);
    EXPECT_FALSE(openProjectFile(path, host.roles()));
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_EQ(host.messages[0],
              QStringLiteral("Newer is created by newer version of Quendrail IDE for Java.\r\nPlease update."));
    EXPECT_EQ(readAll(path), bytes);
}

TEST_F(ProjectFileTest, OlderFileAsksAndIsSavedWithTheCurrentFormat)
{
    const QString path = data(QStringLiteral("projects")) + QStringLiteral("/Old.cpj");
    // Yes without the check box ticked opens the project for writing; the next test covers the
    // ticked case.
    host.answers = {ProjectPrompts::Yes};
    auto p = openProjectFile(path, host.roles());
    ASSERT_TRUE(p);
    ASSERT_EQ(host.questions.size(), 1);
    // The host records the question and the label of its check box as one string, with a bar
    // between them.
    EXPECT_EQ(host.questions[0], QStringLiteral("Old is created by older version of Quendrail IDE for Java, Continue to "
                                                "open?|Open in Read-Only mode."));
    EXPECT_FALSE(p->readOnly);
    TiXmlDocument doc;
    // There was no explicit save, so a current formatVersion on disk shows that opening itself
    // rewrote the file. The byte array must stay alive while its constData is parsed.
    const QByteArray bytes = readAll(path);
    doc.Parse(bytes.constData());
    EXPECT_STREQ(doc.RootElement()->Attribute("formatVersion"), "1");
    EXPECT_EQ(p->getOutputRoot(), p->getProjectFolder() + QStringLiteral("classes"));

    // No acts as a tripwire: if this current file did raise the question, opening would fail and
    // the count of questions would go to two.
    host.answers = {ProjectPrompts::No};
    EXPECT_TRUE(openProjectFile(data(QStringLiteral("projects/Weird.cpj")), host.roles())) << "a current file asks nothing";
    EXPECT_EQ(host.questions.size(), 1);
}

TEST_F(ProjectFileTest, ReadOnlyOpeningWritesNothingButSaveAsDoes)
{
    const QString path = data(QStringLiteral("projects")) + QStringLiteral("/Old.cpj");
    const QByteArray bytes = readAll(path);
    host.answers = {ProjectPrompts::Yes};
    // The ticked box turns the Yes into a read-only opening, in which the old format is left on
    // disk instead of being converted.
    host.tickCheckBox = true;
    auto p = openProjectFile(path, host.roles());
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->readOnly);
    EXPECT_EQ(readAll(path), bytes);
    // The project is marked as changed so that the plain save has a reason to write; it still
    // reports success and leaves the bytes alone.
    p->setModified(true);
    EXPECT_TRUE(p->saveFile(false));
    EXPECT_EQ(readAll(path), bytes);

    // Passing true asks for a new name, and saveAnswer is the user's reply. The project then moves
    // to that path, which is how a read-only project can still be stored.
    host.saveAnswer = tmp.path() + QStringLiteral("/Copy.cpj");
    EXPECT_TRUE(p->saveFile(true));
    EXPECT_EQ(p->getPath(), host.saveAnswer);
    EXPECT_EQ(sectionNames(host.saveAnswer),
              (QStringList{"compile_project", "proj", "dependency", "runprofiles", "javadoc", "remotedebugprofiles"}));

    // The check box is still ticked here, so this also shows that No outweighs it.
    host.answers = {ProjectPrompts::No};
    EXPECT_FALSE(openProjectFile(path, host.roles())) << "No at the question opens nothing";
}

TEST_F(ProjectFileTest, MalformedFilesAreReportedNotOpened)
{
    const QString dir = data(QStringLiteral("projects"));
    for (const char* name : {"Truncated.cpj", "WrongRoot.cpj"}) {
        // Cleared for each file so that the count of one below belongs to this file alone.
        host.messages.clear();
        EXPECT_FALSE(openProjectFile(dir + QLatin1Char('/') + QLatin1String(name), host.roles())) << name;
        ASSERT_EQ(host.messages.size(), 1) << name;
        EXPECT_TRUE(host.messages[0].contains(QStringLiteral("Cannot open the project file"))) << name;
    }
    host.messages.clear();
    // A missing file has its own wording, with the path on the first line, instead of the general
    // "Cannot open" message.
    EXPECT_FALSE(openProjectFile(dir + QStringLiteral("/Absent.cpj"), host.roles()));
    EXPECT_EQ(host.messages.value(0), dir + QStringLiteral("/Absent.cpj\nProject file not exist."));
}

TEST_F(ProjectFileTest, UnknownValuesAreLoggedAndSkipped)
{
    auto p = openProjectFile(data(QStringLiteral("projects")) + QStringLiteral("/Weird.cpj"), host.roles());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getProjectType(), 0) << "type 7 opens as an application";
    EXPECT_TRUE(p->sourceFolders().empty()) << "a src without path is skipped";
    EXPECT_EQ(p->getOutputRoot(), p->getProjectFolder() + QStringLiteral("output"));
    EXPECT_EQ(p->getCompiler(), fallback) << "an unknown JDK profile gives the default";
    // A dependency named twice is kept twice; loading does not remove duplicates.
    EXPECT_EQ(p->dependencyNames, (QStringList{"A", "A"}));
    ASSERT_EQ(p->remoteDebugProfiles().size(), 1u);
    EXPECT_EQ(p->remoteDebugProfiles()[0]->port, CGlobalSetting::getInstance()->port) << "no number takes the debugger's port";
}

TEST_F(ProjectFileTest, SavingOverAnUnreadableFileReportsAndKeepsIt)
{
    const QString dir = data(QStringLiteral("projects"));
    // The model comes from a file that loads; setPath then aims it at a broken one. The save so
    // meets existing content it cannot read and has to refuse rather than replace it.
    auto p = openProjectFile(dir + QStringLiteral("/Weird.cpj"), host.roles());
    ASSERT_TRUE(p);
    for (const char* name : {"/Truncated.cpj", "/WrongRoot.cpj"}) {
        const QString broken = dir + QLatin1String(name);
        const QByteArray bytes = readAll(broken);
        p->setPath(broken);
        EXPECT_FALSE(p->saveFile(false)) << name;
        EXPECT_EQ(readAll(broken), bytes) << name;
        EXPECT_TRUE(p->lastError().contains(QStringLiteral("cannot be read"))) << name;
        // Messages from both rounds pile up, hence last(); the text has to name the file
        // concerned.
        EXPECT_TRUE(host.messages.last().contains(broken)) << name;
    }
}

TEST_F(ProjectFileTest, WebProjectKeepsItsWebFolderAndServerSection)
{
    const QString dir = data(QStringLiteral("projects"));
    // The server profile the section names is one of the settings' profiles.
    AdmServerList& servers = CGlobalSetting::getInstance()->serverProfiles();
    // The server list belongs to the global settings, not to the fixture, so it is emptied before
    // use and again at the end. After that last clear the pointer named must not be used.
    servers.clear();
    auto tomcat = std::make_unique<AdmServerTC>();
    tomcat->setName(QStringLiteral("Tomcat"));
    tomcat->setHomePath(QStringLiteral("/usr/share/tomcat10"));
    AdmServer* named = servers.append(std::move(tomcat));
    // A second server is made the default, so getting named back proves that the profile was found
    // by its name and not by falling back.
    servers.setDefaultProfile(servers.append(std::make_unique<AdmServerTC>()));
    auto p = openProjectFile(dir + QStringLiteral("/Shop.cpj"), host.roles());
    ASSERT_TRUE(p);
    auto* web = dynamic_cast<AdmJspProject*>(p.get());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->getServer(), named);
    EXPECT_EQ(web->getWebRoot(), dir + QStringLiteral("/site"));
    // The test does not make this folder itself; opening the project is what creates it.
    EXPECT_TRUE(QFileInfo(dir + QStringLiteral("/site")).isDir()) << "the web root is created";
    EXPECT_EQ(web->getClassesDir(), dir + QStringLiteral("/site/WEB-INF/classes"));
    ASSERT_TRUE(p->saveFile(false));
    const QByteArray bytes = readAll(dir + QStringLiteral("/Shop.cpj"));
    EXPECT_TRUE(bytes.contains("homepath=\"/usr/share/tomcat10\""));
    EXPECT_TRUE(bytes.contains("startupPath=\"index.jsp\""));
    EXPECT_TRUE(bytes.contains("<webpages path=\"./site\""));
    EXPECT_EQ(sectionNames(dir + QStringLiteral("/Shop.cpj")).last(), QStringLiteral("serverprofiles"));
    servers.clear();
}

TEST_F(ProjectFileTest, CreateFileRefusesAnExistingProject)
{
    const QString ws = data(QStringLiteral("ws"));
    // The project has no path yet; the refusal comes from the file that is already at the target.
    auto p = createProjectOfType(0, host.roles());
    EXPECT_FALSE(p->createFile(ws + QStringLiteral("/Calc/Calc.cpj")));
    EXPECT_EQ(host.messages.value(0), QStringLiteral("Project already exists."));
    // Neither "new" nor "sub" exists, so createFile has to make the folders on the way.
    const QString fresh = tmp.path() + QStringLiteral("/new/sub/Fresh.cpj");
    p->setPath(fresh);
    EXPECT_TRUE(p->createFile(fresh));
    // A newly created file differs from one written by "save as": runprofiles comes before
    // dependency, and remotedebugprofiles is not there yet.
    EXPECT_EQ(sectionNames(fresh), (QStringList{"compile_project", "proj", "runprofiles", "dependency", "javadoc"}));
}

// A backslash in a project's name is a character of it: no folders are made from it, and the
// saved project reads back with its name and folders.
TEST_F(ProjectFileTest, BackslashInANameIsKeptAsACharacter)
{
    // The doubled backslash is one character in the string, so the folder is a single entry named
    // back\slash directly below tmp.
    const QString folder = tmp.path() + QStringLiteral("/back\\slash");
    const QString path = folder + QStringLiteral("/back\\slash.cpj");
    auto p = createProjectOfType(0);
    p->setPath(path);
    EXPECT_EQ(p->getName(), QStringLiteral("back\\slash"));
    EXPECT_EQ(p->getProjectFolder(), folder + QLatin1Char('/'));
    ASSERT_TRUE(p->createFile(path));
    ASSERT_TRUE(p->saveProjectFile(false));
    EXPECT_TRUE(QFileInfo(path).isFile());
    // This is the folder that would appear if the backslash were turned into a separator.
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + QStringLiteral("/back/slash")));
    auto again = openProjectFile(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getName(), QStringLiteral("back\\slash"));
    EXPECT_EQ(again->getProjectFolder(), folder + QLatin1Char('/'));
}

TEST_F(ProjectFileTest, RenameMovesTheFileOrChangesNothing)
{
    const QString ws = data(QStringLiteral("ws"));
    auto p = openProjectFile(ws + QStringLiteral("/Lib/Lib.cpj"), host.roles());
    ASSERT_TRUE(p);
    // The target folder does not exist, so the move fails, and the name must then stay "Lib"
    // instead of running ahead of the disk.
    EXPECT_FALSE(p->renameFile(tmp.path() + QStringLiteral("/no/such/folder/X.cpj")));
    EXPECT_EQ(p->getName(), QStringLiteral("Lib"));
    EXPECT_TRUE(p->renameFile(ws + QStringLiteral("/Lib/Core.cpj")));
    EXPECT_EQ(p->getName(), QStringLiteral("Core"));
    EXPECT_TRUE(QFile::exists(ws + QStringLiteral("/Lib/Core.cpj")));
    EXPECT_FALSE(QFile::exists(ws + QStringLiteral("/Lib/Lib.cpj")));
}

TEST_F(ProjectFileTest, ClassPathEntriesResolveAgainstTheProjectFolder)
{
    auto p = createProjectOfType(0, host.roles());
    // This path need not exist: entries are resolved as text against /p/app/.
    p->setPath(QStringLiteral("/p/app/App.cpj"));
    EXPECT_TRUE(p->getClasspath(false).isEmpty());
    // Relative entries start at the project folder, so "../shared/b.jar" climbs from /p/app to /p
    // and gives /p/shared/b.jar. Backslashes in an entry count as separators here, unlike in a
    // project's name.
    struct Case {
        const char* entry;
        const char* resolved;
    } cases[] = {
        {"./lib/a.jar", "/p/app/lib/a.jar"},
        {".\\lib\\a.jar", "/p/app/lib/a.jar"},
        {"../shared/b.jar", "/p/shared/b.jar"},
        {"..\\shared\\b.jar", "/p/shared/b.jar"},
        {"/abs/c.jar", "/abs/c.jar"},
        {"lib/d.jar", "/p/app/lib/d.jar"},
    };
    for (const Case& c : cases) {
        // With true the path comes bare and with false in double quotes; both forms end in the
        // separator ':' so that results can be strung together.
        EXPECT_EQ(p->resolveClasspathEntry(QString::fromLatin1(c.entry), true), QString::fromLatin1(c.resolved) + ':')
            << c.entry;
        EXPECT_EQ(p->resolveClasspathEntry(QString::fromLatin1(c.entry), false),
                  '"' + QString::fromLatin1(c.resolved) + QStringLiteral("\":"))
            << c.entry;
    }
}

TEST_F(ProjectFileTest, SourceLocationIsFoundBelowSourceThenOutputFolders)
{
    auto p = createProjectOfType(0, host.roles());
    const QString root = tmp.path() + QStringLiteral("/loc");
    p->setPath(root + QStringLiteral("/Loc.cpj"));
    p->addSourceFolder(root + QStringLiteral("/src1"));
    p->addSourceFolder(root + QStringLiteral("/src2"));
    p->setOutputRoot(root + QStringLiteral("/out"));
    QDir().mkpath(root + QStringLiteral("/src1"));
    QDir().mkpath(root + QStringLiteral("/src2/com/acme"));
    QDir().mkpath(root + QStringLiteral("/out/com/acme"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. Only the existence of these files matters.
    QFile(root + QStringLiteral("/src2/com/acme/Main.java")).open(QIODevice::WriteOnly);
    QFile(root + QStringLiteral("/out/com/acme/Gen.java")).open(QIODevice::WriteOnly);
    QFile(root + QStringLiteral("/src1/Top.java")).open(QIODevice::WriteOnly);
    // The type signature "Lcom/acme/Main;" gives the folder com/acme, to which the file name is
    // added. src1 has no such folder, so the search has to go on to src2.
    EXPECT_EQ(p->findSourceForLocation(QStringLiteral("Lcom/acme/Main;"), QStringLiteral("Main.java")),
              root + QStringLiteral("/src2/com/acme/Main.java"));
    // Gen.java exists only below the output root, so this hit shows that the search goes beyond
    // the source folders.
    EXPECT_EQ(p->findSourceForLocation(QStringLiteral("Lcom/acme/Gen;"), QStringLiteral("Gen.java")),
              root + QStringLiteral("/out/com/acme/Gen.java"));
    // A class without a package has no folder part, and its file is looked for directly in the
    // source folder.
    EXPECT_EQ(p->findSourceForLocation(QStringLiteral("LTop;"), QStringLiteral("Top.java")),
              root + QStringLiteral("/src1/Top.java"));
    EXPECT_TRUE(p->findSourceForLocation(QStringLiteral("Lx/Y;"), QStringLiteral("Y.java")).isEmpty());
    EXPECT_EQ(p->findSourceSubfolder(QString()), nullptr);
}

TEST_F(ProjectFileTest, SettingsLibraryIsSharedAndSurvivesTheProject)
{
    settings.useSettingsFile(QStringLiteral("settings/full.xml"));
    // The settings have to be loaded before the project opens, since the project looks up its
    // library there by name.
    ASSERT_TRUE(CGlobalSetting::getInstance()->loadSettings());
    AdmLibrary* junit = CGlobalSetting::getInstance()->findLibrary(QStringLiteral("junit"));
    ASSERT_TRUE(junit);
    {
        auto p = openProjectFile(data(QStringLiteral("ws")) + QStringLiteral("/Calc/Calc.cpj"), host.roles());
        ASSERT_TRUE(p);
        // Index 1 is the library between the two jars of Calc.cpj. Comparing pointers shows that
        // the project uses the settings' own object and not a copy.
        EXPECT_EQ(p->containers().at(1), junit);
    }
    // The project is destroyed by now and the library must still be alive. The lookup also ignores
    // case, since "JUnit" finds "junit".
    EXPECT_EQ(CGlobalSetting::getInstance()->findLibrary(QStringLiteral("JUnit")), junit);
    // Still one entry: opening the project did not add its own junit entry to the shared library.
    EXPECT_EQ(junit->entries().size(), 1u);
}
