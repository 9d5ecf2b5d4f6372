// The main frame's dynamic menus, status-bar clicks, shortcut mapper, help and external tools.
#include "ShellTestSupport.h"

#include "shell/AccelTable.h"
#include "shell/CMainFrame.h"
#include "shell/DlgKeyMapper.h"
#include "shell/kit/DesktopOpener.h"
#include "shell/kit/EditorStatusTarget.h"
#include "shell/kit/VemtoDialog.h"
#include "shell/kit/VemtoStatusBar.h"

#include "foundation/PathUtils.h"
#include "project/AdmExtToolProfile.h"
#include "project/AdmServer.h"
#include "project/AdmSnippetsList.h"
#include "project/CGlobalSetting.h"
#include "projectui/DlgExport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// An editor view as the frame's controls see it.
class FakeEditorView : public QWidget, public EditorStatusTarget
{
public:
    using QWidget::QWidget;
    // Starts at -1, which matches none of the snippet lists. Tests set it before they open the
    // Edit menu, since the menu is arranged by the value it finds then.
    int lexer = -1;
    // Records the ids in order of arrival, so a test can tell one click from two.
    QList<int> commands;
    QStringList snippets;
    int eolMode() const override { return EolDos; }
    void OnStatusCommand(int id) override { commands << id; }
    int currentLexer() const override { return lexer; }
    void insertSnippet(const QString& code) override { snippets << code; }
};

// Keeps a typed pointer to the view it creates, so tests can reach the recorded calls without a
// cast. Both view() and editor() give null until createView has run.
class FakeEditorDocument : public FakeDocument
{
public:
    using FakeDocument::FakeDocument;
    QWidget* createView(QWidget* parent) override { return m_editor = new FakeEditorView(parent); }
    QWidget* view() const override { return m_editor; }
    FakeEditorView* editor() const { return m_editor; }
private:
    FakeEditorView* m_editor = nullptr;
};

// Runs the main frame without the application object around it. The global settings are one object
// shared by the tests of this process, so external tools and snippet lists are emptied both before
// and after each test.
class FrameControlsTest : public ::testing::Test
{
protected:
    // The settings are reset before the frame is made, so its creation sees no hidden panes, tools
    // or snippets of an earlier test.
    void SetUp() override
    {
        CGlobalSetting::getInstance()->hideAllPanes = false;
        CGlobalSetting::getInstance()->extToolProfiles.clear();
        CGlobalSetting::getInstance()->snippetsLists.clear();
        frame = makeFrame();
    }
    void TearDown() override
    {
        CGlobalSetting::getInstance()->extToolProfiles.clear();
        CGlobalSetting::getInstance()->snippetsLists.clear();
    }
    // Also serves as a restart: a second call uses the same layout file in the same scratch home.
    // The path is set before OnCreate, so that the creation already knows it.
    std::unique_ptr<CMainFrame> makeFrame()
    {
        auto f = std::make_unique<CMainFrame>();
        f->setLayoutFilePath(home.perUserFolder() + QStringLiteral("/layout_3.0.1.xml"));
        EXPECT_TRUE(f->OnCreate());
        f->resize(1000, 700);
        return f;
    }
    // Searches by object name, not by the caption shown. It gives null when no menu matches.
    QMenu* topMenu(const QString& name) const
    {
        for (QAction* a : frame->menuBar()->actions())
            if (a->menu() && a->menu()->objectName() == name)
                return a->menu();
        return nullptr;
    }
    // Compares the caption exactly, and gives null when no popup carries it. Callers check this
    // before they open the result.
    static QMenu* subMenu(QMenu* menu, const QString& title)
    {
        for (QAction* a : menu->actions())
            if (a->menu() && a->text() == title)
                return a->menu();
        return nullptr;
    }
    // "id caption [off] [on]" of the visible items, "-" for separators, "> caption" for popups.
    static QStringList items(QMenu* menu)
    {
        QStringList out;
        for (QAction* a : menu->actions()) {
            if (!a->isVisible())
                continue;
            if (a->isSeparator())
                out << "-";
            else if (a->menu())
                out << "> " + a->text();
            else
                out << QStringLiteral("%1 %2%3%4").arg(a->data().toInt()).arg(a->text(), a->isEnabled() ? "" : " off",
                                                                               a->isChecked() ? " on" : "");
        }
        return out;
    }
    // Only sends the signal on which the dynamic menus refill themselves. No popup appears, so no
    // event loop is caught in it.
    static void open(QMenu* menu) { emit menu->aboutToShow(); }
    // The default program exists on usual Linux systems and does nothing, which is enough for
    // tests that look at captions only.
    void addTool(const QString& name, const QString& location = "/bin/true", const QString& argument = {}, const QString& folder = {})
    {
        auto tool = std::make_unique<AdmExtToolProfile>();
        tool->setName(name);
        tool->setLocation(location);
        tool->setArgument(argument);
        tool->setWorkingDirectory(folder);
        CGlobalSetting::getInstance()->extToolProfiles.push_back(std::move(tool));
    }

