/*
 * Follows a workspace through its life on disk: the .cws file with its projects and the active
 * one, and the .cwi file beside it with bookmarks, breakpoints, watches and open documents. The
 * two are separate steps: the path is set first, loadWorkspaceFile reads the projects, and
 * loadWorkspaceState restores the rest when it is called. Tests often rewrite one of the files
 * between these steps to see what a damaged, empty or renamed file does. The recording host plays
 * the user and the editor, so what was asked, reported, opened or closed is read from it.
 */
#include "ProjectTestSupport.h"
#include "support/TrickyXml.h"

#include "project/AdmCompiler.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"


namespace {

// Workspaces under test are locals of the test bodies, so they are gone before host, whose roles
// they were given, and before the folder their files are in.
class WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override { ws = copyTestData(tmp, QStringLiteral("ws")); }

    // Sets the path before loading, since the load takes its file from there. The result of the
    // load goes to loaded, so a test can still inspect the workspace after a failure; another call
    // overwrites it. The state file is not read here.
    std::unique_ptr<AdmWorkspace> open(const QString& name = QStringLiteral("Main.cws"))
    {
        auto w = std::make_unique<AdmWorkspace>(host.roles());
        w->setWorkspacePath(ws + QLatin1Char('/') + name);
        loaded = w->loadWorkspaceFile();
        return w;
    }

    // Keeps the order of the project list, so comparisons with it check the order as well.
    QStringList projectNames(const AdmWorkspace& w)
    {
        QStringList names;
        for (const auto& p : w.projects())
            names.append(p->getName());
        return names;
    }

    SettingsSandbox settings;
    RecordingRoles host;
    QTemporaryDir tmp;
    QString ws;
    bool loaded = false;
};

} // namespace

TEST_F(WorkspaceTest, LoadsProjectsSkipsMissingOnesAndActivatesByName)
{
    auto w = open();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(w->getName(), QStringLiteral("Main"));
    EXPECT_EQ(projectNames(*w), (QStringList{"Calc", "Lib"}));
    ASSERT_TRUE(w->getActiveProject());
    // Lib is second in the list, so it can only be active because the file names it; the fallback
    // would have chosen Calc.
    EXPECT_EQ(w->getActiveProject()->getName(), QStringLiteral("Lib"));
    // Skipping a missing project does not count as a change to the workspace.
    EXPECT_FALSE(w->isModified());
    ASSERT_EQ(host.messages.size(), 1) << "the missing project is reported";
    EXPECT_TRUE(host.messages[0].endsWith(QStringLiteral("Project file not exist.")));
    // Each loaded project has to point back to the workspace that holds it.
    for (const auto& p : w->projects())
        EXPECT_EQ(p->getWorkspace(), w.get());
}

TEST_F(WorkspaceTest, SaveKeepsForeignSectionsAndReloadsTheSameWorkspace)
{
    auto w = open();
    // The load left nothing to save, so the workspace is marked as changed before the save is
    // tried.
    w->setModified(true);
    ASSERT_TRUE(w->saveFile(false));
    EXPECT_FALSE(w->isModified());
    const QString path = ws + QStringLiteral("/Main.cws");
    // A section of another owner is kept, in its place before the workspace section.
    EXPECT_EQ(sectionNames(path), (QStringList{"foreign", "workspace"}));
    const QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.contains("<proj>./Calc/Calc.cpj</proj>"));
    EXPECT_TRUE(bytes.contains("<proj>./Lib/Lib.cpj</proj>"));
    EXPECT_TRUE(bytes.contains("<activeproj>Lib</activeproj>"));
    EXPECT_TRUE(bytes.contains("formatVersion=\"1\""));

    // Reads the file just written into a second workspace while the first is still alive; the two
    // share no model objects.
    auto again = open();
    EXPECT_EQ(projectNames(*again), (QStringList{"Calc", "Lib"}));
    EXPECT_EQ(again->getActiveProject()->getName(), QStringLiteral("Lib"));
}

