/*
 * Compiles a choice of Java files through the project's own compile command. The selection becomes
 * a list of paths, which commandLine puts into that command, and compile checks the compiler,
 * saves open documents, prepares the project and launches the result in the Build output. A
 * preparation whose command does not start is discarded.
 */
#include "projectui/ProjectFileCompiler.h"

#include "foundation/FileUtils.h"
#include "project/AdmCompiler.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmProject.h"
#include "project/DocumentBinding.h"
#include "project/ProjectRoles.h"

#include <QDirIterator>
#include <QFileInfo>

namespace {

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool isJava(const QString& path)
{
    return path.endsWith(QLatin1String(".java"), Qt::CaseInsensitive);
}

} // namespace

QStringList ProjectFileCompiler::javaFilesOf(const QList<AdmBase*>& selection)
{
    QStringList files;
    const auto add = [&files](const QString& path) {
        // A file chosen both by itself and through its folder keeps its first place: "b.java"
        // followed by a folder holding "a.java" and "b.java" gives b, a.
        if (isJava(path) && !files.contains(path))
            files << path;
    };
    for (AdmBase* object : selection) {
        if (auto* file = dynamic_cast<AdmFile*>(object)) {
            add(file->getPath());
        } else if (dynamic_cast<AdmFolder*>(object)) {
            QStringList below;
            QDirIterator it(object->getPath(), { QStringLiteral("*.java") }, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                below << it.next();
            // The iterator promises no order; sorting gives the same command line for the same
            // files.
            below.sort();
            for (const QString& path : below)
                add(path);
        }
    }
    return files;
}

QString ProjectFileCompiler::commandLine(const AdmProject& project, const AdmCompiler& jdk, const QStringList& files)
{
    QStringList arguments;
    for (const QString& path : files)
        arguments << quoted(path);
    // The project's compile names its source list file; the chosen files take its place.
    QString command = project.buildCompileCommand(jdk);
    // The search text must match what buildCompileCommand writes, quotes included, or nothing is
    // replaced and the command still names the source list. With two files, @"/p/list" becomes
    // "/p/A.java" "/p/B.java".
    command.replace(QLatin1Char('@') + quoted(project.getSourceListPath()), arguments.join(QLatin1Char(' ')));
    return command;
}

bool ProjectFileCompiler::compile(AdmProject& project, const QStringList& files, AdmProcessLauncher& launcher)
{
    if (files.isEmpty())
        return false;
    AdmCompiler* jdk = project.compilerForBuild();
    if (!jdk)
        return false;
    if (!QFileInfo(jdk->getJavacPath()).isFile()) {
        launcher.appendOutput(AdmProcessLauncher::Build, QStringLiteral("Error: No compiler is found in the specific location\r\n"),
                              AdmProcessLauncher::DarkRed);
        return false;
    }
    launcher.showOutput(AdmProcessLauncher::Build);
    launcher.appendOutput(AdmProcessLauncher::Build, QStringLiteral(">Start compiling [%1] ...\r\n").arg(project.getName()),
                          AdmProcessLauncher::Green);
    // The compiler reads from the disk, so unsaved edits must be written before it starts.
    project.roles().documents->saveAllModified();
    CreateFolderPath(project.getClassesDir());
    // A web application's server never loads a class file the compiler is still writing.
    QString error;
    if (!project.prepareFileCompile(files, &error)) {
        launcher.appendOutput(AdmProcessLauncher::Build, QStringLiteral(">%1\r\n").arg(error), AdmProcessLauncher::DarkRed);
        return false;
    }
    const QString command = commandLine(project, *jdk, files);
    launcher.appendOutput(AdmProcessLauncher::Build, QStringLiteral(">Command: ") + command + QStringLiteral("\r\n"), AdmProcessLauncher::Green);
    // The result tells that the command started, not that the files compiled.
    const bool started = launcher.runCommand(AdmProcessLauncher::Build, command, project.getProjectFolder());
    // No compile will run to use what prepareFileCompile set up, so it is dropped here.
    if (!started)
        project.discardStagedCompile();
    return started;
}
