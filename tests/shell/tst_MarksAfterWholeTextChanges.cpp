// Changes that rewrite a document in many places at once (Replace All and its undo, a
// refactoring applied to open editors and undone, a class rename followed by Extract Method):
// two seconds later every open editor's error marks are those of its text opened fresh (by
// the errmarks tool, which opens each file in a Java editor of its own), and they stay so.

#include "DialogAnswers.h"
#include "JavaProjectInFrame.h"
#include "OffscreenProgramTest.h"
#include "ShellTestSupport.h"

#include "analysis/SourceFileInfo.h"
#include "codemodel/JavaTools.h"
#include "editors/CJavaBaseDoc.h"
#include "editors/CJavaEditorView.h"
#include "editors/SearchOptions.h"
#include "editors/search/VemtoDlgFindBase.h"
#include "editors/search/VemtoDlgReplace.h"
#include "project/ADMBOOKMARK.h"
#include "project/AdmWorkspace.h"
#include "refactor/RefactorCommandIds.h"
#include "resources/ResourceIds.h"
#include "refactor/ui/DlgExtractMethod.h"
#include "refactor/ui/DlgRefactorRename.h"
#include "refactor/ui/PanRefactorPreview.h"
#include "shell/CMainFrame.h"
#include "shell/DlgBGParsingProgress.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/FrameTextSearch.h"
#include "shell/ShellIds.h"
#include "support/SanitizerSlowdown.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFocusEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <vector>
#include "support/TestProcess.h"

