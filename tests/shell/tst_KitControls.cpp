/*
 * Drives the small widgets of the shell with key presses, clicks and focus changes, and checks
 * what a user would see: list order and selection, captions, widths, drawn pixels and the commands
 * sent on. The list tests build their box with listOf() and compare its whole content through
 * lines(), while the in-place editing tests share a shown dialog with OK and Cancel. Message boxes
 * are caught by ScriptedPrompts, which records their texts for the checks. The separator tests
 * paint into an image and compare single pixels, and the status bar test puts a recording view
 * behind the panes.
 */
#include "ShellTestSupport.h"

#include "shell/kit/CCustomItemSpin.h"
#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/CSeparator.h"
#include "shell/kit/DlgEOLConversion.h"
#include "shell/kit/DlgGeneralProgress.h"
#include "shell/kit/DlgGotoLine.h"
#include "shell/kit/EditorStatusTarget.h"
#include "shell/kit/VemtoComboBox.h"
#include "shell/kit/VemtoListBox.h"
#include "shell/kit/VemtoStatusBar.h"

#include <Qsci/qsciscintillabase.h>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The owner deletes the list as its child, so tests keep a plain pointer and must not use it after
// the owner is gone.
VemtoListBox* listOf(QWidget* owner, const QStringList& lines)
{
    auto* list = new VemtoListBox(owner);
    list->addItems(lines);
    return list;
}

// Copies the entries from top to bottom, so that one comparison checks content, order and count
// together.
QStringList lines(const VemtoListBox& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.GetItemText(i);
    return out;
}

// The selection travels with the moved line: "c" goes up from index 2 to 1, giving a, c, b with
// index 1 selected. Moving "a" down from index 0 then gives c, a, b, again with index 1 selected.
TEST(VemtoListBoxTest, MovingPastTheEndsDoesNothing)
{
    QWidget owner;
    VemtoListBox* list = listOf(&owner, { "a", "b", "c" });
    list->SetCurSel(0);
    list->MoveSelectedUp();
    EXPECT_EQ(lines(*list), QStringList({ "a", "b", "c" }));
    list->SetCurSel(2);
    list->MoveSelectedDown();
    EXPECT_EQ(lines(*list), QStringList({ "a", "b", "c" }));
    list->MoveSelectedUp();
    EXPECT_EQ(lines(*list), QStringList({ "a", "c", "b" }));
    EXPECT_EQ(list->GetCurSel(), 1);
    list->SetCurSel(0);
    list->MoveSelectedDown();
    EXPECT_EQ(lines(*list), QStringList({ "c", "a", "b" }));
    EXPECT_EQ(list->GetCurSel(), 1);
}

// After "b" at index 1 is deleted, "c" slides into that index, so the selected number stays 1
// although the line is another one.
TEST(VemtoListBoxTest, DeletingSelectsTheNextOrTheNewLastLine)
{
    QWidget owner;
    VemtoListBox* list = listOf(&owner, { "a", "b", "c" });
    list->SetCurSel(1);
    list->DeleteSelected();
    EXPECT_EQ(lines(*list), QStringList({ "a", "c" }));
    EXPECT_EQ(list->GetCurSel(), 1);
    list->DeleteSelected(); // the last line: the new last line is selected
    EXPECT_EQ(lines(*list), QStringList({ "a" }));
    EXPECT_EQ(list->GetCurSel(), 0);
    list->DeleteSelected(); // the only line: no selection
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->GetCurSel(), -1);
}

TEST(VemtoListBoxTest, ContextMenuEnablesBrowseAndCopyOnlyWithASelection)
{
    QWidget owner;
    VemtoListBox* list = listOf(&owner, { "a" });
    // Builds a new menu at each call, because the enabled items are expected to match the
    // selection at the time the menu is made.
    auto enabled = [&] {
        QMenu* menu = list->createContextMenu(&owner);
        QStringList on;
        for (QAction* a : menu->actions())
            if (a->isEnabled())
                on << a->text();
        // The texts are copied by now. Without the delete, each menu would stay a child of the
        // owner until the test ends.
        delete menu;
        return on;
    };
    EXPECT_EQ(enabled(), QStringList({ "&Add", "&New" }));
    list->SetCurSel(0);
    EXPECT_EQ(enabled(), QStringList({ "&Browse", "&Add", "&New", "&Copy" }));
}