    // Members are destroyed from the last to the first, so the frame goes before the prompts and
    // the home folder it uses.
    ScratchHome home;
    ScriptedPrompts prompts;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(FrameControlsTest, WithoutWorkspaceExecuteAsShowsADisabledProfilesItemOnce)
{
    QMenu* run = subMenu(topMenu("Run"), "Execute as");
    ASSERT_NE(run, nullptr);
    open(run);
    // Opened a second time to show that refilling replaces the placeholder and does not add
    // another one.
    open(run);
    EXPECT_EQ(items(run), QStringList({ "16118 (Profiles) off" }));
    QMenu* debug = subMenu(topMenu("Debug"), "Execute as");
    ASSERT_NE(debug, nullptr);
    open(debug);
    EXPECT_EQ(items(debug), QStringList({ "16141 (Profiles) off" }));
    QMenu* remote = subMenu(topMenu("Debug"), "Remote Debug");
    ASSERT_NE(remote, nullptr);
    open(remote);
    open(remote);
    EXPECT_EQ(items(remote), QStringList({ "16005 (Profiles) off" }));
}

TEST_F(FrameControlsTest, TwelveExternalToolsCaptionNineItems)
{
    QMenu* tools = subMenu(topMenu("Tools"), "External Tools");
    ASSERT_NE(tools, nullptr);
    addTool("Zip");
    addTool("Diff");
    open(tools);
    // Item ids are 15000 plus the place in the list, counted from 1. The third item has no tool
    // and keeps its own caption.
    EXPECT_EQ(items(tools).mid(0, 3), QStringList({ "15001 1 - Zip", "15002 2 - Diff", "15003 External Tool 3" }));
    // Adds ten tools to the two above, which makes twelve, three more than the menu has items.
    for (int n = 3; n <= 12; ++n)
        addTool(QStringLiteral("Tool%1").arg(n));
    open(tools);
    const QStringList shown = items(tools);
    ASSERT_EQ(shown.size(), 9);
    // The last caption is the ninth tool's: the menu shows the first nine and leaves out the rest.
    EXPECT_EQ(shown.last(), "15009 9 - Tool9");
    // Fewer tools again: the items beyond them get back their own captions.
    CGlobalSetting::getInstance()->extToolProfiles.resize(1);
    open(tools);
    // Item 2 said "2 - Diff" before, so the old caption must not stay behind when its tool is
    // gone.
    EXPECT_EQ(items(tools).mid(0, 2), QStringList({ "15001 1 - Zip", "15002 External Tool 2" }));
}

TEST_F(FrameControlsTest, JavaEditorPutsJavaSnippetsFirstAndChoosingOneInsertsIt)
{
    // Each snippet gets its name, a tab and "code" as its text. The tab matters: the checks below
    // tell the tooltip from the inserted code by it.
    auto addList = [](int lexer, const QString& name, const QStringList& snippets) {
        auto list = std::make_unique<AdmSnippetsList>();
        list->language = lexer;
        list->languageName = name;
        for (const QString& s : snippets) {
            auto snippet = std::make_unique<AdmSnippet>();
            snippet->setName(s);
            snippet->setCode(s + "\tcode");
            list->append(std::move(snippet));
        }
        CGlobalSetting::getInstance()->snippetsLists.push_back(std::move(list));
    };
    QMenu* edit = topMenu("Edit");
    ASSERT_NE(edit, nullptr);
    open(edit);
    QMenu* popup = subMenu(edit, "Insert Snippet");
    ASSERT_NE(popup, nullptr);
    // With no snippet lists at all the popup is still there, holding a single placeholder.
    EXPECT_EQ(items(popup), QStringList({ "40012 (Not Available)" }));

    // HTML goes into the list first on purpose, so Java at the top of the popup can only come from
    // the lexer of the active editor.
    addList(4, "HTML", { "table" });
    addList(3, "Java", { "for", "main" });
    frame->show();
    auto* doc = new FakeEditorDocument();
    frame->addDocumentFrame(doc);
    QApplication::processEvents();
    // The editor exists only once the document has its frame, so the lexer is set after that and
    // before the menu opens.
    doc->editor()->lexer = 3;
    open(edit);
    open(edit); // reopening adds nothing twice
    int popups = 0;
    // A true condition adds 1, so this counts the visible entries of that name. Looking up the
    // popup by caption would find the first and miss a duplicate.
    for (QAction* a : edit->actions())
        popups += a->isVisible() && a->text() == "Insert Snippet";
    EXPECT_EQ(popups, 1);
    popup = subMenu(edit, "Insert Snippet");
    ASSERT_NE(popup, nullptr);
    // The group that matches lexer 3 comes first, then a separator, then the others.
    EXPECT_EQ(items(popup), QStringList({ "> Java", "-", "> HTML" }));
    QMenu* java = subMenu(popup, "Java");
    ASSERT_EQ(java->actions().size(), 2);
    // The tooltip shows the tab of the code as two spaces.
    EXPECT_EQ(java->actions().at(0)->toolTip(), "for  code");
    java->actions().at(1)->trigger();
    // The view receives the code with its tab unchanged, not the text of the tooltip.
    EXPECT_EQ(doc->editor()->snippets, QStringList({ "main\tcode" }));

    doc->editor()->lexer = 4; // the first group of the list: the next one begins a group
    open(edit);
    EXPECT_EQ(items(subMenu(edit, "Insert Snippet")), QStringList({ "> HTML", "-", "> Java" }));
    doc->editor()->lexer = 9; // no group of its own: list order
    open(edit);
    // Without a matching group nothing is set apart, so there is no separator either.
    EXPECT_EQ(items(subMenu(edit, "Insert Snippet")), QStringList({ "> HTML", "> Java" }));
}

TEST_F(FrameControlsTest, StatusBarClicksReachTheActiveEditorView)
{
    frame->show();
    auto* doc = new FakeEditorDocument();
    frame->addDocumentFrame(doc);
    QApplication::processEvents();
    auto* bar = qobject_cast<VemtoStatusBar*>(frame->statusBar());
    ASSERT_NE(bar, nullptr);
    // The pane's id, 35044, differs from the command its click sends, 35059.
    QWidget* readOnly = bar->pane(35044);
    ASSERT_NE(readOnly, nullptr);
    QTest::mouseClick(readOnly, Qt::LeftButton, {}, readOnly->rect().center());
    // The fake view records what arrives, so this covers the whole way from the mouse click
    // through the frame to the active document's view.
    EXPECT_EQ(doc->editor()->commands, QList<int>({ 35059 }));
    // Without an editor's update the indicators are disabled, so drawn grey.
    frame->updateCommandUI();
    EXPECT_FALSE(readOnly->isEnabled());
    EXPECT_FALSE(bar->pane(35043)->isEnabled());
    // The indicator is disabled now, yet the click must still send its command a second time. Its
    // state is for drawing only and must not block the mouse.
    QTest::mouseClick(readOnly, Qt::LeftButton, {}, readOnly->rect().center());
    EXPECT_EQ(doc->editor()->commands, QList<int>({ 35059, 35059 }));
}

// Gives each row as caption, equals sign and keys, such as "Open...=Ctrl+O". A command without
// keys ends in the sign, as "Execute=" does. Rows come in the order shown, which the sorting
// checks depend on.
QStringList commandRows(DlgKeyMapper& mapper)
{
    QStringList rows;
    QTreeWidget* list = mapper.commandList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + "=" + list->topLevelItem(i)->text(1);
    return rows;
}

// Rows belong to the category selected at the moment, so the result is valid only until another
// one is selected or the list is sorted. It is -1 when the caption is not there.
int rowOf(DlgKeyMapper& mapper, const QString& caption)
{
    QTreeWidget* list = mapper.commandList();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == caption)
            return i;
    return -1;
}

