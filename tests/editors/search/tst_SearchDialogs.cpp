// The Search dialog's text pages: the hand-over between tabs, the check-box rules, the
// history, the Look-in lists and the search set of each scope.

#include "SearchTestSupport.h"
#include "editors/search/DlgFindText.h"
#include "editors/search/DlgReplace.h"
#include "editors/search/SearchPageOwner.h"
#include "editors/search/VemtoDlgFindBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <QLabel>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the Find Text and Replace Text pages of the Search dialog as a user would, then reads
// back their controls, the engine's set and history, the recorded messages and prompts, and the
// text of views and files. Both pages are built on the same options, engine, editors and owner,
// and the host carries the find text and the scope over when the tab changes. The owner stands in
// for the application: a test sets the views and the Java flag it reports, and it notes what the
// pages send back. Signals that Qt sends for user input are emitted by hand after a change made in
// code.
class TestOwner : public SearchPageOwner
{
public:
    // Counted as well as kept, so that a test can tell whether a page handed over its options at
    // all.
    void setLastFindOptions(const SearchOptions& options) override { last = options; ++stored; }
    // Gives the list a test has put in views; opening a view in the editors does not add it here.
    std::vector<VemtoView*> allViews() override { return views; }
    bool activeIsJavaDocument() override { return java; }
    void showSearchPane() override { ++paneShown; }

    SearchOptions last;
    int stored = 0;
    int paneShown = 0;
    bool java = false;
    std::vector<VemtoView*> views;
};

class SearchDialogTest : public SearchFixture
{
protected:
    // The order of the AddPage() calls fixes the tab indexes the tests use: Find Text is 0 and
    // Replace Text is 2. The plain widget between them holds index 1, so leaving it out would move
    // the replace page.
    SearchDialogTest()
    {
        findPage = new DlgFindText(options, engine, editors, owner, &host);
        host.AddPage(findPage);
        auto* symbols = new QWidget(&host);
        symbols->setWindowTitle(QStringLiteral("Find Symbol"));
        host.AddPage(symbols);
        replacePage = new DlgReplace(options, engine, editors, owner, &host);
        host.AddPage(replacePage);
    }
    // Looks a control up by its object name, which is the id in decimal digits. The result is null
    // when no child has that name or the child is not a T, so T must be the control's class or a
    // base of it.
    template <class T>
    T* control(QWidget* page, int id)
    {
        return page->findChild<T*>(QString::number(id));
    }
    TestOwner owner;
    SearchOptions options;
    // Declared after owner and options, so it is destroyed before them: members go in reverse
    // order, and what the pages were built on is still there while the dialog goes down.
    VemtoDlgFindBase host;
    DlgFindText* findPage;
    DlgReplace* replacePage;
};

TEST_F(SearchDialogTest, TheHostHasThreeTabsWithThePagesTitlesAndTheControlIds)
{
    // An assertion that ends the test, because the lines below read tabs by index up to 2.
    ASSERT_EQ(3, host.tabs()->count());
    EXPECT_EQ(QStringLiteral("Search"), host.windowTitle());
    EXPECT_EQ(QStringLiteral("Find Text"), host.tabs()->tabText(0));
    EXPECT_EQ(QStringLiteral("Replace Text"), host.tabs()->tabText(2));
    EXPECT_EQ(findPage, host.GetFirstPage());
    const std::vector<std::pair<int, QString>> findButtons{
        {36038, QStringLiteral("Find &Next")}, {36039, QStringLiteral("&Mark All")}, {36040, QStringLiteral("Find &All")}, {2, QStringLiteral("&Cancel")}};
    for (const auto& [id, text] : findButtons)
        EXPECT_EQ(text, control<QPushButton>(findPage, id)->text()) << id;
    EXPECT_EQ(QStringLiteral("&String only"), control<QCheckBox>(findPage, 36047)->text());
    EXPECT_EQ(QStringLiteral("Regular e&xpression"), control<QCheckBox>(replacePage, 36053)->text());
    EXPECT_NE(nullptr, control<QLineEdit>(replacePage, 36058));
    // Labels with an access key lead to their control (else the '&' would show as it is).
    for (QWidget* page : {static_cast<QWidget*>(findPage), static_cast<QWidget*>(replacePage)})
        for (QLabel* label : page->findChildren<QLabel*>())
            if (label->text().contains(QLatin1Char('&')))
                EXPECT_NE(nullptr, label->buddy()) << label->text().toStdString();
}

