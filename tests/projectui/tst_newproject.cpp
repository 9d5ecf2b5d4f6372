// The new project wizard over the installed templates: each makes its kind of project with
// its folders and files, and the project file loads back.

#include "projectui/DlgNewProject.h"
#include "projectui/DlgProjectGeneral.h"
#include "projectui/DlgProjectSource.h"
#include "projectui/DlgProjectTemplate.h"
#include "projectui/DlgProjectWebServer.h"
#include "projectui/NewProjectHost.h"
#include "projectui/ProjectTemplate.h"

#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "AnsweringPrompts.h"
#include "support/TrickyXml.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// The macro must expand to a string literal, because the compiler joins it with "/pTemplates"
// before QStringLiteral sees the text. Tests that pass no folder of their own therefore read the
// real templates of the source tree, so a changed template can change their results.
const QString Templates = QStringLiteral(QUENDRAIL_SOURCE_DIR "/pTemplates");

// Stands in for the application around the wizard. It owns the one open workspace and hands out
// raw pointers to it, which stay valid only until the next closeWorkspace or createWorkspace.
// Tests steer it through allowClose and read back closes and ws.
class Host : public NewProjectHost
{
public:
    bool closeWorkspace() override
    {
        // Counted before the refusal check, so closes holds the attempts, refused ones included.
        ++closes;
        if (!allowClose)
            return false;
        ws.reset();
        return true;
    }
    AdmWorkspace* workspace() override { return ws.get(); }
    AdmWorkspace* createWorkspace() override
    {
        // The assignment destroys a workspace that is still open, so pointers taken from
        // workspace() before this call must not be used after it.
        ws = std::make_unique<AdmWorkspace>();
        return ws.get();
    }
    const ProjectRoles& projectRoles() override { return ProjectRoles::quiet(); }
    AdmCompiler* defaultJdkProfile() override { return nullptr; }
    void projectCreated(AdmProject* project) override { created = project; }

    std::unique_ptr<AdmWorkspace> ws;
    AdmProject* created = nullptr;
    bool allowClose = true;
    int closes = 0;
};

// Gives a null string when the file cannot be opened, so callers see a missing file and an empty
// one alike. An isEmpty check on the result covers both.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Googletest builds a new fixture for each test, so the folder, the close counter and the recorded
// prompts start fresh there. Within one test they are shared by all wizards it opens, which is why
// some tests clear prompts.asked in between.
class NewProjectTest : public ::testing::Test
{
protected:
    // The temporary folder is passed as the base for new projects. A project named P0 ends up in
    // projects/P0 below it and goes away with the fixture.
    std::unique_ptr<DlgNewProject> wizard(const QString& templates = Templates)
    {
        return std::make_unique<DlgNewProject>(host, templates, dir.path(), nullptr);
    }
    // Returns void because ASSERT_EQ leaves the function with a plain return. Exactly one match is
    // required: with none, front() would have nothing to give, and with two the choice would
    // depend on the order of the list.
    static void choose(DlgNewProject& w, const QString& templateName)
    {
        QTreeWidget* list = w.templatePage()->list();
        const QList<QTreeWidgetItem*> found = list->findItems(templateName, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << templateName.toStdString();
        list->setCurrentItem(found.front());
    }
    static QPushButton* ok(DlgNewProject& w) { return w.button(PromptService::IDOK); }
    static QPushButton* next(DlgNewProject& w) { return w.button(ControlIds::Wizard1NextButton); }
    static QPushButton* back(DlgNewProject& w) { return w.button(ControlIds::Wizard1BackButton); }
    static void setName(DlgNewProject& w, const QString& name)
    {
        // The edit has its control id in decimal as its object name, and findChild looks it up by
        // that name.
        w.generalPage()->findChild<QLineEdit*>(QString::number(ControlIds::ProjectName))->setText(name);
    }

    // Members are destroyed in reverse order, so the folder is removed last, after the host has
    // let go of a workspace whose files lie in it.
    QTemporaryDir dir;
    Host host;
    AnsweringPrompts prompts;
};

TEST_F(NewProjectTest, templatesAreListedWithTheirKinds)
{
    const QList<ProjectTemplate::Info> infos = ProjectTemplate::list(Templates);
    QStringList names;
    for (const auto& info : infos)
        names << info.name;
    // QStringList compares element by element, so the order of the templates is checked as well as
    // their names.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Web Application"), QStringLiteral("Java Application"),
                                  QStringLiteral("Applet Application"), QStringLiteral("Empty Project")}));
    // The lookup ignores case: "java application" gives 0 and "WEB APPLICATION" gives 2. A name
    // outside the known ones gives -1, which the refusal test below meets again at the end of the
    // wizard.
    EXPECT_EQ(ProjectTemplate::projectTypeOf(QStringLiteral("java application")), 0);
    EXPECT_EQ(ProjectTemplate::projectTypeOf(QStringLiteral("Applet Application")), 1);
    EXPECT_EQ(ProjectTemplate::projectTypeOf(QStringLiteral("WEB APPLICATION")), 2);
    EXPECT_EQ(ProjectTemplate::projectTypeOf(QStringLiteral("Strange")), -1);
    auto w = wizard();
    // The preselection is the last entry of the list, not the first. Tests that click Next without
    // choosing a template depend on it.
    EXPECT_EQ(w->templatePage()->selectedName(), QStringLiteral("Empty Project"));
}

