#include "EditorTestSupport.h"
#include "editors/CCSSEditorDoc.h"
#include "editors/CCSSEditorView.h"
#include "editors/CXmlEditorDoc.h"
#include "editors/CXmlEditorView.h"
#include "editors/DocumentModelRefresher.h"
#include "editors/LanguageDocuments.h"
#include "editors/MarkupHelpers.h"
#include "editors/OutlineRefresher.h"
#include "platform/TickClock.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"

#include <QDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using Sci = QsciScintillaBase;

// One document is alive at a time: each open replaces m_document, so a view pointer from an
// earlier css or xml call must not be used after the next one. As the last member, the document is
// destroyed before the settings and the directory.
class MarkupEditorTest : public ::testing::Test
{
protected:
    // Returns null when the file cannot be opened, so callers assert on the result first. The cast
    // is unchecked: Doc must be the class, or a base of the class, that the template number
    // produced.
    template <typename Doc>
    Doc* open(std::unique_ptr<CGenericEditorDoc> made, const char* name, const QByteArray& text)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        writeBytes(path, text);
        m_document = std::move(made);
        if (!m_document->OnOpenDocument(path))
            return nullptr;
        // Colouring the whole text also computes the fold levels, which the folding tests read
        // straight after opening.
        view()->SendMessage(Sci::SCI_COLOURISE, 0, -1);
        return static_cast<Doc*>(m_document.get());
    }
    CCSSEditorView* css(const QByteArray& text)
    {
        auto* d = open<CCSSEditorDoc>(std::unique_ptr<CGenericEditorDoc>(MakeEditorDocument(307, nullptr, EditorHost::quiet())),
                                      "style.css", text);
        return d ? static_cast<CCSSEditorView*>(d->GetView()) : nullptr;
    }
    CXmlEditorView* xml(const QByteArray& text)
    {
        auto* d = open<CXmlEditorDoc>(std::unique_ptr<CGenericEditorDoc>(MakeEditorDocument(302, nullptr, EditorHost::quiet())),
                                      "build.xml", text);
        return d ? static_cast<CXmlEditorView*>(d->GetView()) : nullptr;
    }
    VemtoView* view() const { return m_document->GetView(); }
    QByteArray text() const { return view()->GetText(); }
    QByteArray selection() const
    {
        // Selection start is the lower end whichever way the selection was made, so the length is
        // never negative.
        const long s = view()->SendMessage(Sci::SCI_GETSELECTIONSTART);
        const long e = view()->SendMessage(Sci::SCI_GETSELECTIONEND);
        return text().mid(s, e - s);
    }
    void select(long from, long to) { view()->SendMessage(Sci::SCI_SETSEL, from, to); }
    // Counts by undoing everything, so the text is back at its opening state afterwards; callers
    // check the edited text first and the restored text after.
    int undoSteps()
    {
        int steps = 0;
        while (view()->SendMessage(Sci::SCI_CANUNDO)) {
            view()->SendMessage(Sci::SCI_UNDO);
            ++steps;
        }
        return steps;
    }

    QTemporaryDir m_dir;
    SettingsScope m_settings;
    std::unique_ptr<CGenericEditorDoc> m_document;
};

TEST_F(MarkupEditorTest, TemplatesMakeTheLanguageViews)
{
    CCSSEditorView* c = css("a { color: red; }\n");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->SendMessage(Sci::SCI_GETLEXER), 38);
    EXPECT_TRUE(c->foldLabelsOn());
    EXPECT_TRUE(c->GetSkipStyleFilter()(13));
    EXPECT_FALSE(c->GetSkipStyleFilter()(0));
    CXmlEditorView* x = xml("<a/>\n");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->SendMessage(Sci::SCI_GETLEXER), 5);
    EXPECT_TRUE(x->GetSkipStyleFilter()(6));
    EXPECT_FALSE(x->GetSkipStyleFilter()(1));
    EXPECT_EQ(x->GetCommentStyles().block, -1);
    std::unique_ptr<CGenericEditorDoc> plain(MakeEditorDocument(300, nullptr, EditorHost::quiet()));
    // On a polymorphic object typeid compares the exact dynamic class, so a document of a derived
    // language class would fail here.
    EXPECT_EQ(typeid(*plain), typeid(CGenericEditorDoc));
}

// A null "selected" marks a row where Comment must do nothing; the test then also requires an
// empty undo history.
struct CommentCase {
    const char* name;
    bool xmlView;
    const char* text;
    int selStart, selEnd; // -1: the caret at selStart's line start
    const char* commented;
    const char* selected;
};

