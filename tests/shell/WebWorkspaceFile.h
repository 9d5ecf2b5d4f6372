#pragma once

// A workspace file with one web project "W" over a folder: src/ its source folder, web/ its web
// root, output/ its output root, the default JDK profile its compiler.

#include "project/AdmJspProject.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"

#include <QString>

inline bool writeWebWorkspaceFile(const QString& folder, const QString& workspacePath)
{
    const QString file = folder + QStringLiteral("/W.cpj");
    auto project = createProjectOfType(2);
    auto* web = dynamic_cast<AdmJspProject*>(project.get());
    if (!web)
        return false;
    project->setName(QStringLiteral("W"));
    project->setPath(file);
    if (!project->createFile(file))
        return false;
    web->setWebRoot(folder + QStringLiteral("/web"));
    project->addSourceFolder(folder + QStringLiteral("/src"));
    project->setOutputRoot(folder + QStringLiteral("/output"));
    project->setCompiler(CGlobalSetting::getInstance()->jdkProfiles().defaultProfile());
    if (!project->saveProjectFile(false))
        return false;
    AdmWorkspace ws;
    ws.setName(QStringLiteral("ws"));
    ws.setWorkspacePath(workspacePath);
    ws.addProject(std::move(project), true);
    return ws.saveWorkspaceFile(false);
}