TEST_F(SearchDialogTest, SwitchingTabsCarriesTheFindTextAndTheScope)
{
    host.SelectPage(0);
    host.SetSearchText(QStringLiteral("needle"));
    host.show();
    EXPECT_EQ(QStringLiteral("needle"), control<QComboBox>(findPage, 36050)->currentText());
    QComboBox* lookIn = control<QComboBox>(findPage, 36037);
    lookIn->setCurrentIndex(lookIn->findText(QStringLiteral("Opened Documents")));
    // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the user,
    // so the choice is completed by hand.
    emit lookIn->activated(lookIn->currentIndex());
    // The change of tab is what triggers the hand-over; nothing is set on the replace page itself
    // before its two boxes are read.
    host.tabs()->setCurrentIndex(2);
    EXPECT_EQ(QStringLiteral("needle"), control<QComboBox>(replacePage, 36072)->currentText());
    EXPECT_EQ(QStringLiteral("Opened Documents"), control<QComboBox>(replacePage, 36064)->currentText());
    host.hide();
}

TEST_F(SearchDialogTest, CheckBoxRules)
{
    QCheckBox* whole = control<QCheckBox>(findPage, 36044);
    QCheckBox* regex = control<QCheckBox>(findPage, 36046);
    QCheckBox* stringOnly = control<QCheckBox>(findPage, 36047);
    // Checked beforehand so that the next click shows both effects of the regular expression box:
    // whole word loses its check and is greyed.
    whole->setChecked(true);
    // click() rather than setChecked(), since it also sends clicked() as a real press does.
    regex->click();
    EXPECT_FALSE(whole->isChecked());
    EXPECT_FALSE(whole->isEnabled());
    regex->click();
    EXPECT_TRUE(whole->isEnabled());
    // String only greys the regular expression box and enables the box for the quotes beside it.
    stringOnly->click();
    EXPECT_FALSE(regex->isEnabled());
    EXPECT_TRUE(control<QComboBox>(findPage, 36048)->isEnabled());
    // The find box enables the three actions.
    control<QComboBox>(findPage, 36050)->setEditText(QString());
    EXPECT_FALSE(control<QPushButton>(findPage, 36038)->isEnabled());
    control<QComboBox>(findPage, 36050)->setEditText(QStringLiteral("x"));
    EXPECT_TRUE(control<QPushButton>(findPage, 36038)->isEnabled());
}

TEST_F(SearchDialogTest, TheHistoryKeepsSixteenTextsNewestFirst)
{
    // Twenty texts go in and sixteen stay, t19 down to t4.
    for (int i = 0; i < 20; ++i)
        findPage->AddToHistory(QStringLiteral("t%1").arg(i));
    findPage->AddToHistory(QStringLiteral("T10")); // the item equal ignoring case gives way
    QComboBox* box = control<QComboBox>(findPage, 36050);
    // T10 takes the place of t10 in the box, so the count is 15 + 1 = 16. In the engine's list t10
    // stays beside T10, and it is the oldest text, t4, that has to go to keep 16.
    EXPECT_EQ(16, box->count());
    EXPECT_EQ(QStringLiteral("T10"), box->itemText(0));
    // findText() minds the case by default, so this does not hit the T10 at the top.
    EXPECT_EQ(-1, box->findText(QStringLiteral("t10")));
    EXPECT_EQ(16, engine.findHistory().size());
    EXPECT_EQ(QStringLiteral("T10"), engine.findHistory().first());
    EXPECT_TRUE(engine.findHistory().contains(QStringLiteral("t10"))); // the engine's list compares exactly
}

