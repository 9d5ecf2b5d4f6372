// The editor's status panes in the running program: fold level, insert/overwrite and zoom
// follow the active editor; the zoom is remembered for the next editor; a click on the
// encoding pane offers the encodings and the chosen one is what the file is saved in.

#include "OffscreenProgramTest.h"

#include "project/CGlobalSetting.h"
#include "shell/CMainFrame.h"
#include "shell/ShellIds.h"
#include "shell/kit/ShellDocument.h"
#include "shell/kit/VemtoStatusBar.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include <Qsci/qsciscintillabase.h>

namespace {

// Checks the status bar against the active editor in a shown window. Text is read through a helper
// that first makes the frame refresh its panes, while menus are reached by a simulated click on
// the pane, followed by a search for the menu that became visible. Commands and menu choices then
// change the editor, and the result is compared with the pane, the global setting or the bytes
// written to disk. The zoom level lives in a singleton, so its test sets a known start value
// first.
class EditorStatusPanesTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        // The base class must run first because it provides the frame; the window is shown because
        // clicks and visible menus need it.
        OffscreenProgramTest::SetUp();
        frame->show();
    }
    QString pane(int id)
    {
        // The refresh is forced here, so a test reads the present state without waiting for the
        // program to update the panes by itself.
        frame->updateEditorStatusPanes();
        return frame->statusPaneText(id);
    }
    // The menu that a click on a status pane pops up: the click lands where a user's does, on
    // the pane's label.
    QMenu* clickPane(int id)
    {
        auto* bar = qobject_cast<VemtoStatusBar*>(frame->statusBar());
        // A missing pane, or a status bar of another type, gives null instead of a crash; the
        // tests assert on the result.
        QWidget* p = bar ? bar->pane(id) : nullptr;
        if (!p)
            return nullptr;
        QTest::mouseClick(p, Qt::LeftButton, {}, p->rect().center());
        QApplication::processEvents();
        // Menus from earlier clicks may still be children of the bar, so only a visible one counts
        // as the answer to this click.
        for (QMenu* menu : bar->findChildren<QMenu*>())
            if (menu->isVisible())
                return menu;
        return nullptr;
    }
    static QAction* item(QMenu* menu, const QString& caption)
    {
        for (QAction* a : menu->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
};

} // namespace

TEST_F(EditorStatusPanesTest, FoldLevelAndOverwriteFollowTheCaretAndTheInsertKey)
{
    VemtoView* view = openEditor(QStringLiteral("A.java"), "class A {\n    void f() {\n        int x;\n    }\n}\n");
    ASSERT_NE(view, nullptr);
    // Fold levels come from the lexer, which otherwise works on demand as text is displayed;
    // styling from 0 to the end makes them available at once.
    view->SendMessage(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    const struct
    {
        int line;
        const char* level;
    } rows[] = { { 0, "lv: 0" }, { 2, "lv: 2" }, { 1, "lv: 1" } };
    for (const auto& row : rows) {
        view->SendMessage(QsciScintillaBase::SCI_GOTOLINE, row.line);
        EXPECT_EQ(QString::fromLatin1(row.level), pane(ShellIds::StatusLevel)) << row.line;
    }

    view->setFocus();
    EXPECT_EQ(QStringLiteral("INS"), pane(ShellIds::StatusOverwrite));
    QTest::keyClick(view, Qt::Key_Insert);
    EXPECT_EQ(QStringLiteral("OVR"), pane(ShellIds::StatusOverwrite));
    QTest::keyClick(view, Qt::Key_X);
    // The caret stood at the start of line 2: its first blank was typed over.
    EXPECT_TRUE(view->GetText().startsWith("class A {\nx   void f() {")) << view->GetText().toStdString();
    QTest::keyClick(view, Qt::Key_Insert);
    EXPECT_EQ(QStringLiteral("INS"), pane(ShellIds::StatusOverwrite));
}

TEST_F(EditorStatusPanesTest, ZoomIsShownAndRememberedForTheNextEditor)
{
    CGlobalSetting::getInstance()->zoomlv = 0;
    VemtoView* first = openEditor(QStringLiteral("first.txt"), "one\n");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(QStringLiteral("+0"), pane(ShellIds::StatusZoom));
    // The level goes 0, -1, -2 with two steps out, then back to -1 with one step in; the setting
    // must hold that same number.
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_ZOOM_OUT));
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_ZOOM_OUT));
    EXPECT_EQ(QStringLiteral("-2"), pane(ShellIds::StatusZoom));
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_ZOOM_IN));
    EXPECT_EQ(QStringLiteral("-1"), pane(ShellIds::StatusZoom));
    EXPECT_EQ(-1, CGlobalSetting::getInstance()->zoomlv);

    VemtoView* second = openEditor(QStringLiteral("second.txt"), "two\n");
    ASSERT_NE(second, nullptr);
    // No zoom command was given to this editor: it took the -1 from the setting while opening.
    EXPECT_EQ(-1, second->SendMessage(QsciScintillaBase::SCI_GETZOOM));
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_ZOOM_RESTORE));
    EXPECT_EQ(QStringLiteral("+0"), pane(ShellIds::StatusZoom));
    EXPECT_EQ(0, CGlobalSetting::getInstance()->zoomlv);
}

