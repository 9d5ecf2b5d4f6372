// The value pop-up of the debugger on its own: its row menu against its close test.
#include "rundebug/ui/CLocalGridCtrl.h"
#include "rundebug/ui/DlgLocalPopup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

namespace {

// The cursor that the pop-up reads, moved by the test; put back when the test ends.
class InjectedCursor
{
public:
    InjectedCursor()
    {
        DlgLocalPopup::setCursorAccess([this] { return at; }, [](const QPoint&) {});
    }
    ~InjectedCursor() { DlgLocalPopup::setCursorAccess({}, {}); }
    QPoint at{ 300, 300 };
};

// A right click on a row opens a menu whose event loop runs while the cursor is on the menu,
// outside the pop-up (a one-row pop-up is shorter than its menu). The close test may not take
// the pop-up away under its own open menu: it waits until the menu is gone, then closes it.
TEST(LocalPopup, TheCloseTestWaitsWhileTheRowMenuIsOpen)
{
    InjectedCursor cursor;
    QPointer<DlgLocalPopup> popup = new DlgLocalPopup;
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setExpression(QStringLiteral("it.price"));
    popup->openPopup();
    auto* row = new QTreeWidgetItem(QStringList{ QStringLiteral("it.price"), QStringLiteral("12.5"), QStringLiteral("double") });
    popup->grid()->addTopLevelItem(row);

    // The user moves onto the menu, below the pop-up, and leaves it open for a few close
    // periods before dismissing it.
    cursor.at = popup->geometry().bottomLeft() + QPoint(10, 40);
    bool menuWasOpen = false;
    QTimer::singleShot(3 * DlgLocalPopup::CloseTimerMs, [&] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            menuWasOpen = qobject_cast<QMenu*>(menu) != nullptr;
            menu->close();
        }
    });
    emit popup->grid()->contextMenuAt(row, cursor.at);
    EXPECT_TRUE(menuWasOpen);
    ASSERT_TRUE(popup) << "the pop-up went while its menu was open";

    // With the menu gone the close test runs again: the cursor is outside, the pop-up goes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 4 * DlgLocalPopup::CloseTimerMs));
    delete popup.data();
}

} // namespace
