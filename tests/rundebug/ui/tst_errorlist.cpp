// The error list: rows from compiler text, groups, copy, the jump to the source and the
// columns' automatic sizing.
#include "RecordingNavigator.h"

#include "rundebug/ui/PanError.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Checks that compiler text fed to the error pane turns into list rows, and that grouping,
// copying, jumping and clearing work on them. The tests share this sample, which yields six
// numbered rows, three errors and three warnings. It mixes the awkward cases: a detail line after
// the caret, a tab-indented source line, a message without a location, and closing totals that
// must not become rows. Text goes in through parseCompilerOutput, which holds an unfinished
// message as pending text until the rest arrives or completeCompilerOutput ends the run.
const QString Output = QStringLiteral(
    "/w/src/A.java:3: error: ';' expected\n"
    "        int x = 1\n"
    "                 ^\n"
    "/w/src/B.java:7: warning: [rawtypes] found raw type: List\n"
    "        List raw;\n"
    "        ^\n"
    "  missing type arguments for generic class List<E>\n"
    "/w/src/C.java:9: error: cannot find symbol\n"
    "\tfoo();\n"
    "\t^\n"
    "warning: no location\n"
    "/w/src/D.java:11: warning: [unchecked] unchecked call\n"
    "        raw.add(x);\n"
    "               ^\n"
    "/w/src/E.java:12: error: last\n"
    "  y\n"
    "  ^\n"
    "3 errors\n"
    "3 warnings\n");

// Flattens one level of the tree, the children of parent or the top level when parent is null,
// into strings such as "3|error: cannot find symbol|C.java|9". Empty cells stay visible, so a row
// without a location ends in "||".
QStringList rowTexts(const QTreeWidget* list, const QTreeWidgetItem* parent = nullptr)
{
    QStringList texts;
    const int count = parent ? parent->childCount() : list->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        const QTreeWidgetItem* item = parent ? parent->child(i) : list->topLevelItem(i);
        texts.append(item->text(0) + u'|' + item->text(1) + u'|' + item->text(2) + u'|' + item->text(3));
    }
    return texts;
}

TEST(ErrorListTest, RowsShowNumberDescriptionLocationAndLine)
{
    PanError pane;
    pane.parseCompilerOutput(Output.left(60));
    EXPECT_EQ(pane.list()->topLevelItemCount(), 0);
    pane.parseCompilerOutput(Output.mid(60));
    pane.completeCompilerOutput();
    EXPECT_EQ(rowTexts(pane.list()),
              (QStringList{"1|error: ';' expected|A.java|3", "2|warning: [rawtypes] found raw type: List|B.java|7",
                           "3|error: cannot find symbol|C.java|9", "4|warning: no location||",
                           "5|warning: [unchecked] unchecked call|D.java|11", "6|error: last|E.java|12"}));
    // The caret line is a tab and then the caret. The tab fills columns 1 to 8, which puts the
    // caret in column 9 counted from 1.
    EXPECT_EQ(pane.records()[2].column, 9);
    EXPECT_TRUE(pane.records()[2].tabInCaretLine);
    EXPECT_EQ(pane.list()->headerItem()->text(1), QStringLiteral("Description"));
}

