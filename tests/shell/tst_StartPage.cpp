// The start page: the generated rows, the addresses its links use, and the page as the
// program shows it at start-up.

#include "ShellTestSupport.h"

#include "shell/CBrowserDoc.h"
#include "shell/CBrowserFrm.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/CSystemBrowserView.h"
#include "shell/CTarnGuiApp.h"
#include "shell/StartPage.h"
#include "shell/kit/VemtoDialog.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "platform/MessageLayer.h"
#include "project/CGlobalSetting.h"
#include "projectui/DlgNewProject.h"
#include "projectui/DlgProjectGeneral.h"
#include "projectui/PanProperties.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/PropertyGrid.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>

namespace {

// Tests the start page from plain text up to the running program. First StartPage::fill turns a
// template and recent lists into HTML, and parseAddress splits the addresses of its links into
// command and argument. Then the StartPageApp fixture starts the whole application from a
// temporary program folder, clicks links in the shown page and watches which windows, dialogs,
// messages and settings follow. Dialogs and message boxes are answered by ScriptedPrompts, so no
// test waits for a user.
const QString kTemplate = QStringLiteral("<html><table>\n<!--RECENT_FILES-->\n</table><table><!--RECENT_PROJECTS--></table>"
                                         "<p><!--SHOW_STARTUPPAGE--></p></html>");

// Links of a page as the text view reads them: (href, text).
QList<QPair<QString, QString>> links(const QString& html)
{
    // Reading the page back through Qt's rich text parser decodes the entities, so the tests
    // compare plain paths and not escaped markup. Text is listed per fragment, so a link with
    // mixed formatting would appear more than once.
    QTextDocument doc;
    doc.setHtml(html);
    QList<QPair<QString, QString>> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QTextFragment f = it.fragment(); f.charFormat().isAnchor())
                out.append({ f.charFormat().anchorHref(), f.text() });
    return out;
}

} // namespace

TEST(StartPageFill, Placeholders)
{
    StartPageContent c;
    // The empty entry must give no row: three file entries and one workspace make three links, not
    // four.
    c.recentFiles = { "/w/A.java", "", "/w/B.java;/w/p.cpj" };
    c.recentWorkspaces = { "/w/ws.cws" };

    const QString plain = "<html><body>nothing to fill</body></html>";
    EXPECT_EQ(StartPage::fill(plain, c), plain);

    // A placeholder at the very start stays.
    const QString atStart = StartPage::fill("<!--RECENT_FILES--><!--RECENT_FILES-->", c);
    EXPECT_TRUE(atStart.startsWith("<!--RECENT_FILES--><!--RECENT_FILES-->"));

    const QString page = StartPage::fill(kTemplate, c);
    EXPECT_FALSE(page.contains("<!--"));
    const auto l = links(page);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0], qMakePair(QString("quendrailp://OpenFile|/w/A.java"), QString("A.java")));
    // "path;project" links to the path only.
    EXPECT_EQ(l[1], qMakePair(QString("quendrailp://OpenFile|/w/B.java"), QString("B.java")));
    EXPECT_EQ(l[2], qMakePair(QString("quendrailp://OpenProject|/w/ws.cws"), QString("ws.cws")));
    EXPECT_TRUE(page.contains("<td width=4 align=center valign=middle><img src=images/img08.gif width=4 height=16></td>"));
    // The title carries the full path while the link text is only the file name. The "\r\n"
    // belongs to the generated row.
    EXPECT_TRUE(page.contains("title=\"/w/A.java\">A.java</a></td></tr>\r\n"));
    EXPECT_TRUE(page.contains("window.location='quendrailp://donotshowstartuppage'` checked>"));

    c.maxRecentFile = 0;
    c.startupPage = false;
    // With a limit of 0 no file row is written although the list still has entries. Only the two
    // line breaks that the template has around the placeholder remain between the table tags.
    const QString none = StartPage::fill(kTemplate, c);
    EXPECT_TRUE(none.contains("<table>\n\n</table>"));
    EXPECT_TRUE(none.contains("donotshowstartuppage'` >"));
}