TEST(VemtoListBoxTest, RightClickBelowTheLastLineSelectsNothing)
{
    QWidget owner;
    owner.resize(200, 200);
    VemtoListBox* list = listOf(&owner, { "a", "b" });
    list->setGeometry(0, 0, 200, 200);
    owner.show();
    // Starts on the other line, so that index 1 after the click can only come from the click
    // itself.
    list->SetCurSel(0);
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, second.center());
    EXPECT_EQ(list->GetCurSel(), 1);
    // Two lines fill only the top of the 200-pixel list, so a point at y 190 lies on no item and
    // the selection must be cleared.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(10, 190));
    EXPECT_EQ(list->GetCurSel(), -1);
}

// Editing a line in place depends on its surroundings: Enter, Escape and Tab also mean something
// to a dialog, and the focus may move to OK or Cancel. The fixture therefore gives the list a
// real, shown dialog, which owns the list and both buttons.
class ListEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialog.resize(300, 300);
        auto* layout = new QVBoxLayout(&dialog);
        list = new VemtoListBox(&dialog);
        layout->addWidget(list);
        ok = new QPushButton("OK", &dialog);
        cancel = new QPushButton("&Cancel", &dialog);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        dialog.show();
        // Qt gives the keyboard focus only to widgets of the active window; without this the focus
        // changes in the tests might not reach the editor.
        QApplication::setActiveWindow(&dialog);
    }
    // Null while no line is being edited, which the tests use to tell that an edit has ended.
    QLineEdit* editor() const { return list->activeEditor(); }
    ScriptedPrompts prompts;
    QDialog dialog;
    VemtoListBox* list = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QTemporaryDir temp;
};

// One edit gives exactly one listChanged, although the line leaves the list at the start and comes
// back at the end. The spaces around "  changed  " are cut off, and the line returns to the end of
// the list, selected at index 2.
TEST_F(ListEditTest, EnterPutsTheTrimmedLineBackAndSignalsTheChange)
{
    list->addItems({ "first", "second" });
    QSignalSpy changed(list, &VemtoListBox::listChanged);
    list->AddAndEdit("third", 0);
    ASSERT_TRUE(editor());
    EXPECT_EQ(list->count(), 2); // the edited line leaves the list meanwhile
    EXPECT_EQ(editor()->selectedText(), "third");
    editor()->setText("  changed  ");
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(lines(*list), QStringList({ "first", "second", "changed" }));
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(editor());
    EXPECT_TRUE(list->noEditRunning());
}

// Escape discards the added line, while Tab commits it as Enter does.
TEST_F(ListEditTest, EscapeRemovesTheLineAndTabEndsEditing)
{
    list->addItems({ "a" });
    list->AddAndEdit("b", 0);
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(lines(*list), QStringList({ "a" }));
    EXPECT_TRUE(dialog.isVisible()); // Escape stays with the editor
    list->AddAndEdit("c", 0);
    QTest::keyClick(editor(), Qt::Key_Tab);
    EXPECT_EQ(lines(*list), QStringList({ "a", "c" }));
}

// With entries marked as paths, Enter on a folder that does not exist keeps the editor open and
// the line out of the list, and the same editor then accepts an existing folder. An emptied line
// ends the edit and adds nothing, so the count stays at one.
TEST_F(ListEditTest, PathListKeepsEditingAMissingFolderAndDropsAnEmptiedLine)
{
    list->setEntriesArePaths(true);
    list->AddAndEdit(temp.path() + "/missing", 0);
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_TRUE(editor());
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(list->count(), 0);
    editor()->setText(temp.path());
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(lines(*list), QStringList({ temp.path() }));
    list->AddAndEdit(temp.path() + "/missing", 0);
    editor()->clear();
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_EQ(lines(*list), QStringList({ temp.path() }));
    EXPECT_FALSE(editor());
}

