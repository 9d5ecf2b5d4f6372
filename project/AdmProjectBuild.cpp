// Compiling, cleaning, rebuilding, running, Ant and javadoc of a project: the command
// lines that it hands to the output panes' process launcher.
#include "project/AdmProject.h"

#include "foundation/FileUtils.h"
#include "project/AdmCompiler.h"
#include "project/AdmFile.h"
#include "project/AdmLibrary.h"
#include "foundation/PathUtils.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmRunProfile.h"
#include "project/AdmAppRunProfile.h"
#include "project/AdmWorkspace.h"
#include "project/AdmXml.h"
#include "project/AntBuildFile.h"
#include "project/JavaSourceDeclarations.h"
#include "project/JavaSourceFiles.h"
#include "project/StagedClassesFolder.h"
#include "project/CGlobalSetting.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace {
const char* kLog = "ProjectMaintenance";
const QString kNoCompiler = QStringLiteral("Error: No compiler is found in the specific location\r\n");
// The first place takes the project's name and the second its classes folder. cleanProject fills
// both in one arg call, so a "%2" inside a project's name is not taken for a place of its own.
const QString kCleanedWhileServed = QStringLiteral(
    ">%1 was cleaned while the server runs it: the classes it loads stay in %2 until the next build, which makes all of them anew "
    "and puts them in place at once.\r\n");

// The text is wrapped as it is. A caller whose reader treats backslashes or quotes inside the
// quotes specially has to escape them first, as writeSourceList does.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// Without a launcher the text is dropped, so the build steps can report without testing for one.
// The kind travels as an int and is turned back into the launcher's own enum here.
void AdmPanes::write(AdmProcessLauncher* launcher, int kind, const QString& text, int colour)
{
    if (launcher)
        launcher->appendOutput(AdmProcessLauncher::Kind(kind), text, colour);
}

void AdmPanes::clear(AdmProcessLauncher* launcher, int kind)
{
    if (launcher)
        launcher->clearOutput(AdmProcessLauncher::Kind(kind));
}

void AdmPanes::show(AdmProcessLauncher* launcher, int kind)
{
    if (launcher)
        launcher->showOutput(AdmProcessLauncher::Kind(kind));
}

// A null launcher counts as a command that did not start. compileProject relies on this false to
// drop the classes folder it staged.
bool AdmPanes::run(AdmProcessLauncher* launcher, int kind, const QString& command)
{
    return launcher && launcher->runCommand(AdmProcessLauncher::Kind(kind), command);
}

namespace {

// True when every top-level class of the ".java" file has its class file in the folder of
// the package the file declares, below classes, not older than the source (a source may
// hold classes of other names than its own, and package-info.java gives none).
bool classFilesOfSourceUpToDate(const QString& path, const QString& classes)
{
    const QFileInfo source(path);
    const JavaSourceDeclarations declared = JavaSourceDeclarations::read(path);
    // The package decides the folder: "com.acme.app" becomes "com/acme/app/", so a type Main is
    // looked for in classes/com/acme/app/Main.class. A source without a package leaves the folder
    // empty, and its class is looked for directly below classes.
    QString folder = declared.package().replace(QLatin1Char('.'), QLatin1Char('/'));
    if (!folder.isEmpty())
        folder += QLatin1Char('/');
    // A source that declares no type skips the loop and counts as up to date; otherwise a
    // package-info.java would call for a rebuild at every run.
    for (const QString& type : declared.topLevelTypes()) {
        const QFileInfo cls(classes + QLatin1Char('/') + folder + type + QStringLiteral(".class"));
        // Equal times pass: a source saved at 10:00:05 accepts a class of 10:00:05 but not one of
        // 10:00:04. One missing or older class settles the answer for the whole source.
        if (!cls.exists() || cls.lastModified() < source.lastModified())
            return false;
    }
    return true;
}

// The same for every ".java" file below the source folder's directory. The disk is read,
// not the folder's nodes: a folder that the tree has not read yet holds sources all the same.
bool classFilesUpToDate(const QString& sourceRoot, const QString& classes)
{
    // Stops at the first stale source. A directory without any ".java" file counts as up to date.
    for (const QString& path : JavaSourceFiles::below(sourceRoot))
        if (!classFilesOfSourceUpToDate(path, classes))
            return false;
    return true;
}
} // namespace

// ---------------------------------------------------------------- paths