TEST(StartPageFill, DisplayNames)
{
    // These lengths sit on both sides of the limit. With the flag false, 30 letters before the
    // extension stay whole, while 31 are cut to the first 30 plus "...", which drops the extension
    // too. With the flag true, 31 letters are kept.
    const QString t30(30, 'a');
    const QString t31(31, 'b');
    EXPECT_EQ(StartPage::displayName("/x/" + t30 + ".java", false), t30 + ".java");
    EXPECT_EQ(StartPage::displayName("/x/" + t31 + ".java", false), QString(30, 'b') + "...");
    EXPECT_EQ(StartPage::displayName("/x/" + t31 + ".cws", true), t31 + ".cws");
}

TEST(StartPageFill, PathsAreEscapedAndReadBackWhole)
{
    // These characters would break unescaped markup in different ways: "&" starts an entity, a
    // quote ends the attribute and "<" opens a tag. The path must survive the full round from fill
    // through the HTML parser to parseAddress.
    for (const QString path : { QString("/w/a&b/R&D.java"), QString("/w/q\"uote/x.java"), QString("/w/<lt>/y.java") }) {
        StartPageContent c;
        c.recentFiles = { path };
        const auto l = links(StartPage::fill(kTemplate, c));
        ASSERT_EQ(l.size(), 1) << path.toStdString();
        EXPECT_EQ(l[0].first, "quendrailp://OpenFile|" + path);
        EXPECT_EQ(l[0].second, StartPage::displayName(path, false));
        EXPECT_EQ(StartPage::parseAddress(l[0].first).argument, path);
    }
}

TEST(StartPageAddress, Table)
{
    struct Case { const char* address; const char* command; const char* argument; };
    // The rows fix the rules of the address form: one slash at the end is dropped, "%20" becomes a
    // space, only the first "|" separates command from argument, and the case of the command is
    // kept as written.
    const Case cases[] = {
        { "quendrailp://FileNew", "FileNew", "" },
        { "quendrailp://FileNew/", "FileNew", "" },
        { "quendrailp://filenew/", "filenew", "" },
        { "quendrailp://OpenFile|/home/u/My%20Files/A.java/", "OpenFile", "/home/u/My Files/A.java" },
        { "quendrailp://OpenFile|/a|b.java", "OpenFile", "/a|b.java" },
        { "quendrailp://OpenProject|/w/p.cpj", "OpenProject", "/w/p.cpj" },
        { "quendrailp://donotshowstartuppage", "donotshowstartuppage", "" },
    };
    for (const Case& c : cases) {
        const StartPage::Address a = StartPage::parseAddress(c.address);
        EXPECT_EQ(a.command, c.command) << c.address;
        EXPECT_EQ(a.argument, c.argument) << c.address;
    }
    EXPECT_TRUE(StartPage::isStartPageAddress("quendrailp://FileNew"));
    // The scheme has to stand at the very start; finding it further inside another address is not
    // enough.
    EXPECT_FALSE(StartPage::isStartPageAddress("http://quendrailp://FileNew"));
}

TEST(StartPageView, CheckBoxBecomesALinkToItsCommand)
{
    // Empty recent lists leave the check box as the only possible link, hence the size of 1. Its
    // command is the opposite of the present state: a page that is switched on offers
    // donotshowstartuppage.
    StartPageContent c;
    const auto on = links(CSystemBrowserView::replaceCheckBox(StartPage::fill(kTemplate, c)));
    ASSERT_EQ(on.size(), 1);
    EXPECT_EQ(on[0].first, "quendrailp://donotshowstartuppage");
    c.startupPage = false;
    const auto off = links(CSystemBrowserView::replaceCheckBox(StartPage::fill(kTemplate, c)));
    ASSERT_EQ(off.size(), 1);
    EXPECT_EQ(off[0].first, "quendrailp://showstartuppage");
}