// Moving the focus is enough, no button is pressed: OK only commits the line and leaves the dialog
// open, whereas Cancel drops the line and closes the dialog.
TEST_F(ListEditTest, FocusOnOkEndsEditingAndOnCancelClosesTheDialog)
{
    list->AddAndEdit("kept", 0);
    ok->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(lines(*list), QStringList({ "kept" }));
    EXPECT_TRUE(dialog.isVisible());
    list->AddAndEdit("dropped", 0);
    cancel->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(lines(*list), QStringList({ "kept" }));
}

// The list has one entry, so index 1 is just past the end. A refused StartEdit() returns false,
// leaves the list as it was, and the editor disposes of itself; the caller must not delete it or
// go on using it.
TEST_F(ListEditTest, StartEditOutsideTheListFails)
{
    list->addItems({ "a" });
    auto* editor = new CLBEditorWnd(list, 0, false);
    QPointer<CLBEditorWnd> watch(editor);
    EXPECT_FALSE(editor->StartEdit(1));
    // Deferred deletions wait for an event loop, and none runs here, so they are delivered by hand
    // before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watch);
    EXPECT_EQ(lines(*list), QStringList({ "a" }));
}

// The control is only 60 pixels wide, so the popup must take its width from the longest entry, the
// 60 letters at index 7, plus 10 pixels.
TEST(VemtoComboBoxTest, DropDownShowsTenLinesAsWideAsTheLongestEntry)
{
    QWidget owner;
    auto* combo = new VemtoComboBox(&owner);
    combo->setGeometry(0, 0, 60, 24);
    const QString longest = QString(60, QLatin1Char('w'));
    for (int i = 0; i < 25; ++i)
        combo->AddString(i == 7 ? longest : QStringLiteral("item %1").arg(i));
    owner.show();
    EXPECT_EQ(combo->longestText(), longest);
    const int wide = combo->fontMetrics().horizontalAdvance(longest) + 10;
    EXPECT_EQ(combo->droppedWidth(), wide);
    combo->showPopup();
    QWidget* popup = combo->view()->window();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_GE(popup->width(), wide);
    EXPECT_EQ(combo->maxVisibleItems(), 10);
    // Heights are compared in rows because the row height depends on font and style; 9 to 11 rows
    // leaves one row of play around the 10 expected.
    const int row = combo->view()->sizeHintForRow(0);
    EXPECT_LE(combo->view()->height(), 11 * row);
    EXPECT_GE(combo->view()->height(), 9 * row);
    combo->hidePopup();
    // A control wider than its texts keeps its own width.
    VemtoComboBox narrow;
    narrow.AddString("x");
    narrow.resize(300, 24);
    EXPECT_EQ(narrow.droppedWidth(), 300);
}

// From 7, a step of 5 would give 12 and stops at 8; a step of -20 from there stops at 1. The last
// step must start from the typed 5 and give 6; starting from the old value 1 it would give 2.
TEST(CCustomItemSpinTest, SpinningStaysWithinTheBounds)
{
    CCustomItemSpin spin("Tab width", 7, 1, 8);
    spin.OnSpinDelta(5);
    EXPECT_EQ(spin.valueText(), "8");
    spin.OnSpinDelta(-20);
    EXPECT_EQ(spin.value(), 1);
    spin.findChild<QLineEdit*>()->setText("5"); // typed text is committed before the step
    spin.stepBy(1);
    EXPECT_EQ(spin.value(), 6);
}

// The offset into the range is truncated before the low end is added. For -10 to 0 at 55% the
// offset 5.5 becomes 5 and the position -5; truncating the sum -4.5 instead would give -4. For 0
// to 10 at 99%, 9.9 becomes 9.
TEST(DlgGeneralProgressTest, PercentOfTheRangeTruncatesTowardZero)
{
    const struct { int low, high, percent, position; } cases[] = {
        { 0, 1000, 33, 330 }, { 0, 10, 99, 9 }, { 100, 200, 50, 150 }, { 0, 10, 100, 10 }, { -10, 0, 55, -5 },
    };
    for (const auto& c : cases) {
        DlgGeneralProgress dialog;
        dialog.progressBar()->setRange(c.low, c.high);
        dialog.show();
        dialog.SetPercent(c.percent);
        EXPECT_EQ(dialog.progressBar()->value(), c.position) << c.low << ".." << c.high << " " << c.percent << "%";
    }
}

