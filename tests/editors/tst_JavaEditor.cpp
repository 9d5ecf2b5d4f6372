// The Java editor on a one-project workspace with the JDK's class library: opening binds the
// file to the editor, edits re-parse incrementally in the background on an injected clock,
// and the errors of the parse and the checks are marked, held back and explained.
#include "tools/JavaEditorRig.h"

#include "analysis/IncTokenStreamImpl.h"
#include "codemodel/CodeModelFixtures.h"
#include "codemodel/SymbolsLockState.h"
#include "editcontrol/WordList.h"
#include "editors/BuildOutputTarget.h"
#include "project/AdmCompiler.h"
#include "shell/ShellTestSupport.h"
#include "parsers/java/JavaTreeDump.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmJavaSource.h"
#include "project/CGlobalSetting.h"
#include "project/CodeModelMainClassFinder.h"
#include "resources/ResourceIds.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QMenu>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include <cstring>
#include <thread>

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
                    "\n"
                    "    void second() {\n"
                    "        count = 2;\n"
                    "    }\n"
                    "}\n";

class JavaEditorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { booted = JavaEditorRig::bootJdk(fixtures::jdkHome()); }

    void SetUp() override
    {
        if (!booted)
            GTEST_SKIP() << "no JDK 17 at " << qPrintable(fixtures::jdkHome());
        ASSERT_TRUE(dir.isValid());
        IncTokenStreamImpl::setTraceSink({});
        CGlobalSetting::getInstance();
        root = dir.path() + QStringLiteral("/Demo");
        src = root + QStringLiteral("/src");
        aPath = src + QStringLiteral("/app/A.java");
        writeFile(aPath, AJava);
        rig = std::make_unique<JavaEditorRig>(root, src);
    }
    void TearDown() override
    {
        if (rig)
            rig->close(doc);
        rig.reset();
        IncTokenStreamImpl::setTraceToLog();
    }

    CJavaEditorView* openA()
    {
        doc = rig->openJava(aPath);
        if (!doc)
            return nullptr;
        return JavaEditorRig::view(*doc);
    }
    // A with one undeclared name in a method body, settled: its one error marked.
    CJavaEditorView* openWithOneMarkedError()
    {
        writeFile(aPath, "package app;\n\npublic class A {\n    int f() {\n        int x = y;\n        return x;\n    }\n}\n");
        CJavaEditorView* v = openA();
        if (!v || !rig->settle(*v) || doc->errorList().size() != 1 || markCount(v) != 1)
            return nullptr;
        return v;
    }
    QByteArray text() const { return doc->GetView()->GetText(); }
    int positionOf(const char* needle, int occurrence = 1) const
    {
        const QByteArray t = text();
        qsizetype at = -1;
        for (int i = 0; i < occurrence; ++i)
            at = t.indexOf(needle, at + 1);
        return int(at);
    }
    bool markedAt(CJavaEditorView* v, int position) { return v->SendMessage(QsciScintillaBase::SCI_INDICATORVALUEAT, 9, position) != 0; }
    // Where the mouse rests over a place of the text.
    static QPoint pointAt(CJavaEditorView* v, int position)
    {
        return QPoint(int(v->SendMessage(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, position)) + 1,
                      int(v->SendMessage(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, position)) + 4);
    }
    int markCount(CJavaEditorView* v)
    {
        int runs = 0;
        const int length = int(v->SendMessage(QsciScintillaBase::SCI_GETLENGTH));
        for (int p = 0; p < length;) {
            const int end = int(v->SendMessage(QsciScintillaBase::SCI_INDICATOREND, 9, p));
            if (markedAt(v, p))
                ++runs;
            if (end <= p)
                break;
            p = end;
        }
        return runs;
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (const auto& e : doc->errorList())
            out.push_back(e->getMessage());
        return out;
    }
    void type(CJavaEditorView* v, int position, const char* t)
    {
        v->SendMessage(QsciScintillaBase::SCI_INSERTTEXT, position, t);
        rig->advance(10);
    }
    // Types "zz + " (undeclared) into second() and leaves the caret on that line, settled;
    // where it was typed, or -1.
    int typeErrorOnTheCaretLine(CJavaEditorView* v)
    {
        if (!rig->settle(*v))
            return -1;
        const int at = positionOf("count = 2;") + 8;
        v->SendMessage(QsciScintillaBase::SCI_GOTOPOS, at);
        type(v, at, "zz + ");
        v->SendMessage(QsciScintillaBase::SCI_GOTOPOS, at + 2);
        return rig->settle(*v) ? at : -1;
    }
    std::string fullParseDump()
    {
        IncTokenStreamImpl fresh;
        const JavaParseResult full = fresh.reparse(TextSnapshot(text().toStdString(), 4), IncEdit{});
        return dumpJavaTree(full.tree);
    }

    static bool booted;
    QTemporaryDir dir;
    QString root, src, aPath;
    std::unique_ptr<JavaEditorRig> rig;
    std::unique_ptr<CJavaEditorDoc> doc;
};
bool JavaEditorTest::booted = false;

} // namespace

TEST_F(JavaEditorTest, JavaFilesOpenInTheJavaEditorWithItsLexerAndKeywords)
{
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->SendMessage(QsciScintillaBase::SCI_GETLEXER), 89);
    EXPECT_TRUE(v->keywordList(0).contains("class"));
    EXPECT_TRUE(v->keywordList(1).contains("synchronized"));
    EXPECT_FALSE(v->keywordList(1).contains("class"));
    EXPECT_EQ(v->SendMessage(EditMsg::SCI_GETFOLDLABELMODE), 1);
    ASSERT_NE(doc->GetSourceFileInfo(), nullptr);
    EXPECT_TRUE(doc->GetSourceFileInfo()->getParseState().isOwnedByEditor());
    ASSERT_TRUE(rig->settle(*v));
    EXPECT_FALSE(v->initialStylingPending());
    EXPECT_EQ(v->headerLines().packageLine, 0);
    EXPECT_EQ(v->headerLines().classLine, 2);
    EXPECT_EQ(v->importHeaderEnd(), 1);
    EXPECT_TRUE(doc->errorList().empty()) << messages().front();
    EXPECT_EQ(markCount(v), 0);
}

// Save As to another file gives the old file's node back to the project: its model follows
// the file on disk again instead of being held by the editor's text, which now makes the new
// node's model.
TEST_F(JavaEditorTest, SaveAsToAnotherFileReleasesTheOldFilesNode)
{
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    ASSERT_TRUE(rig->settle(*v));
    SourceFileInfo* old = doc->GetSourceFileInfo();
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(old->getParseState().isOwnedByEditor());
    ScriptedPrompts prompts;
    const QString bPath = src + QStringLiteral("/app/B.java");
    prompts.files = { bPath };
    ASSERT_TRUE(doc->SaveDocument(true));
    ASSERT_EQ(doc->path(), bPath);
    EXPECT_FALSE(old->getParseState().isOwnedByEditor());
    SourceFileInfo* now = doc->GetSourceFileInfo();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, old);
    EXPECT_TRUE(now->getParseState().isOwnedByEditor());
}