// One row per installed template. The rows are filled by position, so the order of the fields
// matters.
struct TemplateCase
{
    const char* name;
    int type;
    QStringList files; // relative to the project folder, each must exist without macros left
};

TEST_F(NewProjectTest, eachTemplateMakesAProjectThatLoadsBack)
{
    // The empty project and the Java application share type 0. What tells them apart here is the
    // file list: the first expects no template file, the second src/Main.java.
    const std::vector<TemplateCase> cases = {
        {"Empty Project", 0, {}},
        {"Java Application", 0, {QStringLiteral("src/Main.java")}},
        {"Applet Application", 1, {QStringLiteral("src/Main.java")}},
        {"Web Application", 2, {QStringLiteral("web/index.jsp"), QStringLiteral("web/WEB-INF/web.xml")}},
    };
    int n = 0;
    for (const TemplateCase& c : cases) {
        // The four runs share one temporary folder, so each needs its own name, P0 to P3. A
        // repeated name would be refused as an existing project.
        const QString name = QStringLiteral("P%1").arg(n++);
        auto w = wizard();
        choose(*w, QString::fromUtf8(c.name));
        // OK is disabled on the template page and enabled once Next leads past it, so the click on
        // OK below has an effect only after Next.
        EXPECT_FALSE(ok(*w)->isEnabled());
        next(*w)->click();
        EXPECT_TRUE(ok(*w)->isEnabled());
        setName(*w, name);
        ok(*w)->click();
        // The recorded prompts go into the failure text, since a refusal by the wizard is
        // explained there and not in its result.
        ASSERT_EQ(w->result(), QDialog::Accepted) << c.name << prompts.asked.join(QLatin1Char('|')).toStdString();
        const QString folder = dir.path() + QStringLiteral("/projects/") + name;
        const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".cpj");
        ASSERT_TRUE(QFileInfo::exists(file)) << c.name;
        // Both folders are expected for every type, also for the empty project, whose file list
        // has nothing to put into them.
        EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/src")).isDir()) << c.name;
        EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/output")).isDir()) << c.name;
        for (const QString& relative : c.files) {
            const QString text = readFile(folder + QLatin1Char('/') + relative);
            // Three checks together show that the macros were replaced: there is text, no "[$"
            // that opens a macro is left, and the project's name stands in it. The second alone
            // would also pass for a file that was never written.
            EXPECT_FALSE(text.isEmpty()) << c.name << " " << relative.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("[$"))) << c.name << " " << relative.toStdString();
            EXPECT_TRUE(text.contains(name)) << c.name << " " << relative.toStdString();
        }
        // Read from disk into a new object, so the checks below see what was saved and not what
        // the wizard still holds in memory.
        std::unique_ptr<AdmProject> reread = openProjectFile(file);
        ASSERT_TRUE(reread) << c.name;
        EXPECT_EQ(reread->getProjectType(), c.type) << c.name;
        // Must stop the test on failure, because front() on an empty list is undefined. The paths
        // are cleaned on both sides so that a trailing slash or a doubled separator makes no
        // difference.
        ASSERT_EQ(reread->sourceFolders().size(), 1u) << c.name;
        EXPECT_EQ(QDir::cleanPath(reread->sourceFolders().front()->getPath()), QDir::cleanPath(folder + QStringLiteral("/src")));
    }
    // Four runs give four calls, although no workspace is open at the first one: the wizard asks
    // the host to close in that case too.
    EXPECT_EQ(host.closes, 4); // the flag is off: each run closes the open workspace first
}