TEST(StartPageView, ShippedPicturesLoad)
{
    const QString folder = QStringLiteral(QUENDRAIL_SOURCE_DIR "/StartPage/images/");
    const QImage space(folder + "space.gif");
    const QImage bullet(folder + "img08.gif");
    ASSERT_FALSE(space.isNull());
    ASSERT_FALSE(bullet.isNull());
    EXPECT_EQ(space.size(), QSize(1, 1));
    // The generated rows name 4 by 16 as the bullet's width and height, so the picture is shown
    // unscaled. The pixel check needs decoded image data and not just a readable header.
    EXPECT_EQ(bullet.size(), QSize(4, 16));
    EXPECT_EQ(bullet.pixelColor(1, 7), QColor(0x33, 0x66, 0x99));
}

// --- the page in the running program

class StartPageApp : public ::testing::Test
{
protected:
    // Lays out the program folder but does not start the program. The tests call InitInstance
    // themselves, so they can first write settings, remove the template or add project templates,
    // all of which must be in place by then.
    void SetUp() override
    {
        program = programDir.path();
        writeFile(program + "/config/snippet.xml", "<settings version=\"030001\" />\n");
        QDir().mkpath(program + "/StartPage/images");
        // QFile::copy does not create folders, so the images folder has to be made first.
        for (const char* name : { "startTemplate.htm", "images/space.gif", "images/img08.gif" })
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUENDRAIL_SOURCE_DIR "/StartPage/") + name,
                                    program + "/StartPage/" + name));
        app.setProgramFolder(program);
        app.setShowMainWindow(false);
    }
    // Ends the program while its folders still exist, since the fixture's members are destroyed
    // only after this returns. The symbol database is reached through a global function and
    // outlives the fixture, so its start-up work is waited for here and not left running into the
    // next test.
    void TearDown() override
    {
        app.ExitInstance(0);
        MessageLayer::setThreadMessageTarget(nullptr);
        getGlobalSymbolsDatabase().waitForBootstrap(120000);
    }
    // Lists the document windows, passing over subwindows of other types. QMdiArea gives them in
    // creation order by default, so the first is the oldest.
    QList<CChildFrame*> frames() const
    {
        QList<CChildFrame*> out;
        for (QMdiSubWindow* s : app.mainFrame()->mdiArea()->subWindowList())
            if (auto* f = qobject_cast<CChildFrame*>(s))
                out << f;
        return out;
    }
    // Returns null when no start page is open, which callers check before use. The static_cast
    // relies on the kind test just before it.
    CSystemBrowserView* startView() const
    {
        for (CChildFrame* f : frames())
            if (f->document()->kind() == ShellDocument::SystemBrowserDocument)
                return static_cast<CBrowserDoc*>(f->document())->frame()->findChild<CSystemBrowserView*>();
        return nullptr;
    }
    // Clicks the link whose href is given, as a user would.
    static bool clickLink(CBrowserView* view, const QString& href)
    {
        QTextDocument* doc = view->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (const QTextFragment f = it.fragment(); f.charFormat().anchorHref() == href) {
                    // Aims at the middle of the link text. cursorRect and anchorAt both work in
                    // viewport coordinates, and the click is sent to the viewport for the same
                    // reason.
                    QTextCursor c(doc);
                    c.setPosition(f.position() + f.length() / 2 + (f.length() > 1 ? 0 : 0));
                    QRect r = view->cursorRect(c);
                    QPoint p = r.center();
                    // A caret rectangle lies on the edge between two characters, so its centre may
                    // fall just outside the link. Two pixels to the right moves the point into the
                    // next character.
                    if (view->anchorAt(p) != href)
                        p += QPoint(2, 0);
                    // The click runs the link's command before it returns and may redraw the page,
                    // so the block and fragment must not be used afterwards. The function leaves
                    // at once, and true means only that the link was found and clicked.
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, p);
                    return true;
                }
        return false;
    }

    // Members are destroyed in reverse order. The application is declared last, so it goes first,
    // while the home folder, the scripted prompts and the temporary folders are still there.
    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir work;
    QString program;
    CTarnGuiApp app;
};

