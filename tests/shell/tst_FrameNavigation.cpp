// The main frame's navigation: go to definition's opening of a JDK archive entry and of a
// generated prototype read-only with the caret on the name, Back and Forward across real
// documents, and the Search pane's jump.

#include "OffscreenApp.h"
#include "ShellTestSupport.h"

#include "analysis/JdkProjectFixture.h"
#include "assist/DeclarationOpener.h"
#include "assist/EditorAutoCodeCompletion.h"
#include "assist/NavigationHost.h"
#include "assist/TextCompletionHost.h"
#include "platform/AppFolders.h"
#include "project/AdmCompiler.h"
#include "project/CGlobalSetting.h"
#include "rundebug/ui/PanOutputSearch.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameNavigation.h"

#include <QDockWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <Qsci/qsciscintillabase.h>

#include <gtest/gtest.h>

namespace {

// Starts the whole program, so navigation works on real documents and editors. Positions handed to
// the navigation host count from 1, while those read back from Scintilla count from 0.
class FrameNavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = startOffscreen(app, programDir.path());
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override { endOffscreen(app); }
    // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. The
    // file is closed when f goes out of scope, so the text is on disk before the caller uses the
    // path.
    QString write(const QString& name, const QByteArray& text)
    {
        const QString path = work.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // Looks up the active document on each call, so it has to be called again after a jump to
    // another document.
    QsciScintillaBase* activeEditor() const { return FrameNavigation::editorOf(frame->activeDocument()); }
    // The caret's line and tab-expanded column, both from 0.
    static void caret(QsciScintillaBase* editor, int& line, int& column)
    {
        const long pos = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        line = int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos));
        column = int(editor->SendScintilla(QsciScintillaBase::SCI_GETCOLUMN, pos));
    }

    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    QTemporaryDir work;
    CTarnGuiApp app;
    CMainFrame* frame = nullptr;
};

TEST_F(FrameNavigationTest, AJdkEntryOpensReadOnlyWithTheCaretOnTheName)
{
    // An empty path means that this JDK has no source archive. The test is then skipped, not
    // failed.
    const QString archive = DeclarationOpener::sourceArchive(QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64"));
    if (archive.isEmpty())
        GTEST_SKIP() << "no src.zip";
    QString text;
    // The suffix leaves out the module folder that precedes it in the archive. The call returns
    // the full entry name and fills text with the source.
    const QString entry = DeclarationOpener::findEntryBySuffix(archive, QStringLiteral("java/util/List.java"), &text);
    ASSERT_FALSE(entry.isEmpty());
    DeclarationKey key;
    key.valid = true;
    key.packageName = QStringLiteral("java.util");
    key.classNames = QStringList{QStringLiteral("List")};
    key.kind = DeclarationKey::Method;
    key.memberName = QStringLiteral("add");
    // The key holds erased types, so E of List is written as Object. One parameter also tells this
    // method from add(int, E).
    key.parameterTypes = QStringList{QStringLiteral("Object")}; // erased E
    int line = 0;
    int column = 0;
    // Fills line and column, both counted from 1, which is why the caret is compared with line - 1
    // below.
    ASSERT_TRUE(DeclarationOpener::findInText(text, key, line, column));
    ASSERT_TRUE(frame->navigationHost().openReadOnlyText(entry, text, line, column));
    QsciScintillaBase* editor = activeEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->SendScintilla(QsciScintillaBase::SCI_GETREADONLY));
    EXPECT_TRUE(frame->activeDocument()->path().endsWith(QStringLiteral("java.base/java/util/List.java")));
    int caretLine = 0;
    int caretIndex = 0;
    caret(editor, caretLine, caretIndex);
    EXPECT_EQ(line - 1, caretLine);
    const QByteArray lineText = FrameNavigation::lineBytes(editor, caretLine);
    // The caret's distance from the start of its line in bytes, not in columns, because it is used
    // to cut the line's bytes.
    const long caretByte = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)
        - editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, caretLine);
    // The parameter list is part of the check: the caret must stand on the name in the right
    // overload's declaration.
    EXPECT_TRUE(lineText.mid(int(caretByte)).startsWith("add(E e)")) << lineText.toStdString();
}

TEST_F(FrameNavigationTest, AnEntryIsWrittenInsideThePrivateTemporaryFolderOnly)
{
    // An entry opens from the user's own temporary folder, never a shared one.
    ASSERT_TRUE(frame->navigationHost().openReadOnlyText(QStringLiteral("m/p/Entry.java"), QStringLiteral("class Entry {}\n"), 1, 1));
    const QString privateFolder = AppFolders::tempFolder();
    ASSERT_FALSE(privateFolder.isEmpty());
    // The folders of the entry name are kept below "sources", so entries with the same file name
    // in different packages do not collide.
    EXPECT_EQ(frame->activeDocument()->path(), privateFolder + QStringLiteral("/sources/m/p/Entry.java"));

    // A damaged archive's name that climbs out of the folder is refused and writes nothing.
    const QString outside = QDir(privateFolder).filePath(QStringLiteral("Escaped.java"));
    EXPECT_FALSE(frame->navigationHost().openReadOnlyText(QStringLiteral("../Escaped.java"), QStringLiteral("class Escaped {}\n"), 1, 1));
    EXPECT_FALSE(QFileInfo::exists(outside));
    // The first ".." only cancels "a" and the other two climb out. Looking at the start of the
    // name alone would not catch this.
    EXPECT_FALSE(frame->navigationHost().openReadOnlyText(QStringLiteral("a/../../../x.java"), QStringLiteral("x"), 1, 1));
}