// Gives the index that SelectCategory takes, or -1 for an unknown name.
int categoryOf(DlgKeyMapper& mapper, const QString& name)
{
    for (int i = 0; i < mapper.categoryList()->topLevelItemCount(); ++i)
        if (mapper.categoryList()->topLevelItem(i)->text(0) == name)
            return i;
    return -1;
}

// Reads the frame's own table, not the mapper's list, so it shows what is really in force. A
// command may have no entry, one or several.
QList<Accel> keysOf(const CMainFrame& frame, int command)
{
    QList<Accel> out;
    for (const Accel& a : frame.accelerators())
        if (a.command == command)
            out << a;
    return out;
}

TEST_F(FrameControlsTest, MapperListsMenuCommandsWithoutPlaceholdersOrRecentEntries)
{
    DlgKeyMapper mapper(frame.get());
    EXPECT_EQ(mapper.categoryList()->topLevelItemCount(), 12);
    EXPECT_EQ(mapper.categoryList()->topLevelItem(0)->text(0), "File");
    // Read before any category is selected, so it also shows that the mapper starts on the first
    // one, File.
    const QStringList file = commandRows(mapper);
    EXPECT_TRUE(file.contains("Open...=Ctrl+O")) << file.join(" | ").toStdString();
    EXPECT_TRUE(file.contains("Project...=Ctrl+Shift+N"));
    // Recent entries change with use, so a fixed key on them would have no lasting meaning.
    for (const QString& row : file)
        EXPECT_FALSE(row.startsWith("Recent")) << row.toStdString();
    mapper.SelectCategory(categoryOf(mapper, "Run"));
    // A caption beginning with ID_ would be a menu placeholder that is replaced when the menu
    // opens, not a command to give keys to.
    for (const QString& row : commandRows(mapper))
        EXPECT_FALSE(row.startsWith("ID_")) << row.toStdString();
    EXPECT_TRUE(commandRows(mapper).contains("Execute="));

    // Menu order until a header is clicked; a second click on it turns the order round.
    mapper.SelectCategory(0);
    const QStringList menuOrder = commandRows(mapper);
    EXPECT_TRUE(menuOrder.indexOf("Project...=Ctrl+Shift+N") < menuOrder.indexOf("Exit="));
    QStringList sorted = menuOrder;
    // Compares captions only, the part before the first equals sign, so the keys behind it do not
    // affect the order.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a.section('=', 0, 0), b.section('=', 0, 0)) < 0;
    });
    // Sends the header's signal directly, which has the effect of a click without the dialog being
    // shown.
    emit mapper.commandList()->header()->sectionClicked(0);
    const QStringList ascending = commandRows(mapper);
    // Only the two ends are compared, so the order of equal captions in between does not matter.
    EXPECT_EQ(ascending.first(), sorted.first());
    EXPECT_EQ(ascending.last(), sorted.last());
    emit mapper.commandList()->header()->sectionClicked(0);
    // After the second click the last caption of the ascending order has to lead.
    EXPECT_EQ(commandRows(mapper).first(), sorted.last());
}