// The page set depends on the chosen template and is checked after each Next. The web application
// has six pages, the Java application five, and the difference is the web server page. Going back
// and choosing again must take it out and bring it in again, with neither a leftover nor a second
// copy.
TEST_F(NewProjectTest, webServerPageComesAndGoesWithNextAndBack)
{
    auto w = wizard();
    choose(*w, QStringLiteral("Web Application"));
    next(*w)->click();
    ASSERT_TRUE(w->webServerPage());
    EXPECT_EQ(w->pages().size(), 6);
    back(*w)->click();
    // Going back to the template page disables OK again, so a project cannot be finished from
    // there after the other pages were seen.
    EXPECT_FALSE(ok(*w)->isEnabled());
    choose(*w, QStringLiteral("Java Application"));
    next(*w)->click();
    // Yields null once the page is gone, so a pointer taken before a change of template must not
    // be kept.
    EXPECT_FALSE(w->webServerPage());
    EXPECT_EQ(w->pages().size(), 5);
    back(*w)->click();
    choose(*w, QStringLiteral("Web Application"));
    next(*w)->click();
    EXPECT_TRUE(w->webServerPage());
    EXPECT_EQ(w->pages().size(), 6);
}

// Three refusals in one fixture: each time OK is clicked, the dialog must not end as accepted. The
// first two are told apart by the exact prompt, the last by the absence of a project file.
TEST_F(NewProjectTest, refusalsKeepTheWizard)
{
    // An existing project file.
    const QString folder = dir.path() + QStringLiteral("/projects/Taken");
    QDir().mkpath(folder);
    // An empty file is enough: it is the existence of Taken/Taken.cpj that blocks the name, not
    // its content.
    QFile taken(folder + QStringLiteral("/Taken.cpj"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    auto w = wizard();
    // No template is chosen, so this runs with the preselected "Empty Project".
    next(*w)->click();
    setName(*w, QStringLiteral("Taken"));
    ok(*w)->click();
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_EQ(prompts.asked, QStringList{QStringLiteral("Error: Project already exists or invalid project name.")});

    // A template of none of the four names.
    QTemporaryDir templates;
    // The folder is called 001Strange but the list shows "Strange": the visible name comes from
    // the general element of info.cpt.
    QDir().mkpath(templates.path() + QStringLiteral("/001Strange"));
    QFile info(templates.path() + QStringLiteral("/001Strange/info.cpt"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write("<ptemplate><general name=\"Strange\" description=\"x\"/></ptemplate>");
    // Closing writes the buffered bytes to disk. The file object lives to the end of the test, so
    // without this the wizard could read an incomplete description.
    info.close();
    // The next comparison is with the whole list, so the message of the first refusal has to go.
    prompts.asked.clear();
    auto strange = wizard(templates.path());
    choose(*strange, QStringLiteral("Strange"));
    // The list accepts a template of an unknown name and Next lets it through. Only OK turns it
    // down, when the name gives no project type.
    next(*strange)->click();
    setName(*strange, QStringLiteral("S"));
    ok(*strange)->click();
    EXPECT_NE(strange->result(), QDialog::Accepted);
    EXPECT_EQ(prompts.asked, QStringList{QStringLiteral("Please select a project template")});
    // Neither of the two refusals got as far as creating a workspace.
    EXPECT_FALSE(host.ws);

    // The save prompt of the open workspace cancelled.
    host.allowClose = false;
    auto cancelled = wizard();
    next(*cancelled)->click();
    setName(*cancelled, QStringLiteral("Kept"));
    ok(*cancelled)->click();
    EXPECT_NE(cancelled->result(), QDialog::Accepted);
    // A refused close must come before anything is written: the wizard stays and no project file
    // appears.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/projects/Kept/Kept.cpj")));
}

// Calls the template code directly, without the wizard. Each kind of file gets the same text with
// all four macros, so the result shows both which ones its kind replaces and which ones it leaves
// as they are.
TEST_F(NewProjectTest, templateMacrosGoOnlyWhereTheyBelong)
{
    QTemporaryDir t;
    const QString folder = t.path() + QStringLiteral("/tpl");
    QDir().mkpath(folder);
    // The file closes when the lambda returns, so its bytes are on disk before instantiate reads
    // them. The lambda returns void because ASSERT_TRUE needs that.
    auto write = [](const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    const QByteArray all = "[$PROJECTNAME]|[$PROJECTDATE]|[$CODEBASE]|[$PROJECTDESCRIPTION]";
    write(folder + QStringLiteral("/ProjectName.java"), all);
    write(folder + QStringLiteral("/ProjectName.html"), all);
    write(folder + QStringLiteral("/page.jsp"), all);
    QDir().mkpath(folder + QStringLiteral("/sub"));
    write(folder + QStringLiteral("/sub/page.jsp"), all);
    // The entries cover the special cases too: missing.java has no file behind it and must not
    // stop the entries after it, and sub/page.jsp asks for a folder of its own.
    write(folder + QStringLiteral("/info.cpt"),
          "<ptemplate><general name=\"Web Application\" description=\"Desc\"/>"
          "<sources><source file=\"ProjectName.java\"/><source file=\"missing.java\"/></sources>"
          "<classes><class file=\"ProjectName.html\"/></classes>"
          "<webpages><webpage file=\"page.jsp\"/><webpage file=\"sub/page.jsp\" folder=\"sub\"/></webpages></ptemplate>");
    ProjectTemplate::Target target;
    target.projectName = QStringLiteral("Demo");
    target.firstSourceFolder = t.path() + QStringLiteral("/p/src");
    target.outputRoot = t.path() + QStringLiteral("/p/output");
    target.webFolder = t.path() + QStringLiteral("/p/web");
    target.projectType = 2;
    // The afternoon hour and the single-digit day and month make the date format visible: 4 March
    // 2026, 15:07 must come out as "04-03-2026 03:07 PM", day first, padded with zeros and in
    // twelve-hour time.
    target.created = QDateTime(QDate(2026, 3, 4), QTime(15, 7));
    // Only the web folder is made in advance. The source and output folders do not exist yet, so
    // the files expected in them below show that instantiate makes those itself.
    QDir().mkpath(target.webFolder);
    ProjectTemplate::instantiate(folder + QStringLiteral("/info.cpt"), target);
    // A source takes the project name and the date. ProjectName.java becomes Main.java here,
    // whatever the project is called.
    EXPECT_EQ(readFile(target.firstSourceFolder + QStringLiteral("/Main.java")),
              QStringLiteral("Demo|04-03-2026 03:07 PM|[$CODEBASE]|[$PROJECTDESCRIPTION]"));
    // A class page takes the name and the code base, which is "./classes". Its file is named after
    // the project, so ProjectName.html becomes Demo.html.
    EXPECT_EQ(readFile(target.outputRoot + QStringLiteral("/Demo.html")), QStringLiteral("Demo|[$PROJECTDATE]|./classes|[$PROJECTDESCRIPTION]"));
    // A web page takes the name and the description, "Desc" from the general element of info.cpt,
    // and keeps its file name.
    EXPECT_EQ(readFile(target.webFolder + QStringLiteral("/page.jsp")), QStringLiteral("Demo|[$PROJECTDATE]|[$CODEBASE]|Desc"));
    // The subfolder did not exist before its entry: the folder is made, the file is not copied.
    EXPECT_TRUE(QFileInfo(target.webFolder + QStringLiteral("/sub")).isDir());
    EXPECT_FALSE(QFileInfo::exists(target.webFolder + QStringLiteral("/sub/page.jsp")));
}

} // namespace

namespace {

// Two folders overlap when they are equal or one lies inside the other, in either order. A shared
// beginning is not enough: "/p/src" is a prefix of "/p/src2" as text, but the match ends in the
// middle of a folder name. A trailing slash changes nothing.
TEST(ProjectSourcePageTest, overlapComparesWholeFolderNames)
{
    struct Case { const char* a; const char* b; bool overlap; };
    const Case cases[] = {{"/p/src", "/p/src2", false}, {"/p/src", "/p/src/", true}, {"/p/src", "/p/src/a", true},
                          {"/p/src/a", "/p", true}, {"/p/src", "/p/srcx/a", false}, {"/p/a", "/p/b", false}};
    for (const Case& c : cases)
        EXPECT_EQ(DlgProjectSource::foldersOverlap(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.overlap) << c.a << " " << c.b;
    // Never handed to the page, yet it collects the page's messages. It has to exist before
    // addFolder can raise one.
    AnsweringPrompts prompts;
    DlgProjectSource page(nullptr);
    page.setDefaultFolder(QStringLiteral("/p/src"));
    EXPECT_TRUE(page.addFolder(QStringLiteral("/p/src2")));
    // Lies inside the default folder "/p/src", so it is refused with a message and the entries
    // stay as they were.
    EXPECT_FALSE(page.addFolder(QStringLiteral("/p/src/inner")));
    EXPECT_EQ(page.entries(), (QStringList{QStringLiteral("/p/src"), QStringLiteral("/p/src2")}));
    EXPECT_EQ(prompts.asked, QStringList{QStringLiteral("Error: Cannot add the folder as its content intersect with existing sources.")});
}

} // namespace

// Goes through the wizard with the path box cleared. The source and output folders must then be
// the ones under the default projects folder, just as if the box had not been touched.
TEST_F(NewProjectTest, anEmptyPathBoxMeansTheDefaultFolderOfProjects)
{
    auto w = wizard();
    choose(*w, QStringLiteral("Java Application"));
    setName(*w, QStringLiteral("Blank"));
    w->generalPage()->findChild<QLineEdit*>(QString::number(ControlIds::ProjectPath))->clear();
    next(*w)->click();
    ok(*w)->click();
    ASSERT_EQ(w->result(), QDialog::Accepted) << prompts.asked.join(QLatin1Char('|')).toStdString();
    const QString folder = dir.path() + QStringLiteral("/projects/Blank");
    std::unique_ptr<AdmProject> reread = openProjectFile(folder + QStringLiteral("/Blank.cpj"));
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->sourceFolders().size(), 1u);
    EXPECT_EQ(QDir::cleanPath(reread->sourceFolders().front()->getPath()), QDir::cleanPath(folder + QStringLiteral("/src")));
    EXPECT_EQ(QDir::cleanPath(reread->getOutputRoot()), QDir::cleanPath(folder + QStringLiteral("/output")));
    // An empty path taken literally would turn "/src/Main.java" into a place at the root of the
    // file system. This makes sure nothing was written there.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/src/Main.java")));
}

// A template description of the table is passed over, without a crash; a sound one beside it
// is listed.
TEST(ProjectTemplates, DescriptionsThatHideTheirNestingArePassedOver)
{
    // Each row gets its own folder with two templates, so a failure belongs to one row, which the
    // trace names.
    for (const TrickyXml& c : trickyXmlTable("ptemplate")) {
        SCOPED_TRACE(c.name.toStdString());
        QTemporaryDir folder;
        QDir().mkpath(folder.path() + "/1sound");
        QDir().mkpath(folder.path() + "/2tricky");
        QFile sound(folder.path() + "/1sound/info.cpt");
        ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
        sound.write("<ptemplate><general name=\"Sound\" description=\"d\" icon=\"1\"/></ptemplate>");
        sound.close();
        QFile tricky(folder.path() + "/2tricky/info.cpt");
        ASSERT_TRUE(tricky.open(QIODevice::WriteOnly));
        // replace changes the array in place, so it works on a copy and leaves the table alone.
        // Turning the a element into a general one gives the bad description a name: if it were
        // accepted, "Tricky" would show up as a second entry.
        tricky.write(QByteArray(c.bytes).replace("<a>", "<general name=\"Tricky\">").replace("</a>", "</general>"));
        tricky.close();
        const QList<ProjectTemplate::Info> listed = ProjectTemplate::list(folder.path());
        // One entry is expected, not two. The assertion stops the test before listed[0] could be
        // read from an empty list.
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(listed[0].name, "Sound");
    }
}

// A new project made over a folder that holds the user's files (a web application's pages, a
// source of the same name as a template's): every byte of them stays, the template's files
// arrive only where nothing was, and the wizard names the files it kept.
TEST_F(NewProjectTest, ANewProjectOverTheUsersFilesKeepsEveryByte)
{
    const QString examples = QStringLiteral("/usr/share/tomcat10-examples/examples");
    // The test needs real pages from an installed Tomcat and is skipped, not failed, where they
    // are absent.
    if (!QFileInfo(examples + QStringLiteral("/WEB-INF/web.xml")).isFile())
        GTEST_SKIP() << "no Tomcat examples at " << examples.toStdString();
    // QFile::copy neither creates parent folders nor replaces an existing file, so the folder is
    // made first and each target may be written once.
    const auto copyIn = [](const QString& from, const QString& to) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
    };
    const QByteArray userSource = "public class Main {\n    // the user's own\n}\n";
    const auto writeUserSource = [&](const QString& to) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile f(to);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(userSource);
    };
    // A template with a class page as well, under a name the wizard knows.
    QTemporaryDir own;
    // The wizard takes only templates whose name it can map to a type, so this one calls itself
    // "Java Application". It has its own template root, where the installed template of that name
    // is not in the way.
    const QString ownTemplate = own.path() + QStringLiteral("/app");
    QDir().mkpath(ownTemplate);
    const auto writeTemplateFile = [&](const char* name, const QByteArray& text) {
        QFile f(ownTemplate + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    writeTemplateFile("info.cpt", "<ptemplate><general name=\"Java Application\" description=\"D\"/>"
                                  "<sources><source file=\"ProjectName.java\"/></sources>"
                                  "<classes><class file=\"ProjectName.html\"/></classes></ptemplate>");
    writeTemplateFile("ProjectName.java", "class [$PROJECTNAME] {}\n");
    writeTemplateFile("ProjectName.html", "<applet code=\"[$PROJECTNAME]\">\n");

    // One situation: the files the user already has, those of them that collide with a template
    // file, and the template files that still find their place free.
    struct Case
    {
        const char* name;
        QString templates;
        const char* templateName;
        std::function<void(const QString& folder)> arrange; // the user's files in the project folder
        QStringList kept;                                   // relative to the project folder, in the template's order
        QStringList arrived;                                // the template's files that are new
    };
    const Case cases[] = {
        {"web application over Tomcat's examples and a source", Templates, "Web Application",
         [&](const QString& folder) {
             copyIn(examples + QStringLiteral("/WEB-INF/web.xml"), folder + QStringLiteral("/web/WEB-INF/web.xml"));
             copyIn(examples + QStringLiteral("/jsp/async/index.jsp"), folder + QStringLiteral("/web/index.jsp"));
             writeUserSource(folder + QStringLiteral("/src/Main.java"));
         },
         {QStringLiteral("web/index.jsp"), QStringLiteral("web/WEB-INF/web.xml")}, {}},
        {"web application over a web.xml only", Templates, "Web Application",
         [&](const QString& folder) { copyIn(examples + QStringLiteral("/WEB-INF/web.xml"), folder + QStringLiteral("/web/WEB-INF/web.xml")); },
         {QStringLiteral("web/WEB-INF/web.xml")}, {QStringLiteral("web/index.jsp")}},
        {"java application over the user's Main.java", Templates, "Java Application",
         [&](const QString& folder) { writeUserSource(folder + QStringLiteral("/src/Main.java")); }, {QStringLiteral("src/Main.java")}, {}},
        {"applet application over the user's Main.java", Templates, "Applet Application",
         [&](const QString& folder) { writeUserSource(folder + QStringLiteral("/src/Main.java")); }, {QStringLiteral("src/Main.java")}, {}},
        {"class page over the user's page", own.path(), "Java Application",
         [&](const QString& folder) { writeUserSource(folder + QStringLiteral("/output/P4.html")); }, {QStringLiteral("output/P4.html")},
         {QStringLiteral("src/Main.java")}},
    };
    // The names run from P0 to P4 in the order of the rows. The last row expects output/P4.html,
    // so it has to stay the fifth; a row put in before it means changing that name.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("P%1").arg(n++);
        const QString folder = dir.path() + QStringLiteral("/projects/") + name;
        c.arrange(folder);
        // Taken after the user's files are in place and before the wizard runs. It holds the full
        // content of every file in the folder, so files without a counterpart in the template are
        // guarded too.
        std::map<QString, QByteArray> before;
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            before[path] = f.readAll();
        }
        // The comparison below expects one message only, so those of the previous row are dropped.
        prompts.asked.clear();
        auto w = wizard(c.templates);
        choose(*w, QString::fromLatin1(c.templateName));
        next(*w)->click();
        setName(*w, name);
        ok(*w)->click();
        // Files in the way do not refuse the project. Only an existing project file does that, as
        // the refusal test shows.
        ASSERT_EQ(w->result(), QDialog::Accepted) << prompts.asked.join(QLatin1Char('|')).toStdString();
        for (const auto& [path, bytes] : before) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
            EXPECT_EQ(f.readAll(), bytes) << path.toStdString();
        }
        QStringList keptPaths;
        for (const QString& relative : c.kept)
            keptPaths << folder + QLatin1Char('/') + relative;
        // A single message lists the kept files by full path, one to a line, in the order of the
        // template. In the first row the user's src/Main.java is kept but not named, since it is
        // no collision with a file of that template.
        EXPECT_EQ(prompts.asked, QStringList{ProjectTemplate::KeptFilesText + keptPaths.join(QLatin1Char('\n'))});
        for (const QString& relative : c.arrived) {
            const QString text = readFile(folder + QLatin1Char('/') + relative);
            // A file that arrived must be the template's own with its macros replaced: it holds
            // the project name and no "[$". An unreadable or missing file gives empty text and
            // fails on the name.
            EXPECT_TRUE(text.contains(name) && !text.contains(QStringLiteral("[$"))) << relative.toStdString() << ": " << text.toStdString();
        }
    }
}
