/*
 * Exports either a workspace with its projects or the program with a JDK and a server profile,
 * copying the files and rewriting the stored paths to match. ExportWorkspace fills a second
 * workspace through ExportProject and writes the workspace file last. ExportProgram copies the
 * listed files and the user's configuration first, because the profile steps afterwards edit the
 * copied settings.xml. Those steps share m_exportRoot and m_rootNames, which ExportProgram sets
 * up. Failures come back as false and are reported through the log; what was already copied stays
 * on disk.
 */
#include "projectui/ExportEngine.h"
#include "foundation/RegularFile.h"

#include "foundation/FileUtils.h"
#include "foundation/FolderCopy.h"
#include "foundation/PathUtils.h"
#include "project/AdmClasspath.h"
#include "project/AdmCompiler.h"
#include "project/AdmJspProject.h"
#include "project/AdmLibrary.h"
#include "project/AdmProject.h"
#include "project/AdmServer.h"
#include "project/AdmWorkspace.h"
#include "project/AdmXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <tinyxml.h>

#include <cerrno>

namespace {

// Both names are appended straight to a path whose trailing separators were cut, hence the leading
// slash.
const QString kWorkspaceFolder = QStringLiteral("/Quendrail_Workspace");
const QString kExecutablesFolder = QStringLiteral("/Quendrail_Executables");

// Turns "/a/b//" into "/a/b" but keeps the last remaining character, so the root "/" does not
// become an empty path.
QString withoutTrailingSeparators(QString path)
{
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

// The path with its links resolved as far as it exists, the rest appended as written.
QString resolvedPath(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString existing = clean;
    QString rest;
    // Walks up until a part exists. If "/data/link" points to "/srv" and "new" is missing,
    // "/data/link/new/x" collects the rest "/new/x" and ends as "/srv/new/x". This lets a target
    // that has yet to be created be compared with existing folders.
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        // Only the root or a name without a slash is left, so there is no link to resolve.
        if (slash <= 0)
            return clean;
        rest.prepend(existing.mid(slash));
        existing.truncate(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return (canonical.isEmpty() ? existing : canonical) + rest;
}

// The folder itself counts as lying in it. The slash at the end keeps "/a/bc" from passing as part
// of "/a/b"; the root already ends with one and gets no second. Both sides are resolved, so a
// detour over a link is recognised.
bool liesIn(const QString& path, const QString& folder)
{
    const QString p = resolvedPath(path);
    const QString f = resolvedPath(folder);
    return p == f || p.startsWith(f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/'));
}

// The error pointer must not be null; it is written only on failure.
bool createFolder(const QString& folder, QString* error)
{
    if (CreateFolderPath(folder))
        return true;
    *error = QStringLiteral("Cannot create the folder %1.").arg(folder);
    return false;
}

// Files, missing paths and empty paths are left out, so the lists built with this hold only
// existing folders.
void addExistingFolder(QStringList& folders, const QString& path)
{
    if (!path.isEmpty() && QFileInfo(path).isDir())
        folders.append(path);
}

} // namespace

// Gives out the name itself if it is free, otherwise the first free number from 2 on: "src" taken
// three times yields "src", "src_2" and "src_3". With keepExtension the number goes in front of
// the extension, so that a file keeps its type. The result is reserved at once, which means that
// each call uses up a name.
QString ExportEngine::NameSet::take(const QString& name, bool keepExtension)
{
    QString free = name;
    const QString extension = keepExtension ? GetFileExtension(name) : QString();
    const QString stem = name.left(name.size() - extension.size());
    for (int n = 2; m_used.contains(free); ++n)
        free = stem + QStringLiteral("_") + QString::number(n) + extension;
    m_used.insert(free);
    return free;
}

ExportEngine::ExportEngine(Options options, LogSink log) : m_options(options), m_log(std::move(log)) {}

// The sink is optional; without one the export runs silently and only the return values tell the
// outcome.
void ExportEngine::log(const QString& text) const
{
    if (m_log)
        m_log(text);
}

// Carries the progress of single copies, and often their error texts too, so with detailLog off a
// failure may show only in the closing message.
void ExportEngine::detail(const QString& text) const
{
    if (m_options.detailLog)
        log(text);
}

QString ExportEngine::result(bool ok)
{
    return ok ? QStringLiteral("completed") : QStringLiteral("failed");
}

// Trailing separators are cut first, so that "/a/lib/" is named after "lib" and not after the
// empty text behind the last slash.
QString ExportEngine::lastName(const QString& path, bool withExtension)
{
    const QString clean = withoutTrailingSeparators(path);
    return withExtension ? GetFileName(clean) : GetFileTitle(clean);
}

// The test covers equal folders and links as well, because liesIn resolves both paths. It runs
// before anything is written.
bool ExportEngine::copyFolder(const QString& source, const QString& target, QString* error) const
{
    // A tree copied into itself would take its own copy along.
    if (liesIn(target, source)) {
        *error = QStringLiteral("The folder %1 lies inside the copied folder %2.").arg(target, source);
        return false;
    }
    // A code of 0 is success; any other is turned into the system's text for it.
    const int code = CopyFolderTree({ source, target, !m_options.overwrite });
    if (code != 0)
        *error = GetSystemErrorText(code);
    return code == 0;
}

// Uses the overwrite option; the longer form lets ExportProgram replace a file regardless of it.
bool ExportEngine::copyFile(const QString& source, const QString& target, QString* error) const
{
    return copyFile(source, target, m_options.overwrite, error);
}

bool ExportEngine::copyFile(const QString& source, const QString& target, bool replace, QString* error) const
{
    // Checked first, and even when replacing is allowed, since two different spellings or a link
    // may lead to the same file.
    if (resolvedPath(source) == resolvedPath(target)) {
        *error = QStringLiteral("The file %1 cannot be copied onto itself.").arg(source);
        return false;
    }
    // Parent folders are made here, so callers may pass targets in folders that do not exist yet.
    if (!createFolder(GetFolderOfPath(target), error))
        return false;
    if (QFileInfo::exists(target) && !replace) {
        *error = GetSystemErrorText(EEXIST);
        return false;
    }
    // A file at the target is replaced only by a whole copy.
    return copyFileAtomically(source, target, error);
}

// Whatever is not a folder goes to copyFile, a missing path included.
bool ExportEngine::copyPath(const QString& source, const QString& target, QString* error) const
{
    return QFileInfo(source).isDir() ? copyFolder(source, target, error) : copyFile(source, target, error);
}

// --- workspace ---

bool ExportEngine::ExportWorkspace(const AdmWorkspace& workspace, const QString& folder)
{
    // The source workspace is only read; a separate one collects the copied projects, so the new
    // paths never reach the user's own.
    const QString exportFolder = withoutTrailingSeparators(folder) + kWorkspaceFolder;
    AdmWorkspace copy;
    log(QStringLiteral("-- Start exporting workspace [") + workspace.getName() + QStringLiteral("] --\r\n"));
    bool ok = true;
    // The first failed project ends the loop, and the workspace file is then not written. An empty
    // workspace leaves ok true and still gets its file.
    for (const auto& project : workspace.projects()) {
        ok = ExportProject(copy, *project, exportFolder);
        log((ok ? QStringLiteral(">Export [%1] finished.\r\n") : QStringLiteral(">Export [%1] failed.\r\n")).arg(project->getName()));
        if (!ok)
            break;
    }
    if (ok) {
        const QString path = exportFolder + QLatin1Char('/') + workspace.getName() + QStringLiteral(".cws");
        // An existing file is refused unless overwriting is on. The folder is created in the next
        // branch because a workspace without projects has not had it made by ExportProject.
        if (QFileInfo::exists(path) && !m_options.overwrite) {
            log(QStringLiteral(">%1: %2\n").arg(path, GetSystemErrorText(EEXIST)));
            ok = false;
        } else if (QString error; !createFolder(exportFolder, &error)) {
            log(QStringLiteral(">%1\n").arg(error));
            ok = false;
        } else {
            copy.setWorkspacePath(path);
            ok = copy.saveWorkspaceFile(false);
            if (!ok)
                log(QStringLiteral(">%1\n").arg(copy.lastError()));
        }
    }
    if (!ok) {
        log(QStringLiteral("Workspace is not completely exported.\r\n"));
        return false;
    }
    log(QStringLiteral("Workspace has been successfully  to ") + exportFolder + QStringLiteral("\r\n"));
    return true;
}

// Copies one project into a folder of its own name and builds a matching project whose paths point
// there. The order is source folders, class path, output, web folder, project file; a failure on
// the way returns before the project file is saved, and the half-built copy is dropped.
bool ExportEngine::ExportProject(AdmWorkspace& newWorkspace, const AdmProject& project, const QString& exportFolder)
{
    const QString name = project.getName();
    log(QStringLiteral(">Exporting [") + name + QStringLiteral("]...\n"));
    const QString projectFolder = exportFolder + QLatin1Char('/') + name;
    QString error;
    if (!createFolder(projectFolder, &error)) {
        log(QStringLiteral(">%1\n").arg(error));
        return false;
    }
    // Made with the type of the original, so a web project's copy can take the web root further
    // down.
    std::unique_ptr<AdmProject> copy = createProjectOfType(project.getProjectType());
    copy->quietRelease = true;
    copy->setPath(projectFolder + QLatin1Char('/') + name + QStringLiteral(".cpj"));

    // These names are needed at the top of the project folder. Reserving them first sends a source
    // folder called "output" to "output_2", so it does not mix with the copied output.
    NameSet names;
    names.reserve(QStringLiteral("classpaths"));
    names.reserve(QStringLiteral("output"));
    names.reserve(copy->getFileName());
    bool ok = true;
    for (const auto& source : project.sourceFolders()) {
        const QString from = source->getPath();
        // Source folders from different places may share a name: "/a/src" and "/b/src" become
        // "src" and "src_2" in the copy.
        const QString to = projectFolder + QLatin1Char('/') + names.take(lastName(from, false), false);
        copy->addSourceFolder(to);
        ok = copyFolder(from, to, &error);
        detail(QStringLiteral(">>Copy sources form %1 to %2 %3.\n").arg(from, to, result(ok)));
        if (!ok) {
            detail(QStringLiteral(">%1\n").arg(error));
            break;
        }
    }
    if (ok) {
        // A class-path file that did not reach the copy leaves the copied project unbuildable.
        const QString classpathsFolder = projectFolder + QStringLiteral("/classpaths");
        // A set of its own, since these entries land in the classpaths subfolder and cannot clash
        // with names in the project folder.
        NameSet entryNames;
        // The call stands before "&& ok", so the remaining entries are still copied and logged
        // after one has failed. Stored paths may be relative and are resolved against the original
        // project's folder.
        for (const QString& entry : entryPathsOf(project.containers()))
            ok = ExportProjectClasspath(ResolveStoredPath(project.getProjectFolder(), entry), classpathsFolder, *copy,
                                        entryNames) && ok;
    }
    const QString outputRoot = project.getOutputRoot();
    // A project that was never built may have no output folder on disk; that is no error and this
    // step is skipped.
    if (ok && !outputRoot.isEmpty() && QFileInfo(outputRoot).isDir()) {
        const QString to = projectFolder + QStringLiteral("/output");
        copy->setOutputRoot(to);
        ok = copyFolder(outputRoot, to, &error);
        detail(QStringLiteral(">>Copy output folder from %1 to %2 %3.\n").arg(outputRoot, to, result(ok)));
        if (!ok)
            detail(error + QStringLiteral("\n"));
    }
    if (ok && project.webFolder()) {
        const QString web = project.getWebRoot();
        // Drawn from the same set as the source folders, so a web folder with the name of one of
        // them gets a number.
        const QString to = projectFolder + QLatin1Char('/') + names.take(lastName(web, false), false);
        if (auto* webCopy = dynamic_cast<AdmJspProject*>(copy.get()))
            webCopy->setWebRoot(to);
        ok = copyFolder(web, to, &error);
        detail(QStringLiteral(">>Copy web folder from %1 to %2 %3.\n").arg(web, to, result(ok)));
        if (!ok)
            detail(QStringLiteral(">%1\n").arg(error));
    }
    if (!ok)
        return false;
    // Tested after the folder copies, so a refusal here leaves the copied folders behind without a
    // newly written project file.
    if (QFileInfo::exists(copy->getPath()) && !m_options.overwrite) {
        log(QStringLiteral(">%1: %2\n").arg(copy->getPath(), GetSystemErrorText(EEXIST)));
        return false;
    }
    if (!copy->saveProjectFile(false)) {
        log(QStringLiteral(">%1\n").arg(copy->lastError()));
        return false;
    }
    // Hands the copy over to the new workspace; the pointer must not be used after this.
    return newWorkspace.addProject(std::move(copy), true);
}

// Copies one class-path file or folder and records its new place in the new project. Entries of
// the same name from different folders get different targets through the name set.
bool ExportEngine::ExportProjectClasspath(const QString& source, const QString& classpathsFolder, AdmProject& newProject,
                                          NameSet& names)
{
    const QString target = classpathsFolder + QLatin1Char('/') + names.take(lastName(source, true), true);
    // The entry is added before the outcome of the copy is known; after a failure the caller does
    // not save the project, so the entry reaches no file.
    auto* entry = new AdmClasspath(&newProject);
    entry->setEntryPath(target);
    newProject.containers().append(entry);
    QString error;
    const bool ok = copyPath(source, target, &error);
    detail(QStringLiteral(">>Copy classpath from %1 to %2 %3.\n").arg(source, target, result(ok)));
    if (!ok)
        detail(QStringLiteral(">%1\n").arg(error));
    return ok;
}

// Gathers the folders that ExportProject reads from: sources, class-path folders, output and web
// folder. A new copy step there needs its folder added here as well.
QStringList ExportEngine::workspaceCopiedFolders(const AdmWorkspace& workspace)
{
    QStringList folders;
    for (const auto& project : workspace.projects()) {
        for (const auto& source : project->sourceFolders())
            addExistingFolder(folders, source->getPath());
        for (const QString& entry : entryPathsOf(project->containers()))
            addExistingFolder(folders, ResolveStoredPath(project->getProjectFolder(), entry));
        addExistingFolder(folders, project->getOutputRoot());
        if (project->webFolder())
            addExistingFolder(folders, project->getWebRoot());
    }
    return folders;
}

// Returns the first match in list order, or an empty text if none holds the path. The path need
// not exist yet.
QString ExportEngine::folderHolding(const QStringList& folders, const QString& path)
{
    for (const QString& folder : folders)
        if (liesIn(path, folder))
            return folder;
    return QString();
}

// --- program copy ---

QStringList ExportEngine::readProgramList(const QString& listFile)
{
    // A list that cannot be read gives the same empty result as an empty one; ExportProgram
    // therefore tests separately whether the file exists.
    const std::optional<QByteArray> list = RegularFile::readWhole(listFile);
    if (!list)
        return {};
    QStringList paths;
    for (const QString& line : QString::fromUtf8(*list).split(QLatin1Char('\n'))) {
        // Trimming also removes the "\r" of files with Windows line ends, which would otherwise
        // become part of the path.
        const QString path = line.trimmed();
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

// Counterpart of workspaceCopiedFolders for ExportProgram: the listed folders, plus the homes and
// entries of the JDK and the server if given. It has to follow changes to what is copied there.
QStringList ExportEngine::programCopiedFolders(const ProgramSources& sources)
{
    QStringList folders;
    const QString listFile = withoutTrailingSeparators(sources.programFolder) + QStringLiteral("/_files.ini");
    for (const QString& line : readProgramList(listFile))
        addExistingFolder(folders, MakeAbsolutePath(sources.programFolder, line));
    if (sources.jdk) {
        addExistingFolder(folders, sources.jdk->getHomePath());
        for (const auto& entry : sources.jdk->entries())
            addExistingFolder(folders, entry->getPath());
    }
    if (sources.server) {
        addExistingFolder(folders, sources.server->getHomePath());
        for (const QString& entry : entryPathsOf(sources.server->libraryContainers()))
            addExistingFolder(folders, entry);
    }
    return folders;
}

// Works in two ways. With "_files.ini" in the program folder the listed paths are copied into a
// subfolder of the target. Without it the configuration and the profiles go directly into the
// target, and the result is false because filesOk starts as false.
bool ExportEngine::ExportProgram(const ProgramSources& sources, const QString& target)
{
    const QString programFolder = withoutTrailingSeparators(sources.programFolder);
    const QString listFile = programFolder + QStringLiteral("/_files.ini");
    // Starts empty on each run, so names from an earlier export do not force numbers onto this
    // one.
    m_rootNames = NameSet();
    const bool listed = QFileInfo::exists(listFile);
    bool filesOk = listed;
    QString error;
    if (!filesOk) {
        m_exportRoot = withoutTrailingSeparators(target);
    } else {
        m_exportRoot = withoutTrailingSeparators(target) + kExecutablesFolder;
        log(QStringLiteral("-- Starting exporting Quendrail executables --\r\n"));
        for (const QString& line : readProgramList(listFile)) {
            const QString from = MakeAbsolutePath(programFolder, line);
            // Only the program's own files go into the copy: a path outside the program folder
            // would be copied onto itself or out of the copy.
            if (!liesIn(from, programFolder) || line.contains(QStringLiteral(".."))) {
                log(QStringLiteral(">%1 is not a path of the program folder.\n").arg(line));
                filesOk = false;
                break;
            }
            const QString to = MakeAbsolutePath(m_exportRoot, line);
            // Reserves the first part of the path below the root: for "bin/tools/x" that is "bin".
            // A JDK home named "bin" is later put into "bin_2" and does not mix with the program's
            // files. This comes before the existence test, so the name of a missing path is
            // reserved too.
            m_rootNames.reserve(to.mid(m_exportRoot.size() + 1).section(QLatin1Char('/'), 0, 0));
            // A listed path that is missing is passed over and does not fail the export.
            if (!QFileInfo::exists(from))
                continue;
            filesOk = copyPath(from, to, &error);
            detail(QStringLiteral(">Copy folder from %1 to %2 %3.\n").arg(from, to, result(filesOk)));
            if (!filesOk) {
                detail(QStringLiteral(">%1\n").arg(error));
                break;
            }
        }
    }
    // The user's layout and settings go into the copy's configuration. After a whole file step
    // into a fresh root, a file there is the installed default just copied: the user's replaces it.
    const QString config = m_exportRoot + QStringLiteral("/config");
    // Reserved even if the list does not mention it, because this folder is created in either
    // case.
    m_rootNames.reserve(QStringLiteral("config"));
    bool configOk = createFolder(config, &error);
    if (!configOk)
        log(QStringLiteral(">%1\n").arg(error));
    for (const QString& name : { QStringLiteral("/layout_3.0.1.xml"), QStringLiteral("/settings.xml") }) {
        const QString from = withoutTrailingSeparators(sources.appDataFolder) + name;
        // A missing user file is fine and leaves whatever the copy has. After a failure configOk
        // also stops the next file.
        if (!configOk || !QFileInfo::exists(from))
            continue;
        // If the file step broke off or there was no list, a file already at the target may not be
        // one just copied, so then only the overwrite option allows replacing it.
        if (!copyFile(from, config + name, m_options.overwrite || (filesOk && listed), &error)) {
            log(QStringLiteral(">%1: %2\n").arg(config + name, error));
            configOk = false;
        }
    }
    // Must come after the settings.xml copy, which would otherwise replace the sections written
    // here. The calls stand in front of "&&", so both profiles are tried even when an earlier step
    // has failed.
    bool ok = ExportJdkProfile(sources.jdk) && filesOk && configOk;
    ok = ExportServerProfile(sources.server) && ok;
    log(ok ? QStringLiteral("Quendrail has been successfully exported to ") + m_exportRoot + QStringLiteral("\r\n")
           : QStringLiteral("Quendrail is not completely exported.\r\n"));
    return ok;
}

// Returns the new home as "/name" below the export root, also when the copy fails. Callers put
// m_exportRoot in front for the real folder and "." for the stored path, such as "./jdk".
QString ExportEngine::exportHome(const QString& home, bool* ok)
{
    // The whole folder name is kept in front of the number, so a second "jdk1.8" becomes
    // "jdk1.8_2" and the dot is not taken for an extension.
    const QString tail = QLatin1Char('/') + m_rootNames.take(lastName(home, true), false);
    const QString newHome = m_exportRoot + tail;
    QString error;
    *ok = copyFolder(home, newHome, &error);
    detail(QStringLiteral(">Copy folder from %1 to %2 %3.\n").arg(home, newHome, result(*ok)));
    if (!*ok)
        detail(QStringLiteral(">%1\n").arg(error));
    return tail;
}

// Returns the path to store for one entry of a profile and copies the entry if needed. The error
// texts go to the log regardless of detailLog when errorAlways is set, as for the JDK.
QString ExportEngine::exportProfileEntry(const QString& path, const QString& oldHome, const QString& newHome,
                                         NameSet& names, bool* ok, bool errorAlways)
{
    const QString relative = MakeRelativePath(oldHome, path);
    // Such an entry keeps its path relative to the home and is not copied on its own.
    if (relative.startsWith(QLatin1Char('.'))) {
        *ok = true;
        return relative;
    }
    // Other entries go to the top of the new home under a free name, and are stored as "./" plus
    // that name.
    const QString name = names.take(lastName(path, true), true);
    const QString target = newHome + QLatin1Char('/') + name;
    QString error;
    *ok = copyPath(path, target, &error);
    if (!*ok)
        (errorAlways ? log(QStringLiteral(">%1\n").arg(error)) : detail(QStringLiteral(">%1\n").arg(error)));
    detail(QStringLiteral(">Copy folder from %1 to %2 %3.\n").arg(path, target, result(*ok)));
    return QStringLiteral("./") + name;
}

namespace {
// The names at the root of a home folder, so that entries copied there never replace its files.
ExportEngine::NameSet namesOfFolder(const QString& folder)
{
    ExportEngine::NameSet names;
    // Hidden and system files are listed too, as an entry of the same name would hit them just the
    // same. A missing folder gives an empty set.
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        names.reserve(name);
    return names;
}
} // namespace

// No JDK means nothing to do and counts as success. Otherwise the home is copied first, then the
// entries go into it, and at last a profile with the new paths is written to the settings.
bool ExportEngine::ExportJdkProfile(const AdmCompiler* jdk)
{
    if (!jdk)
        return true;
    const QString home = withoutTrailingSeparators(jdk->getHomePath());
    bool ok = false;
    const QString tail = exportHome(home, &ok);
    AdmCompiler copy;
    copy.setName(jdk->getName());
    // The names come from the original home, which holds what was just copied; entries from
    // elsewhere therefore avoid them.
    NameSet names = namesOfFolder(home);
    for (const auto& entry : jdk->entries()) {
        bool entryOk = true;
        copy.addEntry(exportProfileEntry(entry->getPath(), home, m_exportRoot + tail, names, &entryOk, true));
        // Keeps an earlier failure while the other entries are still copied.
        ok = entryOk && ok;
    }
    // The home is stored relative to the export root, so the profile does not depend on where the
    // copy is placed.
    copy.setHomePath(QLatin1Char('.') + tail);
    TiXmlElement compilers("compilers");
    compilers.InsertEndChild(copy.toXml());
    // The section is written even if a copy failed; the failure still shows in the return value.
    return WriteSettingsSection(compilers) && ok;
}

// Follows the same steps as ExportJdkProfile, but fills the library containers one by one because
// they come in two kinds.
bool ExportEngine::ExportServerProfile(const AdmServer* server)
{
    if (!server)
        return true;
    const QString home = withoutTrailingSeparators(server->getHomePath());
    std::unique_ptr<AdmServer> copy = server->clone();
    copy->setName(server->getName());
    bool ok = false;
    const QString tail = exportHome(home, &ok);
    const QString newHome = m_exportRoot + tail;
    NameSet names = namesOfFolder(home);
    // Shared by both kinds of container, so that they draw on one set of names and report into the
    // same ok.
    auto exportEntry = [&](const QString& path) {
        bool entryOk = true;
        const QString newPath = exportProfileEntry(path, home, newHome, names, &entryOk, false);
        ok = entryOk && ok;
        return newPath;
    };
    // Single entries stay single and libraries stay grouped, though a library's name is not
    // carried over. Containers of another type are left out.
    for (AdmLibraryContainer* c : server->libraryContainers().items()) {
        if (auto* entry = dynamic_cast<AdmClasspath*>(c)) {
            auto* plain = new AdmClasspath(copy.get());
            plain->setEntryPath(exportEntry(entry->getPath()));
            copy->libraryContainers().append(plain);
        } else if (auto* lib = dynamic_cast<AdmLibrary*>(c)) {
            auto* unnamed = new AdmLibrary;
            for (const auto& e : lib->entries())
                unnamed->addEntry(exportEntry(e->getPath()));
            copy->libraryContainers().append(unnamed);
        }
    }
    copy->setHomePath(QLatin1Char('.') + tail);
    TiXmlElement servers("servers");
    servers.SetAttribute("iDefault", "0");
    servers.InsertEndChild(copy->toXml());
    return WriteSettingsSection(servers) && ok;
}

// Replaces one section of the copied settings and keeps the others. It loads and saves the file on
// each call, so the JDK and server sections can be written one after the other.
bool ExportEngine::WriteSettingsSection(const TiXmlElement& element)
{
    const QString path = m_exportRoot + QStringLiteral("/config/settings.xml");
    TiXmlDocument doc;
    // A file that is missing, unreadable or without a settings element is replaced by a new
    // document with an empty one, so the pointer taken below is not null.
    if (!AdmXml::load(path, doc) || !doc.FirstChildElement("settings")) {
        doc.Clear();
        doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
        doc.InsertEndChild(TiXmlElement("settings"));
    }
    TiXmlElement* settings = doc.FirstChildElement("settings");
    // Asks for the first match anew each time, because RemoveChild deletes the node. The user's
    // own profiles copied with settings.xml go away here, and only the exported one remains.
    while (TiXmlElement* old = settings->FirstChildElement(element.Value()))
        settings->RemoveChild(old);
    // InsertEndChild stores a copy, so the caller's element may go out of scope afterwards.
    settings->InsertEndChild(element);
    QString error;
    if (!CreateFolderPath(GetFolderOfPath(path)) || !AdmXml::save(path, doc, &error)) {
        log(QStringLiteral(">Cannot save %1: %2\n").arg(path, error));
        return false;
    }
    return true;
}
