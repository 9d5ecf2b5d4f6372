// The Java editor's context menu and the commands it hands to the rest of the program
// through the editor host: find all references, add watch, run to cursor.
#include "tools/JavaEditorRig.h"

#include "codemodel/CodeModelFixtures.h"
#include "analysis/IncTokenStreamImpl.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char* AJava = "package app;\n"
                    "\n"
                    "public class A {\n"
                    "    int count;\n"
                    "\n"
                    "    int first(String s) {\n"
                    "        count = s.length();\n"
                    "        return count;\n"
                    "    }\n"
                    "}\n";

// Keeps what the view hands to the program.
class RecordingRig : public JavaEditorRig
{
public:
    using JavaEditorRig::JavaEditorRig;
    // The three overrides only record their arguments and don't call the base class, so a command
    // has no effect here beyond what a test can read back.
    void addWatch(const QString& expression) override { watches.append(expression); }
    void findAllReferences(AdmProject* p, const LSymbolRef& symbol, qint64 startSeconds) override
    {
        referenceProject = p;
        referenceSymbol = symbol;
        referenceStart = startSeconds;
    }
    bool runToCursor(AdmProject* p, const QString& path, int line) override
    {
        // The braces fill Run by position, so its fields must stay in the order project, path,
        // line.
        runs.append({ p, path, line });
        return true;
    }

    struct Run
    {
        AdmProject* project;
        QString path;
        int line;
    };
    // Watches and runs are appended, so a test can check how many calls came and in what order;
    // the reference fields hold only the latest call.
    QStringList watches;
    AdmProject* referenceProject = nullptr;
    LSymbolRef referenceSymbol;
    qint64 referenceStart = 0;
    QList<Run> runs;
};

class JavaEditorCommandsTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite, so the tests share one JDK boot and its result is kept in a
    // static.
    static void SetUpTestSuite() { booted = JavaEditorRig::bootJdk(fixtures::jdkHome()); }

    void SetUp() override
    {
        // A skip or a failed assertion here leaves SetUp early, but GoogleTest still calls
        // TearDown, which is why TearDown checks rig before using it.
        if (!booted)
            GTEST_SKIP() << "no JDK 17 at " << qPrintable(fixtures::jdkHome());
        ASSERT_TRUE(dir.isValid());
        // The trace sink is static and outlives the fixture, so TearDown points it back at the
        // log.
        IncTokenStreamImpl::setTraceSink({});
        CGlobalSetting::getInstance();
        const QString root = dir.path() + QStringLiteral("/Demo");
        const QString src = root + QStringLiteral("/src");
        aPath = src + QStringLiteral("/app/A.java");
        QDir().mkpath(src + QStringLiteral("/app"));
        QFile f(aPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AJava);
        // Closing flushes the source to disk before the rig is built on the folder and the file is
        // opened.
        f.close();
        rig = std::make_unique<RecordingRig>(root, src);
        doc = rig->openJava(aPath);
        ASSERT_TRUE(doc);
        v = JavaEditorRig::view(*doc);
        ASSERT_TRUE(rig->settle(*v));
    }
    void TearDown() override
    {
        if (rig)
            rig->close(doc);
        rig.reset();
        IncTokenStreamImpl::setTraceToLog();
    }

    // Returns the byte offset of the nth match in the view's current text, or -1 if the needle
    // does not occur at all. Scintilla positions are byte offsets too, so the result can go
    // straight into its messages. Each search resumes one byte after the last match: "count" with
    // occurrence 3 passes the field and the assignment and stops at "return count".
    int positionOf(const char* needle, int occurrence = 1) const
    {
        const QByteArray t = doc->GetView()->GetText();
        qsizetype at = -1;
        for (int i = 0; i < occurrence; ++i)
            at = t.indexOf(needle, at + 1);
        return int(at);
    }
    // SCI_GOTOPOS also drops any selection, which the add-watch test relies on when it moves from
    // a selection to a bare caret.
    void caretAt(int position) { v->SendMessage(QsciScintillaBase::SCI_GOTOPOS, position); }
    // Asks the view for the command's state as a menu would. The view must also report the id as
    // handled, otherwise the enabled flag would say nothing about it.
    bool enabled(int id)
    {
        CmdUI ui;
        ui.id = id;
        EXPECT_TRUE(v->OnUpdateCmdUI(ui)) << id;
        return ui.enabled;
    }

    static bool booted;
    QTemporaryDir dir;
    QString aPath;
    std::unique_ptr<RecordingRig> rig;
    std::unique_ptr<CJavaEditorDoc> doc;
    CJavaEditorView* v = nullptr;
};
bool JavaEditorCommandsTest::booted = false;