TEST_F(EditorStatusPanesTest, TheEncodingPaneOffersTheEncodingsAndTheChoiceIsSaved)
{
    // The bytes C3 A9 are the UTF-8 form of one accented letter, and there is no byte order mark,
    // so the plain UTF-8 entry must be the checked one.
    VemtoView* view = openEditor(QStringLiteral("text.txt"), "caf\xC3\xA9\n");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(QStringLiteral("UTF-8"), pane(ShellIds::StatusEncoding));
    QMenu* menu = clickPane(ShellIds::StatusEncoding);
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    // The star marks a checked entry, so one comparison covers captions, order and check marks.
    for (QAction* a : menu->actions())
        captions << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
    EXPECT_EQ(QStringList({ "ANSI", "UTF-8 with BOM", "UTF-8*", "UCS-2BE", "UCS-2LE" }), captions);

    item(menu, QStringLiteral("UCS-2LE"))->trigger();
    // Triggering the action directly does not dismiss the popup; it is closed so that the next
    // click finds only its own menu.
    menu->close();
    EXPECT_EQ(QStringLiteral("UCS-2LE"), pane(ShellIds::StatusEncoding));
    ShellDocument* document = frame->activeDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->SaveDocument(false));
    // Two bytes of little-endian mark plus five characters of two bytes each make 12. The length
    // is given because the data holds zero bytes, and the literal is split after FE because the
    // following c would be read as another hex digit.
    EXPECT_EQ(QByteArray("\xFF\xFE" "c\0a\0f\0\xE9\0\n\0", 12), readFile(work.filePath(QStringLiteral("text.txt"))));

    // The next menu checks the encoding now in force.
    menu = clickPane(ShellIds::StatusEncoding);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(item(menu, QStringLiteral("UCS-2LE"))->isChecked());
    EXPECT_FALSE(item(menu, QStringLiteral("UTF-8"))->isChecked());
    menu->close();
}

TEST_F(EditorStatusPanesTest, TheLineEndPaneOffersTheConversionsAndTheChoiceIsSaved)
{
    VemtoView* view = openEditor(QStringLiteral("lines.txt"), "a\r\nb\r\n");
    ASSERT_NE(view, nullptr);
    QMenu* menu = clickPane(ShellIds::StatusLineEnds);
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction* a : menu->actions())
        captions << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
    // The file was written with CR LF, so the Dos entry is checked on opening.
    EXPECT_EQ(QStringList({ "Convert to Dos*", "Convert to Unix", "Convert to Mac" }), captions);
    item(menu, QStringLiteral("Convert to Unix"))->trigger();
    menu->close();
    ShellDocument* document = frame->activeDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->SaveDocument(false));
    // Both line ends are converted, not just later ones: six bytes on disk become four.
    EXPECT_EQ(QByteArray("a\nb\n"), readFile(work.filePath(QStringLiteral("lines.txt"))));
}