TEST(DlgGotoLineTest, AcceptsTheLastLineAndRefusesOneMore)
{
    ScriptedPrompts prompts;
    DlgGotoLine dialog;
    // The fields are the dialog's input and must be set before it is shown. The prompt appears
    // exactly as given, so the range in its text and m_nMaxLine have to be kept in step by the
    // caller.
    dialog.m_nLineNumber = 3;
    dialog.m_nMaxLine = 40;
    dialog.m_strPrompt = QStringLiteral("Please enter line number:(1 - 40)");
    dialog.show();
    EXPECT_EQ(dialog.numberEdit()->text(), "3");
    EXPECT_EQ(dialog.findChild<QLabel*>("36097")->text(), dialog.m_strPrompt);
    for (const char* refused : { "41", "0", "x" }) {
        dialog.numberEdit()->setText(refused);
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible()) << refused;
        // A result of 0 is also QDialog::Rejected, so the visibility check above is what proves
        // that the dialog stayed open.
        EXPECT_EQ(dialog.result(), 0);
    }
    ASSERT_EQ(prompts.asked.size(), 3);
    EXPECT_EQ(prompts.asked.at(0).text, "Please enter an integer between 1 and 40.");
    dialog.numberEdit()->setText("40");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nLineNumber, 40);
}

// A tick given for one line ending must not carry over to another: going from Dos to Unix clears
// the box and changes its caption. The captions end in a space, which the comparison includes.
TEST(DlgEOLConversionTest, ComboChangeUnchecksAndRecaptionsTheBox)
{
    DlgEOLConversion dialog(0, nullptr);
    auto* mode = dialog.findChild<QComboBox*>(QString::number(ControlIds::EOLMode));
    auto* convert = dialog.findChild<QCheckBox*>(QString::number(ControlIds::EOLConvertExisting));
    ASSERT_TRUE(mode && convert);
    EXPECT_EQ(mode->count(), 3);
    EXPECT_EQ(convert->text(), "Also convert all existing end-of-line to Dos (CR+LF) ");
    convert->setChecked(true);
    mode->setCurrentIndex(2);
    EXPECT_FALSE(convert->isChecked());
    EXPECT_EQ(convert->text(), "Also convert all existing end-of-line to Unix (LF) ");
}

// Gives the colour as an opaque value, the form in which QImage::pixel() returns a fully painted
// pixel.
QRgb rgb(const QColor& colour)
{
    return colour.rgb();
}

// Paints without the window background, so every pixel the widget leaves alone stays magenta and
// can be told from a drawn one.
QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// At a height of 10 the dark line is row 4 and the light one row 5, the two middle rows; all other
// rows must stay untouched.
TEST(CSeparatorTest, WithoutCaptionOnlyTheLineIsDrawn)
{
    CSeparator separator;
    separator.resize(60, 10);
    const QImage image = render(separator);
    const QColor shadow = separator.palette().color(QPalette::Dark);
    const QColor light = separator.palette().color(QPalette::Light);
    for (int x = 0; x < 60; ++x) {
        EXPECT_EQ(image.pixel(x, 4), rgb(shadow)) << x;
        EXPECT_EQ(image.pixel(x, 5), rgb(light)) << x;
        for (int y : { 0, 1, 2, 3, 6, 7, 8, 9 })
            EXPECT_EQ(image.pixel(x, y), rgb(Qt::magenta)) << x << "," << y;
    }
}

// The caption is given on purpose: at 2 by 50 pixels every pixel belongs to the dark or the light
// column, so no part of the text may show.
TEST(CSeparatorTest, TallerThanWideIsAVerticalLine)
{
    CSeparator separator("Caption");
    separator.resize(2, 50);
    const QImage image = render(separator);
    for (int y = 0; y < 50; ++y) {
        EXPECT_EQ(image.pixel(0, y), rgb(separator.palette().color(QPalette::Dark))) << y;
        EXPECT_EQ(image.pixel(1, y), rgb(separator.palette().color(QPalette::Light))) << y;
    }
}