TEST_F(MarkupEditorTest, CommentWrapsTheRangeAndSelectsTheWrappedText)
{
    // A bare caret takes its line without the indentation: offset 6 lies in the blanks, yet the
    // bracket opens before "color". In the CRLF row the selection 0 to 5 ends at the start of the
    // next line, and the closing bracket still goes before the line end.
    const CommentCase cases[] = {
        { "css caret line", false, "a {\n    color: red;\n}\n", 6, 6, "a {\n    /*color: red;*/\n}\n", "color: red;" },
        { "css selection to a CRLF line start", false, "a {\r\nb: c;\r\n}\r\n", 0, 5, "/*a {*/\r\nb: c;\r\n}\r\n", "a {" },
        { "css inside a comment", false, "/* a { } */\nb { }\n", 3, 12, "/* a { } */\nb { }\n", nullptr },
        { "xml caret line", true, "<a>\n  <b/>\n</a>\n", 6, 6, "<a>\n  <!--<b/>-->\n</a>\n", "<b/>" },
        { "xml inside a comment", true, "<!-- <a/> -->\n<b/>\n", 6, 6, "<!-- <a/> -->\n<b/>\n", nullptr },
    };
    for (const CommentCase& c : cases) {
        // Opening a new document for each row also gives it a fresh undo history, which the check
        // on unchanged rows relies on.
        CGenericEditorView* v = c.xmlView ? static_cast<CGenericEditorView*>(xml(c.text)) : css(c.text);
        ASSERT_NE(v, nullptr) << c.name;
        select(c.selStart, c.selEnd);
        v->Comment();
        EXPECT_EQ(text(), QByteArray(c.commented)) << c.name;
        if (c.selected)
            EXPECT_EQ(selection(), QByteArray(c.selected)) << c.name;
        else
            EXPECT_FALSE(v->SendMessage(Sci::SCI_CANUNDO)) << c.name;
    }
}

TEST_F(MarkupEditorTest, CssUncommentTakesTwoUndoStepsXmlOne)
{
    CCSSEditorView* c = css("a {\n    /*color: red;*/\n}\n");
    ASSERT_NE(c, nullptr);
    // The line starts at 4 and its text at 8; the 15 bytes of the comment end at 23.
    select(8, 23); // "/*color: red;*/"
    c->Uncomment();
    EXPECT_EQ(text(), "a {\n    color: red;\n}\n");
    EXPECT_EQ(selection(), "color: red;");
    // A single Uncomment in a style sheet takes two undos to reverse, while the XML view groups
    // its edits into one.
    EXPECT_EQ(undoSteps(), 2);
    EXPECT_EQ(text(), "a {\n    /*color: red;*/\n}\n");

    CXmlEditorView* x = xml("<a>\n  <!-- <b/> -->\n</a>\n");
    ASSERT_NE(x, nullptr);
    x->SendMessage(Sci::SCI_GOTOPOS, 10); // no selection: the caret line from its indentation
    x->Uncomment();
    // Only the brackets go. The blanks inside them stay, so two spaces of indentation become three
    // and one trails the tag.
    EXPECT_EQ(text(), "<a>\n   <b/> \n</a>\n");
    EXPECT_EQ(selection(), " <b/> ");
    EXPECT_EQ(undoSteps(), 1);
    EXPECT_EQ(text(), "<a>\n  <!-- <b/> -->\n</a>\n");
}

TEST_F(MarkupEditorTest, UncommentWithoutDelimitersChangesNothing)
{
    CCSSEditorView* c = css("a { b: c; }\n");
    ASSERT_NE(c, nullptr);
    select(2, 9);
    c->Uncomment();
    EXPECT_EQ(text(), "a { b: c; }\n");
    // A command that finds nothing to remove must not leave an empty undo step either.
    EXPECT_FALSE(c->SendMessage(Sci::SCI_CANUNDO));
}

TEST_F(MarkupEditorTest, DoubleClickOpensAndSelectsACollapsedBlock)
{
    CXmlEditorView* x = xml("<a>\n  <b>\n    <c/>\n  </b>\n</a>\n");
    ASSERT_NE(x, nullptr);
    ASSERT_TRUE(x->SendMessage(Sci::SCI_GETFOLDLEVEL, 1) & EditMsg::FOLD_HEADER);
    x->SendMessage(Sci::SCI_TOGGLEFOLD, 1);
    ASSERT_FALSE(x->SendMessage(Sci::SCI_GETFOLDEXPANDED, 1));
    // Outside the block: nothing opens.
    select(1, 1);
    // The signal carries position, line and modifiers. It is emitted by hand, so the caret is
    // placed first, as a real click would do.
    emit x->SCN_DOUBLECLICK(1, 0, 0);
    EXPECT_FALSE(x->SendMessage(Sci::SCI_GETFOLDEXPANDED, 1));
    select(7, 7); // on the header's tag
    emit x->SCN_DOUBLECLICK(7, 1, 0);
    EXPECT_TRUE(x->SendMessage(Sci::SCI_GETFOLDEXPANDED, 1));
    // The selection starts at the tag, not at the line's indentation, and ends with the closing
    // tag.
    EXPECT_EQ(selection(), "<b>\n    <c/>\n  </b>");
}