TEST_F(StartPageApp, ShownAtStartWithoutFilesAndActivatedNotRewritten)
{
    const QString recent = work.path() + "/R&D <one>.java";
    writeFile(recent, "class A {}\n");
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.mainFrame();
    frame->show();
    // InitInstance was given no file to open, so the start page must be the only window.
    ASSERT_EQ(frames().size(), 1);
    EXPECT_EQ(frames()[0]->windowTitle(), "Start Page");
    const QString page = home.perUserFolder() + "/StartPage/start.htm";
    ASSERT_TRUE(QFileInfo::exists(page));
    EXPECT_TRUE(QFileInfo::exists(home.perUserFolder() + "/StartPage/images/img08.gif"));
    EXPECT_FALSE(app.recentFiles().contains(page));

    // A second Start Page activates the open one without writing it again.
    QFile::remove(page);
    frame->routeCommand(16149);
    EXPECT_EQ(frames().size(), 1);
    // The file was deleted just before the command, so its absence proves that the open page was
    // activated without a new fill.
    EXPECT_FALSE(QFileInfo::exists(page));

    // A recent file with '&' and '<' in its name opens from its link.
    app.addRecentFile(recent + ";");
    CSystemBrowserView* view = startView();
    ASSERT_NE(view, nullptr);
    // The open page was filled before the recent file was added, so it has no link for it yet.
    // Reloading fills the template again and also brings back the deleted file, as the next check
    // shows.
    view->reloadPage();
    ASSERT_TRUE(QFileInfo::exists(page));
    ASSERT_TRUE(clickLink(view, "quendrailp://OpenFile|" + recent));
    // The start page stays open beside the new editor, which makes two windows.
    ASSERT_EQ(frames().size(), 2);
    EXPECT_EQ(frame->activeDocument()->path(), recent);
}

TEST_F(StartPageApp, EachCommandLinkOpensWhatItSays)
{
    ASSERT_TRUE(app.InitInstance({}));
    app.mainFrame()->show();
    CSystemBrowserView* view = startView();
    ASSERT_NE(view, nullptr);
    QStringList shown;
    // Rejecting the dialog means no file or project is created, so the same page can serve for the
    // next link. Only the class name is kept, as proof of which dialog was opened.
    prompts.onDialog = [&shown](QDialog* dialog) {
        shown << QString::fromLatin1(dialog->metaObject()->className());
        return int(QDialog::Rejected);
    };
    struct Case {
        const char* href;
        const char* dialog;   // the dialog the link opens, or none
        bool asksForAFile;    // a file dialog
    };
    const Case cases[] = {
        { "quendrailp://ProjectOpenExisting", nullptr, true },
        { "quendrailp://ProjectNew", "DlgNewProject", false },
        { "quendrailp://FileOpenExisting", nullptr, true },
        { "quendrailp://FileNew", "DlgNewFile", false },
    };
    for (const Case& c : cases) {
        // The second click lands on a link the first one left marked with the focus box.
        for (int click = 0; click < 2; ++click) {
            // Both records are emptied before the click, so a dialog left over from the previous
            // one cannot make this check pass.
            shown.clear();
            prompts.fileRequests.clear();
            ASSERT_TRUE(clickLink(view, QString::fromLatin1(c.href))) << c.href;
            EXPECT_EQ(shown, c.dialog ? QStringList{ QString::fromLatin1(c.dialog) } : QStringList()) << c.href << " click " << click;
            EXPECT_EQ(prompts.fileRequests.size(), c.asksForAFile ? 1 : 0) << c.href << " click " << click;
        }
    }
    // Return on the link that has the keyboard focus follows it.
    QTextCursor cursor = view->textCursor();
    QTextDocument* doc = view->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorHref() == QStringLiteral("quendrailp://ProjectNew")) {
                // The first call moves both ends of the cursor to the start of the link and the
                // second drags one end across its text. A selected link is how the text view marks
                // the one with the keyboard focus.
                cursor.setPosition(it.fragment().position());
                cursor.setPosition(it.fragment().position() + it.fragment().length(), QTextCursor::KeepAnchor);
            }
    // Without this check, a missing link would leave the cursor as it was and Return would be
    // tested on nothing.
    ASSERT_TRUE(cursor.hasSelection());
    view->setTextCursor(cursor);
    shown.clear();
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(shown, QStringList{ QStringLiteral("DlgNewProject") });
}