TEST(CSeparatorTest, CaptionCoversTheLineWhereItsPlacementPutsIt)
{
    const QColor shadow = CSeparator().palette().color(QPalette::Dark);
    auto lineCovered = [&](CSeparator::Placement placement) {
        CSeparator separator("Title");
        separator.setPlacement(placement);
        separator.resize(300, 20);
        const QImage image = render(separator);
        // The dark row at a height of 20, just above the middle. A probe on it that is not dark is
        // covered by the caption; the probes sit 5 pixels from either end and in the middle.
        const int y = 9;
        return QList<bool>{ image.pixel(5, y) != rgb(shadow), image.pixel(150, y) != rgb(shadow),
                            image.pixel(294, y) != rgb(shadow) };
    };
    EXPECT_EQ(lineCovered(CSeparator::Left), QList<bool>({ true, false, false }));
    EXPECT_EQ(lineCovered(CSeparator::Centre), QList<bool>({ false, true, false }));
    EXPECT_EQ(lineCovered(CSeparator::Right), QList<bool>({ false, false, true }));
}

// Stands in for an editor view: it reports a fixed line-end mode and records the commands it is
// sent without acting on them, so the mode stays Unix throughout.
class FakeStatusView : public EditorStatusTarget
{
public:
    int mode = EolUnix;
    QList<int> commands;
    int eolMode() const override { return mode; }
    void OnStatusCommand(int id) override { commands << id; }
};

TEST(VemtoStatusBarTest, ClicksOnTheReadOnlyAndLineEndPanesReachTheView)
{
    QWidget window;
    window.setGeometry(0, 400, 600, 40); // room above the bar for the menu
    auto* bar = new VemtoStatusBar(&window);
    bar->setGeometry(0, 0, 600, 30);
    auto* message = new QLabel(bar);
    bar->addWidget(message, 1);
    auto* lineEnds = new QLabel("Linux", bar);
    // The bar knows its panes by object name, which holds the pane's number; the same number is
    // passed to setPaneEnabled() at the end.
    lineEnds->setObjectName("35043");
    auto* readOnly = new QLabel("RO", bar);
    readOnly->setObjectName("35044");
    bar->addPermanentWidget(lineEnds);
    bar->addPermanentWidget(readOnly);
    window.show();
    QApplication::processEvents();

    FakeStatusView view;
    EditorStatusTarget* active = nullptr;
    // The provider reads the variable by reference, so assigning it later changes the view that
    // clicks reach, without setting the provider again.
    bar->setViewProvider([&] { return active; });
    QTest::mouseClick(readOnly, Qt::LeftButton, {}, readOnly->rect().center());
    EXPECT_TRUE(view.commands.isEmpty()); // no editor view: nothing happens

    active = &view;
    QTest::mouseClick(readOnly, Qt::LeftButton, {}, readOnly->rect().center());
    EXPECT_EQ(view.commands, QList<int>({ 35059 }));
    QTest::mouseClick(message, Qt::LeftButton, {}, message->rect().center());
    EXPECT_EQ(view.commands.size(), 1);

    QTest::mouseClick(lineEnds, Qt::LeftButton, {}, lineEnds->rect().center());
    // The menu has to open without blocking, because the click must return while it is still open
    // for the checks that follow.
    QMenu* menu = bar->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    QStringList checked;
    for (QAction* a : menu->actions())
        if (a->isChecked())
            checked << a->text();
    EXPECT_EQ(checked, QStringList({ "Convert to Unix" }));
    // The pane's position is relative to the bar and is mapped to the screen to match the menu's.
    // The menu may reach down to the pane's first pixel row but no further, so it opens upwards.
    EXPECT_LT(menu->geometry().bottom(), bar->mapToGlobal(lineEnds->geometry().topLeft()).y() + 1);
    menu->actions().at(0)->trigger();
    EXPECT_EQ(view.commands, QList<int>({ 35059, 35031 }));
    menu->close();

    bar->setPaneEnabled(35044, false);
    EXPECT_FALSE(readOnly->isEnabled());
}

} // namespace