TEST_F(MarkupEditorTest, HiddenTextOfACollapsedBlockForTheTip)
{
    CXmlEditorView* x = xml("<a>\r\n  <b>\r\n    <c/>\r\n  </b>\r\n</a>\r\n");
    ASSERT_NE(x, nullptr);
    x->SendMessage(Sci::SCI_SETEOLMODE, Sci::SC_EOL_CRLF);
    x->SendMessage(Sci::SCI_TOGGLEFOLD, 1);
    long label = -1;
    const long onLabel = x->SendMessage(EditMsg::SCI_GETLABELPOS, 1);
    ASSERT_GE(onLabel, 0);
    // Unlike the double-click selection, the tip text keeps the header line's indentation; it
    // leaves out the line end after the closing tag. The label argument is an output and receives
    // the position where the label starts.
    EXPECT_EQ(MarkupHelpers::CollapsedBlockTextAt(*x, onLabel, label), "  <b>\r\n    <c/>\r\n  </b>");
    EXPECT_EQ(label, onLabel);
    EXPECT_TRUE(MarkupHelpers::CollapsedBlockTextAt(*x, 2, label).isEmpty()) << "an open line shows no tip";
}

TEST_F(MarkupEditorTest, XmlLinesTakeThePreviousIndentationAndTheCaretKeepsItsDistance)
{
    CXmlEditorView* x = xml("<a>\n    <b>\n<c/>\n</a>\n");
    ASSERT_NE(x, nullptr);
    x->SendMessage(Sci::SCI_GOTOPOS, 14); // "<c|/>"
    x->ReindentLinesLikePrevious(2, 2, true);
    EXPECT_EQ(text(), "<a>\n    <b>\n\t<c/>\n</a>\n");
    EXPECT_EQ(x->SendMessage(Sci::SCI_GETCURRENTPOS), 15) << "still behind \"<c\"";
    x->ReindentLinesLikePrevious(0, 1, true);
    EXPECT_EQ(text(), "<a>\n<b>\n\t<c/>\n</a>\n");
}

TEST_F(MarkupEditorTest, TypedLineEndReindentsXmlButNotCss)
{
    CXmlEditorView* x = xml("<a>\n    <b>\n</a>\n");
    ASSERT_NE(x, nullptr);
    // Auto-indent stays on for both halves, so the missing indentation in the style sheet comes
    // from the language and not from the setting.
    m_settings->autoIndent = true;
    x->SendMessage(Sci::SCI_GOTOPOS, 11); // end of "    <b>"
    x->SendMessage(Sci::SCI_NEWLINE);
    emit x->SCN_CHARADDED('\n');
    // The four spaces of the line above come back as one tab, since this view still indents with
    // tabs.
    EXPECT_EQ(text(), "<a>\n    <b>\n\t\n</a>\n");

    CCSSEditorView* c = css("a {\n    b: c;\n}\n");
    ASSERT_NE(c, nullptr);
    c->SendMessage(Sci::SCI_GOTOPOS, 13);
    c->SendMessage(Sci::SCI_NEWLINE);
    emit c->SCN_CHARADDED('\n');
    EXPECT_EQ(text(), "a {\n    b: c;\n\n}\n");
}