namespace {

// Item's parameter n is used on the two lines after its declaration; Main calls Item's
// methods (total on line 12, getName() on line 13).
const std::map<QString, QByteArray> kShop = {
    {QStringLiteral("shop/Item.java"), "package shop;\n"
                                       "\n"
                                       "public class Item {\n"
                                       "    private final String name;\n"
                                       "    private final int price;\n"
                                       "    private int count;\n"
                                       "\n"
                                       "    public Item(String name, int price) {\n"
                                       "        this.name = name;\n"
                                       "        this.price = price;\n"
                                       "    }\n"
                                       "\n"
                                       "    public String getName() {\n"
                                       "        return name;\n"
                                       "    }\n"
                                       "\n"
                                       "    public int total(int n) {\n"
                                       "        count += n;\n"
                                       "        return price * n;\n"
                                       "    }\n"
                                       "}\n"},
    {QStringLiteral("shop/Main.java"), "package shop;\n"
                                       "\n"
                                       "import java.util.ArrayList;\n"
                                       "import java.util.List;\n"
                                       "\n"
                                       "public class Main {\n"
                                       "    private final List<Item> items = new ArrayList<Item>();\n"
                                       "\n"
                                       "    public int sum() {\n"
                                       "        int sum = 0;\n"
                                       "        for (Item it : items) {\n"
                                       "            sum += it.total(1);\n"
                                       "            System.out.println(it.getName());\n"
                                       "        }\n"
                                       "        return sum;\n"
                                       "    }\n"
                                       "\n"
                                       "    public static void main(String[] args) {\n"
                                       "        Main shop = new Main();\n"
                                       "        shop.items.add(new Item(\"pen\", 3));\n"
                                       "        int a = 2;\n"
                                       "        int b = 5;\n"
                                       "        System.out.println(shop.sum());\n"
                                       "        System.out.println(a + b);\n"
                                       "    }\n"
                                       "}\n"},
};

// drawnLines asks Scintilla about this indicator number, so it has to be the one the editors draw
// errors with. With another number, the "drawn on" rows would not list the error lines.
constexpr int kErrorIndicator = 9;
// The marks of every open editor become those of a fresh open after a change; how soon is
// printed (a loaded machine takes seconds), the wait only ends a test whose marks are stuck.
constexpr int kSettleMs = 60000;

// Runs the event loop for a while, whatever happens.
void runFor(int ms)
{
    // A nested loop keeps timers, posted events and the editors' background checks going while the
    // test waits. A plain sleep would freeze the very work the test waits for.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The tests compare two texts, one from marksOfOpenEditors and one from marksOfAFreshOpen. Both
// must build their rows in the same format, order and 1-based numbering, so a change to one needs
// the same change in the other.
class MarksAfterWholeTextChangesTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because the lines below use its frame, prompts and work
        // folder.
        OffscreenProgramTest::SetUp();
        folder = work.filePath(QStringLiteral("P"));
        ASSERT_TRUE(openJavaProjectInFrame(*frame, prompts, folder, kShop));
        // The sources must start without compile errors, so that errors seen later come from the
        // change a test makes.
        ASSERT_TRUE(compiles());
        frame->show();
        frame->activateWindow();
        // Qt gives a widget keyboard focus only in an active window, and the tests move focus
        // between editors.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }

    // The keys of kShop are relative to this folder: source("Main.java") is P/src/shop/Main.java
    // in the work folder.
    QString sources() const { return folder + QStringLiteral("/src"); }
    QString source(const QString& name) const { return sources() + QStringLiteral("/shop/") + name; }

    // The project's sources as the open editors hold them compile with javac.
    bool compiles()
    {
        // Compiling a copy makes unsaved editor text count and leaves the project's own folder as
        // it is.
        const QString copy = copyOfTheSources(QStringLiteral("compiled"));
        QStringList files;
        QDirIterator it(copy, {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        const QString classes = work.filePath(QStringLiteral("classes"));
        // Class files of an earlier call must not linger, such as Item.class after Item has been
        // renamed to Product.
        QDir(classes).removeRecursively();
        QString messages;
        const bool ok = javatools::compile(files, classes, &messages);
        // The ASSERT macros need a void function, so the failure is only recorded here with
        // javac's messages. Callers wrap the result in ASSERT_TRUE to stop the test.
        EXPECT_TRUE(ok) << messages.toStdString();
        return ok;
    }

    // A copy of the source folder with the texts of the open editors in place of the files.
    QString copyOfTheSources(const QString& name)
    {
        const QString copy = work.filePath(name);
        // Emptying the copy first drops files that no longer exist in the project, such as
        // Item.java after the class rename. Left behind, it would declare a class that the current
        // sources no longer have.
        QDir(copy).removeRecursively();
        QDirIterator it(sources(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            writeFile(copy + QLatin1Char('/') + QDir(sources()).relativeFilePath(path), readFile(path));
        }
        // The editors are written after the files, so that their text replaces what was just
        // copied from disk. In the other order, unsaved changes would be lost from the copy.
        for (CJavaEditorView* v : openViews())
            writeFile(copy + QLatin1Char('/') + relativePath(*v), v->GetText());
        return copy;
    }

    // Gives "shop/Main.java" for example. Such paths name the files in the copy, are passed to
    // errmarks and head the rows, so both sides of the comparison identify a file alike.
    QString relativePath(CJavaEditorView& view) const { return QDir(sources()).relativeFilePath(view.GetDocument()->path()); }

    // The editor opened last is the one left focused, so the order of calls decides which document
    // a following frame command works on. The result is null when no Java editor shows the file,
    // which callers must check.
    CJavaEditorView* openJava(const QString& name)
    {
        ActivateOrOpenDocument(*frame, source(name), false, false);
        auto* view = dynamic_cast<CJavaEditorView*>(FindOpenDocumentView(*frame, source(name)));
        if (view)
            focus(view);
        return view;
    }
    static void focus(QWidget* view)
    {
        // setFocus sends no event when the view already has focus, so a FocusIn is also sent
        // directly. sendEvent delivers it before returning, which is why an event on the stack
        // will do.
        view->setFocus();
        QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(view, &event);
    }

    // Every open Java editor.
    std::vector<CJavaEditorView*> openViews() const
    {
        // Views of other kinds are skipped by the cast, since just Java editors have error marks
        // to compare.
        std::vector<CJavaEditorView*> views;
        for (VemtoView* v : CollectAllViews(*frame))
            if (auto* java = dynamic_cast<CJavaEditorView*>(v))
                views.push_back(java);
        return views;
    }
    // Its parse is of its text and no check or marking is under way.
    static bool settled(CJavaEditorView& view)
    {
        // A parse of an older text does not count: parsed tick 7 with last edit tick 8 is
        // unsettled, 8 with 8 may be settled. A missing document or model also counts as
        // unsettled. The refresh state and the live task count catch checks that have started but
        // not yet delivered their marks.
        CGenericEditorDoc* d = view.document();
        SourceFileInfo* info = d ? d->GetSourceFileInfo() : nullptr;
        return info && info->getParseState().lastParsedTextTick() >= d->lastEditTick() && view.requests().refreshState == 0
               && view.threadsMonitor().liveCount() == 0;
    }
    static QString busyText(CJavaEditorView& view)
    {
        // Reports the same values that settled tests, so a timeout message shows which condition
        // was still holding an editor back.
        CGenericEditorDoc* d = view.document();
        SourceFileInfo* info = d ? d->GetSourceFileInfo() : nullptr;
        if (!info)
            return QStringLiteral(" without a model");
        return QStringLiteral(" parsed %1 edited %2 refresh %3 tasks %4")
            .arg(info->getParseState().lastParsedTextTick())
            .arg(d->lastEditTick())
            .arg(int(view.requests().refreshState))
            .arg(view.threadsMonitor().liveCount());
    }
    // The marks of an editor, "FILE:LINE:COL-ENDCOL MESSAGE" as the errmarks tool prints them,
    // then the lines that show the error indicator.
    QStringList marksOf(CJavaEditorView& view) const
    {
        QStringList rows;
        const QString file = relativePath(view);
        std::set<int> lines;
        if (auto* d = dynamic_cast<CJavaBaseDoc*>(view.document()))
            for (const auto& error : d->errorList()) {
                rows << QStringLiteral("%1:%2:%3-%4 %5")
                            .arg(file)
                            .arg(error->GetLine() + 1)
                            .arg(error->GetColumn() + 1)
                            .arg(error->GetEndColumn() + 1)
                            .arg(QString::fromStdString(error->getMessage()));
                lines.insert(error->GetLine() + 1);
            }
        // Sorting makes the order of the error list irrelevant. The "drawn on" row is added
        // afterwards so that it stays last, as in marksOfAFreshOpen.
        rows.sort();
        // These lines are read from Scintilla and not from the error list, so an indicator left on
        // screen after its error is gone, or one that was not drawn, shows up as a difference.
        rows << file + QStringLiteral(" drawn on") + linesText(drawnLines(view));
        return rows;
    }
    // The set gives ascending order without duplicates: 13, 12 and 12 become " 12 13". An empty
    // set gives an empty text, so a file without errors ends in "drawn on".
    static QString linesText(const std::set<int>& lines)
    {
        QString text;
        for (int line : lines)
            text += QLatin1Char(' ') + QString::number(line);
        return text;
    }
    static std::set<int> drawnLines(CJavaEditorView& view)
    {
        // Walks the text from one run of equal indicator value to the next and records the line
        // where each marked run starts. With a mark on positions 40 to 45 of 100, p goes 0, 40,
        // 45, 100 and just the run at 40 adds a line. A mark spanning several lines counts for its
        // first one.
        std::set<int> lines;
        const int length = int(view.SendMessage(QsciScintillaBase::SCI_GETLENGTH));
        for (int p = 0; p < length;) {
            const int end = int(view.SendMessage(QsciScintillaBase::SCI_INDICATOREND, kErrorIndicator, p));
            if (view.SendMessage(QsciScintillaBase::SCI_INDICATORVALUEAT, kErrorIndicator, p))
                lines.insert(int(view.SendMessage(QsciScintillaBase::SCI_LINEFROMPOSITION, p)) + 1);
            // Scintilla can answer 0 when the indicator has not been used in the document. Without
            // this exit the loop would stay at the same position forever.
            if (end <= p)
                break;
            p = end;
        }
        return lines;
    }
    // What the open editors mark, file by file; a busy editor says so.
    QString marksOfOpenEditors() const
    {
        // The "busy" prefix is part of the compared text and does not occur in a fresh open's.
        // Equality therefore also means that the open editors have settled, and marks that match
        // by chance during a check do not pass.
        QStringList all;
        for (CJavaEditorView* v : sortedViews())
            all << (settled(*v) ? QString() : relativePath(*v) + QStringLiteral(" busy") + busyText(*v) + QLatin1Char('\n'))
                       + marksOf(*v).join(QLatin1Char('\n'));
        return all.join(QLatin1Char('\n'));
    }
    std::vector<CJavaEditorView*> sortedViews() const
    {
        // Sorting by path makes the comparison independent of the order in which the editors were
        // opened or are listed by the frame.
        std::vector<CJavaEditorView*> views = openViews();
        std::sort(views.begin(), views.end(),
                  [this](CJavaEditorView* a, CJavaEditorView* b) { return relativePath(*a) < relativePath(*b); });
        return views;
    }
    // The same, when each editor's text is opened fresh: the errmarks tool over a copy.
    QString marksOfAFreshOpen()
    {
        // The tool gets the whole source tree through --src so that references between classes
        // resolve, but it is asked about just the files that are open.
        const QString copy = copyOfTheSources(QStringLiteral("fresh"));
        QStringList files;
        for (CJavaEditorView* v : sortedViews())
            files << relativePath(*v);
        TestProcess tool;
        // The file arguments are relative to the source folder, so the tool has to run inside the
        // copy.
        tool.setWorkingDirectory(copy);
        tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/errmarks"),
                   QStringList{QStringLiteral("--jdk"), JavaProjectJdkHome, QStringLiteral("--src"), copy} + files);
        // The failure text cannot equal a list of marks, so the comparison fails and its message
        // shows what the tool wrote to its error output.
        if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
            return QStringLiteral("errmarks failed: ") + QString::fromUtf8(tool.readAllStandardError());
        std::map<QString, QStringList> rows;
        std::map<QString, std::set<int>> lines;
        for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            // For "shop/Main.java:12:16-21 message" the first colon is at 14: the text before it
            // is the file and the number after it, 12, is the line. Output that does not start
            // with one of the requested files, including the empty piece after the last newline,
            // is skipped.
            const int colon = line.indexOf(QLatin1Char(':'));
            if (colon <= 0 || !files.contains(line.left(colon)))
                continue;
            rows[line.left(colon)] << line;
            lines[line.left(colon)].insert(line.mid(colon + 1).section(QLatin1Char(':'), 0, 0).toInt());
        }
        QStringList all;
        // Going through the requested files and not the map gives a row to files without errors
        // too: rows[file] is then an empty list and just the "drawn on" row remains.
        for (const QString& file : files) {
            QStringList marks = rows[file];
            marks.sort();
            marks << file + QStringLiteral(" drawn on") + linesText(lines[file]);
            all << marks.join(QLatin1Char('\n'));
        }
        return all.join(QLatin1Char('\n'));
    }

    // Within the settle time every open editor has settled with the marks of a fresh open of
    // its text, and they are still those after the main window's next look at the model's
    // changes (every five seconds).
    void expectTheMarksOfAFreshOpen()
    {
        // The expected marks are computed once, before the wait, so the editors' texts must not
        // change until this method returns.
        const QString fresh = marksOfAFreshOpen();
        QElapsedTimer took;
        took.start();
        // Slower sanitizer builds get a proportionally longer limit. A miss is recorded without
        // ending the method, so the later state is compared as well.
        const bool settled = waitUpTo(kSettleMs * kSanitizerSlowdown, [&] { return marksOfOpenEditors() == fresh; });
        EXPECT_TRUE(settled) << "after " << kSettleMs << " ms:\n"
                             << marksOfOpenEditors().toStdString() << "\nfresh:\n"
                             << fresh.toStdString();
        std::printf("marks as a fresh open's after %lld ms\n", static_cast<long long>(took.elapsed()));
        // Six seconds cover at least one of the five-second looks, which could start a new check
        // or replace marks that were right.
        runFor(6000);
        EXPECT_EQ(marksOfOpenEditors().toStdString(), fresh.toStdString());
    }
    static bool waitUpTo(int ms, const std::function<bool()>& condition)
    {
        // The condition is tested before each 20 ms turn of the event loop and once more after the
        // time is up. A change during the last turn still counts, and a limit of 0 still tests
        // once.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (condition())
                return true;
            runFor(20);
        }
        return condition();
    }

    // Edit > Replace: the texts typed into the page, Replace All in the current document.
    void replaceAllInDocument(const QString& text, const QString& replacement)
    {
        // A failed ASSERT leaves just this helper, not the test, so the call has to be wrapped in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(frame->routeCommand(ShellIds::ID_EDIT_REPLACE));
        VemtoDlgFindBase* dialog = frame->textSearch().findDialog();
        ASSERT_NE(dialog, nullptr);
        auto* page = qobject_cast<VemtoDlgReplace*>(dialog->page(2));
        ASSERT_NE(page, nullptr);
        QComboBox* lookIn = page->lookInList();
        // The scope is looked up by its data, independent of its position or wording in the list.
        // An absent entry gives -1, which setCurrentIndex would accept by clearing the selection.
        ASSERT_GE(lookIn->findData(int(ScopeDocument)), 0);
        lookIn->setCurrentIndex(lookIn->findData(int(ScopeDocument)));
        QLineEdit* findEdit = page->findBox()->lineEdit();
        ASSERT_NE(findEdit, nullptr);
        typeInto(findEdit, text);
        auto* replaceEdit = page->findChild<QLineEdit*>(QStringLiteral("36058"));
        ASSERT_NE(replaceEdit, nullptr);
        typeInto(replaceEdit, replacement);
        QTest::mouseClick(page->button(2), Qt::LeftButton); // "Replace &All"
        dialog->hide();
    }
    static void typeInto(QLineEdit* edit, const QString& text)
    {
        // Select all and Delete remove text the field may hold from an earlier search or a
        // default. The new text is then sent key by key, so the field reacts as it does to a user.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void press(QWidget* view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(view, key, modifiers);
        // Lets work queued by the key press run before the caller reads the text or presses the
        // next key.
        QApplication::processEvents();
    }
    // Starts Rename on the symbol at the caret, types the new name into its dialog and applies
    // the preview.
    bool renameAndApply(const QString& newName)
    {
        // The answer must be in place first, because the dialog opens while the rename command is
        // still running. The chain stops at the first failure, so nothing is applied without an
        // operation in the preview.
        prompts.onDialog = renameAnswer(newName);
        return frame->routeCommand(RefactorCommandIds::ID_REFACTOR_RENAME) && frame->refactorPreview()->operation()
               && frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY);
    }
    void caretAt(CJavaEditorView* view, int line, int column)
    {
        view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, view->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, line - 1, column - 1));
    }
    // The editors' checks of the texts as they are now.
    void letTheChecksRun() { runFor(3000); }

    QString folder;
};

} // namespace

