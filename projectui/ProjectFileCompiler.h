#pragma once

#include <QList>
#include <QStringList>

class AdmBase;
class AdmCompiler;
class AdmProcessLauncher;
class AdmProject;

// Compiles chosen Java files of a project with the project's own settings (output folder,
// source path, class path) in the build output pane: the project manager's Compile.
class ProjectFileCompiler
{
public:
    // The ".java" files of the selection: selected files, and every file below a selected
    // folder, in selection order, each once.
    static QStringList javaFilesOf(const QList<AdmBase*>& selection);
    // The project's compile command with the files in place of its source list.
    static QString commandLine(const AdmProject& project, const AdmCompiler& jdk, const QStringList& files);
    // Starts the compile; false when nothing was started (no files, no compiler).
    static bool compile(AdmProject& project, const QStringList& files, AdmProcessLauncher& launcher);
};