QString AdmProject::getSourceListPath() const
{
    // The file name is appended without a slash, so the project folder's path has to end with one;
    // the output folder's path in getBuildXmlPath gets its slash there instead.
    return getProjectFolder() + QStringLiteral("sourcefileList.txt");
}

QString AdmProject::getBackupBuildDir() const
{
    return getProjectFolder() + QStringLiteral("backupBuild");
}

QString AdmProject::getBuildXmlPath() const
{
    return outputFolder()->getPath() + QStringLiteral("/build.xml");
}

// ---------------------------------------------------------------- compile

AdmCompiler* AdmProject::compilerForBuild()
{
    // The project's own JDK wins, then the default profile of the global settings, and only then
    // is the user asked. The default is returned without being stored in m_compiler, so runAnt and
    // generateJavadoc, which read only that member, do not see it.
    if (m_compiler)
        return m_compiler;
    if (AdmCompiler* jdk = CGlobalSetting::getInstance()->jdkProfiles().defaultProfile())
        return jdk;
    return ensureCompiler();
}

AdmCompiler* AdmProject::ensureCompiler()
{
    // The properties dialog is expected to set m_compiler on this project. Accepting it without
    // choosing a JDK brings the question back; declining the question or a false from the dialog
    // ends the loop, and the result is then null.
    while (!m_compiler) {
        const ProjectPrompts::Answer answer = roles().prompts->askYesNo(
            QStringLiteral("No compiler is assigned for project %1. Do you want to assign now?").arg(getName()),
            QStringLiteral("Select Compiler"), QStringLiteral("Cancel"));
        if (answer != ProjectPrompts::Yes || !roles().buildRun->editProjectProperties(*this, 146))
            break;
    }
    return m_compiler;
}

// Writes the file that javac and javadoc read through "@". The result is -1 when the file cannot
// be written, and both callers test only whether it is negative.
int AdmProject::writeSourceList() const
{
    // One quoted path a line; inside the quotes the compiler's argument-file rules make
    // the backslash an escape, so backslashes and quotes of a name are escaped.
    QString text;
    int lastCount = 0;
    for (const auto& src : m_sources) {
        QString lines;
        lastCount = src->collectJavaFiles(lines);
        for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Each line arrives with its path already enclosed in a pair of quotes. They are cut
            // off before the escaping, so that only quotes belonging to the name are escaped, and
            // quoted() puts the outer pair back.
            QString path = line.mid(1, line.size() - 2);
            // The backslashes have to be doubled first. A name a"b then becomes a\"b; in the other
            // order the backslash just added for the quote would be doubled too, and the quote
            // would end the path early.
            path.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
            text += quoted(path) + QLatin1Char('\n');
        }
    }
    QString error;
    if (!writeFileAtomically(getSourceListPath(), text.toUtf8(), &error)) {
        AdmXml::log(kLog, 0, QStringLiteral("Cannot write %1: %2").arg(getSourceListPath(), error));
        return -1;
    }
    return lastCount;
}

// Reads m_stagedClasses, so the staging has to be settled before this is called. A custom command
// goes in unquoted, which lets it carry options of its own, and it does not get the -g of the
// standard one.
QString AdmProject::buildCompileCommand(const AdmCompiler& jdk) const
{
    QString command;
    if (jdk.isCustomEdit && !jdk.getCustomCommand().isEmpty())
        command = jdk.getCustomCommand() + QLatin1Char(' ');
    else
        command = quoted(jdk.getJavacPath()) + QStringLiteral(" -g ");
    command += QLatin1Char('@') + quoted(getSourceListPath());
    // A web application's compile writes beside the classes its server loads.
    const QString classes = m_stagedClasses ? m_stagedClasses->path() : getClassesDir();
    // Without an output root there is no -d, and javac then puts each class file beside its
    // source.
    if (!m_outputRoot.isEmpty())
        command += QStringLiteral(" -d ") + quoted(classes);
    // Every folder is followed by a colon, the last one too: two folders give "/p/src":"/p/gen":
    // as the value.
    if (!m_sources.empty()) {
        command += QStringLiteral(" -sourcepath ");
        for (const auto& src : m_sources)
            command += quoted(src->getPath()) + QLatin1Char(':');
    }
    command += QStringLiteral(" -classpath ");
    // The folder being written to also comes first on the classpath, so that sources compiled
    // alone find the project's other classes there.
    if (!m_outputRoot.isEmpty())
        command += quoted(classes) + QLatin1Char(':');
    // The parts are joined with no separator added between them, so the text of getClasspath has
    // to bring its own closing colon when something follows it. buildJavadocCommand depends on the
    // same thing.
    command += getClasspath(false) + jdk.getBootClasspath();
    return command;
}

