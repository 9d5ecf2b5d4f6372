#pragma once

// A one-project workspace "P" over a folder's src/ of Java files, opened in the running
// program with the JDK 17 at /usr/lib/jvm as its compiler (the default profile), once the
// symbols database has booted; commands that wait for the parse may then run.

#include "ShellTestSupport.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "editors/CGenericEditorDoc.h"
#include "editors/CJavaEditorView.h"
#include "platform/MessageLayer.h"
#include "project/AdmCompiler.h"
#include "project/AdmProject.h"
#include "project/CGlobalSetting.h"
#include "shell/CMainFrame.h"

#include <QApplication>
#include <QThread>

#include <map>
#include <memory>

inline const QString JavaProjectJdkHome = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

inline bool openJavaProjectInFrame(CMainFrame& frame, ScriptedPrompts& prompts, const QString& folder,
                                   const std::map<QString, QByteArray>& sources)
{
    auto jdk = std::make_unique<AdmCompiler>();
    jdk->setName(QStringLiteral("JDK17"));
    jdk->setHomePath(JavaProjectJdkHome);
    auto& profiles = CGlobalSetting::getInstance()->jdkProfiles();
    profiles.setDefaultProfile(profiles.append(std::move(jdk)));
    for (const auto& [name, text] : sources)
        writeFile(folder + QStringLiteral("/src/") + name, text);
    auto project = createProjectOfType(0);
    project->setName(QStringLiteral("P"));
    project->setPath(folder + QStringLiteral("/P.cpj"));
    if (!project->createFile(folder + QStringLiteral("/P.cpj")))
        return false;
    project->addSourceFolder(folder + QStringLiteral("/src"));
    project->setCompiler(profiles.defaultProfile());
    if (!project->saveProjectFile(false) || !frame.openWorkspaceOrProject(folder + QStringLiteral("/P.cpj")))
        return false;
    if (!getGlobalSymbolsDatabase().waitForBootstrap(120000))
        return false;
    letParseProgressRun(prompts);
    return true;
}

// Lets the editors parse until the symbol at the view's caret resolves.
inline bool waitForSymbolAtCaret(CJavaEditorView* view)
{
    for (int i = 0; i < 600; ++i) {
        MessageLayer::serveSendQueue();
        QApplication::processEvents();
        if (view->document() && view->document()->GetSourceFileInfo() && view->ResolveSymbolAtCaret())
            return true;
        QThread::msleep(50);
    }
    return false;
}