// Typing in the import block of a long file finds the header lines again, styling only the
// changed text up to the class line (and a little beyond), never the whole file again.
TEST_F(JavaEditorTest, AnEditInTheImportBlockRescansTheHeaderWithoutRestylingTheFile)
{
    QByteArray big = "package app;\n\nimport java.util.List;\nimport java.util.Set;\n\npublic class A {\n";
    for (int i = 0; i < 5000; ++i)
        big += "    int field" + QByteArray::number(i) + " = " + QByteArray::number(i) + ";\n";
    big += "}\n";
    writeFile(aPath, big);
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    ASSERT_TRUE(rig->settle(*v));
    EXPECT_EQ(v->headerLines().firstImportLine, 2);
    EXPECT_EQ(v->headerLines().lastImportLine, 3);
    EXPECT_EQ(v->headerLines().classLine, 5);
    const long length = v->SendMessage(QsciScintillaBase::SCI_GETLENGTH);
    ASSERT_EQ(length, v->SendMessage(QsciScintillaBase::SCI_GETENDSTYLED));

    const struct
    {
        const char* after; // inserted after this text
        const char* text;
        int lastImport, classLine;
    } edits[] = {
        { "import java.util.Set;", "\nimport java.util.Map;", 4, 6 },
        { "import java.util.List;", "\nimport java.io.File;", 5, 7 },
        { "import java.util.Map;", "\n", 5, 8 },
    };
    for (const auto& e : edits) {
        const int at = positionOf(e.after) + int(std::strlen(e.after));
        type(v, at, e.text);
        EXPECT_EQ(v->headerLines().lastImportLine, e.lastImport) << e.text;
        EXPECT_EQ(v->headerLines().classLine, e.classLine) << e.text;
        EXPECT_EQ(v->headerLines().importEndPosition, positionOf("\n", e.lastImport + 1)) << e.text;
        // Styled to a little past the class line, not to the end of the file.
        const long styled = v->SendMessage(QsciScintillaBase::SCI_GETENDSTYLED);
        EXPECT_GE(styled, v->SendMessage(QsciScintillaBase::SCI_POSITIONFROMLINE, e.classLine + 1)) << e.text;
        EXPECT_LT(styled, v->SendMessage(QsciScintillaBase::SCI_POSITIONFROMLINE, e.classLine + 200)) << e.text;
    }
    // The styles of the changed lines are those of a fresh styling.
    EXPECT_EQ(5, v->SendMessage(QsciScintillaBase::SCI_GETSTYLEAT, positionOf("import java.io.File")) & 0x1F);
    ASSERT_TRUE(rig->settle(*v));
    EXPECT_TRUE(doc->errorList().empty()) << messages().front();
}

TEST_F(JavaEditorTest, TypedPastedAndUndoneEditsEndWithBlocksReusedAndAModelEqualToAFullParse)
{
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    ASSERT_TRUE(rig->settle(*v));
    // Typed one key at a time, with idle steps between.
    int at = positionOf("count = 2;") + 9;
    for (const char* key : { "0", "0", "1" }) {
        type(v, at++, key);
        v->OnIdle();
    }
    // Pasted: a whole method.
    type(v, positionOf("    void second()"), "    void pasted() {\n        count = 7;\n    }\n\n");
    v->OnIdle();
    // Undone: the paste goes again.
    v->SendMessage(QsciScintillaBase::SCI_UNDO);
    rig->advance(10);
    ASSERT_TRUE(rig->settle(*v));
    EXPECT_NE(text().indexOf("count = 2001;"), -1);
    EXPECT_EQ(text().indexOf("pasted"), -1);
    EXPECT_GT(doc->tokenStream()->getReuseCount(), 0);
    SourceFileInfo* info = doc->GetSourceFileInfo();
    ASSERT_NE(info, nullptr);
    ASSERT_FALSE(info->astRoots.empty());
    EXPECT_EQ(dumpJavaTree(info->astRoots.front()), fullParseDump());
    EXPECT_TRUE(doc->errorList().empty());
}

TEST_F(JavaEditorTest, ALaterProjectParseFromDiskKeepsTheEditorsModel)
{
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    type(v, positionOf("    void second()"), "    void onlyInTheEditor() {}\n");
    ASSERT_TRUE(rig->settle(*v));
    AdmFile* node = doc->GetAdmFile();
    ASSERT_NE(node, nullptr);
    node->parse(true, false, true);
    SourceFileInfo* info = doc->GetSourceFileInfo();
    const std::string dump = dumpJavaTree(info->astRoots.front());
    EXPECT_NE(dump.find("onlyInTheEditor"), std::string::npos);
    EXPECT_EQ(dump, fullParseDump());
}

// A change made while the editor's parse of the text before it runs, within the millisecond
// of that text's own change (the clock stands still here), still leaves the model out of date.
TEST_F(JavaEditorTest, AChangeWhileTheEditorsParseRunsLeavesThatParseOutOfDate)
{
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    ASSERT_TRUE(rig->settle(*v));
    rig->advance(10);
    v->SendMessage(QsciScintillaBase::SCI_INSERTTEXT, positionOf("    void second()"), "    int a;\n");
    SourceParseState& state = doc->GetSourceFileInfo()->getParseState();
    std::thread parse;
    {
        // The parse takes its text through this thread, begins and waits for the model.
        SymbolsLockState::WriteLock model(getSymbolsLockState());
        parse = std::thread([this] { doc->Reparse(false); });
        while (state.pendingParses() == 0) {
            MessageLayer::serveSendQueue();
            std::this_thread::yield();
        }
        // The change, stamped as the view stamps a typed key (the component itself waits
        // for the re-lex's lock, which the parse holds).
        doc->setLastEditTick(doc->nextEditTick());
    }
    parse.join();
    EXPECT_LT(doc->GetParsedTextTick(), doc->lastEditTick()) << "the parse read the text before the change";
    v->SendMessage(QsciScintillaBase::SCI_INSERTTEXT, positionOf("    void second()"), "    int b;\n");
    ASSERT_TRUE(rig->settle(*v));
    EXPECT_GE(doc->GetParsedTextTick(), doc->lastEditTick());
    const std::string dump = dumpJavaTree(doc->GetSourceFileInfo()->astRoots.front());
    EXPECT_EQ(dump, fullParseDump());
}