// Starts the compile and returns without waiting for it: true means that the command was launched,
// not that the sources compiled. What javac made of a web application is judged later, in
// finishCompile.
bool AdmProject::compileProject()
{
    AdmXml::log(kLog, 2, QStringLiteral("Compiling project ") + getName() + QStringLiteral("..."));
    AdmCompiler* jdk = compilerForBuild();
    if (!jdk)
        return false;
    // Tested before documents are saved or folders made, so a JDK profile whose javac is gone
    // leaves the project untouched.
    if (!QFileInfo(jdk->getJavacPath()).isFile()) {
        AdmPanes::write(roles().launcher, AdmProcessLauncher::Build, kNoCompiler, AdmProcessLauncher::DarkRed);
        return false;
    }
    AdmPanes::show(roles().launcher, AdmProcessLauncher::Build);
    AdmPanes::write(roles().launcher, AdmProcessLauncher::Build, QStringLiteral(">Start compiling [%1] ...\r\n").arg(getName()),
             AdmProcessLauncher::Green);
    // The compiler reads the sources from disk, so unsaved editor text has to be written before
    // the command starts.
    roles().documents->saveAllModified();
    CreateFolderPath(getClassesDir());
    roles().buildRun->setCompilingProject(this);
    if (m_sources.empty()) {
        AdmPanes::write(roles().launcher, AdmProcessLauncher::Build, QStringLiteral("No source folder found for specific project \r\n\r\n"),
                 AdmProcessLauncher::Default);
        return false;
    }
    if (writeSourceList() < 0)
        return false;
    QString error;
    // The flag left by clean is used up by this one compile. After a clean that kept the deployed
    // classes it is true, so the staged folder is prepared without the old classes and a class
    // whose source is gone does not survive; the next compile finds it false and keeps the classes
    // again.
    if (!stageClasses({}, !std::exchange(m_compileWithoutClasses, false), &error)) {
        AdmPanes::write(roles().launcher, AdmProcessLauncher::Build, QStringLiteral(">%1\r\n").arg(error), AdmProcessLauncher::DarkRed);
        return false;
    }
    // Built only after stageClasses, because the staged folder, when there is one, replaces the
    // classes folder in both -d and the classpath.
    const QString command = buildCompileCommand(*jdk);
    AdmPanes::write(roles().launcher, AdmProcessLauncher::Build, QStringLiteral(">Command: ") + command + QStringLiteral("\r\n"),
             AdmProcessLauncher::Green);
    const bool started = AdmPanes::run(roles().launcher, AdmProcessLauncher::Build, command);
    // No process runs whose end could settle the staged folder, so it is given up here.
    if (!started)
        discardStagedCompile();
    AdmXml::log(kLog, 2, QStringLiteral("Command sent for compiling project ") + getName());
    if (started && m_packageManager)
        m_packageManager->resetLoadedClasses();
    return started;
}

// Gives a web application, project type 2, a separate folder to compile into. For any other type
// it succeeds with nothing staged, and the compile writes straight into the classes folder. An
// empty source list stands for a compile of the whole project.
bool AdmProject::stageClasses(const QStringList& sources, bool keepClasses, QString* error)
{
    // At most one compile is staged at a time; what an earlier one left is dropped even when this
    // project type needs no staging.
    discardStagedCompile();
    if (getProjectType() != 2)
        return true;
    // The folder stays a local until prepare has succeeded, so a failure leaves m_stagedClasses
    // null and no half-prepared folder can end up in a compile command.
    auto staged = std::make_unique<StagedClassesFolder>(getClassesDir());
    if (!staged->prepare(keepClasses, error))
        return false;
    m_stagedClasses = std::move(staged);
    m_stagedSources = sources;
    return true;
}

bool AdmProject::prepareFileCompile(const QStringList& sources, QString* error)
{
    // The other classes stay as they are: the chosen sources are compiled against them.
    return stageClasses(sources, true, error);
}