TEST_F(MarksAfterWholeTextChangesTest, ReplaceAllThenOneUndoInTheSameDocument)
{
    CJavaEditorView* main = openJava(QStringLiteral("Main.java"));
    // Opened second so that Item is the current document when Replace All runs with the document
    // scope.
    CJavaEditorView* item = openJava(QStringLiteral("Item.java"));
    ASSERT_TRUE(main && item);
    const QByteArray original = item->GetText();

    // The statements ending in the parameter n change, and come back with one undo.
    ASSERT_NO_FATAL_FAILURE(replaceAllInDocument(QStringLiteral("n;"), QStringLiteral("m;")));
    // "n;" occurs twice in Item, in "count += n;" and "return price * n;". Both then use an
    // undeclared m, which gives the editor errors to mark.
    ASSERT_TRUE(item->GetText().contains("count += m;"));
    // The errors for m should be found and drawn before the undo, so that there are marks for it
    // to clear.
    letTheChecksRun();
    focus(item);
    // A single Ctrl+Z has to restore both replacements, which the comparison with the original
    // text confirms.
    press(item, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(item->GetText(), original);
    expectTheMarksOfAFreshOpen();

    // An edit elsewhere leaves them so.
    focus(main);
    main->SendMessage(QsciScintillaBase::SCI_GOTOPOS, main->SendMessage(QsciScintillaBase::SCI_GETLINEENDPOSITION, 9));
    press(main, Qt::Key_Space);
    press(main, Qt::Key_Backspace);
    expectTheMarksOfAFreshOpen();
}

TEST_F(MarksAfterWholeTextChangesTest, UndoRefactoringOfAMethodRename)
{
    CJavaEditorView* main = openJava(QStringLiteral("Main.java"));
    CJavaEditorView* item = openJava(QStringLiteral("Item.java"));
    ASSERT_TRUE(main && item);
    const QByteArray original = main->GetText();

    // Column 17 is the second letter of the name, so the caret is inside it and not at its edge.
    caretAt(item, 17, 17); // total
    ASSERT_TRUE(waitForSymbolAtCaret(item));
    ASSERT_TRUE(renameAndApply(QStringLiteral("amount")));
    // The rename starts in Item, yet the call in Main must change too: both open editors are
    // rewritten by one operation.
    ASSERT_TRUE(main->GetText().contains("it.amount(1)"));
    letTheChecksRun();
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_UNDO));
    // The view is looked up again and not taken from the old pointer, since undoing rewrites the
    // documents through the frame.
    main = dynamic_cast<CJavaEditorView*>(FindOpenDocumentView(*frame, source(QStringLiteral("Main.java"))));
    ASSERT_TRUE(main);
    ASSERT_EQ(main->GetText(), original);
    expectTheMarksOfAFreshOpen();
}