TEST_F(JavaEditorTest, SyntaxAndSemanticErrorsAreMarkedAtTheirTokensAndExplainedOnDwell)
{
    writeFile(aPath, "package app;\n\npublic class A {\n    int f() {\n        int x = y;\n        return x\n    }\n}\n");
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    ASSERT_TRUE(rig->settle(*v));
    const std::vector<std::string> all = messages();
    ASSERT_EQ(all.size(), 2u) << ::testing::PrintToString(all);
    const int y = positionOf("y;");
    EXPECT_TRUE(markedAt(v, y));
    EXPECT_FALSE(markedAt(v, y - 2)) << "only the token";
    EXPECT_FALSE(markedAt(v, y + 1));
    EXPECT_EQ(v->errorMessageAt(y), QStringLiteral("undeclared identifier: y"));
    EXPECT_EQ(markCount(v), 2);
    // The syntax error (the missing ';') sits at the token after "return x".
    bool syntaxMarked = false;
    for (const auto& e : doc->errorList())
        if (e->getMessage() != "undeclared identifier: y") {
            const int p = int(v->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, e->GetLine(), e->GetColumn()));
            syntaxMarked = markedAt(v, p);
            EXPECT_EQ(v->errorMessageAt(p), QString::fromStdString(e->getMessage()));
        }
    EXPECT_TRUE(syntaxMarked);
    EXPECT_TRUE(v->errorMessageAt(positionOf("package")).isEmpty());
}

TEST_F(JavaEditorTest, AnErrorOnTheCaretLineWaitsUntilTheCaretLeaves)
{
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    const int at = typeErrorOnTheCaretLine(v);
    ASSERT_GE(at, 0);
    ASSERT_EQ(messages(), std::vector<std::string>{ "undeclared identifier: zz" });
    EXPECT_EQ(v->deferredLine(), v->GetCurrentLine());
    EXPECT_FALSE(markedAt(v, at)) << "held back on the caret line";
    // The caret leaves the line: the next idle step marks it.
    v->SendMessage(QsciScintillaBase::SCI_GOTOPOS, 0);
    v->OnIdle();
    EXPECT_TRUE(markedAt(v, at));
    EXPECT_EQ(v->deferredLine(), -1);
}

// The held-back mark of a line is dropped by the next edit; an edit on another line, made
// before the caret's move was seen, must not lose it for the rest of the session.
TEST_F(JavaEditorTest, AHeldBackMarkComesWithTheNextMarkingAfterAnEditElsewhere)
{
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    const int at = typeErrorOnTheCaretLine(v);
    ASSERT_GE(at, 0);
    ASSERT_EQ(v->deferredLine(), v->GetCurrentLine());
    ASSERT_FALSE(markedAt(v, at));

    // The user goes up to first() and types there at once.
    const int other = positionOf("return count;");
    v->SendMessage(QsciScintillaBase::SCI_GOTOPOS, other);
    type(v, other, "count++;\n        ");
    const int zz = positionOf("zz + ");
    EXPECT_FALSE(markedAt(v, zz)) << "dropped with the edit";
    ASSERT_TRUE(rig->settle(*v));
    ASSERT_EQ(messages(), std::vector<std::string>{ "undeclared identifier: zz" });
    EXPECT_TRUE(markedAt(v, zz));
    EXPECT_EQ(markCount(v), 1);
}

TEST_F(JavaEditorTest, AnErrorAtTheEndOfTheFileIsDrawnOnTheLastCharacterThatShows)
{
    writeFile(aPath, "package app;\n\npublic class A {\n    void f() {\n    }\n\n\n");
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    ASSERT_TRUE(rig->settle(*v));
    ASSERT_FALSE(doc->errorList().empty());
    const EditorSyntaxError& e = *doc->errorList().front();
    // The last '}' (line 5) is where the mark starts; the tip covers it.
    const int brace = int(text().lastIndexOf('}'));
    EXPECT_EQ(e.GetLine(), 4);
    EXPECT_EQ(e.GetColumn(), 4);
    EXPECT_NE(e.getLineOffset(), 0);
    EXPECT_TRUE(markedAt(v, brace)) << markCount(v) << " " << e.getMessage() << " " << doc->errorList().size() << " " << brace << " " << v->SendMessage(QsciScintillaBase::SCI_INDICATOREND, 9, 0);
    EXPECT_FALSE(v->errorMessageAt(brace + 1).isEmpty() && v->errorMessageAt(brace).isEmpty());
}

TEST_F(JavaEditorTest, CollapsingHidesTheMarksInsideAndExpandingRestoresThem)
{
    writeFile(aPath, "package app;\n\npublic class A {\n    int f() {\n        return y;\n    }\n}\n");
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    ASSERT_TRUE(rig->settle(*v));
    const int y = positionOf("y;");
    ASSERT_TRUE(markedAt(v, y));
    const int header = 3; // int f() {
    v->ToggleFoldAt(header, false, true);
    EXPECT_FALSE(v->SendMessage(QsciScintillaBase::SCI_GETFOLDEXPANDED, header));
    EXPECT_FALSE(markedAt(v, y));
    v->ToggleFoldAt(header, true, false);
    EXPECT_TRUE(v->SendMessage(QsciScintillaBase::SCI_GETFOLDEXPANDED, header));
    EXPECT_TRUE(markedAt(v, y));
}

TEST_F(JavaEditorTest, ClosingTheViewWhileItsTasksRunWaitsForThem)
{
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    type(v, positionOf("count = 2;") + 8, "q + ");
    rig->advance(5000);
    v->OnIdle(); // starts the refresh task
    EXPECT_EQ(v->requests().refreshState, 1);
    EXPECT_EQ(v->threadsMonitor().liveCount(), 1);
    v->OnDestroy(); // waits for the task, serving its sends
    EXPECT_EQ(v->threadsMonitor().liveCount(), 0);
    EXPECT_TRUE(v->isStopping());
    v->OnIdle(); // no new task once stopping
    EXPECT_EQ(v->threadsMonitor().liveCount(), 0);
}

// ---------------------------------------------------------------- triggers

namespace {
const char* CallsJava = "package app;\n"
                        "\n"
                        "public class A {\n"
                        "    void foo(int a, int b) {}\n"
                        "    int bar(int c, int d) { return c; }\n"
                        "    void f(int x) {}\n"
                        "    void f(int x, int y) {}\n"
                        "\n"
                        "    void use(String s) {\n"
                        "        int k = 0;\n"
                        "    }\n"
                        "}\n";

class JavaTriggerTest : public JavaEditorTest
{
protected:
    void SetUp() override
    {
        JavaEditorTest::SetUp();
        if (IsSkipped())
            return;
        writeFile(aPath, CallsJava);
        v = openA();
        ASSERT_TRUE(v);
        ASSERT_TRUE(rig->settle(*v));
        v->SendMessage(QsciScintillaBase::SCI_GOTOPOS, positionOf("int k = 0;") + 10);
        v->SendMessage(QsciScintillaBase::SCI_NEWLINE);
    }
    // Types the characters one key at a time, as the keyboard does (release between keys).
    void typeKeys(const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            const char one[2] = { *k, 0 };
            v->SendMessage(QsciScintillaBase::SCI_REPLACESEL, 0, one);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QString::fromLatin1(one));
            QCoreApplication::sendEvent(v, &release);
            v->OnUpdateUI(); // as the control's caret notification does after painting
            rig->advance(10);
        }
    }
    std::string highlighted() const
    {
        const auto [start, end] = v->tipHighlight();
        if (start < 0)
            return {};
        return v->shownTipText().mid(start, end - start).trimmed().toStdString();
    }
    CJavaEditorView* v = nullptr;
};
} // namespace