void AdmProject::discardStagedCompile()
{
    // The folder and the list of chosen sources describe the same compile and have to go together.
    // A list left behind would make finishCompile check the wrong sources for the next one.
    m_stagedClasses.reset();
    m_stagedSources.clear();
}

// Decides whether the staged classes replace the deployed ones. It has to run after the compiler
// has ended, since it judges the result by the class files found and not by an exit code.
void AdmProject::finishCompile(bool cancelled)
{
    // Both members are emptied before anything is decided, so every way out of this method leaves
    // the project with no compile staged. A project without staging stops at the test below.
    std::unique_ptr<StagedClassesFolder> staged = std::move(m_stagedClasses);
    const QStringList chosen = std::exchange(m_stagedSources, {});
    if (!staged || cancelled)
        return;
    // A compile that failed made no class, or not every one: the server keeps what it has.
    // A compile of chosen sources made theirs; a project's compile every source's.
    bool complete = true;
    // The staged folder is examined, not the deployed one. Once one source fails, the && keeps the
    // remaining ones from being read.
    for (const QString& source : chosen)
        complete = complete && classFilesOfSourceUpToDate(source, staged->path());
    if (chosen.isEmpty())
        for (const auto& src : m_sources)
            complete = complete && classFilesUpToDate(src->getPath(), staged->path());
    if (!complete) {
        AdmPanes::write(roles().launcher, AdmProcessLauncher::Build,
                        QStringLiteral(">Not every class was compiled: %1 keeps the classes it had.\r\n").arg(staged->deployedPath()),
                        AdmProcessLauncher::DarkRed);
        return;
    }
    QString error;
    if (!staged->commit(&error)) {
        AdmPanes::write(roles().launcher, AdmProcessLauncher::Build,
                        QStringLiteral(">Cannot put the compiled classes in place in %1: %2\r\n").arg(staged->deployedPath(), error),
                        AdmProcessLauncher::DarkRed);
        return;
    }
    classesCommitted();
}

// Whether the server uses the classes is asked once, before the cleaning, so that the message
// matches what was done. It goes to the server's pane as well as the build pane, since it concerns
// both.
bool AdmProject::cleanProject()
{
    const bool inUse = deployedClassesInUse();
    if (!clean(inUse))
        return false;
    if (inUse) {
        const QString said = kCleanedWhileServed.arg(getName(), getClassesDir());
        AdmPanes::write(roles().launcher, AdmProcessLauncher::Build, said, AdmProcessLauncher::Default);
        AdmPanes::write(roles().launcher, AdmProcessLauncher::Server, said, AdmProcessLauncher::Green);
    }
    return true;
}

bool AdmProject::cleanForRebuild()
{
    // A web application's classes stay where its server loads them until the compile that
    // follows has made all of them anew: the server never finds them gone.
    return clean(getProjectType() == 2);
}

bool AdmProject::clean(bool keepDeployedClasses)
{
    AdmXml::log(kLog, 2, QStringLiteral("Cleaning project ") + getName() + QStringLiteral("..."));
    AdmPanes::clear(roles().launcher, AdmProcessLauncher::Build);
    AdmPanes::write(roles().launcher, AdmProcessLauncher::Build, QStringLiteral(">Start cleaning project %1 ...\r\n").arg(getName()),
             AdmProcessLauncher::Green);
    // Keeping the classes only postpones their removal: the flag makes the next compileProject
    // stage a folder without them, and the commit in finishCompile then replaces the old set.
    if (keepDeployedClasses)
        m_compileWithoutClasses = true;
    else
        DeleteClassFiles(getClassesDir(), QStringLiteral(".class"));
    // The archive goes even when the classes are kept. The result of remove is not looked at, so a
    // project that was never packed cleans without an error.
    if (getProjectType() == 2)
        QFile::remove(m_outputRoot + QLatin1Char('/') + getName() + QStringLiteral(".war"));
    AdmXml::log(kLog, 2, QStringLiteral("Cleaning project ") + getName() + QStringLiteral(" completed"));
    if (m_packageManager)
        m_packageManager->refreshClassPath();
    return true;
}

