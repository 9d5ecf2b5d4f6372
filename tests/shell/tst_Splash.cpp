// The start-up picture closes by itself, or at once on a key or a click.

#include "shell/CSplashDlg.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

TEST(Splash, ShownAboveOthersAndClosedByItsTimer)
{
    CSplashDlg::ShowSplashScreen();
    CSplashDlg* splash = CSplashDlg::current();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->size(), QSize(560, 400));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([] { return CSplashDlg::current() == nullptr; }, 5000));
}

TEST(Splash, AKeyOrAClickAnywhereClosesItAtOnce)
{
    QWidget other;
    other.show();
    CSplashDlg::ShowSplashScreen();
    ASSERT_NE(CSplashDlg::current(), nullptr);
    QTest::keyClick(&other, Qt::Key_A);
    EXPECT_EQ(CSplashDlg::current(), nullptr);

    CSplashDlg::ShowSplashScreen();
    ASSERT_NE(CSplashDlg::current(), nullptr);
    QTest::mouseClick(CSplashDlg::current(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(CSplashDlg::current(), nullptr);
    // Nothing is left to close later.
    CSplashDlg::HideSplashScreen();
    EXPECT_EQ(CSplashDlg::current(), nullptr);
}