TEST_F(WorkspaceTest, ProjectsOutsideTheFolderKeepTheirFullPath)
{
    auto w = std::make_unique<AdmWorkspace>(host.roles());
    // The workspace lies beside the folder of the project and not above it, so there is no "./"
    // form for the project's path.
    w->setWorkspacePath(tmp.path() + QStringLiteral("/elsewhere/Other.cws"));
    // Setting the path does not need the folder; only the save further down does.
    QDir().mkpath(tmp.path() + QStringLiteral("/elsewhere"));
    auto p = openProjectFile(ws + QStringLiteral("/Calc/Calc.cpj"), host.roles());
    ASSERT_TRUE(p);
    // The workspace takes over the project here, so p must not be used afterwards.
    ASSERT_TRUE(w->addProject(std::move(p), true));
    ASSERT_TRUE(w->saveFile(false));
    EXPECT_TRUE(readAll(w->getPath()).contains(("<proj>" + ws + "/Calc/Calc.cpj</proj>").toUtf8()));
    auto again = std::make_unique<AdmWorkspace>(host.roles());
    again->setWorkspacePath(w->getPath());
    // The stored full path also has to lead back to the project, not merely appear in the file.
    ASSERT_TRUE(again->loadWorkspaceFile());
    EXPECT_EQ(projectNames(*again), QStringList{"Calc"});
}

TEST_F(WorkspaceTest, ActiveProjectNameIsCaseSensitiveAndFallsBackToTheFirst)
{
    const QString path = ws + QStringLiteral("/Main.cws");
    QByteArray bytes = readAll(path);
    // Only the case of the stored name is changed. "lib" then matches no project, and the first
    // one, Calc, becomes active.
    bytes.replace("<activeproj>Lib</activeproj>", "<activeproj>lib</activeproj>");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing flushes the bytes, so the load below sees the changed file and not a partly written
    // one.
    f.close();
    auto w = open();
    EXPECT_EQ(w->getActiveProject()->getName(), QStringLiteral("Calc"));
}