// Enter typed as the user types it: a plain-text line takes the indentation of the one above
// (with auto-indent on); a style sheet's Enter adds the line end only; an XML line re-indents.
TEST_F(MarkupEditorTest, EnterIndentsANewLineByTheLanguage)
{
    const struct
    {
        int docTemplate;
        const char* name;
        bool autoIndent;
        const char* typed; // after "\tone\n    two" with the caret at the end
    } rows[] = {
        { 300, "plain.txt", true, "\tone\n    two\n    x" },
        { 300, "plain.txt", false, "\tone\n    two\nx" },
        { 307, "style.css", true, "\tone\n    two\nx" },
        { 302, "build.xml", true, "\tone\n    two\n    x" },
    };
    for (const auto& row : rows) {
        m_settings->autoIndent = row.autoIndent;
        ASSERT_NE(open<CGenericEditorDoc>(std::unique_ptr<CGenericEditorDoc>(MakeEditorDocument(row.docTemplate, nullptr, EditorHost::quiet())),
                                          row.name, "\tone\n    two"),
                  nullptr);
        view()->SendMessage(Sci::SCI_SETTABWIDTH, 4);
        // With tabs off and a width of 4, the indentation is written as spaces, so the expected
        // rows do not depend on the tab settings.
        view()->SendMessage(Sci::SCI_SETUSETABS, 0);
        view()->SendMessage(Sci::SCI_DOCUMENTEND);
        QTest::keyClick(view(), Qt::Key_Return);
        // The typed letter shows where the caret landed: it has to stand behind the new
        // indentation.
        QTest::keyClick(view(), Qt::Key_X);
        EXPECT_EQ(QByteArray(row.typed), text()) << row.name << " auto-indent " << row.autoIndent;
    }
}

// Holds each refresh until released, counting how many ran at once.
class HeldRefresher : public DocumentModelRefresher
{
public:
    // Runs on the view's worker thread and blocks there until release is called, which keeps a
    // task in flight for as long as a test needs it.
    void refreshModel(AdmFile&, const QByteArray& text, uint32_t) override
    {
        // The text is stored before the atomic counter goes up, so a test that has seen the new
        // count can read it.
        lastText = text;
        const int now = ++running;
        maxRunning = std::max(maxRunning.load(), now);
        ++started;
        std::unique_lock lock(mutex);
        // The condition guards against spurious wake-ups and lets a refresh that arrives after
        // release pass without waiting.
        released.wait(lock, [this] { return open; });
        --running;
    }
    void release()
    {
        std::lock_guard lock(mutex);
        // The gate never closes again, so refreshes started later in the same test run straight
        // through.
        open = true;
        released.notify_all();
    }
    std::atomic<int> started{ 0 }, running{ 0 }, maxRunning{ 0 };
    QByteArray lastText;
    std::mutex mutex;
    std::condition_variable released;
    bool open = false;
};

// Counts the refresh requests and keeps the shown modes in call order, so a test can check how
// often and in which sequence the view asked.
class RecordingOutline : public OutlineRefresher
{
public:
    void refreshOutline() override { ++refreshes; }
    void showOutline(Mode mode, AdmFile&) override { shown.append(mode); }
    int refreshes = 0;
    QList<int> shown;
};

// Sets up a small project on disk with build.xml in its source folder. The clock stands still
// unless a test adds to m_now, so the timing checks do not depend on the machine's speed.
class XmlBackgroundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The source captures the fixture, so TearDown has to reset it before the fixture goes
        // away.
        TickClock::setSource([this] { return m_now.load(); });
        const QString root = m_dir.path() + QStringLiteral("/Demo");
        QDir().mkpath(root + QStringLiteral("/src"));
        m_path = root + QStringLiteral("/src/build.xml");
        writeBytes(m_path, "<project>\n</project>\n");
        m_project = createProjectOfType(0);
        m_project->setPath(root + QStringLiteral("/Demo.cpj"));
        m_project->addSourceFolder(root + QStringLiteral("/src"));
        m_project->updateSourcePaths();
        // The scan comes after the file is written and the folder added; open needs the node it
        // creates to bind the document to the project.
        m_project->sourceFolders().front()->scanDirectory();
        m_project->quietRelease = true;
    }
    void TearDown() override
    {
        // Released first, since a test that stopped early may have left a worker waiting. The
        // document then goes while the test clock is still in place.
        m_refresher.release();
        m_document.reset();
        TickClock::resetSource();
    }
    // With inProject the document is bound to the project's node for the file, which gives it a
    // model file; without it no refresh task is started.
    CXmlEditorView* open(bool inProject)
    {
        m_document = std::make_unique<CXmlEditorDoc>(nullptr, EditorHost::quiet(), m_refresher, m_outline);
        if (!m_document->OnOpenDocument(m_path))
            return nullptr;
        if (inProject)
            m_document->addBoundNode(m_project->findSourceFile(m_path));
        return static_cast<CXmlEditorView*>(m_document->GetView());
    }
    bool waitForTasks(CXmlEditorView* view)
    {
        // Waits at most 500 times 10 ms, about five seconds of real time, and returns false if a
        // task is still running. Sleeping runs no event loop, so the count has to fall without
        // help from this thread.
        for (int i = 0; i < 500 && view->refreshTasks() > 0; ++i)
            QThread::msleep(10);
        return view->refreshTasks() == 0;
    }

    std::atomic<qint64> m_now{100000}; // read by worker threads too
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<AdmProject> m_project;
    HeldRefresher m_refresher;
    RecordingOutline m_outline;
    std::unique_ptr<CXmlEditorDoc> m_document;
};