// The view uses the remote debug id for its "Run to Cursor" entry, so the tests look that command
// up under this id.
constexpr int RunToCursor = ShellIds::ID_REMOTE_DEBUG;

} // namespace

TEST_F(JavaEditorCommandsTest, ContextMenuAppendsTheJavaEntriesAfterTheGenericOnes)
{
    caretAt(positionOf("count;") + 2);
    std::unique_ptr<QMenu> menu = v->BuildContextMenu(QPoint(-1, -1));
    QList<QAction*> actions = menu->actions();
    // Keeps the start index of the slice below from going negative and every tail[i] in range.
    ASSERT_GE(actions.size(), 8);
    const QList<QAction*> tail = actions.mid(actions.size() - 8);
    const QStringList texts = { QString(), QStringLiteral("Go To Definition"), QStringLiteral("Organize Imports"),
                                QStringLiteral("Find All Reference"), QStringLiteral("Refactor"), QString(), QStringLiteral("Run to Cursor"),
                                QStringLiteral("Add Watch") };
    // A negative id marks a separator, 0 an entry whose text alone is checked because it opens a
    // submenu, and a positive id must match the action's data.
    const QList<int> ids = { -1, JavaEditorIds::ID_GOTO_DEFINITION, JavaEditorIds::ID_ORGANIZE_IMPORTS,
                             JavaEditorIds::ID_FIND_ALL_REFERENCES, 0, -1, RunToCursor, JavaEditorIds::ID_ADD_WATCH };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(tail[i]->isSeparator(), ids[i] < 0) << i;
        if (ids[i] < 0)
            continue;
        EXPECT_EQ(tail[i]->text(), texts[i]);
        if (ids[i] > 0)
            EXPECT_EQ(tail[i]->data().toInt(), ids[i]);
    }
    // The Refactor pop-up of a source file: the five refactorings, off without a main window.
    ASSERT_TRUE(tail[4]->menu());
    const QList<QAction*> refactor = tail[4]->menu()->actions();
    ASSERT_EQ(5, refactor.size());
    EXPECT_EQ(QStringLiteral("Rename"), refactor[0]->text());
    for (QAction* a : refactor)
        EXPECT_FALSE(a->isEnabled());
    // Not debugging: no watch; the rest follow the caret on an identifier.
    EXPECT_TRUE(tail[1]->isEnabled());
    EXPECT_TRUE(tail[3]->isEnabled());
    EXPECT_TRUE(tail[6]->isEnabled());
    EXPECT_FALSE(tail[7]->isEnabled());
}

TEST_F(JavaEditorCommandsTest, EnablingFollowsTheCaretAndTheDebugState)
{
    struct Case
    {
        const char* where;
        int offset;
        int debugState;
        bool definition, references, watch, runToCursor;
    };
    // Definition and references depend on the caret alone, and run to cursor on the debug state
    // alone: only state 2 turns it off. Add watch needs both, an identifier at the caret and state
    // 1 or 3, so the last row refuses it although the program is suspended.
    const Case cases[] = {
        { "count;", 2, 0, true, true, false, true },     // inside an identifier, not debugging
        { "count;", 5, 0, true, true, false, true },     // just after it still counts
        { "    int count", 1, 0, false, false, false, true }, // indentation
        { "count;", 2, 1, true, true, true, true },      // suspended
        { "count;", 2, 3, true, true, true, true },      // suspended at a breakpoint
        { "count;", 2, 2, true, true, false, false },    // running under the debugger
        { "= s.length", 1, 1, false, false, false, true }, // after an operator while suspended
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.where << "+" << c.offset << " state " << c.debugState);
        rig->project->debugState = c.debugState;
        caretAt(positionOf(c.where) + c.offset);
        EXPECT_EQ(enabled(JavaEditorIds::ID_GOTO_DEFINITION), c.definition);
        EXPECT_EQ(enabled(JavaEditorIds::ID_FIND_ALL_REFERENCES), c.references);
        EXPECT_EQ(enabled(JavaEditorIds::ID_ADD_WATCH), c.watch);
        EXPECT_EQ(enabled(RunToCursor), c.runToCursor);
    }
    rig->project->debugState = 0;
}