// Appends the projects this one needs, directly or through others, for a caller that walks the
// list backwards. Names that the workspace does not know are skipped, and without a workspace
// nothing is added.
void AdmProject::collectDependencies(std::vector<AdmProject*>& result) const
{
    if (!m_workspace)
        return;
    std::vector<AdmProject*> found;
    for (const QString& name : dependencyNames)
        if (AdmProject* p = m_workspace->findProject(name))
            found.insert(found.begin(), p);
    std::vector<AdmProject*> added;
    for (AdmProject* p : found) {
        auto at = std::find(result.begin(), result.end(), p);
        if (at != result.end()) {
            // Moving a known project to the end makes the backward walk reach it sooner. Say A
            // needs B and C, and B needs C: A gives [C, B], then B moves C to the end, [B, C].
            // Read backwards, C is built before B, which needs it.
            result.erase(at);
            result.push_back(p);
        } else {
            result.push_back(p);
            added.push_back(p);
        }
    }
    // Each project is appended once, so a dependency cycle ends here too.
    for (AdmProject* p : added)
        p->collectDependencies(result);
}

// Queues the compiles and starts the first. True means that the rebuild was begun, not that any
// project compiled.
bool AdmProject::rebuild()
{
    roles().documents->saveAllModified();
    AdmPanes::clear(roles().launcher, AdmProcessLauncher::Build);
    std::vector<AdmProject*> dependencies;
    collectDependencies(dependencies);
    // A project that turns up among its own dependencies is part of a cycle: if A needs B and B
    // needs A, collecting from A adds B and then A. This is tested before anything is cleaned.
    if (std::find(dependencies.begin(), dependencies.end(), this) != dependencies.end()) {
        roles().prompts->showMessage(QStringLiteral("project dependency is circular."), ProjectPrompts::ErrorIcon);
        return false;
    }
    for (auto it = dependencies.rbegin(); it != dependencies.rend(); ++it)
        (*it)->cleanForRebuild();
    // Without a workspace no dependency was collected either, so only this project is compiled.
    if (!m_workspace) {
        compileProject();
        return true;
    }
    for (auto it = dependencies.rbegin(); it != dependencies.rend(); ++it)
        m_workspace->queueBuildTask(WorkspaceTask::CompileProject, *it);
    // This project goes in after its dependencies, so that their classes exist when it is
    // compiled. The queue is started only once it is complete.
    m_workspace->queueBuildTask(WorkspaceTask::CompileProject, this);
    m_workspace->runNextBuildTask();
    return true;
}

// ---------------------------------------------------------------- run

bool AdmProject::areClassFilesUpToDate() const
{
    // This looks at the classes a run would load, while finishCompile looks at the staged ones. A
    // project without source folders counts as up to date.
    const QString classes = getClassesDir();
    for (const auto& src : m_sources)
        if (!classFilesUpToDate(src->getPath(), classes))
            return false;
    return true;
}

// True means that the caller may launch now. False covers more than failure: a rebuild may have
// been started with the run queued behind it, or the run may already have been launched from here.
// In each case the caller has to stop.
bool AdmProject::prepareToRun(bool debug, AdmRunProfile* profile, bool skipChecks)
{
    AdmXml::log(kLog, 2, QStringLiteral("Pre-run checking project ") + getName() + QStringLiteral("..."));
    if (!m_workspace || m_workspace->getActiveProject() != this)
        roles().buildRun->activateProject(*this);
    roles().documents->saveAllModified();
    AdmCompiler* jdk = compilerForBuild();
    // The jar tool is looked for because it belongs to a JDK; a home folder without it is reported
    // as no compiler.
    if (!jdk || !QFileInfo(jdk->getHomePath() + QStringLiteral("/bin/jar")).isFile()) {
        AdmPanes::write(roles().launcher, AdmProcessLauncher::Build, kNoCompiler, AdmProcessLauncher::DarkRed);
        return false;
    }
    // A run that waited for its rebuild goes ahead even when some source still has no
    // newer class file (a file without a class of its name): another rebuild would only
    // queue the run again, for ever.
    if (skipChecks || areClassFilesUpToDate() || (m_workspace && m_workspace->isStartingQueuedRun()))
        return true;
    // With the prompt switched off the answer stays Yes, so stale classes are rebuilt without
    // asking.
    ProjectPrompts::Answer answer = ProjectPrompts::Yes;
    if (CGlobalSetting::getInstance()->promptForBuild)
        answer = roles().prompts->askYesNo(QStringLiteral("Warning: Updated class files does not found."),
                                     QStringLiteral("Rebuild"), QStringLiteral("Skip"));
    if (answer == ProjectPrompts::Yes) {
        cleanForRebuild();
        // The compile only starts here, so the run is queued to follow it instead of being
        // launched on the old classes. When the compile does not start, nothing is queued.
        if (compileProject() && m_workspace)
            m_workspace->queueBuildTask(debug ? WorkspaceTask::DebugProfile : WorkspaceTask::RunProfile, profile);
    } else if (answer == ProjectPrompts::No) {
        // Enters execute again with the checks skipped, so prepareToRun returns true there and
        // does not ask twice. This call still returns false, which keeps the outer execute from
        // launching the program a second time.
        execute(debug, profile, true);
    }
    return false;
}

