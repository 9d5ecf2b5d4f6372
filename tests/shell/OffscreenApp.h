#pragma once

// The program started offscreen for a test, with a program folder of its own, and its end.

#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"

#include "foundation/FolderCopy.h"
#include "platform/MessageLayer.h"
#include "project/AdmCompiler.h"
#include "project/CGlobalSetting.h"

#include <QString>
#include <QTest>

#include <memory>

// Starts the program with its main window hidden; its main frame, or null when it did not start.
inline CMainFrame* startOffscreen(CTarnGuiApp& app, const QString& programFolder)
{
    app.setProgramFolder(programFolder);
    app.setShowMainWindow(false);
    return app.InitInstance({}) ? app.mainFrame() : nullptr;
}

// Shows the frame at a size where every pane has room and makes it the active window, so
// that typed keys reach it; false when the window system never activated it.
inline bool showActive(CMainFrame* frame)
{
    frame->resize(1200, 800);
    frame->show();
    frame->activateWindow();
    return QTest::qWaitForWindowActive(frame);
}

// Ends the program; copies of folders still running finish first, and no thread message
// reaches a frame that is gone.
inline void endOffscreen(CTarnGuiApp& app)
{
    app.ExitInstance(0);
    WaitForFolderCopyThreads(60000);
    MessageLayer::setThreadMessageTarget(nullptr);
}

// A JDK profile "JDK17" for the home folder, made the default.
inline AdmCompiler* addDefaultJdkProfile(const QString& home)
{
    auto jdk = std::make_unique<AdmCompiler>();
    jdk->setName(QStringLiteral("JDK17"));
    jdk->setHomePath(home);
    AdmCompilerList& profiles = CGlobalSetting::getInstance()->jdkProfiles();
    profiles.setDefaultProfile(profiles.append(std::move(jdk)));
    return profiles.defaultProfile();
}