TEST(ErrorListTest, GroupViewSortsRowsIntoErrorsAndWarningsAndGroupsCanBeHidden)
{
    PanError pane;
    pane.parseCompilerOutput(Output);
    // The show and hide commands work on groups, so they stay disabled while the list is flat.
    EXPECT_FALSE(pane.action(PanError::CmdShowErrors)->isEnabled());
    pane.action(PanError::CmdGroupView)->trigger();
    ASSERT_TRUE(pane.groupView());
    ASSERT_EQ(pane.list()->topLevelItemCount(), 2);
    EXPECT_EQ(pane.list()->topLevelItem(0)->text(0), QStringLiteral("Error"));
    EXPECT_EQ(pane.list()->topLevelItem(1)->text(0), QStringLiteral("warning"));
    EXPECT_EQ(pane.list()->topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(pane.list()->topLevelItem(1)->childCount(), 3);

    // Hiding the errors; a row that arrives meanwhile comes back with its group.
    pane.action(PanError::CmdShowErrors)->trigger();
    EXPECT_FALSE(pane.action(PanError::CmdShowErrors)->isChecked());
    ASSERT_EQ(pane.list()->topLevelItemCount(), 1);
    pane.parseCompilerOutput(QStringLiteral("/w/F.java:1: error: later\n x\n ^\n"));
    EXPECT_EQ(pane.list()->topLevelItem(0)->text(0), QStringLiteral("warning"));
    pane.action(PanError::CmdShowErrors)->trigger();
    ASSERT_EQ(pane.list()->topLevelItemCount(), 2);
    // The row kept its running number 7 although its group was hidden when it arrived.
    EXPECT_EQ(rowTexts(pane.list(), pane.list()->topLevelItem(0)).last(), QStringLiteral("7|error: later|F.java|1"));

    // One group is hidden before the flat view returns, which shows that hiding does not carry
    // over: 6 rows plus the late one give 7.
    pane.action(PanError::CmdShowWarnings)->trigger();
    pane.action(PanError::CmdGroupView)->trigger();  // group view off: every row again
    EXPECT_EQ(pane.list()->topLevelItemCount(), 7);
}

TEST(ErrorListTest, CopyGivesOneLinePerSelectedRowInOrder)
{
    PanError pane;
    pane.parseCompilerOutput(Output);
    // Row 5 is selected before row 3, yet the copied text must follow list order, not selection
    // order.
    pane.list()->topLevelItem(4)->setSelected(true);
    pane.list()->topLevelItem(2)->setSelected(true);
    pane.action(PanError::CmdCopy)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("Error 3: \terror: cannot find symbol\tC.java\t9\n"
                             "Error 5: \twarning: [unchecked] unchecked call\tD.java\t11\n"));
    pane.list()->clearSelection();
    // Copying with nothing selected leaves an empty clipboard text, not the rows copied before.
    pane.copySelection();
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

TEST(ErrorListTest, DoubleClickJumpsToTheCaretWithTheBuildsStamp)
{
    RecordingNavigator navigator;
    PanError pane;
    pane.setNavigator(&navigator);
    pane.setTextVersionStamp(4242);
    pane.parseCompilerOutput(Output);
    pane.resize(600, 300);
    pane.show();
    // The row rectangles used for the clicks need a window that is shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    QTreeWidget* list = pane.list();
    const QPoint onRow = list->visualItemRect(list->topLevelItem(2)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onRow);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onRow);
    // A plain click and a double click together make one jump, so the plain click must not jump.
    ASSERT_EQ(navigator.jumps.size(), 1);
    EXPECT_EQ(navigator.jumps[0].path, QStringLiteral("/w/src/C.java"));
    EXPECT_EQ(navigator.jumps[0].line, 8);
    EXPECT_EQ(navigator.jumps[0].column, 8);
    EXPECT_EQ(navigator.jumps[0].stamp, 4242);
    // A row without a location does nothing.
    pane.jumpToRecord(3);
    EXPECT_EQ(navigator.jumps.size(), 1);

    // Beside the rows a double click switches the automatic column sizing.
    const QPoint below(10, list->viewport()->height() - 3);
    // Makes sure the point is really beneath the last row; on a row the double click would mean a
    // jump instead.
    ASSERT_EQ(list->itemAt(below), nullptr);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    EXPECT_TRUE(pane.autoSize());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    EXPECT_FALSE(pane.autoSize());
    EXPECT_EQ(list->columnWidth(0), 30);
    EXPECT_EQ(list->columnWidth(3), 50);
}

TEST(ErrorListTest, ClearEmptiesRowsCounterAndPendingText)
{
    PanError pane;
    // The seventh message stops inside its source line, so it stays pending and only six records
    // exist.
    pane.parseCompilerOutput(Output + QStringLiteral("/w/G.java:2: error: half\n  x"));
    ASSERT_EQ(pane.records().size(), 6);
    EXPECT_FALSE(pane.pendingText().isEmpty());
    pane.clearErrors();
    EXPECT_EQ(pane.list()->topLevelItemCount(), 0);
    EXPECT_TRUE(pane.records().isEmpty());
    EXPECT_TRUE(pane.pendingText().isEmpty());
    // The half message is forgotten, and numbering starts again at 1.
    pane.parseCompilerOutput(QStringLiteral("  ^\n/w/H.java:4: error: next\n x\n ^\n"));
    pane.completeCompilerOutput();
    EXPECT_EQ(rowTexts(pane.list()), QStringList{"1|error: next|H.java|4"});
}

} // namespace