bool AdmProject::execute(bool debug, AdmRunProfile* profile, bool skipChecks)
{
    // The order matters: the run target is chosen only after the checks pass, so the user is not
    // asked for a class when the run is put off for a rebuild.
    if (!profile || !prepareToRun(debug, profile, skipChecks) || !profile->chooseRunTarget())
        return false;
    const QString command = profile->getCommandLine(debug, skipChecks);
    if (command.isEmpty())
        return false;
    // Recorded before the launch, so the profile is remembered even when the command fails to
    // start.
    setLastRunProfile(profile);
    const bool started = startRunCommand(command, profile->runTargetName());
    // A debugger that cannot attach does not change the result, which tells only whether the
    // program was started.
    if (started && debug)
        debugLocally();
    return started;
}

bool AdmProject::startRunCommand(const QString& command, const QString& target)
{
    roles().buildRun->switchLayout(1);
    AdmPanes::show(roles().launcher, AdmProcessLauncher::Run);
    // The first line names the class run when the profile tells it.
    const QString what = target.isEmpty() ? getName() : getName() + QStringLiteral(" (") + target + QLatin1Char(')');
    AdmPanes::write(roles().launcher, AdmProcessLauncher::Run, QStringLiteral(">Start Running ") + what + QStringLiteral("\r\n"),
             AdmProcessLauncher::Green);
    AdmPanes::write(roles().launcher, AdmProcessLauncher::Run, QStringLiteral(">Command: ") + command + QStringLiteral("\r\n"),
             AdmProcessLauncher::Green);
    const bool started = AdmPanes::run(roles().launcher, AdmProcessLauncher::Run, command);
    AdmXml::log(kLog, 2, QStringLiteral("Command sent for executing project ") + getName());
    return started;
}

bool AdmProject::startDebugger(const QString& host, int port)
{
    return roles().buildRun->startDebugger(*this, host, port);
}

bool AdmProject::debugLocally()
{
    // The debuggee waits suspended (suspend=y) until the breakpoints are set.
    if (!startDebugger(QStringLiteral("127.0.0.1"), -1))
        return false;
    roles().buildRun->requestBreakpointsAndResume(*this);
    return true;
}

// ---------------------------------------------------------------- javadoc

QString AdmProject::buildJavadocCommand(const AdmCompiler& jdk) const
{
    QString command = quoted(jdk.getHomePath() + QStringLiteral("/bin/javadoc"));
    command += QStringLiteral(" -d ") + quoted(getJavadocDir());
    if (javadocUsagePage)
        command += QStringLiteral(" -use");
    if (javadocVersion)
        command += QStringLiteral(" -version");
    if (javadocAuthor)
        command += QStringLiteral(" -author");
    // Javadoc makes the navigation bar, tree and index by default, so these settings add an option
    // only when switched off; usage, version and author are left out by default and are asked for
    // above.
    if (!javadocNavigationBar)
        command += QStringLiteral(" -nonavbar");
    if (!javadocTree)
        command += QStringLiteral(" -notree");
    // Splitting the index by letter matters only when there is an index, so that setting is
    // ignored when the index is off.
    if (!javadocIndex)
        command += QStringLiteral(" -noindex");
    else if (javadocIndexLetter)
        command += QStringLiteral(" -splitindex");
    if (!javadocCaption.isEmpty())
        command += QStringLiteral(" -windowtitle ") + javadocCaption;
    if (!javadocExtraParameters.isEmpty())
        command += QLatin1Char(' ') + javadocExtraParameters;
    command += QStringLiteral(" -classpath ") + getClasspath(false) + quoted(getClassesDir());
    return command;
}