TEST_F(MarksAfterWholeTextChangesTest, RenameClassThenExtractMethod)
{
    CJavaEditorView* item = openJava(QStringLiteral("Item.java"));
    // Main is opened last because the rename starts from its caret.
    CJavaEditorView* main = openJava(QStringLiteral("Main.java"));
    ASSERT_TRUE(main && item);

    caretAt(main, 7, 25); // Item in List<Item>
    ASSERT_TRUE(waitForSymbolAtCaret(main));
    ASSERT_TRUE(renameAndApply(QStringLiteral("Product")));
    // A public Java class must live in a file of its own name, so the rename has to move Item.java
    // as well.
    ASSERT_TRUE(QFileInfo::exists(source(QStringLiteral("Product.java"))));
    ASSERT_TRUE(main->GetText().contains("for (Product it : items)"));
    letTheChecksRun();

    // The last two statements of main go into a method of their own.
    caretAt(main, 23, 9);
    ASSERT_TRUE(waitForSymbolAtCaret(main));
    const int from = int(main->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, 22, 8));
    const int to = int(main->SendMessage(QsciScintillaBase::SCI_GETLINEENDPOSITION, 23));
    main->SendMessage(QsciScintillaBase::SCI_SETSEL, from, to);
    // A parsing progress dialog has to run its course, so it is executed normally. A dialog other
    // than Extract Method is rejected, which leaves the command without its answer and lets the
    // assertions below fail instead of the test hanging.
    prompts.onDialog = [](QDialog* dialog) {
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        auto* d = qobject_cast<DlgExtractMethod*>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        auto* name = d->findChild<QLineEdit*>(QString::number(DlgExtractMethod::IDC_NAME));
        if (!name)
            return int(QDialog::Rejected);
        typeInto(name, QStringLiteral("report"));
        // The dialog is accepted without being executed. If it refused the name and stayed open,
        // result() would still be Rejected.
        d->accept();
        return d->result();
    };
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_EXTRACT_METHOD));
    ASSERT_TRUE(frame->refactorPreview()->operation());
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY));
    ASSERT_TRUE(main->GetText().contains("report(")) << main->GetText().toStdString();
    // javac confirms that the combined result of both refactorings is valid before the marks are
    // compared.
    ASSERT_TRUE(compiles());
    expectTheMarksOfAFreshOpen();
}

