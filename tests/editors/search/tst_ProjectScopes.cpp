// The workspace and project scopes over a real workspace on disk: which projects and files
// each scope takes, in which order, through the masks, the text test and the open views.
#include "SearchTestSupport.h"

#include "editors/search/SearchPageOwner.h"
#include "editors/search/SearchSetCollector.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "project/ProjectRoles.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputSearch.h"
#include "support/FileKinds.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

class WorkspaceOwner : public SearchPageOwner
{
public:
    AdmWorkspace* workspace() override { return ws; }
    AdmWorkspace* ws = nullptr;
};

class ProjectScopesTest : public SearchFixture
{
protected:
    void SetUp() override
    {
        CGlobalSetting::getInstance(); // its file-type table tells the known files
        // The project tests' workspace: Calc (sources in src), Lib (the active project, sources
        // in src/main) and a project file that is missing.
        const QString from = QStringLiteral(QUENDRAIL_SOURCE_DIR "/tests/project/data/ws");
        root = dir.filePath(QStringLiteral("ws"));
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = root + source.mid(from.size());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
            ASSERT_TRUE(QFile::copy(source, target));
        }
        add(QStringLiteral("Calc/src/calc/Util.java"), "class Util { int total; }\n");
        add(QStringLiteral("Calc/src/readme.txt"), "total\n");
        add(QStringLiteral("Calc/src/broken.txt"), QByteArray("total\0\0", 7)); // not text
        add(QStringLiteral("Calc/src/picture.png"), "total\n");                  // not a known type
        add(QStringLiteral("Lib/src/main/lib/Sum.java"), "class Sum { int total; }\n");
        add(QStringLiteral("Lib/src/main/lib/Sum.xml"), "<total/>\n");
        workspace = std::make_unique<AdmWorkspace>(roles);
        workspace->setWorkspacePath(root + QStringLiteral("/Main.cws"));
        ASSERT_TRUE(workspace->loadWorkspaceFile());
        ASSERT_EQ(2u, workspace->projects().size());
        owner.ws = workspace.get();
    }
    void add(const QString& relative, const QByteArray& bytes)
    {
        const QString path = root + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        writeFile(path, bytes);
    }
    // The files of the set, relative to the workspace; open views as "view:" and the path.
    QStringList collect(int scope, const QString& masks)
    {
        collectScope(engine, editors, owner, QStringLiteral("total"), scope, 0, masks);
        QStringList set;
        for (int i = 0; i < engine.openCount() + engine.closedCount(); ++i) {
            const QString name = engine.getFileName(i);
            set.append((i < engine.openCount() ? QStringLiteral("view:") : QString()) + QDir(root).relativeFilePath(name));
        }
        return set;
    }

    ProjectRoles roles = ProjectRoles::quiet();
    std::unique_ptr<AdmWorkspace> workspace;
    WorkspaceOwner owner;
    QString root;
};

} // namespace

TEST_F(ProjectScopesTest, EachScopeTakesItsProjectsTextFilesThroughTheMasks)
{
    struct Case
    {
        int scope;
        const char* masks;
        QStringList files;
    };
    const std::vector<Case> cases = {
        {ScopeProject, "*.*", {"Lib/src/main/lib/Sum.java", "Lib/src/main/lib/Sum.xml"}},
        {ScopeProject, "*.java", {"Lib/src/main/lib/Sum.java"}},
        {ScopeWorkspace, "*.*",
         {"Calc/src/Main.java", "Calc/src/calc/Util.java", "Calc/src/readme.txt", "Lib/src/main/lib/Sum.java", "Lib/src/main/lib/Sum.xml"}},
        {ScopeWorkspace, "*.java;*.jsp;*.xml;*.txt",
         {"Calc/src/Main.java", "Calc/src/calc/Util.java", "Calc/src/readme.txt", "Lib/src/main/lib/Sum.java", "Lib/src/main/lib/Sum.xml"}},
        {ScopeWorkspace, "*.txt", {"Calc/src/readme.txt"}},
        {ScopeWorkspace, "*.jsp", {}},
    };
    for (const Case& c : cases) {
        QStringList got = collect(c.scope, QLatin1String(c.masks));
        QStringList expected = c.files;
        // The folder order of a project follows its model; the set of files is what counts
        // across projects, and the projects keep their order.
        const auto projectOf = [](const QString& f) { return f.section(QLatin1Char('/'), 0, 0); };
        QStringList gotProjects, expectedProjects;
        for (const QString& f : got)
            if (gotProjects.isEmpty() || gotProjects.last() != projectOf(f))
                gotProjects.append(projectOf(f));
        for (const QString& f : expected)
            if (expectedProjects.isEmpty() || expectedProjects.last() != projectOf(f))
                expectedProjects.append(projectOf(f));
        EXPECT_EQ(expectedProjects, gotProjects) << c.scope << " " << c.masks;
        got.sort();
        expected.sort();
        EXPECT_EQ(expected, got) << c.scope << " " << c.masks;
    }
}

TEST_F(ProjectScopesTest, AnOpenFileIsSearchedInItsView)
{
    VemtoView* view = editors.open(root + QStringLiteral("/Lib/src/main/lib/Sum.java"));
    ASSERT_NE(nullptr, view);
    const QStringList set = collect(ScopeProject, QStringLiteral("*.*"));
    EXPECT_EQ((QStringList{"view:Lib/src/main/lib/Sum.java", "Lib/src/main/lib/Sum.xml"}), set);
}