void AdmProject::generateJavadoc()
{
    if (!m_compiler)
        return;
    QString command = buildJavadocCommand(*m_compiler);
    AdmPanes::show(roles().launcher, AdmProcessLauncher::Build);
    AdmPanes::clear(roles().launcher, AdmProcessLauncher::Build);
    AdmPanes::write(roles().launcher, AdmProcessLauncher::Build, QStringLiteral(">Start generating Javadoc...\r\n"), AdmProcessLauncher::Green);
    // The source list is the tool's own argument file, so that every file of every
    // source folder is documented.
    if (!m_sources.empty() && writeSourceList() >= 0)
        command += QStringLiteral(" @") + quoted(getSourceListPath());
    // Written once the source list has been added, so the pane shows the command exactly as it is
    // run.
    AdmPanes::write(roles().launcher, AdmProcessLauncher::Build, command, AdmProcessLauncher::Default);
    AdmPanes::write(roles().launcher, AdmProcessLauncher::Build, QStringLiteral("\r\n"), AdmProcessLauncher::Default);
    AdmPanes::run(roles().launcher, AdmProcessLauncher::Build, command);
}

// ---------------------------------------------------------------- Ant

QString AdmProject::buildAntCommand(const QString& buildFile, const QString& targets) const
{
    const CGlobalSetting* settings = CGlobalSetting::getInstance();
    QString ant;
    if (settings->useDefaultAnt) {
        // An Ant installed beside the program, else the system's.
        ant = CGlobalSetting::programFolder() + QStringLiteral("/ant/bin/ant");
        // When Ant is neither beside the program nor on the search path, the bare name "ant" is
        // used.
        if (!QFileInfo(ant).isFile()) {
            const QString system = QStandardPaths::findExecutable(QStringLiteral("ant"));
            ant = system.isEmpty() ? QStringLiteral("ant") : system;
        }
    } else {
        ant = settings->antHome + QStringLiteral("/bin/ant");
    }
    QString command = quoted(ant);
    if (settings->quiet)
        command += QStringLiteral(" -q");
    if (settings->verbose)
        command += QStringLiteral(" -v");
    if (settings->keepgoing)
        command += QStringLiteral(" -k");
    // The targets stay unquoted so that several names separated by spaces reach Ant as separate
    // arguments. With none, Ant runs the build file's default target.
    command += QStringLiteral(" -buildfile ") + quoted(buildFile) + QLatin1Char(' ') + targets;
    return command;
}

// JAVA_HOME is set in this program's own environment, so it stays set after the run. Without a
// project JDK the variable is left as it was and only a warning is written.
bool AdmProject::runAnt(const QString& targetNames)
{
    QString targets = targetNames;
    AdmPanes::clear(roles().launcher, AdmProcessLauncher::Ant);
    AdmPanes::show(roles().launcher, AdmProcessLauncher::Ant);
    // The warning is written after the pane was emptied, so that it stays readable.
    if (m_compiler)
        qputenv("JAVA_HOME", m_compiler->getHomePath().toLocal8Bit());
    else
        AdmPanes::write(roles().launcher, AdmProcessLauncher::Ant, QStringLiteral(">WARNING: Please set project JDK profile. \r\n"),
                 AdmProcessLauncher::DarkRed);
    AdmPanes::write(roles().launcher, AdmProcessLauncher::Ant, QStringLiteral(">Start executing ant script [%1] ...\r\n").arg(getName()),
             AdmProcessLauncher::Green);
    if (m_compiler)
        AdmPanes::write(roles().launcher, AdmProcessLauncher::Ant, QStringLiteral(">Ant JAVA_HOME: ") + m_compiler->getHomePath() + QStringLiteral("\r\n"),
                 AdmProcessLauncher::Green);
    const QString buildFile = getBuildXmlPath();
    if (!QFileInfo::exists(buildFile)) {
        const ProjectPrompts::Answer answer = roles().prompts->askYesNo(
            QStringLiteral("Warning: build.xml does not exist."), QStringLiteral("Generate Ant Script"), QStringLiteral("Cancel"));
        if (answer == ProjectPrompts::Yes) {
            // Ant is not started on a build file that is not there: the write error ends it.
            if (!generateBuildXml())
                return false;
            // The script has just been generated, and the targets asked for need not exist in it,
            // so its default target runs.
            targets.clear();
        }
    }
    return AdmPanes::run(roles().launcher, AdmProcessLauncher::Ant, buildAntCommand(buildFile, targets));
}