// Holds the first refresh open while a second edit is made, and shows that the edit is neither run
// in parallel nor lost.
TEST_F(XmlBackgroundTest, ARefreshStartsOnlyAfterThePreviousOneEnded)
{
    CXmlEditorView* view = open(true);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(m_document->GetAdmFile(), nullptr);
    // Offset 9 is just behind "<project>". The second insertion uses the same offset, so "<b/>"
    // ends up before "<a/>".
    view->SendMessage(Sci::SCI_INSERTTEXT, 9, "<a/>");
    view->OnIdle();
    for (int i = 0; i < 200 && m_refresher.started == 0; ++i)
        QThread::msleep(5);
    EXPECT_EQ(m_refresher.started, 1);
    EXPECT_EQ(m_refresher.lastText, "<project><a/>\n</project>\n");
    view->SendMessage(Sci::SCI_INSERTTEXT, 9, "<b/>");
    // The clock moves on twice by 4000 ms, so it is the running task and not the elapsed time that
    // holds the second refresh back.
    m_now += 4000;
    view->OnIdle();
    m_now += 4000;
    view->OnIdle();
    EXPECT_EQ(view->refreshTasks(), 1) << "no second task while the first runs";
    m_refresher.release();
    ASSERT_TRUE(waitForTasks(view));
    // The same 4000 ms step now starts the pending refresh, and it gets the text with both edits.
    m_now += 4000;
    view->OnIdle();
    ASSERT_TRUE(waitForTasks(view));
    EXPECT_EQ(m_refresher.started, 2) << "the edit made during the first refresh";
    EXPECT_EQ(m_refresher.lastText, "<project><b/><a/>\n</project>\n");
    EXPECT_EQ(m_refresher.maxRunning, 1);
    // Without a new edit an idle view starts no task.
    for (int i = 0; i < 3; ++i) {
        m_now += 4000;
        view->OnIdle();
    }
    ASSERT_TRUE(waitForTasks(view));
    EXPECT_EQ(m_refresher.started, 2);
}

TEST_F(XmlBackgroundTest, AFileOutsideEveryProjectIsNeverRefreshed)
{
    CXmlEditorView* view = open(false);
    ASSERT_NE(view, nullptr);
    view->SendMessage(Sci::SCI_INSERTTEXT, 0, " ");
    // Each step is as long as the one that starts a refresh for a project file in the test above.
    for (int i = 0; i < 3; ++i) {
        m_now += 4000;
        view->OnIdle();
    }
    EXPECT_EQ(view->refreshTasks(), 0);
    EXPECT_EQ(m_refresher.started, 0);
}

TEST_F(XmlBackgroundTest, OutlineRefreshesOnceAfterEditsSettle)
{
    CXmlEditorView* view = open(false);
    ASSERT_NE(view, nullptr);
    view->SendMessage(Sci::SCI_INSERTTEXT, 0, " ");
    // The edit falls at 100000 on the test clock. At 100500 it is too recent; at 101500 the
    // outline refreshes once, and the second idle call at the same time adds nothing.
    m_now += 500;
    view->OnIdle();
    EXPECT_EQ(m_outline.refreshes, 0) << "within 1000 ms of the edit";
    m_now += 1000;
    view->OnIdle();
    view->OnIdle();
    EXPECT_EQ(m_outline.refreshes, 1);
    view->SendMessage(Sci::SCI_INSERTTEXT, 0, " ");
    m_now += 1500;
    view->OnIdle();
    EXPECT_EQ(m_outline.refreshes, 2);
}

TEST_F(XmlBackgroundTest, AntBuildFilesShowTheAntOutline)
{
    CXmlEditorView* view = open(true);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(m_document->GetAdmFile()->isAntBuildFile()) << "the project model marks build.xml";
    // The flag is read at each UpdateOutline, so switching it on the open file changes the outline
    // shown. The list must hold just these two modes, so opening the document may not have shown
    // one itself.
    m_document->GetAdmFile()->setAntBuildFile(false);
    view->UpdateOutline();
    m_document->GetAdmFile()->setAntBuildFile(true);
    view->UpdateOutline();
    EXPECT_EQ(m_outline.shown, (QList<int>{ OutlineRefresher::TagView, OutlineRefresher::AntView }));
}

} // namespace