TEST_F(JavaTriggerTest, ACommaHighlightsTheArgumentTheCaretIsIn)
{
    typeKeys("foo(1, 2");
    ASSERT_TRUE(v->SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE));
    EXPECT_EQ(highlighted(), "int b") << v->shownTipText().toStdString();
    EXPECT_NE(v->shownTipText().indexOf("foo("), -1);
}

TEST_F(JavaTriggerTest, ANestedCallShowsItsOwnTipWhenAskedFor)
{
    typeKeys("foo(1, bar(3, 4");
    EXPECT_EQ(highlighted(), "int b") << "the open tip stays the outer call's";
    v->ShowParameterTipNow(); // Alt+X
    ASSERT_TRUE(v->SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE));
    EXPECT_NE(v->shownTipText().indexOf("bar("), -1) << v->shownTipText().toStdString();
    EXPECT_EQ(highlighted(), "int d");
}

TEST_F(JavaTriggerTest, TheCommaCountPicksTheOverload)
{
    typeKeys("f(1,");
    ASSERT_TRUE(v->SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE));
    EXPECT_NE(v->shownTipText().indexOf("int y"), -1) << v->shownTipText().toStdString();
    EXPECT_EQ(highlighted(), "int y");
}

TEST_F(JavaTriggerTest, ACommaInAStringOpensNoTip)
{
    typeKeys("String t = \"a,");
    EXPECT_FALSE(v->SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE));
    EXPECT_FALSE(v->callTipShown());
}

namespace {
// Shows the view in a window with the keyboard focus; false when the platform gives none.
bool focusView(QWidget& window, CJavaEditorView* v)
{
    v->setParent(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    v->setFocus();
    QApplication::processEvents();
    return v->hasFocus();
}

// Idle steps until the list task's list is shown.
bool waitForList(CJavaEditorView* v)
{
    // Generous: the first list after a package name walks the JDK's packages, slow on a busy machine.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        v->OnIdle();
        MessageLayer::serveSendQueue();
        QCoreApplication::processEvents();
        if (v->SendMessage(QsciScintillaBase::SCI_AUTOCACTIVE))
            return true;
        QThread::msleep(5);
    }
    return false;
}
} // namespace

TEST_F(JavaTriggerTest, ADotAfterAStringListsItsMembers)
{
    QWidget window;
    if (!focusView(window, v)) {
        v->setParent(nullptr);
        GTEST_SKIP() << "no keyboard focus on this platform";
    }
    typeKeys("s.");
    EXPECT_TRUE(waitForList(v));
    EXPECT_NE(v->engine().getListText().find("length"), std::string::npos);
    v->SendMessage(QsciScintillaBase::SCI_AUTOCCANCEL);
    v->OnDestroy();
    v->setParent(nullptr);
}

TEST_F(JavaTriggerTest, APackageChosenWithADotIsInsertedWithItAndListsItsMembers)
{
    QWidget window;
    if (!focusView(window, v)) {
        v->setParent(nullptr);
        GTEST_SKIP() << "no keyboard focus on this platform";
    }
    typeKeys("jav");
    const int start = int(v->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS)) - 3;
    v->OnCmdMsg(JavaEditorIds::ID_SHOW_MEMBER_LIST); // Alt+/
    ASSERT_TRUE(waitForList(v));
    ASSERT_NE(v->engine().getListText().find("java"), std::string::npos);
    v->SendMessage(QsciScintillaBase::SCI_AUTOCSELECT, 0, "java");
    int handled = 0;
    v->OnAutoCSelection(start, '.', &handled); // the list's notification for a typed '.'
    EXPECT_EQ(handled, 1) << "the '.' is inserted by the view";
    EXPECT_NE(text().indexOf("java."), -1);
    EXPECT_EQ(text().indexOf("java.."), -1);
    EXPECT_EQ(v->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS), start + 5);
    // The member list of the chosen item is asked for at once, after its '.'.
    EXPECT_EQ(v->engine().getListLine(), v->GetCurrentLine());
    EXPECT_EQ(v->engine().getListColumn(), int(v->SendMessage(QsciScintillaBase::SCI_GETCOLUMN, start + 4)));
    // "java" has no classes of its own: the list holds its packages.
    ASSERT_TRUE(waitForList(v));
    const std::string list = v->engine().getListText();
    for (const char* item : {"lang?8", "util?8", "util.concurrent?8"})
        EXPECT_NE(list.find(item), std::string::npos) << item << " not in\n" << list;
    EXPECT_EQ(list.find("java.lang?8"), std::string::npos) << "sub-packages show what follows the prefix";
    v->SendMessage(QsciScintillaBase::SCI_AUTOCCANCEL);
    v->OnDestroy();
    v->setParent(nullptr);
}

TEST_F(JavaTriggerTest, ADotAfterAPackageListsItsClassesAndSubPackages)
{
    QWidget window;
    if (!focusView(window, v)) {
        v->setParent(nullptr);
        GTEST_SKIP() << "no keyboard focus on this platform";
    }
    typeKeys("java.util.");
    ASSERT_TRUE(waitForList(v));
    const std::string list = v->engine().getListText();
    for (const char* item : {"\nArrayList", "Collections?1", "concurrent?8", "concurrent.atomic?8"})
        EXPECT_NE(list.find(item), std::string::npos) << item << " not in\n" << list.substr(0, 2000);
    for (const char* item : {"\nutil?8", "java.util.concurrent?8", "length()"})
        EXPECT_EQ(list.find(item), std::string::npos) << item;
    v->SendMessage(QsciScintillaBase::SCI_AUTOCCANCEL);
    v->OnDestroy();
    v->setParent(nullptr);
}