TEST_F(SearchDialogTest, LookInListsAndTheMethodScope)
{
    QComboBox* lookIn = control<QComboBox>(findPage, 36037);
    QStringList items;
    for (int i = 0; i < lookIn->count(); ++i)
        items << QStringLiteral("%1=%2").arg(lookIn->itemText(i)).arg(lookIn->itemData(i).toInt());
    // The data of an item is the scope number the search uses, not its index. Number 2 is absent
    // here because the method scope is listed for Java documents alone.
    EXPECT_EQ(QStringList({"Current Workspace=0", "Current Project=1", "Opened Documents=3", "Current Document=4",
                           "Current Selection=5"}),
              items);
    EXPECT_EQ(QStringLiteral("Current Project"), lookIn->currentText());
    EXPECT_EQ(7, control<QComboBox>(findPage, 36052)->count());
    owner.java = true;
    // The method entry comes in at index 1, where Current Project stood. Indexes are therefore not
    // stable, and the other tests pick a scope by its text.
    findPage->UpdateMethodScope();
    EXPECT_EQ(QStringLiteral("Current Method"), lookIn->itemText(1));
    EXPECT_EQ(2, lookIn->itemData(1).toInt());
    owner.java = false;
    findPage->UpdateMethodScope();
    EXPECT_EQ(-1, lookIn->findData(2));
}

TEST_F(SearchDialogTest, ScopesBuildTheirSetsWithTheMasks)
{
    VemtoView* java = editors.open(file(QStringLiteral("A.java"), "class A {}\n"));
    VemtoView* upper = editors.open(file(QStringLiteral("B.JAVA"), "class B {}\n"));
    VemtoView* page = editors.open(file(QStringLiteral("c.jsp"), "<p/>\n"));
    owner.views = {java, upper, page};
    SearchOptions o;
    o.findText = QStringLiteral("class");
    o.fileMasks = QStringLiteral("*.java");
    o.scope = 3;
    engine.setOptions(o);
    // Of the three views A.java alone passes "*.java": B.JAVA differs in case and c.jsp in its
    // extension.
    findPage->CollectSearchSet(engine);
    EXPECT_EQ(1, engine.openCount()); // the capitalised extension needs "*.*"

    o.scope = 4;
    engine.setOptions(o);
    editors.active = page;
    // Collecting starts from an empty set: the view found for scope 3 is gone, and c.jsp does not
    // pass the masks, which leaves 0.
    findPage->CollectSearchSet(engine);
    EXPECT_EQ(0, engine.openCount()); // the masks apply to the current document too

    o.scope = 8;
    // Scope 8 takes its place from folder. A path that is not there is reported while the set is
    // being collected, before any search.
    o.folder = dir.filePath(QStringLiteral("missing"));
    engine.setOptions(o);
    findPage->CollectSearchSet(engine);
    EXPECT_EQ(QStringList{QStringLiteral("Error: Seraching path does not exist.")}, messages());

    o.folder = dir.filePath(QStringLiteral("c.jsp")); // one file, open or closed
    o.fileMasks = QStringLiteral("*.*");
    engine.setOptions(o);
    findPage->CollectSearchSet(engine);
    // The file is also open in a view, so the sum of both counts shows that it is taken once,
    // whichever side it lands on.
    EXPECT_EQ(1, engine.openCount() + engine.closedCount());
}

TEST_F(SearchDialogTest, ReplaceReplacesOnlyASelectionThatIsTheFindText)
{
    VemtoView* view = editors.open(file(QStringLiteral("r.txt"), "xx old yy old\n"));
    editors.active = view;
    control<QComboBox>(replacePage, 36072)->setEditText(QStringLiteral("old"));
    control<QLineEdit>(replacePage, 36058)->setText(QStringLiteral("new"));
    QComboBox* lookIn = control<QComboBox>(replacePage, 36064);
    lookIn->setCurrentIndex(lookIn->findText(QStringLiteral("Current Document")));
    emit lookIn->activated(lookIn->currentIndex());
    view->SendMessage(QsciScintillaBase::SCI_SETSEL, 0, 6); // "xx old": holds the text, is not it
    // The selection is not equal to the find text, so nothing is replaced and the search goes on
    // from the caret at 6. It passes the "old" at 3 and selects the one at 10.
    replacePage->OnReplace();
    EXPECT_EQ(QByteArray("xx old yy old\n"), view->GetText());
    EXPECT_EQ(QByteArray("old"), selectedText(view)); // found next instead
    // Now the selection is exactly the find text, so this press replaces it; the first "old" stays
    // as it was.
    replacePage->OnReplace();
    EXPECT_EQ(QByteArray("xx old yy new\n"), view->GetText());
    EXPECT_GE(owner.stored, 1);
}