TEST_F(StartPageApp, CheckBoxLinkSwitchesTheStartPageOffInTheSettingsFile)
{
    ASSERT_TRUE(app.InitInstance({}));
    app.mainFrame()->show();
    CSystemBrowserView* view = startView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(clickLink(view, "quendrailp://donotshowstartuppage"));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked[0].text.startsWith("Startup Page will not appear"));
    EXPECT_FALSE(CGlobalSetting::getInstance()->startupPage);
    // The file is read while the program is still running, so the choice must be saved at once and
    // not only on exit.
    EXPECT_TRUE(readFile(CGlobalSetting::settingsFilePath()).contains("<startupPage show=\"0\""));
    // Redrawn: the box now offers to switch the page back on, without a message.
    ASSERT_TRUE(clickLink(view, "quendrailp://showstartuppage"));
    // The list of messages is not cleared between the clicks, so a count that is still 1 means the
    // second link asked nothing.
    EXPECT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(CGlobalSetting::getInstance()->startupPage);
    EXPECT_TRUE(readFile(CGlobalSetting::settingsFilePath()).contains("<startupPage show=\"1\""));

    // Lower case is not a command; an OpenProject of another kind does nothing.
    view->runCommand("quendrailp://filenew/");
    // The argument ends in neither .cpj nor .cws, so the command must pass over it without even a
    // message, which the count below confirms.
    view->runCommand("quendrailp://OpenProject|/nowhere/p.txt");
    EXPECT_EQ(prompts.asked.size(), 1);

    // The picture goes beside the program's bin folder and not into a temporary one, so it remains
    // after the test. The folder is made first because saving does not create it.
    const QString shot = QStringLiteral(QUENDRAIL_BIN_DIR "/../screenshots/start_page.png");
    QDir().mkpath(QFileInfo(shot).absolutePath());
    EXPECT_TRUE(view->grab().save(shot));
}