TEST_F(WorkspaceTest, BrokenWorkspaceFilesLoadNothing)
{
    // A false result stands for XML that cannot be read. Well-formed files load with true even
    // when they have no workspace section, an empty list, or proj elements without a path in them;
    // in all four cases no project is added.
    struct Case {
        const char* bytes;
        bool result;
    } cases[] = {
        {"<project><target name='workspace'><projs><proj>./Calc/Calc.cpj", false}, // truncated
        {"<project version='030001'><target name='other'/></project>", true},      // no workspace section
        {"<project><target name='workspace'><projs/><setting/></target></project>", true},
        {"<project><target name='workspace'><projs><proj/><proj><x/></proj></projs></target></project>", true},
    };
    for (const Case& c : cases) {
        QFile f(ws + QStringLiteral("/Broken.cws"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        // A new workspace for each case, so projects from an earlier one cannot hide a mistake.
        auto w = open(QStringLiteral("Broken.cws"));
        EXPECT_EQ(loaded, c.result) << c.bytes;
        EXPECT_TRUE(w->projects().empty()) << c.bytes;
        // The fallback to the first project has nothing to choose from in an empty list and must
        // give null.
        EXPECT_EQ(w->getActiveProject(), nullptr) << c.bytes;
    }
}

TEST_F(WorkspaceTest, SameNameIsRefusedAndRemovingTheActiveOneActivatesTheFirst)
{
    auto w = open();
    // Opened outside the workspace this works, as the name is only compared when a project is
    // added.
    auto dup = openProjectFile(ws + QStringLiteral("/Lib/Lib.cpj"), host.roles());
    ASSERT_TRUE(dup);
    // open() has already reported the missing project of Main.cws, so the list is emptied to make
    // the refusal the first message.
    host.messages.clear();
    EXPECT_FALSE(w->addProject(std::move(dup), false));
    EXPECT_EQ(host.messages.value(0), QStringLiteral("Error: Project with the same name already exists."));
    // Lib is active, so removing it hands over to Calc as the first one left; removing Calc as
    // well leaves no active project.
    EXPECT_TRUE(w->removeProject(w->getActiveProject()));
    EXPECT_EQ(w->getActiveProject()->getName(), QStringLiteral("Calc"));
    EXPECT_TRUE(w->removeProject(w->getActiveProject()));
    EXPECT_EQ(w->getActiveProject(), nullptr);
    EXPECT_TRUE(w->isModified());
}

TEST_F(WorkspaceTest, UntitledSaveAsksForAFileAndCancelKeepsItUntitled)
{
    AdmWorkspace w(host.roles());
    w.setModified(true);
    // No saveAnswer has been set, which stands for a cancelled dialog. The workspace stays
    // untitled and modified, so nothing is lost and the user can try again.
    EXPECT_FALSE(w.saveFile(false));
    EXPECT_TRUE(w.isUntitled());
    EXPECT_TRUE(w.isModified());
    ASSERT_EQ(host.saveDialogs.size(), 1);
    // The recorded dialog text ends with the file filter, a label and a pattern divided by bars.
    EXPECT_TRUE(host.saveDialogs[0].endsWith(QStringLiteral("Workspace Files (*.cws)|*.cws||")));

    host.saveAnswer = tmp.path() + QStringLiteral("/Fresh.cws");
    // Even with false, which would normally write to the known path, an untitled workspace has to
    // ask for a file.
    EXPECT_TRUE(w.saveFile(false));
    EXPECT_FALSE(w.isUntitled());
    EXPECT_EQ(w.getName(), QStringLiteral("Fresh"));
    EXPECT_EQ(sectionNames(host.saveAnswer), QStringList{"workspace"});
}

TEST_F(WorkspaceTest, StateFileRoundTripsBookmarksBreakpointsAndWatches)
{
    auto w = open();
    w->loadWorkspaceState();
    ASSERT_EQ(w->bookmarks().size(), 3u);
    EXPECT_EQ(w->bookmarks()[0]->name, QStringLiteral("b1"));
    EXPECT_EQ(w->bookmarks()[0]->line, 4);
    EXPECT_EQ(w->bookmarks()[0]->col, 2);
    EXPECT_EQ(w->bookmarks()[1]->line, -1);
    EXPECT_EQ(w->bookmarks()[1]->col, 0);
    EXPECT_EQ(w->bookmarks()[2]->line, -1) << "a line that is not a number is logged and left at its default";
    ASSERT_EQ(w->breakpoints().size(), 2u);
    EXPECT_EQ(w->breakpoints()[0]->line, 10);
    EXPECT_TRUE(w->breakpoints()[1]->fileLocation.isEmpty());
    // A watch with empty text keeps its place in the list and is not dropped.
    EXPECT_EQ(w->watches(), (QStringList{"a + b", ""}));
    // The counter for new bookmarks comes from the state file but lives in the host, so loading
    // changes the host.
    EXPECT_EQ(host.nextNewBookmarkId(), 7);
    // Documents: the existing one opens at its line and is activated; the missing one is reported.
    EXPECT_EQ(host.opened, QStringList{ws + QStringLiteral("/Calc/src/Main.java:12")});
    EXPECT_EQ(host.activated, ws + QStringLiteral("/Calc/src/Main.java"));
    EXPECT_EQ(host.messages.last(), QStringLiteral("Error: Gone.java not found."));

    // Saving advances the counter even when no bookmark was added: 7 becomes 8 and then 9.
    ASSERT_TRUE(w->saveWorkspaceState());
    EXPECT_EQ(host.nextNewBookmarkId(), 8);
    ASSERT_TRUE(w->saveWorkspaceState());
    EXPECT_EQ(host.nextNewBookmarkId(), 9) << "every save advances the counter";
    const QString state = ws + QStringLiteral("/Main.cwi");
    EXPECT_EQ(sectionNames(state), (QStringList{"workspacelayout", "bookmarks", "breakpoints", "watches"}));

    // No workspace file is loaded here: the path alone is enough to find Main.cwi beside Main.cws.
    AdmWorkspace reread(host.roles());
    reread.setWorkspacePath(ws + QStringLiteral("/Main.cws"));
    reread.loadWorkspaceState();
    ASSERT_EQ(reread.bookmarks().size(), 3u);
    EXPECT_EQ(reread.bookmarks()[0]->fileLocation, w->bookmarks()[0]->fileLocation);
    EXPECT_EQ(reread.breakpoints().size(), 2u);
    EXPECT_EQ(reread.watches(), w->watches());
    // The file holds the number after its advance; had it been stored before, this load would set
    // the host back to 8.
    EXPECT_EQ(host.nextNewBookmarkId(), 9);
}

TEST_F(WorkspaceTest, LoadLastOpenFilesOffRestoresMarksButOpensNoDocument)
{
    // Must be off before loadWorkspaceState, which is where documents would be opened. Bookmarks
    // do not depend on it.
    CGlobalSetting::getInstance()->loadLastOpenFiles = false;
    auto w = open();
    w->loadWorkspaceState();
    EXPECT_EQ(w->bookmarks().size(), 3u);
    EXPECT_TRUE(host.opened.isEmpty());
}

TEST_F(WorkspaceTest, FirstSaveOfANewStateFileWritesEverySection)
{
    auto w = open();
    // The test data brings a state file along; it has to go so that the save starts from nothing.
    QFile::remove(ws + QStringLiteral("/Main.cwi"));
    // The struct is built with braces first and then moved into the new object, as make_unique
    // itself passes its arguments in parentheses.
    w->bookmarks().push_back(std::make_unique<ADMBOOKMARK>(ADMBOOKMARK{"bm", "/w/ä.java", 3, 1}));
    w->breakpoints().push_back(std::make_unique<ADMBREAKPOINT>(ADMBREAKPOINT{"/w/ä.java", 5}));
    w->watches().append(QStringLiteral("x.y()"));
    // Three documents stand for three cases: one below the workspace folder, one outside it, and
    // one with no path. Of the two files with a path, only the first may appear in the state file.
    host.documents = {{ws + QStringLiteral("/Calc/src/Main.java"), 4, true, true, 0},
                      {QStringLiteral("/outside/Loose.java"), 1, true, true, 2},
                      {QString(), 0, false, true, 0}};
    host.activeDocument = ws + QStringLiteral("/Calc/src/Main.java");
    ASSERT_TRUE(w->saveWorkspaceState());
    const QString state = ws + QStringLiteral("/Main.cwi");
    EXPECT_EQ(sectionNames(state), (QStringList{"workspacelayout", "bookmarks", "breakpoints", "watches"}));
    const QByteArray bytes = readAll(state);
    // Paths below the workspace folder are stored with "./", for documents and for the active
    // document alike.
    EXPECT_TRUE(bytes.contains("<path>./Calc/src/Main.java</path>"));
    EXPECT_FALSE(bytes.contains("Loose.java")) << "files opened outside the workspace are not listed";
    EXPECT_TRUE(bytes.contains("<activedocument>./Calc/src/Main.java</activedocument>"));

    AdmWorkspace reread(host.roles());
    reread.setWorkspacePath(ws + QStringLiteral("/Main.cws"));
    reread.loadWorkspaceState();
    ASSERT_EQ(reread.bookmarks().size(), 1u);
    // The bookmark lies outside the workspace, and its path with the umlaut has to come back
    // unchanged.
    EXPECT_EQ(reread.bookmarks()[0]->fileLocation, QStringLiteral("/w/ä.java"));
    ASSERT_EQ(reread.breakpoints().size(), 1u);
    EXPECT_EQ(reread.watches(), QStringList{"x.y()"});
}

TEST_F(WorkspaceTest, CloseReportsAnUnwritableStateFileAndStillCloses)
{
    auto w = open();
    // A folder in the state file's place cannot be replaced by a file (also not by root).
    ASSERT_TRUE(QFile::remove(ws + QStringLiteral("/Main.cwi")));
    // The inner folder keeps Main.cwi from being an empty directory, which could simply be removed
    // to make room for the file.
    ASSERT_TRUE(QDir().mkpath(ws + QStringLiteral("/Main.cwi/occupied")));
    // The state file cannot be written, yet closing has to go through: the user gets a message and
    // is not held in a workspace that will not close.
    const bool closed = w->closeWorkspace();
    EXPECT_TRUE(closed);
    ASSERT_FALSE(host.messages.isEmpty());
    EXPECT_TRUE(host.messages.last().startsWith(QStringLiteral("Error: Cannot save the workspace state"))) << host.messages.last().toStdString();
    // The rest of the closing still happens: documents are closed once, the bookmarks are emptied
    // and the workspace enters the recent list.
    EXPECT_EQ(host.documentsClosed, 1);
    EXPECT_TRUE(w->bookmarks().empty());
    EXPECT_EQ(host.recent, QStringList{ws + QStringLiteral("/Main.cws")});
}

TEST_F(WorkspaceTest, CloseAsksForModifiedProjectsAndCancelStops)
{
    auto w = open();
    w->projects()[0]->setModified(true);
    // Cancel has to take effect before anything is torn down, which is why no document may have
    // been closed at this point.
    host.answers = {ProjectPrompts::Cancel};
    EXPECT_FALSE(w->closeWorkspace());
    EXPECT_EQ(host.questions.value(0), QStringLiteral("Save Project Calc?"));
    EXPECT_EQ(host.documentsClosed, 0);

    // No leaves the project unsaved but lets the close go on, in contrast to Cancel.
    host.answers = {ProjectPrompts::No};
    // Emptied so that the whole list can be compared: the one question left is about the project,
    // and none about the workspace may join it.
    host.questions.clear();
    EXPECT_TRUE(w->closeWorkspace());
    EXPECT_EQ(host.questions, QStringList{"Save Project Calc?"}) << "an unmodified titled workspace asks nothing";
}

TEST_F(WorkspaceTest, RenamedWorkspaceLooksForTheStateFileUnderItsNewName)
{
    auto w = open();
    ASSERT_TRUE(w->renameFile(ws + QStringLiteral("/Renamed.cws")));
    EXPECT_EQ(w->getName(), QStringLiteral("Renamed"));
    // The state path follows the workspace's new name at once, but the old state file is not moved
    // along.
    EXPECT_EQ(w->getStatePath(), ws + QStringLiteral("/Renamed.cwi"));
    EXPECT_TRUE(w->isModified());
    // There is no Renamed.cwi, so this load finds nothing and leaves the lists empty; Main.cwi
    // stays where it was.
    w->loadWorkspaceState();
    EXPECT_TRUE(w->bookmarks().empty());
    EXPECT_TRUE(QFile::exists(ws + QStringLiteral("/Main.cwi")));
}

// A state file that cannot be read restores nothing; the user is told which file, what is
// wrong and where it is kept, and the next save writes a new one beside the kept bytes.
TEST_F(WorkspaceTest, BrokenStateFilesAreToldKeptAsideAndStartedAnew)
{
    // The first case breaks off in the middle of a tag and the second is well formed but has the
    // wrong root element; the shared table adds its own cases.
    QList<TrickyXml> cases = {
        {QStringLiteral("truncated"), "<project><target name='bookmarks' nextnewbookmarkid='3'><bookmark name='x'"},
        {QStringLiteral("wrong root"), "<state><target name='bookmarks'><bookmark name='x'/></target></state>"},
    };
    cases += trickyXmlTable("project", "version=\"030001\"");
    const QString path = ws + QStringLiteral("/Main.cwi");
    for (const TrickyXml& c : cases) {
        // Puts the name of the case into a failure message, since all cases run through the same
        // lines.
        SCOPED_TRACE(c.name.toStdString());
        // Main.cws loads normally. The state file can be replaced after this because open() does
        // not read it.
        auto w = open();
        // Removes the copy kept by the previous case; otherwise the comparison below could be made
        // against old bytes.
        QFile::remove(path + QStringLiteral(".bak"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        // Starts from a known value: the truncated case carries nextnewbookmarkid='3' ahead of its
        // break, and that 3 must not reach the host from a file that is refused as a whole.
        host.setNextNewBookmarkId(0);
        // Drops what open() reported, so that the single message counted below is the one about
        // the state file.
        host.messages.clear();
        w->loadWorkspaceState();
        EXPECT_TRUE(w->bookmarks().empty());
        EXPECT_EQ(host.nextNewBookmarkId(), 0);
        ASSERT_EQ(host.messages.size(), 1);
        for (const QString& part : {QStringLiteral("The file ") + path + QStringLiteral(" cannot be read: "),
                                    QStringLiteral("It is kept as ") + path + QStringLiteral(".bak"),
                                    QStringLiteral("bookmarks, breakpoints and watches are not restored")})
            EXPECT_TRUE(host.messages[0].contains(part)) << part.toStdString() << " not in " << host.messages[0].toStdString();
        EXPECT_EQ(readAll(path + QStringLiteral(".bak")), c.bytes);
        // With the broken file set aside, the save can write all four sections, and it must leave
        // the .bak copy as it is.
        EXPECT_TRUE(w->saveWorkspaceState());
        EXPECT_EQ(sectionNames(path), (QStringList{"workspacelayout", "bookmarks", "breakpoints", "watches"}));
        EXPECT_EQ(readAll(path + QStringLiteral(".bak")), c.bytes);
    }
}

// Workspace and project files of the table are refused with the reason, and load nothing.
TEST_F(WorkspaceTest, WorkspaceAndProjectFilesThatHideTheirNestingAreRefused)
{
    for (const TrickyXml& c : trickyXmlTable("project", "version=\"030001\"")) {
        SCOPED_TRACE(c.name.toStdString());
        // The same bytes are tried under both extensions, since workspaces and projects are loaded
        // through different calls.
        for (const QString name : {QStringLiteral("Tricky.cws"), QStringLiteral("Tricky.cpj")}) {
            const QString path = ws + QLatin1Char('/') + name;
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
            f.close();
            host.messages.clear();
            // The two loaders report differently: the workspace gives false and keeps the reason
            // in lastError, while a project gives null and tells the host.
            if (name.endsWith(QStringLiteral(".cws"))) {
                auto w = open(name);
                EXPECT_FALSE(loaded);
                EXPECT_TRUE(w->lastError().contains(trickyXmlFault())) << w->lastError().toStdString();
            } else {
                EXPECT_EQ(openProjectFile(path, host.roles()), nullptr);
                ASSERT_EQ(host.messages.size(), 1);
                EXPECT_TRUE(host.messages[0].contains(trickyXmlFault())) << host.messages[0].toStdString();
            }
            // A refused file has to stay as it was, byte for byte, for both extensions.
            EXPECT_EQ(readAll(path), c.bytes);
        }
    }
}

TEST_F(WorkspaceTest, EmptyStateFileIsRebuiltWhole)
{
    auto w = open();
    QFile f(ws + QStringLiteral("/Main.cwi"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Opening with Truncate and closing at once leaves a file of zero bytes. Unlike a broken state
    // file, it does not stand in the way of the next save.
    f.close();
    w->loadWorkspaceState();
    EXPECT_TRUE(w->bookmarks().empty());
    ASSERT_TRUE(w->saveWorkspaceState());
    // Having no sections to keep, the save has to write all four and not just those it has data
    // for.
    EXPECT_EQ(sectionNames(ws + QStringLiteral("/Main.cwi")),
              (QStringList{"workspacelayout", "bookmarks", "breakpoints", "watches"}));
}

// A file that is no workspace file is refused at the load, and nothing ever writes over it;
// neither over one that became unreadable after the load.
TEST_F(WorkspaceTest, WorkspaceFileThatCannotBeReadIsNeverWritten)
{
    // Well-formed XML with a foreign root: it can be parsed, but it is not a workspace, and the
    // user's data in it must not be replaced.
    const QByteArray foreign("<settings><keep>user data</keep></settings>");
    const QString path = ws + QStringLiteral("/Foreign.cws");
    {
        // The block closes the file before the workspace tries to load it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(foreign);
    }
    AdmWorkspace w(host.roles());
    w.setWorkspacePath(path);
    EXPECT_FALSE(w.loadWorkspaceFile());
    host.messages.clear();
    // Marked as changed so that the save has something to write and is stopped by the unreadable
    // file alone.
    w.setModified(true);
    EXPECT_FALSE(w.saveWorkspaceFile(false));
    EXPECT_FALSE(w.saveWorkspaceFile(false));  // the periodic save: told once
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), foreign);
    f.close();
    // Two failed saves but one message: a save that repeats by itself must not report the same
    // fault each time.
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains(QStringLiteral("the existing file cannot be read"))) << host.messages[0].toStdString();

    // Read, then broken behind the workspace's back.
    auto opened = open();
    const QString mainPath = ws + QStringLiteral("/Main.cws");
    {
        // This workspace was loaded properly before its file is cut short, so the refusal cannot
        // rest on the earlier load; the save has to look at the file again.
        QFile broken(mainPath);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("<project><target name='workspace'><projs>");
    }
    opened->setModified(true);
    EXPECT_FALSE(opened->saveWorkspaceFile(false));
    QFile again(mainPath);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The damaged bytes are still there, so the user can recover from them what is left.
    EXPECT_EQ(again.readAll(), QByteArray("<project><target name='workspace'><projs>"));
}

TEST_F(WorkspaceTest, NonAsciiFoldersRoundTripThroughTheWorkspaceFile)
{
    const QString folder = tmp.path() + QStringLiteral("/Arbeitsbereich Ärger");
    QDir().mkpath(folder);
    AdmWorkspace w(host.roles());
    w.setWorkspacePath(folder + QStringLiteral("/Größe.cws"));
    // The project lies outside the workspace folder, so its full path, with the non-ASCII names in
    // it, goes into the file.
    auto p = openProjectFile(ws + QStringLiteral("/Ünïcödé/Ünïcödé.cpj"), host.roles());
    ASSERT_TRUE(p);
    ASSERT_TRUE(w.addProject(std::move(p), true));
    ASSERT_TRUE(w.saveFile(false));
    w.bookmarks().push_back(std::make_unique<ADMBOOKMARK>(ADMBOOKMARK{"ä", folder + QStringLiteral("/Ä.java"), 1, 0}));
    ASSERT_TRUE(w.saveWorkspaceState());
    // The state file takes the name of the workspace with .cwi in place of .cws, and the umlaut
    // and the sharp s have to survive that.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Größe.cwi")));

    AdmWorkspace again(host.roles());
    again.setWorkspacePath(folder + QStringLiteral("/Größe.cws"));
    ASSERT_TRUE(again.loadWorkspaceFile());
    EXPECT_EQ(projectNames(again), QStringList{QStringLiteral("Ünïcödé")});
    EXPECT_EQ(again.getActiveProject()->getName(), QStringLiteral("Ünïcödé"));
    // Bookmarks come only with this second step; loadWorkspaceFile has so far brought back the
    // projects and the active one.
    again.loadWorkspaceState();
    ASSERT_EQ(again.bookmarks().size(), 1u);
    EXPECT_EQ(again.bookmarks()[0]->fileLocation, folder + QStringLiteral("/Ä.java"));
}

TEST_F(WorkspaceTest, ActiveProjectDoesNotChangeUnderTheDebugger)
{
    auto w = open();
    AdmProject* lib = w->getActiveProject();
    AdmProject* calc = w->findProject(QStringLiteral("Calc"));
    // Taken as a baseline because opening the workspace may already have switched the JDK.
    const int switches = host.jdkSwitches;
    // Set on the active project: a state other than 0 there stops the switch to Calc, though Calc
    // itself is not being debugged.
    lib->debugState = 2;
    w->setActiveProject(calc);
    EXPECT_EQ(w->getActiveProject(), lib);
    EXPECT_EQ(host.messages.last(), QStringLiteral("Error: Cannot change active project under debugger mode."));
    // With the state back at 0 the same call goes through, so it was the debugger state alone that
    // held it back.
    lib->debugState = 0;
    w->setActiveProject(calc);
    EXPECT_EQ(w->getActiveProject(), calc);
    // The baseline was taken before both attempts, so exactly one more switch also shows that the
    // refused one did not touch the JDK.
    EXPECT_EQ(host.jdkSwitches, switches + 1) << "the code model follows the active project's JDK";
    EXPECT_EQ(w->findProject(QStringLiteral("calc")), nullptr) << "names compare with case";
}