TEST_F(SearchDialogTest, ReplaceAllAsksFirstOnlyForTheProjectScopes)
{
    const QString path = file(QStringLiteral("f.txt"), "old\n");
    control<QComboBox>(replacePage, 36072)->setEditText(QStringLiteral("old"));
    control<QLineEdit>(replacePage, 36058)->setText(QStringLiteral("new"));
    QComboBox* lookIn = control<QComboBox>(replacePage, 36064);
    lookIn->setCurrentIndex(lookIn->findText(QStringLiteral("Current Project")));
    emit lookIn->activated(lookIn->currentIndex());
    // The answer is queued before the call because the prompt is answered from this list while
    // OnReplaceAll() runs.
    prompts.answers = {PromptService::IDNO};
    replacePage->OnReplaceAll();
    ASSERT_EQ(1, prompts.asked.size());
    EXPECT_TRUE(prompts.asked[0].text.startsWith(QStringLiteral("Warning: Replace All on all closed files is not undoable.")));

    lookIn->setEditText(path);
    // Setting the text in code does not send editingFinished(), and it is this signal that makes
    // the page take the typed path as the scope.
    emit lookIn->lineEdit()->editingFinished();
    replacePage->OnReplaceAll(); // a path: no question, the file is replaced
    EXPECT_EQ(QByteArray("new\n"), readFile(path));
    // The closing count goes through the same prompt service as the warning, so the last entry is
    // the report, not a question.
    EXPECT_EQ(QStringLiteral("1 occurrence(s) replaced."), prompts.asked.last().text);
}

TEST_F(SearchDialogTest, ALookInPathThatNamesNothingIsRefused)
{
    QComboBox* lookIn = control<QComboBox>(findPage, 36037);
    lookIn->setEditText(dir.filePath(QStringLiteral("nowhere")));
    emit lookIn->lineEdit()->editingFinished();
    EXPECT_EQ(QStringList{QStringLiteral("Searching Scope not exist.")}, messages());
    lookIn->setEditText(dir.path());
    emit lookIn->lineEdit()->editingFinished();
    // An existing folder is accepted: the current item now carries the path scope, 8, and the
    // check box that goes with a folder becomes usable.
    EXPECT_EQ(8, lookIn->currentData().toInt());
    EXPECT_TRUE(control<QCheckBox>(findPage, 36075)->isEnabled());
}

} // namespace

// Tab walks the controls of each page in the order they stand: the find text, the
// replacement, Look in; the options with String only and its quotes, then the direction.
TEST_F(SearchDialogTest, TabWalksTheControlsInTheOrderTheyStand)
{
    control<QComboBox>(findPage, 36050)->setEditText(QStringLiteral("x"));
    QCheckBox* stringOnly = control<QCheckBox>(findPage, 36047);
    const struct {
        const char* name;
        int page;
        bool stringOnly;
        // Controls that are greyed must not appear in a walk, since Tab skips them. With String
        // only off that is the quotes box, 36048; with it on it is the regular expression box,
        // 36046, so the last walk starts one control later.
        std::vector<QWidget*> walk; // from the first, one Tab to each next
    } cases[] = {
        { "replace", 2, false,
          { control<QComboBox>(replacePage, 36072), control<QLineEdit>(replacePage, 36058),
            control<QComboBox>(replacePage, 36064) } },
        { "find options", 0, false,
          { control<QCheckBox>(findPage, 36046), stringOnly, control<QCheckBox>(findPage, 36041) } },
        { "find string only", 0, true,
          { stringOnly, control<QComboBox>(findPage, 36048), control<QCheckBox>(findPage, 36041) } },
    };
    host.show();
    host.activateWindow();
    // Keyboard focus needs an active window; without this wait the focus checks below could run
    // too early.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.tabs()->setCurrentIndex(c.page);
        // The state is left over from the case before, so the box is clicked just when it differs.
        // The click also runs the rules that enable and grey its neighbours.
        if (stringOnly->isChecked() != c.stringOnly)
            stringOnly->click();
        for (QWidget* w : c.walk)
            ASSERT_NE(w, nullptr);
        c.walk.front()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), c.walk.front());
        for (size_t i = 1; i < c.walk.size(); ++i) {
            // The key goes to whatever has the focus now, so each step starts where the last one
            // landed, and one wrong stop shifts the steps after it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), c.walk[i]) << "step " << i << ": "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("none"));
        }
    }
    host.hide();
}