TEST_F(StartPageApp, StartupPageOffShowsNothing)
{
    // The settings have to be on disk before InitInstance, which reads them. The check on
    // startupPage shows that this file was taken, so the empty window list is not an accident.
    writeFile(home.perUserFolder() + "/settings.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<settings version=\"030001\"><startupPage show=\"0\" /></settings>\n");
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_FALSE(CGlobalSetting::getInstance()->startupPage);
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(StartPageApp, MissingTemplateOpensNothing)
{
    // SetUp has copied the template, so it is taken away again here. Start-up must still succeed:
    // a missing template costs the page and not the program.
    QFile::remove(program + "/StartPage/startTemplate.htm");
    ASSERT_TRUE(app.InitInstance({}));
    EXPECT_TRUE(frames().isEmpty());
}

namespace {

// The number of lines the text takes in the page laid out at a width.
int linesOf(const QString& html, const QString& text, qreal width)
{
    QTextDocument document;
    document.setHtml(html);
    // Without a width, the document would not wrap its text, and a squeezed column could not show
    // up as extra lines.
    document.setTextWidth(width);
    document.size(); // lays the page out
    for (QTextBlock block = document.begin(); block != document.end(); block = block.next())
        if (block.text().contains(text))
            return block.layout()->lineCount();
    // A text that is not found gives -1, which differs from the expected 1, so a renamed label
    // fails instead of being passed over.
    return -1;
}

} // namespace

// With recent projects and files listed (as after a restart), the two columns of the page
// keep half its width each: their links are not squeezed onto several lines.
TEST(StartPageFill, TheColumnsKeepTheirWidthWithRecentEntries)
{
    // The shipped template is used here and not the small one above, because the column widths
    // under test are set in its markup.
    QFile file(QStringLiteral(QUENDRAIL_SOURCE_DIR "/StartPage/startTemplate.htm"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString templateText = QString::fromUtf8(file.readAll());
    StartPageContent content;
    content.recentWorkspaces = QStringList{ "/tmp/p/P.cpj" };
    content.recentFiles = QStringList{ "/tmp/p/src/shop/Item.java" };
    content.maxRecentFile = 10;
    content.maxRecentWorkspace = 10;
    const QString page = StartPage::fill(templateText, content);
    for (const char* text : { "Open a project or workspace...", "Create a new project...", "Open a file...", "Create a new file..." })
        EXPECT_EQ(linesOf(page, QString::fromLatin1(text), 1000), 1) << text;
}

TEST_F(StartPageApp, AProjectMadeFromTheStartPageShowsInThePropertiesPane)
{
    // The project templates lie beside the program, as the build puts them.
    const QString templates = QStringLiteral(QUENDRAIL_SOURCE_DIR "/pTemplates");
    for (QDirIterator it(templates, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        // Cutting off the source folder leaves the rest with its leading slash, so "/a/b.txt"
        // under the source folder becomes "/a/b.txt" under pTemplates in the program folder.
        // Folders are made per file, since copying does not make them.
        const QString target = program + "/pTemplates" + file.mid(templates.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(file, target));
    }
    ASSERT_TRUE(app.InitInstance({}));
    app.mainFrame()->show();
    ASSERT_NE(startView(), nullptr);
    QTemporaryDir projects;
    // The wizard below is given only a name, so the default path is set to a temporary folder
    // beforehand.
    CGlobalSetting::getInstance()->setDefaultPath(projects.path());
    // The pane shows the start page's file, as activating its window does.
    ASSERT_FALSE(frames().isEmpty());
    PanProperties* properties = app.mainFrame()->propertiesPane();
    properties->ShowDocumentProperties(frames().first()->document());
    // Makes sure the pane really holds a file name first. Otherwise the final check, that this
    // field is empty once the project is shown, would prove nothing.
    ASSERT_EQ(properties->grid()->value("File Name"), "start.htm");

    // Plays the user inside the wizard while the link's command waits for its result: Next leads
    // to the general page, the name is typed, then OK. Any other dialog is rejected.
    prompts.onDialog = [](QDialog* dialog) {
        auto* wizard = qobject_cast<DlgNewProject*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        QTest::mouseClick(wizard->button(ControlIds::Wizard1NextButton), Qt::LeftButton);
        // Controls carry their numeric id, written in decimal, as object name. A missing field
        // rejects the wizard, and the test then fails on the absent project and lists the dialogs
        // that were opened.
        auto* name = wizard->generalPage()->findChild<QLineEdit*>(QString::number(ControlIds::ProjectName));
        if (!name)
            return int(QDialog::Rejected);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Fresh"));
        QTest::mouseClick(wizard->button(PromptService::IDOK), Qt::LeftButton);
        // Passes on what the wizard itself decided. If OK had been refused, the result would still
        // be Rejected and no project would follow.
        return wizard->result();
    };
    ASSERT_TRUE(clickLink(startView(), "quendrailp://ProjectNew"));
    ASSERT_NE(app.mainFrame()->activeProject(), nullptr) << prompts.dialogs.join(u'|').toStdString();
    EXPECT_EQ(properties->grid()->value("Project Name"), "Fresh");
    EXPECT_TRUE(properties->grid()->value("File Name").isEmpty());
}