TEST_F(FrameControlsTest, AssigningKeysOverridesMergesAndRemoves)
{
    // Ctrl+O belongs to Open: Override moves it to Save As.
    prompts.onDialog = [&](QDialog* d) {
        auto* assign = qobject_cast<DlgKeyAssign*>(d);
        assign->keyEdit()->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_O));
        assign->accept();
        return assign->result();
    };
    // The question uses the standard answer ids under its own captions: Yes stands for "Reassign"
    // and No for "Override".
    prompts.answers = { PromptService::IDNO }; // "Override"
    DlgKeyMapper mapper(frame.get());
    const int row = rowOf(mapper, "Save As...");
    ASSERT_GE(row, 0);
    mapper.AssignKey(row);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked.at(0).buttons.at(0).text, "Reassign");
    // Open must lose the key in the same step, or one key would belong to two commands.
    EXPECT_TRUE(keysOf(*frame, 16240).isEmpty());
    ASSERT_EQ(keysOf(*frame, 16058).size(), 1);
    // The table and the menu action are separate places, so both are checked after the change.
    EXPECT_EQ(frame->action(16058)->shortcuts(), QList<QKeySequence>{ QKeySequence(Qt::CTRL | Qt::Key_O) });
    // The row stays selected and shows the new key, so the list was refreshed without losing its
    // place.
    EXPECT_EQ(mapper.commandList()->currentItem()->text(0), "Save As...");
    EXPECT_EQ(mapper.commandList()->currentItem()->text(1), "Ctrl+O");

    // "Reassign" keeps everything and the dialog open.
    prompts.answers = { PromptService::IDYES };
    bool stayedOpen = false;
    prompts.onDialog = [&](QDialog* d) {
        auto* assign = qobject_cast<DlgKeyAssign*>(d);
        assign->keyEdit()->setKeySequence(QKeySequence(Qt::CTRL | Qt::Key_S));
        assign->accept();
        // A result of 0 after accept() means that the dialog refused to close. Accepting would
        // have set it to 1.
        stayedOpen = assign->result() == 0;
        return assign->result();
    };
    mapper.AssignKey(row);
    EXPECT_TRUE(stayedOpen);
    // Command 16059 still has its key, so the refused assignment took nothing away.
    EXPECT_EQ(keysOf(*frame, 16059).size(), 1);

    // Undo has two keys: a new one leaves only it.
    ASSERT_EQ(keysOf(*frame, 57643).size(), 2);
    mapper.SelectCategory(categoryOf(mapper, "Edit"));
    prompts.onDialog = [&](QDialog* d) {
        auto* assign = qobject_cast<DlgKeyAssign*>(d);
        assign->keyEdit()->setKeySequence(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U));
        assign->accept();
        return assign->result();
    };
    // Assigning replaces all keys of a command and does not add to them: Undo goes from two to
    // one.
    mapper.AssignKey(rowOf(mapper, "Undo"));
    ASSERT_EQ(keysOf(*frame, 57643).size(), 1);
    EXPECT_EQ(AccelTable::toKeySequence(keysOf(*frame, 57643).first()), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U));

    // An empty key box removes the command's keys.
    prompts.onDialog = [&](QDialog* d) {
        d->accept();
        return d->result();
    };
    mapper.AssignKey(rowOf(mapper, "Copy"));
    EXPECT_TRUE(keysOf(*frame, 16103).isEmpty());
    EXPECT_TRUE(frame->action(16103)->shortcuts().isEmpty());

    // The changed table survives a restart.
    const QList<Accel> changed = frame->accelerators();
    frame->show();
    // The frame is closed properly and then destroyed before the next one is made, so equal keys
    // afterwards can only come from what was stored.
    EXPECT_TRUE(frame->close());
    frame.reset();
    frame = makeFrame();
    EXPECT_EQ(frame->accelerators(), changed);

    // "Restore to Default" brings back the built-in table.
    prompts.answers = { PromptService::IDYES };
    // The first mapper was built on the frame that is now destroyed, so the new frame needs a new
    // one.
    DlgKeyMapper again(frame.get());
    again.OnRestoreDefault();
    EXPECT_EQ(prompts.asked.last().buttons.at(0).text, "Reset");
    // The whole table is compared, so the changes to Save As, Undo and Copy must all be gone and
    // not just the key of Open.
    EXPECT_EQ(frame->accelerators(), AccelTable::defaults());
    EXPECT_TRUE(commandRows(again).contains("Open...=Ctrl+O"));
}