TEST_F(FrameNavigationTest, AJarClassWithoutSourceOpensItsPrototypeReadOnlyWithTheCaretOnTheName)
{
    QTemporaryDir libDir;
    QString messages;
    // The compiled classes end up in the folder "classes" below the given one, from where the jar
    // is packed.
    ASSERT_TRUE(fixtures::compileSources(libDir.path(),
                                         {{QStringLiteral("lib/Lib.java"), "package lib; public class Lib { public static int twice(int v) { return 2 * v; } }"}},
                                         &messages))
        << messages.toStdString();
    const QString jar = libDir.filePath(QStringLiteral("lib.jar"));
    ASSERT_TRUE(fixtures::makeJar(jar, libDir.path() + QStringLiteral("/classes"), {QStringLiteral("lib/Lib.class")}));
    // The project gets the jar but no source of Lib, so going to the definition has only the class
    // file to work from.
    jdkproject::JdkProject project({}, {jar});
    project.write(QStringLiteral("Use.java"), "class Use { int f() { return lib.Lib.twice(1); } }");
    project.parseAll();
    // The frame finds the JDK through the default profile.
    addDefaultJdkProfile(jdkproject::jdkHome());
    ASSERT_EQ(jdkproject::jdkHome(), frame->navigationHost().jdkHome());

    const QString use = QStringLiteral("Use.java");
    // The host and the request block are declared before the engine that points to them, so they
    // outlive it.
    TextCompletionHost host(project.text(use), project.file(use));
    EditorAutoCodeCompletion::RequestBlock block;
    EditorAutoCodeCompletion engine(&block, &host);
    engine.setNavigationHost(&frame->navigationHost());
    // The bar in the pattern marks the caret, here just before "twice". The position counts from
    // 1, so a 0 means that the pattern was not found.
    const std::pair<int, int> at = project.position(use, "lib.Lib.|twice");
    ASSERT_NE(0, at.first);
    // The engine counts from 0, hence the two subtractions.
    engine.goToDefinition(at.first - 1, at.second - 1);

    ASSERT_NE(frame->activeDocument(), nullptr);
    EXPECT_TRUE(frame->activeDocument()->path().endsWith(QStringLiteral("/lib/Lib.java"))) << frame->activeDocument()->path().toStdString();
    QsciScintillaBase* editor = activeEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->SendScintilla(QsciScintillaBase::SCI_GETREADONLY));
    // The generated text opens with a comment saying that there is no source, which tells it from
    // a real source file.
    EXPECT_TRUE(FrameNavigation::lineBytes(editor, 0).startsWith("/*"));
    EXPECT_TRUE(FrameNavigation::lineBytes(editor, 1).startsWith(" * Source file not found"));
    const long caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int caretLine = int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
    const long caretByte = caret - editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, caretLine);
    const QByteArray lineText = FrameNavigation::lineBytes(editor, caretLine);
    // The parameter was called v in the source and reads a1 here, so this is the text generated
    // from the class file.
    EXPECT_TRUE(lineText.mid(int(caretByte)).startsWith("twice(int a1) {")) << lineText.toStdString();
}

TEST_F(FrameNavigationTest, BackAndForwardWalkRealDocuments)
{
    const QString a = write(QStringLiteral("A.java"), "class A {\n  int a;\n  int b;\n}\n");
    const QString b = write(QStringLiteral("B.java"), "class B {\n  int c;\n}\n");
    ASSERT_TRUE(frame->navigationHost().openSourceAt(a, 3, 7));
    // The point must be added while A is still active. After the next call the caret would already
    // be in B.
    frame->AddNavigationPoint(-1); // a jump from A:3 ...
    ASSERT_TRUE(frame->navigationHost().openSourceAt(b, 2, 3)); // ... to B
    // Going back must restore the caret as well as the document, so both are checked.
    EXPECT_TRUE(frame->NavigateBack(1, false));
    EXPECT_EQ(a, frame->activeDocument()->path());
    int line = 0;
    int index = 0;
    caret(activeEditor(), line, index);
    EXPECT_EQ(2, line);
    EXPECT_EQ(6, index);
    EXPECT_TRUE(frame->NavigateForward(1, false));
    EXPECT_EQ(b, frame->activeDocument()->path());
    // A file deleted since: the list's entry reports it.
    QFile::remove(a);
    // The jump must fail and tell the user which file is missing, not just do nothing.
    EXPECT_FALSE(frame->NavigateBack(1, true));
    ASSERT_FALSE(prompts.asked.isEmpty());
    EXPECT_TRUE(prompts.asked.last().text.contains(QStringLiteral("A.java not found."))) << prompts.asked.last().text.toStdString();
}

TEST_F(FrameNavigationTest, TheSearchPaneLivesInItsDockAndItsResultsOpen)
{
    PanOutputSearch* pane = frame->searchPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(frame->pane(16858)->widget(), pane);
    ASSERT_NE(frame->searchUtil(), nullptr);
    const QString c = write(QStringLiteral("C.java"), "class C {\n  int field;\n}\n");
    pane->appendOutput(QStringLiteral("header\n"), 1);
    pane->setLineInfo(0, QString(), -1, 0);
    pane->appendOutput(QStringLiteral("hit\n"), 0);
    // The line is -1, so only the offset 16 gives the place: 10 characters of "class C {" with its
    // line break, then 6 of "  int ".
    pane->setLineInfo(1, c, -1, 16); // "field"
    ASSERT_TRUE(pane->jumpFromLine(1));
    EXPECT_EQ(c, frame->activeDocument()->path());
    int line = 0;
    int index = 0;
    caret(activeEditor(), line, index);
    EXPECT_EQ(1, line);
    EXPECT_EQ(6, index);
}

} // namespace
