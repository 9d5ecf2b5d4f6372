/*
 * Starts the program in a scratch home, checks that four panes are visible and writes the grabbed
 * window as a PNG beside the binary folder, failing if the picture is empty or has the wrong size.
 */
#include "ShellTestSupport.h"

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"

#include "project/CGlobalSetting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {

// Starts the program's window offscreen and saves what it shows, for people to look at.
TEST(ScreenshotTest, MainWindowWithItsPanes)
{
    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir program;
    CTarnGuiApp app;
    app.setProgramFolder(program.path());
    app.setShowMainWindow(false);
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame* frame = app.mainFrame();
    // The same handler that hides the panes is called to bring them back, hence only when they are
    // hidden.
    if (frame->allPanesHidden())
        frame->OnHideAllPanes();
    frame->resize(1280, 800);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QApplication::processEvents();
    for (int id : { 16856, 16846, 16832, 136 })
        EXPECT_TRUE(frame->pane(id)->isVisible()) << id;

    const QPixmap shot = frame->grab();
    ASSERT_FALSE(shot.isNull());
    // A pixmap's size is in device pixels: at a ratio of 2 the expected size is 2560 by 1600.
    EXPECT_EQ(shot.size(), QSize(1280, 800) * shot.devicePixelRatio());
    const QString folder = QString(QUENDRAIL_BIN_DIR) + "/../screenshots";
    QDir().mkpath(folder);
    const QString file = folder + "/main_window.png";
    ASSERT_TRUE(shot.save(file, "PNG"));
    QImage image(file);
    EXPECT_EQ(image.size(), shot.size());
    app.ExitInstance(0);
}

} // namespace