// Typing on at an ordinary pace with the member list on: "String." opens String's members,
// and the dots and the blank that follow, typed before anything was chosen, stay text.
TEST_F(JavaTriggerTest, FillUpCharactersTypedRightAfterAMemberListOpensAreTypedAsThemselves)
{
    QWidget window;
    if (!focusView(window, v)) {
        v->setParent(nullptr);
        GTEST_SKIP() << "no keyboard focus on this platform";
    }
    const int at = positionOf("String s)") + 8;
    v->SendMessage(QsciScintillaBase::SCI_GOTOPOS, at);
    // 100 ms a key: the view's idle steps run meanwhile, as between real keys.
    const auto pause = [&] {
        QElapsedTimer paced;
        paced.start();
        while (paced.elapsed() < 100) {
            v->OnIdle();
            MessageLayer::serveSendQueue();
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        rig->advance(100);
    };
    const QByteArray typed = ", String... parts";
    bool listSeen = false;
    for (const char key : typed) {
        QTest::keyClick(v, key);
        pause();
        // The first dot's list is made sure of, so that the next key meets it open.
        if (key == '.' && !listSeen) {
            ASSERT_TRUE(waitForList(v));
            listSeen = true;
            EXPECT_NE(v->engine().getListText().find("CASE_INSENSITIVE_ORDER"), std::string::npos);
        }
    }
    EXPECT_EQ(text().mid(at - 8, typed.size() + 9).toStdString(), "String s, String... parts)");
    v->SendMessage(QsciScintillaBase::SCI_AUTOCCANCEL);
    v->OnDestroy();
    v->setParent(nullptr);
}

TEST_F(JavaTriggerTest, DwellingOnACollapsedBlocksLabelShowsItsText)
{
    QWidget window;
    if (!focusView(window, v)) {
        v->setParent(nullptr);
        GTEST_SKIP() << "no keyboard focus on this platform";
    }
    const int header = int(v->SendMessage(QsciScintillaBase::SCI_LINEFROMPOSITION, positionOf("void use(")));
    ASSERT_TRUE(v->SendMessage(QsciScintillaBase::SCI_GETFOLDLEVEL, header) & QsciScintillaBase::SC_FOLDLEVELHEADERFLAG);
    v->SendMessage(QsciScintillaBase::SCI_FOLDLINE, header, QsciScintillaBase::SC_FOLDACTION_CONTRACT);
    const int label = int(v->SendMessage(EditMsg::SCI_GETLABELPOS, header));
    ASSERT_GE(label, 0);
    v->OnDwellStart(label + 2);
    ASSERT_TRUE(v->SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE));
    const QByteArray tip = v->shownTipText();
    EXPECT_TRUE(tip.startsWith("    void use(String s) {")) << tip.toStdString();
    EXPECT_NE(tip.indexOf("int k = 0;"), -1) << tip.toStdString();
    EXPECT_TRUE(tip.endsWith("    }")) << tip.toStdString();
    v->OnDwellEnd();
    EXPECT_FALSE(v->SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE));
    // Before the label the line shows its own text ("void"): no block tip there.
    v->OnDwellStart(int(v->SendMessage(QsciScintillaBase::SCI_POSITIONFROMLINE, header)) + 6);
    EXPECT_FALSE(v->SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE));
    v->OnDestroy();
    v->setParent(nullptr);
}

// Resting the mouse on a marked identifier shows the mark's message, not the code model's
// "Cannot evaluate expression" for a name it cannot resolve; elsewhere the model's tip stays.
TEST_F(JavaEditorTest, RestingOnAMarkedIdentifierShowsTheMarksMessage)
{
    writeFile(aPath, "package app;\n\npublic class A {\n    int f() {\n        int x = y;\n        return x;\n    }\n}\n");
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    ASSERT_TRUE(rig->settle(*v));
    QWidget window;
    if (!focusView(window, v)) {
        v->setParent(nullptr);
        GTEST_SKIP() << "no keyboard focus on this platform";
    }
    const int y = positionOf("y;");
    ASSERT_TRUE(markedAt(v, y));
    for (const int at : {y, y + 1}) { // on the name, and just after it
        SCOPED_TRACE(at - y);
        // A real rest of the mouse over the place: the control's dwell timer reports it.
        QTest::mouseMove(v->viewport(), pointAt(v, at));
        QTRY_VERIFY_WITH_TIMEOUT(v->SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE), 5000);
        EXPECT_EQ(v->shownTipText().toStdString(), "undeclared identifier: y");
        v->OnDwellEnd();
        QTest::mouseMove(v->viewport(), QPoint(1, 1));
    }
    v->OnDwellStart(positionOf("x;") + 1);
    ASSERT_TRUE(v->SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE));
    EXPECT_NE(v->shownTipText().toStdString(), "undeclared identifier: y");
    EXPECT_NE(v->shownTipText().indexOf("x"), -1) << v->shownTipText().toStdString();
    v->OnDestroy();
    v->setParent(nullptr);
}

namespace {
// The tip windows of the view on the screen (its menus are windows of the view too).
int tipWindowsShown(const CJavaEditorView* v)
{
    int shown = 0;
    for (const QWidget* w : v->findChildren<QWidget*>())
        if (w->isWindow() && w->isVisible() && !qobject_cast<const QMenu*>(w))
            ++shown;
    return shown;
}
} // namespace

// A context menu opened by a right click over the text takes a showing tip away (the tip
// stood over the menu), and no tip shows while the menu is up: neither the rest of the mouse
// reported then nor any other tip.
TEST_F(JavaEditorTest, AContextMenuTakesTheTipAwayAndNoTipShowsWhileItIsUp)
{
    CJavaEditorView* v = openWithOneMarkedError();
    ASSERT_TRUE(v);
    QWidget window;
    if (!focusView(window, v)) {
        v->setParent(nullptr);
        GTEST_SKIP() << "no keyboard focus on this platform";
    }
    const int y = positionOf("y;");
    ASSERT_TRUE(markedAt(v, y));
    const QPoint point = pointAt(v, y);
    QTest::mouseMove(v->viewport(), point);
    QTRY_VERIFY_WITH_TIMEOUT(v->SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE), 5000);
    ASSERT_EQ(1, tipWindowsShown(v));

    bool looked = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        poll.stop();
        EXPECT_FALSE(v->SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE)) << "the tip stayed with the menu";
        EXPECT_EQ(0, tipWindowsShown(v)) << "the tip stayed with the menu";
        // The rest of the mouse on the marked name, reported while the menu is up, and a tip
        // of the view's own.
        v->OnDwellStart(y);
        v->ShowCallTip(y, "int y");
        EXPECT_FALSE(v->SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE)) << "a tip showed over the menu";
        EXPECT_EQ(0, tipWindowsShown(v)) << "a tip showed over the menu";
        looked = true;
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    poll.start();
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, v->viewport()->mapTo(&window, point));
    QTRY_VERIFY_WITH_TIMEOUT(looked, 5000);
    poll.stop();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // With the menu gone, tips show again.
    v->ShowCallTip(y, "int y");
    EXPECT_TRUE(v->SendMessage(QsciScintillaBase::SCI_CALLTIPACTIVE));
    v->OnDestroy();
    v->setParent(nullptr);
}