TEST_F(FrameControlsTest, DialogsOfSubsystemsNotBuiltStayDisabled)
{
    for (int id : { 16880 })
        EXPECT_FALSE(frame->queryCommand(id).enabled) << id;
    // External tool profiles, snippet editor, library manager and JDK profiles are there.
    for (int id : { 16288, 16732, 16286, 16287, 16309, 16871, 16872, 40010, 40009, 16029 })
        EXPECT_TRUE(frame->queryCommand(id).enabled) << id;
}

TEST_F(FrameControlsTest, ExportCommandOpensTheExportWizard)
{
    ASSERT_TRUE(frame->queryCommand(16864).enabled);
    AdmServerList& servers = CGlobalSetting::getInstance()->serverProfiles();
    // The settings may already hold a default server. One is added only when there is none, so
    // that the pointer compared below is never null.
    if (!servers.defaultProfile()) {
        auto made = std::make_unique<AdmServerTC>();
        made->setName(QStringLiteral("Tomcat"));
        made->setHomePath(QStringLiteral("/usr/share/tomcat10"));
        servers.setDefaultProfile(servers.append(std::move(made)));
    }
    const AdmServer* server = servers.defaultProfile();
    ASSERT_NE(server, nullptr);
    // The checks sit in a handler that might not be called at all. This flag makes the test fail
    // in that case and not pass unnoticed.
    bool seen = false;
    prompts.onDialog = [&](QDialog* dialog) {
        auto* wizard = qobject_cast<DlgExport*>(dialog);
        EXPECT_NE(wizard, nullptr);
        // The ASSERT macros need a function returning void, and this handler returns a value, so
        // the null case is guarded by hand.
        if (wizard) {
            seen = true;
            // No workspace is open: only the program copy can be chosen.
            EXPECT_FALSE(wizard->page()->exportWorkspaceCheck()->isEnabled());
            EXPECT_TRUE(wizard->page()->exportProgramCheck()->isEnabled());
            EXPECT_EQ(wizard->page()->programFolderEdit()->text(), GetDocumentsFolder());
            // The program copy takes the default JDK and server profiles with it.
            const ExportSources& sources = wizard->page()->sources();
            // Pointers are compared, so the wizard has to hold the very profiles that are the
            // defaults.
            EXPECT_EQ(sources.program.jdk, frame->defaultJdkProfile());
            EXPECT_EQ(sources.program.server, server);
        }
        // Rejects the wizard once it has been looked at, so the test exports nothing. The command
        // still counts as handled.
        return int(QDialog::Rejected);
    };
    ASSERT_TRUE(frame->routeCommand(16864));
    EXPECT_TRUE(seen);
}