TEST_F(ProjectScopesTest, FindNextGoesFromFileToFileOfTheProject)
{
    collect(ScopeProject, QStringLiteral("*.*"));
    engine.findNext();
    ASSERT_NE(nullptr, editors.active);
    EXPECT_TRUE(editors.active->GetDocument()->path().endsWith(QStringLiteral("Sum.java")));
    EXPECT_EQ(QByteArray("total"), selectedText(editors.active));
    engine.findNext();
    EXPECT_TRUE(editors.active->GetDocument()->path().endsWith(QStringLiteral("Sum.xml")));
    EXPECT_EQ(QByteArray("total"), selectedText(editors.active));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
}

TEST_F(ProjectScopesTest, WithoutAWorkspaceTheProjectScopesAreEmpty)
{
    owner.ws = nullptr;
    for (int scope : {ScopeWorkspace, ScopeProject}) {
        EXPECT_TRUE(collect(scope, QStringLiteral("*.*")).isEmpty()) << scope;
        engine.findNext();
    }
    EXPECT_EQ((QStringList{"No available document found", "No available document found"}), messages());
}


// A file with a UTF-16 mark is full of zero bytes and still text: the project, the workspace
// and the folder scopes all search it, and Replace All writes it back in its own encoding.
TEST_F(ProjectScopesTest, UnicodeFilesWithAMarkAreSearchedAndReplacedInEveryScope)
{
    const auto utf16be = [](const QString& text) {
        QByteArray bytes("\xFE\xFF", 2);
        for (const QChar c : text) {
            bytes.append(char(c.unicode() >> 8));
            bytes.append(char(c.unicode() & 0xFF));
        }
        return bytes;
    };
    const QString folder = root + QStringLiteral("/Lib/src/main/lib");
    const QString le = folder + QStringLiteral("/wide-le.txt");
    const QString be = folder + QStringLiteral("/wide-be.txt");
    const QString before = QString::fromUtf8("int total; // K\u00f6ln\r\n");
    QString after = before;
    after.replace(QStringLiteral("total"), QStringLiteral("sum"));
    const struct
    {
        const char* name;
        int scope;
    } scopes[] = {{"project", ScopeProject}, {"workspace", ScopeWorkspace}, {"folder", ScopePath}};
    for (const auto& s : scopes) {
        SCOPED_TRACE(s.name);
        add(QStringLiteral("Lib/src/main/lib/wide-le.txt"), utf16le(before));
        add(QStringLiteral("Lib/src/main/lib/wide-be.txt"), utf16be(before));
        SearchOptions o = options(QStringLiteral("total"), QStringLiteral("sum"));
        o.scope = s.scope;
        engine.clearSet();
        engine.setOptions(o);
        if (s.scope == ScopePath)
            engine.addFolder(folder, false);
        else
            SearchSetCollector(editors, owner).CollectSearchSet(engine);
        QStringList set;
        for (int i = 0; i < engine.openCount() + engine.closedCount(); ++i)
            set.append(engine.getFileName(i));
        EXPECT_TRUE(set.contains(le) && set.contains(be)) << set.join(QLatin1Char(' ')).toStdString();
        prompts.asked.clear();
        engine.replaceAll(QString(), false);
        EXPECT_EQ(readFile(le), utf16le(after));
        EXPECT_EQ(readFile(be), utf16be(after));
    }
}

// A named pipe and a device among the files of every scope (the project's, the workspace's, a
// folder's, or the path itself): the search never opens them for reading, passes over each
// with a line in the Search pane, and finds what the plain files hold.
TEST_F(ProjectScopesTest, FindInFilesPassesOverAPipeAndADeviceWithALineInEachScope)
{
    const QString lib = root + QStringLiteral("/Lib/src/main/lib/");
    const QString pipe = lib + QStringLiteral("P.java");
    const QString device = lib + QStringLiteral("Z.txt");
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0644) != 0
        || ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0644, makedev(1, 5)) != 0)
        GTEST_SKIP() << FileKinds::skipMessage();
    // The workspace read again finds the new entries in the project's folders.
    workspace = std::make_unique<AdmWorkspace>(roles);
    workspace->setWorkspacePath(root + QStringLiteral("/Main.cws"));
    ASSERT_TRUE(workspace->loadWorkspaceFile());
    owner.ws = workspace.get();
    struct Case
    {
        const char* name;
        int scope;
        QString path; // the searched path of the path scope
        bool deviceInSet;
    };
    const Case cases[] = {
        {"project", ScopeProject, QString(), true},
        {"workspace", ScopeWorkspace, QString(), true},
        {"folder", ScopePath, lib, true},
        {"the pipe itself", ScopePath, pipe, false},
    };
    for (const Case& c : cases) {
        PanOutputSearch pane;
        engine.setOutputPane(&pane);
        SearchOptions o;
        o.findText = QStringLiteral("total");
        o.scope = c.scope;
        o.fileMasks = QStringLiteral("*.*");
        o.folder = c.path;
        o.includeSubfolders = 1;
        engine.setOptions(o);
        {
            HangWatch watch(std::string("Find in Files, scope ") + c.name);
            SearchSetCollector(editors, owner).CollectSearchSet(engine);
            engine.findInFiles();
        }
        const QString text = pane.searchEdit()->toPlainText();
        EXPECT_TRUE(text.contains(pipe + QStringLiteral(" is a named pipe, not a file; passed over"))) << c.name << ":\n" << text.toStdString();
        if (c.deviceInSet)
            EXPECT_TRUE(text.contains(device + QStringLiteral(" is a character device, not a file; passed over")))
                << c.name << ":\n" << text.toStdString();
        if (c.scope != ScopePath || c.deviceInSet)
            EXPECT_TRUE(text.contains(QStringLiteral("Sum.java\"(1,17)"))) << c.name << ":\n" << text.toStdString();
        EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile()) << c.name;
        engine.setOutputPane(nullptr);
        engine.clearSet();
    }
}