bool AdmProject::generateBuildXml()
{
    AdmPanes::show(roles().launcher, AdmProcessLauncher::Ant);
    AdmPanes::clear(roles().launcher, AdmProcessLauncher::Ant);
    return writeBuildXml(buildXmlText(), QStringLiteral("Regenerate Ant Script"));
}

// Returns false when the user keeps the existing file or the write fails; runAnt starts nothing in
// either case. The replaceLabel is the caption of the button that agrees to the replacement.
bool AdmProject::writeBuildXml(const QString& text, const QString& replaceLabel)
{
    const QString path = getBuildXmlPath();
    // The classes and lib folders are made only together with a missing output root; an existing
    // root is left as it is.
    if (!QFileInfo::exists(m_outputRoot)) {
        CreateFolderPath(m_outputRoot + QStringLiteral("/classes"));
        CreateFolderPath(m_outputRoot + QStringLiteral("/lib"));
    }
    if (QFileInfo::exists(path)) {
        const ProjectPrompts::Answer answer = roles().prompts->askYesNo(
            QStringLiteral("Warning: build.xml already existed."), replaceLabel, QStringLiteral("Cancel"));
        if (answer != ProjectPrompts::Yes)
            return false;
        // The old file stays until the new text is written whole in its place.
        roles().documents->closeDocument(path);
    }
    return writeBuildXmlReporting(text);
}

bool AdmProject::writeBuildXmlReporting(const QString& text)
{
    const QString path = getBuildXmlPath();
    QString error;
    if (writeFileAtomically(path, text.toUtf8(), &error)) {
        AdmPanes::write(roles().launcher, AdmProcessLauncher::Ant, QStringLiteral(">") + path + QStringLiteral(" is generated sucessfully. \r\n"),
                        AdmProcessLauncher::Green);
        return true;
    }
    AdmPanes::write(roles().launcher, AdmProcessLauncher::Ant,
                    QStringLiteral(">Error: ") + path + QStringLiteral(" was not written: ") + error + QStringLiteral("\r\n"),
                    AdmProcessLauncher::DarkRed);
    return false;
}

QString AdmProject::buildXmlText() const
{
    // Without a project JDK no compile target is written, so the execute and archive targets
    // depend on init instead. Ant refuses a script in which a target depends on one that does not
    // exist.
    const bool jdk = m_compiler != nullptr;
    const QString depends = jdk ? QStringLiteral("compile") : QStringLiteral("init");
    AntBuildFile f;
    f.header(*this, QStringLiteral("<!-- build.xml generated by Quendrail-->"), QStringLiteral("execute"));
    QString mainClass;
    // Only the first run profile counts. If it is of another kind, the cast gives null and the
    // script is made without a main class from a profile.
    const auto* appProfile =
        m_runProfiles.empty() ? nullptr : dynamic_cast<const AdmAppRunProfile*>(m_runProfiles.front().get());
    if (appProfile) {
        // A profile without a main class runs the one a run would pick; an empty
        // classname only makes Ant stop with "Classname must not be null".
        mainClass = appProfile->getMainClass();
        if (mainClass.isEmpty())
            mainClass = appProfile->findMainClass();
    }
    // A null pointer says that there is no application profile, which differs from a pointer to an
    // empty name: there a profile exists but no main class was found.
    f.properties(*this, appProfile ? &mainClass : nullptr);
    f.initTarget();
    if (jdk)
        f.compileTarget();
    f.line(1, QStringLiteral("<target name=\"execute\" depends=\"%1\" description=\"Executes project\">").arg(depends));
    f.line(2, QStringLiteral("<echo>Executing project</echo>"));
    f.line(2, QStringLiteral("<java"));
    f.line(3, QStringLiteral("classname=\"${mainClass}\""));
    f.line(3, QStringLiteral("classpath=\"${projectClasspaths}%1/classes:\" fork=\"true\"></java>").arg(AntBuildFile::value(m_outputRoot)));
    f.line(1, QStringLiteral("</target>"));
    f.emptyLine();
    f.archiveStart(depends);
    // The manifest's main class has to be written between archiveStart and archiveEnd. It refers
    // to the same mainClass property as the execute target, so both name the same class.
    f.line(3, QStringLiteral("<attribute name=\"Main-Class\" value=\"${mainClass}\"/>"));
    f.archiveEnd(*this, true, false);
    f.cleanAndJavadocTargets();
    return f.finish();
}
