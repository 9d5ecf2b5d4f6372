/*
 * Drives the tree and list controls and the outline panes with synthesized key and mouse events,
 * then reads back expansion, selection, captions and recorded callbacks. Events are sent straight
 * to the widget or its viewport, and no window is shown. Small receivers and hosts stand at the
 * other end of the callbacks and only count or store what arrives. They are handed over as plain
 * pointers, so each is declared where it lives as long as the checks need it.
 */
#include "assist/ui/OutlineHost.h"
#include "assist/ui/PanAntView.h"
#include "assist/ui/PanClassView.h"
#include "assist/ui/PanOutlines.h"
#include "assist/ui/PanPackageView.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "shell/kit/VemtoEventContainer.h"
#include "shell/kit/VemtoListCtrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace {

// Three levels under the first root, one under a second root.
struct SmallTree
{
    // Passing the parent to the item's constructor links it in and gives the tree ownership, so
    // nothing is deleted here. Letters follow display order: a holds b and d, b holds c, and e
    // holds f.
    SmallTree()
    {
        auto* a = new QTreeWidgetItem(&tree, {QStringLiteral("a")});
        auto* b = new QTreeWidgetItem(a, {QStringLiteral("b")});
        new QTreeWidgetItem(b, {QStringLiteral("c")});
        new QTreeWidgetItem(a, {QStringLiteral("d")});
        auto* e = new QTreeWidgetItem(&tree, {QStringLiteral("e")});
        new QTreeWidgetItem(e, {QStringLiteral("f")});
    }
    // sendEvent delivers synchronously and does not take the events over, so both can live on the
    // stack and the result can be checked as soon as this returns. No keyboard focus is needed.
    void key(int k, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QKeyEvent release(QEvent::KeyRelease, k, modifiers);
        QApplication::sendEvent(&tree, &press);
        QApplication::sendEvent(&tree, &release);
    }
    PackageManagerTreeCtrl tree;
};

TEST(PackageManagerTreeCtrlTest, WalksInDisplayOrder)
{
    SmallTree t;
    QStringList order;
    // The walk ends at null. It has to climb as well as descend: from c it goes up past b to d,
    // and from d up past a to the second root e.
    for (QTreeWidgetItem* item = t.tree.firstItem(); item; item = PackageManagerTreeCtrl::nextInDisplayOrder(item))
        order << item->text(0);
    EXPECT_EQ(order, (QStringList{"a", "b", "c", "d", "e", "f"}));
}