namespace {
// A file of many methods with Javadoc, longer than one styling step.
QByteArray longJava(int methods)
{
    QByteArray text = "package app;\n\nimport java.util.List;\n\npublic class A {\n";
    for (int i = 0; i < methods; ++i)
        text += "    /**\n     * Method " + QByteArray::number(i) + ".\n     */\n    public int m" + QByteArray::number(i)
            + "(List<String> l) {\n        // size\n        return l.size();\n    }\n\n";
    return text + "}\n";
}
} // namespace

TEST_F(JavaEditorTest, IdleStylingReportsItsProgressThenFoldsTheChosenKinds)
{
    struct ProgressRig : JavaEditorRig
    {
        using JavaEditorRig::JavaEditorRig;
        void showStatusProgress(int done, int total, int messageId) override { steps.push_back({done, total, messageId}); }
        std::vector<std::array<int, 3>> steps;
    };
    writeFile(aPath, longJava(700)); // 5,607 lines: three steps
    rig.reset();
    auto progress = std::make_unique<ProgressRig>(root, src);
    CGlobalSetting& settings = *CGlobalSetting::getInstance();
    const std::array<bool, 3> saved{settings.foldMethods, settings.foldJavadocs, settings.foldImports};
    settings.foldMethods = true;
    settings.foldJavadocs = true;
    settings.foldImports = false;
    doc = progress->openJava(aPath);
    settings.foldMethods = saved[0];
    settings.foldJavadocs = saved[1];
    settings.foldImports = saved[2];
    ASSERT_TRUE(doc);
    CJavaEditorView* v = JavaEditorRig::view(*doc);
    EXPECT_EQ(v->initialFoldKinds(), 0x20 | 8);
    const int lines = int(v->SendMessage(QsciScintillaBase::SCI_GETLINECOUNT));
    for (int i = 0; i < 10 && v->initialStylingPending(); ++i)
        v->OnIdle();
    ASSERT_FALSE(v->initialStylingPending());
    // A step per 2000 lines (the lexer may run a line past a step's end), each with the "Initializing style..." message.
    ASSERT_EQ(progress->steps.size(), 3u);
    EXPECT_EQ(progress->steps.front()[0], 2000);
    EXPECT_EQ(progress->steps.back()[0], lines);
    for (const auto& step : progress->steps) {
        EXPECT_EQ(step[1], lines);
        EXPECT_EQ(step[2], JavaEditorStrings::InitializingStyle);
    }
    // Methods and Javadoc comments are collapsed, the imports and the class are not.
    const auto expandedAt = [&](const char* needle) {
        const int line = int(v->SendMessage(QsciScintillaBase::SCI_LINEFROMPOSITION, positionOf(needle)));
        return v->SendMessage(QsciScintillaBase::SCI_GETFOLDEXPANDED, line) != 0;
    };
    EXPECT_FALSE(expandedAt("public int m0("));
    EXPECT_FALSE(expandedAt("public int m699("));
    EXPECT_FALSE(expandedAt("/**"));
    EXPECT_TRUE(expandedAt("public class A"));
    EXPECT_TRUE(v->SendMessage(QsciScintillaBase::SCI_GETLINEVISIBLE, 2)) << "the import line stays shown";
    progress->close(doc);
    progress.reset();
}

TEST_F(JavaEditorTest, MethodNavigationStepsThroughTheClassesMethods)
{
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    ASSERT_TRUE(rig->settle(*v));
    v->SendMessage(QsciScintillaBase::SCI_GOTOPOS, positionOf("int count;"));
    v->OnCmdMsg(JavaEditorIds::ID_NEXT_METHOD);
    EXPECT_EQ(v->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS), positionOf("first("));
    v->OnCmdMsg(JavaEditorIds::ID_NEXT_METHOD);
    EXPECT_EQ(v->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS), positionOf("second("));
    v->OnCmdMsg(JavaEditorIds::ID_NEXT_METHOD); // no further method: back to its own name
    EXPECT_EQ(v->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS), positionOf("second("));
    // From inside a body, Previous goes to the method before the current one.
    v->SendMessage(QsciScintillaBase::SCI_GOTOPOS, positionOf("count = 2;"));
    v->OnCmdMsg(JavaEditorIds::ID_PREVIOUS_METHOD);
    EXPECT_EQ(v->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS), positionOf("first("));
}

// ---------------------------------------------------------------- commands

namespace {
// The build output of the tests: lines kept, command lines run by the shell to their end.
class RecordingBuildOutput : public BuildOutputTarget
{
public:
    const AdmCompiler* currentJdk() const override { return jdk; }
    void showBuildOutput() override { ++shown; }
    void appendBuildOutput(const QString& line) override { lines.append(line); }
    bool runBuildCommand(const QString& commandLine) override
    {
        commands.append(commandLine);
        return javatools::runTool(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), commandLine }) == 0;
    }
    const AdmCompiler* jdk = nullptr;
    int shown = 0;
    QStringList lines;
    QStringList commands;
};
} // namespace

TEST_F(JavaEditorTest, OrganizeImportsWritesTheImportsTheClassNamesNeed)
{
    struct Case
    {
        const char* text;
        const char* expected;
        const char* report;
    };
    const Case cases[] = {
        // After the package line and its blank line; List has two candidates.
        { "package app;\n\npublic class A {\n    List<String> a = new ArrayList<String>();\n    Map<String, String> m;\n}\n",
          "package app;\n\nimport java.awt.List;\n  import java.util.List;\nimport java.util.ArrayList;\nimport java.util.Map;\n\npublic class A {\n",
          ">Organize Imports done.\r\n>Warning: some packages may be duplicated.\r\n" },
        // An old import block is replaced.
        { "package app;\n\nimport java.io.File;\nimport java.util.ArrayList;\n\npublic class A {\n    ArrayList<String> a;\n    HashMap<String, String> m;\n}\n",
          "package app;\n\nimport java.util.ArrayList;\nimport java.util.HashMap;\n\npublic class A {\n", ">Organize Imports done.\r\n" },
        // Nothing to import.
        { "package app;\n\npublic class A {\n    int a;\n}\n", "package app;\n\npublic class A {\n", ">No package is imported.\r\n" },
    };
    RecordingBuildOutput output;
    rig->output = &output;
    for (const Case& c : cases) {
        writeFile(aPath, c.text);
        CJavaEditorView* v = openA();
        ASSERT_TRUE(v);
        ASSERT_TRUE(rig->settle(*v));
        output.lines.clear();
        v->OnCmdMsg(JavaEditorIds::ID_ORGANIZE_IMPORTS);
        EXPECT_TRUE(text().startsWith(c.expected)) << text().toStdString();
        EXPECT_EQ(output.lines.join(QString()).toStdString(), c.report);
        rig->close(doc);
    }
    rig->output = nullptr;
}

