#pragma once

#include <QString>

// The texts of the project manager's nodes.
namespace ProjectTreeTexts {

inline constexpr int PaneId = 16856;

QString noWorkspace();
// "%1 %2" of the string "Workspace" and the workspace name.
QString workspace(const QString& name);
QString project(const QString& name);
// "Source" and the directory relative to the project file's folder.
QString source(const QString& relativeDirectory);
QString output();
QString webFolder();
QString externalFiles();

} // namespace ProjectTreeTexts