// The keypad's '*' expands every level of the first root's branch, '-' collapses it; the
// same keys off the keypad go to the tree's own handling.
TEST(PackageManagerTreeCtrlTest, KeypadKeysHandleTheFirstRootsBranch)
{
    SmallTree t;
    QTreeWidgetItem* a = t.tree.topLevelItem(0);
    QTreeWidgetItem* e = t.tree.topLevelItem(1);
    t.key(Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_TRUE(a->isExpanded());
    EXPECT_TRUE(a->child(0)->isExpanded());
    EXPECT_FALSE(e->isExpanded()) << "only the first root's branch";
    t.key(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_FALSE(a->isExpanded());
    // Checked apart from its parent, because collapsing a alone would leave b marked as expanded
    // and it would reopen with a.
    EXPECT_FALSE(a->child(0)->isExpanded());
    // With e as the current item, an asterisk left to the tree's own handling acts on e, so a
    // staying closed shows that the first root was not touched.
    t.tree.setCurrentItem(e);
    t.key(Qt::Key_Asterisk, Qt::NoModifier);
    EXPECT_FALSE(a->isExpanded()) << "not the keypad: the branch handling stays out";
}

TEST(PackageManagerTreeCtrlTest, HasChildrenMarks)
{
    PackageManagerTreeCtrl tree;
    auto* folder = new QTreeWidgetItem(&tree, {QStringLiteral("folder")});
    SetTreeItemHasChildren(folder, &tree);
    EXPECT_EQ(folder->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    ClearTreeItemHasChildren(folder, &tree);
    EXPECT_EQ(folder->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    // These two calls have no expectation after them: the invisible root and a null item merely
    // have to be accepted without a crash.
    ClearTreeItemHasChildren(tree.invisibleRootItem(), &tree);
    SetTreeItemHasChildren(nullptr, &tree);
}

class Receiver : public VemtoEventContainer
{
public:
    void OnListDoubleClick() override { ++doubleClicks; }
    void OnListRightClick(Qt::KeyboardModifiers, int x, int y) override { rightClicks.append(QPoint(x, y)); }
    int doubleClicks = 0;
    QList<QPoint> rightClicks;
};

TEST(VemtoListCtrlTest, ClicksReachTheReceiver)
{
    VemtoListCtrl list;
    // The list is never shown, so it gets a size by hand to give the second row a place inside the
    // viewport.
    list.resize(200, 200);
    list.setColumnCount(1);
    for (const char* text : {"one", "two"})
        new QTreeWidgetItem(&list, {QString::fromLatin1(text)});
    // visualItemRect answers in viewport coordinates, which is why the clicks go to the viewport
    // and the recorded point can be compared with this one unchanged.
    const QPoint second = list.visualItemRect(list.topLevelItem(1)).center();
    // Without a receiver a double click does nothing (and does not crash).
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, second);
    Receiver receiver;
    list.setReceiver(&receiver);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, second);
    // One, not two: the earlier double click came before setReceiver and was not kept for later.
    EXPECT_EQ(receiver.doubleClicks, 1);
    // A press without a release, so the callback has to come from the press itself.
    QTest::mousePress(list.viewport(), Qt::RightButton, Qt::NoModifier, second);
    ASSERT_EQ(receiver.rightClicks.size(), 1);
    EXPECT_EQ(receiver.rightClicks.first(), second);
    EXPECT_EQ(list.currentItem(), list.topLevelItem(1)) << "the control selects the row first";
}

class HelpHost : public OutlineHost
{
public:
    void showHelp(const QString& topic) override { topics << topic; }
    QStringList topics;
};

// F1 in each view opens its own page of the help file.
TEST(OutlineHelpTest, F1ShowsEachViewsTopic)
{
    // Declared before the panes so that it is destroyed after them, since services carries only a
    // pointer to it.
    HelpHost host;
    OutlineServices services;
    services.host = &host;
    PanOutlines outlines(services);
    PanPackageView packages(services, &outlines);
    auto f1 = [](QWidget* target) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    };
    f1(outlines.classView()->tree());
    f1(outlines.antView()->tree());
    f1(packages.tree());
    EXPECT_EQ(host.topics, (QStringList{"ClassView.html", "Ant.html", "PackageView.html"}));
}

// The outline pane's modes: the label alone in mode 0, the caption follows the subject.
TEST(PanOutlinesTest, NoOutlineShowsTheLabel)
{
    PanOutlines outlines(OutlineServices::quiet());
    // An empty package reference is shown as the default package. This also puts the pane into
    // class view mode, the state that the refused ShowOutline below must leave alone.
    outlines.ShowPackage(PackageInfoRef());
    EXPECT_EQ(outlines.mode(), PanOutlines::ModeClassView);
    EXPECT_EQ(outlines.caption(), QStringLiteral("Outline - (Default Package)"));
    EXPECT_EQ(outlines.GetOutlinedFile(), nullptr);
    outlines.setOutlineUpdatesEnabled(false);
    outlines.ShowOutline(PanOutlines::ModeTagView, nullptr);
    EXPECT_EQ(outlines.mode(), PanOutlines::ModeClassView) << "updates off: ShowOutline does nothing";
    // Updates are still off here, so this also shows that the switch does not hold back
    // ShowNoOutline.
    outlines.ShowNoOutline();
    EXPECT_EQ(outlines.mode(), PanOutlines::ModeNone);
    EXPECT_EQ(outlines.caption(), QStringLiteral("Outline"));
    // isHidden tells whether the widget itself was hidden; isVisible would be false for both
    // children, as the pane is never shown.
    EXPECT_FALSE(outlines.label()->isHidden());
    EXPECT_EQ(outlines.label()->text(), QStringLiteral("(No Outline Available)"));
    EXPECT_TRUE(outlines.classView()->isHidden());
}

} // namespace