TEST_F(JavaEditorTest, CompileFileRunsTheRealJavacOnTheFile)
{
    AdmCompiler jdk;
    jdk.setHomePath(fixtures::jdkHome());
    RecordingBuildOutput output;
    output.jdk = &jdk;
    rig->output = &output;
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    EXPECT_TRUE(doc->CompileFile());
    ASSERT_EQ(output.commands.size(), 1);
    EXPECT_EQ(output.commands.front(), QLatin1Char('"') + fixtures::jdkHome() + QStringLiteral("/bin/javac\" -g \"") + aPath + QLatin1Char('"'));
    EXPECT_TRUE(QFileInfo::exists(src + QStringLiteral("/app/A.class")));
    // A custom command replaces javac and its option; the path is quoted all the same.
    jdk.setCustomCommand(QStringLiteral("echo"));
    EXPECT_EQ(CJavaEditorDoc::compileCommandLine(jdk, QStringLiteral("/x/A.java")), QStringLiteral("echo \"/x/A.java\""));
    // No compiler: nothing runs.
    jdk.setHomePath(dir.path() + QStringLiteral("/nojdk"));
    ScriptedPrompts prompts;
    prompts.answers = { PromptService::IDOK };
    EXPECT_FALSE(doc->CompileFile());
    EXPECT_EQ(output.commands.size(), 1);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked.front().text, QStringLiteral("Error: Compiler is not found in the specific location"));
    rig->output = nullptr;
}

// A run without a main class searches the code model after waiting for a complete parse: files
// open in the Java editor count with their current text, also before the editor's own parse.
TEST_F(JavaEditorTest, TheMainClassSearchSeesTheTextOfOpenFilesBeforeTheirEditorsParse)
{
    auto mainClasses = [&] { return CodeModelMainClassFinder().findMainClasses(*rig->project); };
    EXPECT_TRUE(mainClasses().isEmpty());
    // A file that came into the project after its parse, opened at once: no parse from disk
    // has seen it and the editor has not parsed it yet.
    const QString mainPath = src + QStringLiteral("/app/Main.java");
    writeFile(mainPath, "package app;\n\npublic class Main {\n    public static void main(String[] args) {\n    }\n}\n");
    ASSERT_NE(AddProjectNodeForFile(rig->project->sourceFolders().front().get(), mainPath), nullptr);
    std::unique_ptr<CJavaEditorDoc> mainDoc = rig->openJava(mainPath);
    ASSERT_NE(mainDoc, nullptr);
    EXPECT_EQ(mainClasses(), QStringList{ QStringLiteral("app.Main") });
    rig->close(mainDoc);

    // Unsaved edits not parsed yet: a main method typed in, then renamed away.
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    ASSERT_TRUE(rig->settle(*v));
    type(v, positionOf("    int count;"), "    public static void main(String[] a) {}\n");
    EXPECT_TRUE(mainClasses().contains(QStringLiteral("app.A"))) << mainClasses().join(u' ').toStdString();
    type(v, positionOf("void main(") + 8, "x");
    EXPECT_FALSE(mainClasses().contains(QStringLiteral("app.A"))) << mainClasses().join(u' ').toStdString();
}

// The main classes come in the order of their names, whatever order their classes were made
// in: a run without a main class of its own starts the same class in every session.
TEST_F(JavaEditorTest, TheMainClassesAreListedInTheOrderOfTheirNames)
{
    const QStringList packages = { QStringLiteral("m"), QStringLiteral("z"), QString(), QStringLiteral("a"), QStringLiteral("b.c") };
    for (const QString& package : packages) {
        const QString folder = package.isEmpty() ? src : src + u'/' + QString(package).replace(u'.', u'/');
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Main.java");
        const QByteArray header = package.isEmpty() ? QByteArray() : "package " + package.toUtf8() + ";\n\n";
        writeFile(path, header + "public class Main {\n    public static void main(String[] args) {\n    }\n}\n");
        ASSERT_NE(AddProjectNodeForFile(rig->project->sourceFolders().front().get(), path), nullptr);
    }
    const QStringList expected = { QStringLiteral("Main"), QStringLiteral("a.Main"), QStringLiteral("b.c.Main"), QStringLiteral("m.Main"), QStringLiteral("z.Main") };
    EXPECT_EQ(CodeModelMainClassFinder().findMainClasses(*rig->project), expected);
}

