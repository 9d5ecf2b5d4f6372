// Full screen and its way back, and keeping the window above others.

#include "OffscreenApp.h"
#include "ShellTestSupport.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "platform/MessageLayer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

namespace {

// Sends window commands to the main frame by number and checks the outcome twice, on the window
// itself and in the checked state that queryCommand reports. SetUp starts the application
// offscreen, places and shows the frame and keeps the geometry it really got; the tests compare
// with that value after the command has been undone. Events are processed after the changes to and
// from full screen, so that the window has taken its new state before it is read.
class WindowCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = startOffscreen(app, programDir.path());
        ASSERT_NE(frame, nullptr);
        frame->setGeometry(placement);
        frame->show();
        QCoreApplication::processEvents();
        placement = frame->geometry(); // as the window's minimum size allows
    }
    void TearDown() override
    {
        endOffscreen(app);
        // The symbols database is reached through a global function and not through app, so its
        // bootstrap is waited for separately before the fixture's folders are destroyed.
        getGlobalSymbolsDatabase().waitForBootstrap(120000);
    }

    QRect placement{ 60, 70, 1300, 700 };
    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir programDir;
    CTarnGuiApp app;
    CMainFrame* frame = nullptr;
};

} // namespace

TEST_F(WindowCommandsTest, FullScreenThenEscRestoresBarsAndPlacement)
{
    EXPECT_TRUE(frame->routeCommand(16875)); // Esc without full screen changes nothing
    EXPECT_FALSE(frame->isFullScreen());

    ASSERT_TRUE(frame->routeCommand(16873));
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->isFullScreen());
    EXPECT_TRUE(frame->queryCommand(16873).checked);
    EXPECT_FALSE(frame->menuBar()->isVisible());
    EXPECT_FALSE(frame->statusBar()->isVisible());
    EXPECT_FALSE(frame->toolbar("File")->isVisible());
    frame->routeCommand(16873); // entered again: the first placement is kept

    ASSERT_TRUE(frame->routeCommand(16875));
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->isFullScreen());
    EXPECT_FALSE(frame->queryCommand(16873).checked);
    EXPECT_TRUE(frame->menuBar()->isVisible());
    EXPECT_TRUE(frame->statusBar()->isVisible());
    EXPECT_TRUE(frame->toolbar("File")->isVisible());
    // Had the second 16873 stored the full-screen rectangle as the one to return to, this
    // comparison would fail.
    EXPECT_EQ(frame->geometry(), placement);
}

TEST_F(WindowCommandsTest, MaximisedBeforeFullScreenComesBackRestored)
{
    frame->showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame->isMaximized());
    frame->OnFullScreen();
    QCoreApplication::processEvents();
    frame->OnLeaveFullScreen();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->geometry(), placement);
}

TEST_F(WindowCommandsTest, AlwaysOnTopTwiceLeavesItOff)
{
    ASSERT_TRUE(frame->routeCommand(16869));
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(frame->queryCommand(16869).checked);
    // Setting window flags makes Qt hide a shown window, so the command must show the frame again
    // for this to hold.
    EXPECT_TRUE(frame->isVisible());
    ASSERT_TRUE(frame->routeCommand(16869));
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(frame->queryCommand(16869).checked);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->geometry(), placement);
}