// Extract Method moves statements into a new method: the breakpoint and the bookmark of a
// moved statement go with it, as they do when the user moves text by typing.
TEST_F(MarksAfterWholeTextChangesTest, MarksOfStatementsThatExtractMethodMovesFollowThem)
{
    CJavaEditorView* main = openJava(QStringLiteral("Main.java"));
    ASSERT_TRUE(main);
    // Searches the current text on each call, so the same statement can be located before and
    // after the move. The line counts from 0, as in Scintilla, and is that of the first
    // occurrence: 22 for the first statement at the start. Absent text gives -1.
    const auto lineOf = [&](const char* statement) {
        const QByteArray text = main->GetText();
        const qsizetype at = text.indexOf(statement);
        return at < 0 ? -1 : int(text.left(at).count('\n'));
    };
    const char* const printed = "System.out.println(shop.sum());";
    const char* const added = "System.out.println(a + b);";
    // A bookmark on the first statement, a breakpoint on the second.
    caretAt(main, lineOf(printed) + 1, 9);
    ASSERT_TRUE(frame->routeCommand(EditorIds::ID_TOGGLE_BOOKMARK));
    caretAt(main, lineOf(added) + 1, 9);
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_TOGGLE_BREAKPOINT));
    // One of each to begin with, so the later counts show that the move neither lost nor doubled a
    // mark.
    ASSERT_EQ(main->bookmarks().size(), 1u);
    ASSERT_EQ(main->breakpoints().size(), 1u);

    // Placing the caret for the breakpoint moved it, so the symbol there has to be known again
    // before the refactoring starts.
    ASSERT_TRUE(waitForSymbolAtCaret(main));
    // The selection covers both marked statements in full, from column 8 of the first to the end
    // of the second.
    const int from = int(main->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, lineOf(printed), 8));
    const int to = int(main->SendMessage(QsciScintillaBase::SCI_GETLINEENDPOSITION, lineOf(added)));
    main->SendMessage(QsciScintillaBase::SCI_SETSEL, from, to);
    prompts.onDialog = [](QDialog* dialog) {
        if (qobject_cast<DlgBGParsingProgress*>(dialog))
            return dialog->exec();
        auto* d = qobject_cast<DlgExtractMethod*>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        auto* name = d->findChild<QLineEdit*>(QString::number(DlgExtractMethod::IDC_NAME));
        if (!name)
            return int(QDialog::Rejected);
        typeInto(name, QStringLiteral("report"));
        d->accept();
        return d->result();
    };
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_EXTRACT_METHOD));
    ASSERT_TRUE(frame->refactorPreview()->operation());
    ASSERT_TRUE(frame->routeCommand(RefactorCommandIds::ID_REFACTOR_APPLY));
    ASSERT_TRUE(main->GetText().contains("report(")) << main->GetText().toStdString();

    // The statements now stand in the new method, below main; their marks with them.
    const int printedNow = lineOf(printed);
    const int addedNow = lineOf(added);
    // The first "report(" in the text is the call left in main, and "void report(" is the
    // declaration. The two checks establish the order call, declaration, moved statement, on which
    // the line checks below rely.
    ASSERT_GT(printedNow, lineOf("void report("));
    ASSERT_GT(lineOf("void report("), lineOf("report("));
    // The sizes are asserted before front() is used, which is undefined on an empty vector.
    ASSERT_EQ(main->bookmarks().size(), 1u);
    ASSERT_EQ(main->breakpoints().size(), 1u);
    // Bookmarks and breakpoints store lines from 1, while lineOf counts from 0.
    EXPECT_EQ(main->bookmarks().front()->line, printedNow + 1);
    EXPECT_EQ(main->breakpoints().front()->line, addedNow + 1);
    // The workspace keeps breakpoints too, and its entry must name the new line just like the
    // editor's.
    EXPECT_EQ(frame->workspace()->breakpoints().front()->line, addedNow + 1);
    // SCI_MARKERGET returns a bit mask with bit n set for marker n, so each marker is tested by
    // its own bit. This checks what the margin shows, apart from the stored lines above.
    EXPECT_TRUE(main->SendMessage(QsciScintillaBase::SCI_MARKERGET, printedNow) & (1 << VemtoView::BookmarkMarker));
    EXPECT_TRUE(main->SendMessage(QsciScintillaBase::SCI_MARKERGET, addedNow) & (1 << VemtoView::BreakpointMarker));
    // Nothing stays behind on the call.
    EXPECT_EQ(main->SendMessage(QsciScintillaBase::SCI_MARKERGET, lineOf("report(")), 0);
}