// The error marks of a check go with the region changed before it, taken together when the
// error list is rebuilt. A marking that runs between the parse of an edit and the check of it
// (a task started by an earlier rebuild, late) must not take that region with the parse's
// errors alone: the check's own marking would find nothing left to mark.
TEST_F(JavaEditorTest, AMarkingBetweenAParseAndItsCheckLeavesTheRegionToTheCheck)
{
    writeFile(aPath, "package app;\n\npublic class A {\n    int f() {\n        int x = y;\n        return x;\n    }\n}\n");
    CJavaEditorView* v = openA();
    ASSERT_TRUE(v);
    ASSERT_TRUE(rig->settle(*v));
    ASSERT_EQ(doc->errorList().size(), 1u);
    ASSERT_EQ(markCount(v), 1);

    // A new semantic error on its own line, away from the caret; parsed, not checked yet.
    type(v, positionOf("        return x;"), "        int z = w;\n");
    doc->parseDocumentText();
    std::atomic<bool> done{false};
    std::thread late([&] {
        v->ErrorMarkTask();
        done = true;
    });
    while (!done)
        MessageLayer::serveSendQueue();
    late.join();
    // The check of the edit, its rebuild and its marking.
    ASSERT_TRUE(rig->settle(*v));
    for (int i = 0; i < 500 && v->threadsMonitor().liveCount() > 0; ++i) {
        MessageLayer::serveSendQueue();
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    ASSERT_EQ(doc->errorList().size(), 2u) << ::testing::PrintToString(messages());
    EXPECT_TRUE(markedAt(v, positionOf("w;"))) << "the new error is not marked";
    EXPECT_TRUE(markedAt(v, positionOf("y;")));
    EXPECT_EQ(markCount(v), 2);
}

// The first refresh task's stages: what the test does there (on the task's thread), and a
// hold at the stage it names until the test lets the task go. Shared with the hook, which
// the view keeps.
struct FirstRefresh
{
    using Stage = CJavaBaseView::RefreshStage;
    Stage holdAt = Stage::Decided;
    std::function<void(Stage)> action;
    std::atomic<int> runs{0};
    std::atomic<bool> held{false};
    std::atomic<bool> released{false};
};

void watchRefreshes(CJavaEditorView* v, const std::shared_ptr<FirstRefresh>& first)
{
    v->setRefreshStageHook([first](CJavaBaseView::RefreshStage stage) {
        if (stage == FirstRefresh::Stage::Checked && first->runs++ != 0)
            return;
        if (first->runs.load() != 1)
            return;
        if (first->action)
            first->action(stage);
        if (stage != first->holdAt)
            return;
        first->held = true;
        while (!first->released)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

// Serves the tasks' sends until the condition holds; false after about ten seconds.
bool serveUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 5000; ++i) {
        if (condition())
            return true;
        MessageLayer::serveSendQueue();
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return condition();
}

// An edit typed while an older check runs is asked for by the re-check, whose task waits for
// the older one. The idle step rebuilds the older result in between; the waiting task still
// checks the edit, and its error is marked without anything typed after it.
TEST_F(JavaEditorTest, AnEditTypedWhileAnOlderCheckRunsIsCheckedAfterThatCheckIsShown)
{
    CJavaEditorView* v = openWithOneMarkedError();
    ASSERT_TRUE(v);

    // The first task decided that its check of the first edit is complete, and is held there.
    auto first = std::make_shared<FirstRefresh>();
    watchRefreshes(v, first);
    type(v, positionOf("        return x;"), "        int z = w;\n");
    rig->advance(4000);
    v->OnIdle(); // asks for a refresh; its task parses and checks the first edit
    ASSERT_TRUE(serveUntil([&] { return first->held.load(); }));

    type(v, positionOf("        return x;"), "        int q = u;\n");
    rig->advance(4000);
    v->OnIdle(); // asks again; the new task waits for the held one
    first->released = true;
    ASSERT_TRUE(serveUntil([&] { return v->requests().refreshState == EditorAutoCodeCompletion::RequestReady; }));
    v->OnIdle(); // rebuilds the held check's result (no re-check: the clock stands)

    ASSERT_TRUE(rig->settle(*v)) << "the second edit was never checked";
    ASSERT_TRUE(serveUntil([&] { return v->threadsMonitor().liveCount() == 0; }));
    ASSERT_EQ(doc->errorList().size(), 3u) << ::testing::PrintToString(messages());
    EXPECT_TRUE(markedAt(v, positionOf("u;"))) << "the second edit's error is not marked";
    EXPECT_TRUE(markedAt(v, positionOf("w;")));
    EXPECT_TRUE(markedAt(v, positionOf("y;")));
    EXPECT_EQ(markCount(v), 3);
}

// A check that stops early gives the lines it did not reach back to the document; with
// nothing typed or parsed after it, the next re-check still checks them and the marks come.
TEST_F(JavaEditorTest, LinesACheckGaveBackAreCheckedWithoutAnotherEdit)
{
    CJavaEditorView* v = openWithOneMarkedError();
    ASSERT_TRUE(v);

    auto first = std::make_shared<FirstRefresh>();
    CJavaEditorDoc* d = doc.get();
    first->action = [d](FirstRefresh::Stage stage) {
        if (stage == FirstRefresh::Stage::Checked)
            d->AddChangedLines(5, 6); // as a stopped check gives the lines it did not reach back
    };
    first->released = true;
    watchRefreshes(v, first);
    type(v, positionOf("        return x;"), "        int z = w;\n");

    ASSERT_TRUE(rig->settle(*v)) << "the lines given back were never checked";
    ASSERT_TRUE(serveUntil([&] { return v->threadsMonitor().liveCount() == 0; }));
    EXPECT_GE(first->runs.load(), 2);
    ASSERT_EQ(doc->errorList().size(), 2u) << ::testing::PrintToString(messages());
    EXPECT_TRUE(markedAt(v, positionOf("w;"))) << "the edit's error is not marked";
    EXPECT_EQ(markCount(v), 2);
}

// The squiggle is held back only on the line the user is typing on: a line the caret merely
// rests on shows it (an unmodified text, a line the caret came back to, the text just saved).
TEST_F(JavaEditorTest, OnlyTheLineBeingTypedHoldsItsSquiggleBack)
{
    struct Row {
        const char* name;
        bool save;         // the text is saved once the typed error is held back
        bool leaveAndBack; // Up, a blank typed there, Down: back on the error's line
        bool marked;
    };
    const Row rows[] = {
        { "typing on the line", false, false, false },
        { "the caret came back to the line", false, true, true },
        { "the text was saved", true, false, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (doc)
            rig->close(doc); // the last row's document, its view out of the window already
        writeFile(aPath, AJava);
        CJavaEditorView* v = openA();
        ASSERT_TRUE(v);
        ASSERT_TRUE(rig->settle(*v));
        QWidget window;
        // The view leaves the window before the window goes, whatever ends the row.
        const std::unique_ptr<QWidget, std::function<void(QWidget*)>> release(v, [](QWidget* w) { w->setParent(nullptr); });
        if (!focusView(window, v))
            GTEST_SKIP() << "no keyboard focus on this platform";
        // The caret before "2" of "count = 2;", by keys: line 12, column 16.
        QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 1; i < 12; ++i)
            QTest::keyClick(v, Qt::Key_Down);
        QTest::keyClick(v, Qt::Key_Home);
        QTest::keyClick(v, Qt::Key_End);
        for (int i = 0; i < 2; ++i)
            QTest::keyClick(v, Qt::Key_Left);
        QTest::keyClicks(v, "zz + ");
        if (row.leaveAndBack) {
            QTest::keyClick(v, Qt::Key_Up);
            QTest::keyClick(v, Qt::Key_End);
            QTest::keyClicks(v, " ");
            QTest::keyClick(v, Qt::Key_Down);
        }
        const int zz = positionOf("zz + ");
        ASSERT_GT(zz, 0);
        ASSERT_EQ(int(v->SendMessage(QsciScintillaBase::SCI_LINEFROMPOSITION, zz)), v->GetCurrentLine());
        ASSERT_TRUE(rig->settle(*v));
        ASSERT_EQ(messages(), std::vector<std::string>{ "undeclared identifier: zz" });
        if (row.save) {
            EXPECT_FALSE(markedAt(v, zz));
            EXPECT_TRUE(doc->SaveDocument(false));
            for (int i = 0; i < 100 && !markedAt(v, zz); ++i) {
                rig->advance(4000);
                v->OnIdle();
                QCoreApplication::processEvents();
                QThread::msleep(10);
            }
        }
        EXPECT_EQ(markedAt(v, zz), row.marked);
        EXPECT_EQ(v->GetCurrentLine(), int(v->SendMessage(QsciScintillaBase::SCI_LINEFROMPOSITION, zz))) << "the caret stayed";
        // Whatever held back is drawn once the caret leaves.
        QTest::keyClick(v, Qt::Key_Down);
        v->OnIdle();
        EXPECT_TRUE(markedAt(v, zz));
        v->OnDestroy();
    }
}