TEST_F(JavaEditorCommandsTest, AddWatchTakesTheSelectionElseTheDottedNameAtTheCaret)
{
    const int call = positionOf("s.length");
    // Selects all ten characters, parentheses included. The selection is passed on as it stands,
    // whereas the caret inside "length" yields "s.length" without the call.
    v->SendMessage(QsciScintillaBase::SCI_SETSEL, call, call + int(strlen("s.length()")));
    // The debug state is untouched here, and the menu test shows Add Watch disabled in that state.
    // The command is sent directly and must still work, so the handler does not depend on the
    // enabled flag.
    EXPECT_TRUE(v->OnCmdMsg(JavaEditorIds::ID_ADD_WATCH));
    caretAt(call + 4); // inside "length"
    EXPECT_TRUE(v->OnCmdMsg(JavaEditorIds::ID_ADD_WATCH));
    caretAt(positionOf("count;") + 1);
    EXPECT_TRUE(v->OnCmdMsg(JavaEditorIds::ID_ADD_WATCH));
    EXPECT_EQ(rig->watches, QStringList({ "s.length()", "s.length", "count" }));
}

TEST_F(JavaEditorCommandsTest, FindAllReferencesHandsTheSymbolAtTheCaretToTheSearch)
{
    caretAt(positionOf("count", 3) + 5); // just after the use in "return count"
    EXPECT_TRUE(v->OnCmdMsg(JavaEditorIds::ID_FIND_ALL_REFERENCES));
    EXPECT_EQ(rig->referenceProject, rig->project);
    // Must be fatal, since the next check dereferences the symbol.
    ASSERT_TRUE(rig->referenceSymbol);
    EXPECT_EQ(rig->referenceSymbol->getName().toUtf8(), "count");
    EXPECT_GT(rig->referenceStart, 0);
}

TEST_F(JavaEditorCommandsTest, RunToCursorRunsTheCaretLineOfTheActiveProject)
{
    caretAt(positionOf("return count"));
    EXPECT_TRUE(v->OnCmdMsg(RunToCursor));
    ASSERT_EQ(rig->runs.size(), 1);
    EXPECT_EQ(rig->runs[0].project, rig->project);
    EXPECT_EQ(rig->runs[0].path, aPath);
    // The host receives lines counted from 1: "return count;" is the eighth line of the source,
    // which Scintilla itself would number 7.
    EXPECT_EQ(rig->runs[0].line, 8);
}

TEST_F(JavaEditorCommandsTest, CommentFoldCommandsFoldTheCommentsTheyName)
{
    const char* text = "package app;\n"
                       "\n"
                       "/**\n"
                       " * The class.\n"
                       " */\n"
                       "public class A {\n"
                       "    /*\n"
                       "     a block\n"
                       "     */\n"
                       "    int count;\n"
                       "}\n";
    v->SendMessage(QsciScintillaBase::SCI_SETTEXT, 0, reinterpret_cast<long>(text));
    // Fold levels come from styling, so the whole new text (0 to -1) is coloured before any level
    // is read.
    v->SendMessage(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    ASSERT_TRUE(rig->settle(*v));
    const int docLine = 2;
    const int commentLine = 6;
    // Both comments must be fold headers, or their expanded state would prove nothing about the
    // commands.
    ASSERT_TRUE(v->SendMessage(QsciScintillaBase::SCI_GETFOLDLEVEL, docLine) & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG);
    ASSERT_TRUE(v->SendMessage(QsciScintillaBase::SCI_GETFOLDLEVEL, commentLine) & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG);
    const auto expanded = [&](int line) { return v->SendMessage(QsciScintillaBase::SCI_GETFOLDEXPANDED, line) != 0; };
    struct Case {
        int id;
        bool docExpanded;
        bool commentExpanded;
    };
    // The cases share one view, so each starts from the folds the previous one left, and their
    // order matters. Each expand undoes the collapse before it: 16159 gives false/true and 16170
    // returns to true/true, so 16171 starts with both open.
    const Case cases[] = {
        { 16159, false, true }, // Collapse All Javadoc
        { 16170, true, true },  // Expand All Javadoc
        { 16171, true, false }, // Collapse All Java Comment
        { 16172, true, true },  // Expand All Java Comment
        { ShellIds::ID_COLLAPSE_ALL_COMMENTS, false, false },
        { ShellIds::ID_EXPAND_ALL_COMMENTS, true, true },
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(enabled(c.id)) << c.id;
        EXPECT_TRUE(v->OnCmdMsg(c.id)) << c.id;
        EXPECT_EQ(expanded(docLine), c.docExpanded) << c.id;
        EXPECT_EQ(expanded(commentLine), c.commentExpanded) << c.id;
        // The class encloses the block comment and is a fold of its own, so this catches a command
        // that collapses more than comments.
        EXPECT_TRUE(expanded(5)) << "the class stays open";
    }
}