TEST_F(FrameControlsTest, ShortcutMapperCommandRunsTheMapper)
{
    ASSERT_TRUE(frame->routeCommand(16871));
    // Dialogs are recorded by their id as text, and exactly one may have been opened.
    EXPECT_EQ(prompts.dialogs, QStringList({ "36109" }));
}

TEST_F(FrameControlsTest, HelpContentsOpensTheWelcomePage)
{
    QStringList opened;
    // The opener is shared by all dialogs and this one refers to a local list, so it must be
    // removed before the test ends.
    VemtoDialog::setHelpOpener([&](const QString& page) { opened << page; });
    // An EXPECT and not an ASSERT, because returning here would leave the opener pointing at a
    // list that is gone.
    EXPECT_TRUE(frame->routeCommand(16288));
    VemtoDialog::setHelpOpener(nullptr);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().endsWith("/help/Welcome.html"));
}

TEST_F(FrameControlsTest, ExternalToolGetsItsSplitArgumentsInItsWorkingFolder)
{
    QTemporaryDir work;
    const QString script = work.path() + "/args.sh";
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes the folder and one bracketed line for each argument, so the splitting can be read
    // off. The output is renamed only when complete, so the loop below can never see half a file.
    f.write("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > out.tmp\nmv out.tmp out.txt\n");
    // Closed before the start, because the text must be on disk and Linux refuses to execute a
    // file that is open for writing.
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    // The space in the folder name checks that the working folder is passed whole and not split
    // like the arguments.
    QDir().mkpath(work.path() + "/run here");
    // The leading space and the double one must not create empty arguments, and the quotes must
    // keep "two words" together.
    addTool("Args", script, " one \"two words\"  three", work.path() + "/run here");
    // With one tool only 15001 is valid: 15000 lies just below the list and 15002 just above it.
    // Both must return false without asking anything.
    EXPECT_FALSE(frame->OnExternalTool(15000)); // outside the list: nothing
    EXPECT_FALSE(frame->OnExternalTool(15002));
    EXPECT_TRUE(prompts.asked.isEmpty());
    ASSERT_TRUE(frame->routeCommand(15001));
    const QString out = work.path() + "/run here/out.txt";
    // The tool runs on its own, so the test waits for its file, up to 500 times 10 ms, about five
    // seconds. When it never comes, opening it below fails.
    for (int i = 0; i < 500 && !QFileInfo::exists(out); ++i)
        QTest::qWait(10);
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(result.readAll()), work.path() + "/run here\n[one]\n[two words]\n[three]\n");
}

TEST_F(FrameControlsTest, MissingExternalProgramIsReported)
{
    addTool("Gone", "/nonexistent/tool");
    // The id is valid here, unlike those outside the list, so the failed start has to be reported
    // once and with the path.
    EXPECT_FALSE(frame->OnExternalTool(15001));
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_TRUE(prompts.asked.at(0).text.contains("/nonexistent/tool")) << prompts.asked.at(0).text.toStdString();
}

} // namespace
