/*
 * Holds the open projects with their bookmarks, breakpoints and watches, and works through a queue
 * of compile and run tasks. The workspace file lists the projects and names the active one; a
 * separate state file keeps open documents, marks and watches. Saving to a file that already
 * belongs to the workspace replaces only its own sections in it. Dialogs, documents, the code
 * model and the panes are reached through roles(). When a process ends, onProcessEnded decides
 * whether the next queued task starts.
 */
#include "project/AdmWorkspace.h"

#include "project/AdmRef.h"
#include "project/AdmCompiler.h"
#include "project/ProjectRoles.h"
#include "foundation/PathUtils.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmProject.h"
#include "project/AdmRunProfile.h"
#include "project/AdmXml.h"
#include "project/CGlobalSetting.h"
#include "project/ProjectFileFrame.h"
#include "project/UnreadableFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <tinyxml.h>

namespace {
const char* kLog = "ProjectManager";

// Passes null through, so nested lookups need no check in between: a missing "setting" simply
// makes "activeproj" missing too.
const TiXmlElement* child(const TiXmlElement* e, const char* name)
{
    return e ? e->FirstChildElement(name) : nullptr;
}
} // namespace

AdmWorkspace::AdmWorkspace(const ProjectRoles& roles) : m_roles(roles), m_group(this) {}

AdmWorkspace::~AdmWorkspace()
{
    admExpireHandles(this);
    AdmXml::log(kLog, 2, QStringLiteral("Releasing memory of Workspace ") + getName());
    // Cleared by hand so that the projects, which were given this workspace in addProject, are
    // destroyed while its other members still exist.
    m_projects.clear();
}

// Once a path is set, later saves go straight to it instead of asking for a name.
void AdmWorkspace::setWorkspacePath(const QString& path)
{
    setPath(path);
    m_untitled = false;
}

QString AdmWorkspace::getWorkspaceFolder() const
{
    return GetFolderOfPath(getPath());
}

// The name is joined on without a separator, so the folder text has to end with one: /w/ and shop
// give /w/shop.cwi.
QString AdmWorkspace::getStatePath() const
{
    return getWorkspaceFolder() + getName() + QStringLiteral(".cwi");
}

// ---------------------------------------------------------------- workspace file

bool AdmWorkspace::loadWorkspaceFile()
{
    TiXmlDocument doc;
    QString error;
    // A file of another kind is no workspace: opening it as an empty one would let the next
    // save replace it.
    if (!loadProjectFamilyFile(getPath(), doc, &error)) {
        m_lastError = error;
        AdmXml::log(kLog, 0, QStringLiteral("Cannot read workspace file %1: %2").arg(getPath(), error));
        setModified(false);
        return false;
    }
    const TiXmlElement* section = findTargetSection(doc, QStringLiteral("workspace"));
    // A readable file without this section counts as loaded: the result is true and the project
    // list is left as it was.
    if (!section) {
        AdmXml::log(kLog, 1, QStringLiteral("%1 has no workspace section").arg(getPath()));
        setModified(false);
        return true;
    }
    const QString activeName = AdmXml::text(child(child(section, "setting"), "activeproj"));
    // The active project is a bare pointer into m_projects, so it is reset before the projects it
    // may point to are destroyed.
    m_active = nullptr;
    m_projects.clear();
    m_unreadProjects.clear();
    for (const TiXmlElement* projs = section->FirstChildElement("projs"); projs; projs = projs->NextSiblingElement("projs")) {
        for (const TiXmlElement* proj = projs->FirstChildElement("proj"); proj; proj = proj->NextSiblingElement("proj")) {
            const TiXmlNode* first = proj->FirstChild();
            if (!first || !first->ToText())
                continue;
            const QString path = ResolveStoredPath(getWorkspaceFolder(), QString::fromUtf8(first->Value()));
            std::unique_ptr<AdmProject> project = openProjectFile(path, roles());
            if (!project) {
                // The stored text is remembered so that the next save lists the project again
                // instead of dropping it. The link test is there because exists follows links and
                // is false for a broken one. A path with nothing at it is forgotten.
                if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
                    m_unreadProjects << QString::fromUtf8(first->Value());
                continue;
            }
            AdmProject* raw = project.get();
            // On a duplicate name addProject has already destroyed the project, so raw must not be
            // touched after a false result.
            if (!addProject(std::move(project), false))
                continue;
            if (raw->getName() == activeName)
                setActiveProject(raw);
            setModified(false);
        }
    }
    // The recorded name may be missing or belong to a project that did not load; the first project
    // then becomes active.
    if (!m_active && !m_projects.empty())
        setActiveProject(m_projects.front().get());
    // Adding and activating projects marks the workspace modified, but loading is no change by the
    // user.
    setModified(false);
    return true;
}

TiXmlElement AdmWorkspace::buildWorkspaceSection() const
{
    TiXmlElement section = makeTargetSection(QStringLiteral("workspace"));
    TiXmlElement property("property");
    property.SetAttribute("name", "name");
    AdmXml::setAttr(&property, "value", getName());
    section.InsertEndChild(property);
    TiXmlElement projs("projs");
    for (const auto& p : m_projects) {
        TiXmlElement proj("proj");
        AdmXml::setText(&proj, MakeRelativeFilePath(getWorkspaceFolder(), p->getPath()));
        projs.InsertEndChild(proj);
    }
    // Projects that could not be read are written back with their stored text unchanged. The
    // comparison uses the resolved path, because the stored one may be relative.
    for (const QString& stored : m_unreadProjects) {
        const QString path = ResolveStoredPath(getWorkspaceFolder(), stored);
        if (std::any_of(m_projects.begin(), m_projects.end(), [&path](const auto& p) { return pathsEqual(p->getPath(), path); }))
            continue; // read again since and listed above
        TiXmlElement proj("proj");
        AdmXml::setText(&proj, stored);
        projs.InsertEndChild(proj);
    }
    section.InsertEndChild(projs);
    TiXmlElement setting("setting");
    TiXmlElement active("activeproj");
    // The active project is recorded by name, which is enough because addProject refuses a second
    // project with the same name.
    AdmXml::setText(&active, m_active ? m_active->getName() : QString());
    setting.InsertEndChild(active);
    section.InsertEndChild(setting);
    return section;
}

// Starts from an empty document, so whatever the file at path held is replaced. Use it only where
// there is nothing to keep or the user has just picked the file. The modified mark is cleared only
// when the write succeeded.
bool AdmWorkspace::buildDocument(const QString& path, bool stateOnly)
{
    TiXmlDocument doc;
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("project");
    AdmXml::setAttr(&root, "version", GetFileFormatVersion());
    if (stateOnly) {
        // Every state section at once: bookmarks, breakpoints and watches must not wait for a second save.
        root.InsertEndChild(buildDocumentsSection());
        root.InsertEndChild(buildBookmarksSection());
        root.InsertEndChild(buildBreakpointsSection());
        root.InsertEndChild(buildWatchesSection());
    } else {
        root.InsertEndChild(buildWorkspaceSection());
    }
    doc.InsertEndChild(root);
    if (!AdmXml::save(path, doc, &m_lastError))
        return false;
    setModified(false);
    return true;
}

bool AdmWorkspace::saveWorkspaceFile(bool saveAs)
{
    if (!m_untitled && !saveAs) {
        TiXmlDocument doc;
        // The steps stop at the first failure, so a file that could not be read is not written.
        if (!loadExistingFamilyFile(getPath(), doc) || !putTargetSection(doc, QStringLiteral("workspace"), buildWorkspaceSection())
            || !AdmXml::save(getPath(), doc, &m_lastError)) {
            reportSaveFailure(QStringLiteral("Error: Cannot save the workspace file %1\r\n%2").arg(getPath(), m_lastError));
            return false;
        }
        // Forgotten after a success, so that the same failure is shown again if it comes back
        // later.
        m_reportedSaveFailure.clear();
        setModified(false);
        return true;
    }
    QString initial = m_untitled ? CGlobalSetting::getInstance()->getDefaultPath() + QLatin1Char('/') : getPath();
    const QString path = roles().prompts->askSaveFileName(initial, QStringLiteral("cws"), QStringLiteral("Workspace Files (*.cws)|*.cws||"));
    // A cancelled dialog counts as not saved, which also makes closeWorkspace stop.
    if (path.isEmpty())
        return false;
    if (!buildDocument(path, false)) {
        reportSaveFailure(QStringLiteral("Error: Cannot save the workspace file %1\r\n%2").arg(path, m_lastError));
        return false;
    }
    m_reportedSaveFailure.clear();
    setWorkspacePath(path);
    setModified(false);
    if (getTreeItem() && roles().tree->hasProjectTree())
        roles().tree->setTreeItemText(getTreeItem(), QStringLiteral("Workspace ") + GetFileTitle(path));
    return true;
}

// True means doc is ready to take sections: empty when there is no file, else with everything the
// file holds. A broken link is not treated as a missing file; it goes through the read and is
// refused if that fails.
bool AdmWorkspace::loadExistingFamilyFile(const QString& path, TiXmlDocument& doc)
{
    doc.Clear();
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;  // nothing there to keep
    QString error;
    if (loadProjectFamilyFile(path, doc, &error))
        return true;
    // Never replace a file that could not be read: it may hold the user's data.
    m_lastError = QStringLiteral("the existing file cannot be read: ") + error;
    AdmXml::log(kLog, 0, QStringLiteral("Not writing %1: %2").arg(path, m_lastError));
    return false;
}

// Every failure goes to the log, but the dialog appears only when the message differs from the
// last one shown.
void AdmWorkspace::reportSaveFailure(const QString& message)
{
    AdmXml::log(kLog, 0, message);
    // The periodic save repeats every few seconds: the same failure is shown once.
    if (message == m_reportedSaveFailure)
        return;
    m_reportedSaveFailure = message;
    roles().prompts->showMessage(message, ProjectPrompts::ErrorIcon);
}

bool AdmWorkspace::renameWorkspace(const QString& newPath)
{
    // QFile::rename refuses a target that exists, so no other file is lost, and the workspace
    // takes the new path only after the rename worked.
    if (!QFile::rename(getPath(), newPath))
        return false;
    setWorkspacePath(newPath);
    if (getTreeItem() && roles().tree->hasProjectTree())
        roles().tree->setTreeItemText(getTreeItem(), QStringLiteral("Workspace ") + GetFileTitle(newPath));
    setModified(true);
    return true;
}

// ---------------------------------------------------------------- projects

bool AdmWorkspace::addProject(std::unique_ptr<AdmProject> project, bool activateIfFirst)
{
    // Names have to be unique, since findProject and the saved active project go by name alone. On
    // refusal the project is destroyed with the parameter, so the caller must not use it any more.
    if (findProject(project->getName())) {
        roles().prompts->showMessage(QStringLiteral("Error: Project with the same name already exists."),
                                       ProjectPrompts::ErrorIcon);
        return false;
    }
    project->setWorkspace(this);
    m_projects.push_back(std::move(project));
    // The loader passes false, because it picks the active project itself from the name in the
    // file.
    if (activateIfFirst && m_projects.size() == 1)
        setActiveProject(m_projects.front().get());
    setModified(true);
    return true;
}

bool AdmWorkspace::removeProject(AdmProject* project)
{
    for (auto it = m_projects.begin(); it != m_projects.end(); ++it)
        if (it->get() == project) {
            // Remembered before the pointer is reset, because the choice of a successor below
            // depends on it.
            const bool wasActive = m_active == project;
            if (wasActive)
                m_active = nullptr;
            // Queued work on the project must not outlive it.
            std::erase_if(m_tasks, [project](const WorkspaceTask& t) {
                // Asks queued profiles for their project, so it has to run before the project is
                // erased.
                return t.project == project || (t.profile && t.profile->getProject() == project);
            });
            m_projects.erase(it);
            // The successor is set directly, without the code model switch and the server stop
            // that setActiveProject brings.
            if (wasActive && !m_projects.empty())
                m_active = m_projects.front().get();
            setModified(true);
            return true;
        }
    return false;
}

AdmProject* AdmWorkspace::findProject(const QString& name) const
{
    for (const auto& p : m_projects)
        if (p->getName() == name)
            return p.get();
    return nullptr;
}

void AdmWorkspace::setActiveProject(AdmProject* project)
{
    // While the active project has a debug state other than 0 the switch is refused with a
    // message, and the caller gets no result to see it by.
    if (m_active && m_active->debugState != 0) {
        roles().prompts->showMessage(QStringLiteral("Error: Cannot change active project under debugger mode."), ProjectPrompts::ErrorIcon);
        return;
    }
    // Null is ignored, so this method cannot clear the active project; choosing the same one again
    // does not stop its servers.
    if (!project || project == m_active)
        return;
    // The model is switched and the servers are stopped before m_active changes, so during both
    // calls the old project is still the active one.
    roles().codeModel->switchCodeModelJdk(project->getCompiler(), project->getProjectType() == 2);
    roles().session->stopServers();
    m_active = project;
    setModified(true);
}

// Asks all its questions first and closes documents only when every answer allows it. On false the
// projects and documents are still open, but running work has already been stopped and some files
// may have been saved.
bool AdmWorkspace::closeWorkspace()
{
    roles().session->stopRunningWork();
    if (!roles().documents->promptSaveModifiedDocuments())
        return false;
    for (const auto& p : m_projects) {
        if (!p->isModified())
            continue;
        const ProjectPrompts::Answer a = roles().prompts->askYesNoCancel(QStringLiteral("Save Project ") + p->getName() + QLatin1Char('?'),
                                                      QStringLiteral("Save "), QStringLiteral("Don't Save"));
        if (a == ProjectPrompts::Cancel)
            return false;
        // Choosing not to save goes on to the next project; only a cancel or a failed save ends
        // the close.
        if (a == ProjectPrompts::Yes && !p->saveFile(false))
            return false;
    }
    // An untitled workspace, or one whose file has vanished, is treated as unsaved even when
    // nothing was modified.
    const bool fileExists = !m_untitled && QFileInfo::exists(getPath());
    if (isModified() || !fileExists) {
        // Saving without a question needs a known path, so an untitled workspace is asked about
        // even with this setting on.
        if (CGlobalSetting::getInstance()->saveBeforeExit && !m_untitled) {
            if (!saveWorkspaceFile(false))
                return false;
        } else {
            const ProjectPrompts::Answer a = roles().prompts->askYesNoCancel(QStringLiteral("Save current workspace?"), QStringLiteral("Save "),
                                                          QStringLiteral("Don't Save"));
            if (a == ProjectPrompts::Cancel) {
                roles().documents->markModifiedDocumentsAgain();
                return false;
            }
            if (a == ProjectPrompts::Yes && !saveWorkspaceFile(false))
                return false;
        }
    }
    roles().session->stopServers();
    // A workspace without a file cannot be listed as recent, so its projects that exist on disk
    // are listed instead.
    if (!m_untitled && QFileInfo::exists(getPath())) {
        roles().session->addRecentWorkspace(getPath());
    } else {
        for (const auto& p : m_projects)
            if (QFileInfo::exists(p->getPath()))
                roles().session->addRecentWorkspace(p->getPath());
    }
    // The state is the user's convenience: a failed write is reported, and the close goes on.
    if (!saveWorkspaceState()) {
        AdmXml::log(kLog, 0, QStringLiteral("Cannot write the workspace state %1: %2").arg(getStatePath(), m_lastError));
        roles().prompts->showMessage(QStringLiteral("Error: Cannot save the workspace state %1\r\n%2").arg(getStatePath(), m_lastError),
                         ProjectPrompts::ErrorIcon);
    }
    // Must come after the state was saved, because the state is built from the open documents and
    // from the marks cleared here.
    roles().documents->closeAllDocuments();
    m_bookmarks.clear();
    m_breakpoints.clear();
    roles().session->clearWorkspacePanes();
    return true;
}

// ---------------------------------------------------------------- state file

TiXmlElement AdmWorkspace::buildDocumentsSection() const
{
    TiXmlElement section = makeTargetSection(QStringLiteral("workspacelayout"));
    TiXmlElement opened("openeddocuments");
    const QString activePath = roles().documents->activeDocumentPath();
    bool activeQualifies = false;
    for (const AdmOpenDocument& d : roles().documents->openDocuments()) {
        const bool qualifies = d.editorDocument && !d.path.isEmpty() && d.loadedFromFile && d.boundNodeKind >= 0 &&
                               d.boundNodeKind != 2;
        if (!qualifies)
            continue;
        if (!activePath.isEmpty() && pathsEqual(d.path, activePath))
            activeQualifies = true;
        TiXmlElement file("file");
        TiXmlElement path("path");
        AdmXml::setText(&path, MakeRelativeFilePath(getWorkspaceFolder(), d.path));
        TiXmlElement line("lineno");
        AdmXml::setText(&line, QString::number(d.caretLine));
        file.InsertEndChild(path);
        file.InsertEndChild(line);
        opened.InsertEndChild(file);
    }
    section.InsertEndChild(opened);
    // Written only when the active document is itself in the list above, so the state does not
    // name one that a load would never open.
    if (activeQualifies) {
        TiXmlElement active("activedocument");
        AdmXml::setText(&active, MakeRelativeFilePath(getWorkspaceFolder(), activePath));
        section.InsertEndChild(active);
    }
    return section;
}

TiXmlElement AdmWorkspace::buildBookmarksSection() const
{
    TiXmlElement section = makeTargetSection(QStringLiteral("bookmarks"));
    // Each build raises the session's number by one, although the method is const: at 5 it becomes
    // 6, and 6 is written.
    roles().session->setNextNewBookmarkId(roles().session->nextNewBookmarkId() + 1);
    AdmXml::setAttr(&section, "nextnewbookmarkid", roles().session->nextNewBookmarkId());
    for (const auto& b : m_bookmarks) {
        TiXmlElement e("bookmark");
        AdmXml::setAttr(&e, "name", b->name);
        // The location is stored as it stands, while the paths of open documents are made relative
        // to the workspace folder.
        AdmXml::setAttr(&e, "filelocation", b->fileLocation);
        // The state describes the files on disk: unsaved edits do not move what it keeps.
        AdmXml::setAttr(&e, "line", markedLineOnDisk(*b));
        AdmXml::setAttr(&e, "col", b->col);
        section.InsertEndChild(e);
    }
    return section;
}

TiXmlElement AdmWorkspace::buildBreakpointsSection() const
{
    TiXmlElement section = makeTargetSection(QStringLiteral("breakpoints"));
    for (const auto& b : m_breakpoints) {
        TiXmlElement e("breakpoint");
        AdmXml::setAttr(&e, "filelocation", b->fileLocation);
        AdmXml::setAttr(&e, "line", markedLineOnDisk(*b));
        section.InsertEndChild(e);
    }
    return section;
}

TiXmlElement AdmWorkspace::buildWatchesSection() const
{
    return makeListSection(QStringLiteral("watches"), "watch", "name", m_watches);
}

void AdmWorkspace::addWatch(const QString& expression)
{
    m_watches.append(expression);
    roles().session->refreshStatePanes();
}

bool AdmWorkspace::saveWorkspaceState()
{
    // An untitled workspace has no place for a state file; true keeps closeWorkspace from
    // reporting an error.
    if (m_untitled)
        return true;
    const QString path = getStatePath();
    TiXmlDocument doc;
    // An empty file holds nothing to keep; any other that cannot be read is left alone.
    if (!QFileInfo::exists(path) || QFileInfo(path).size() == 0)
        return buildDocument(path, true);
    if (!loadExistingFamilyFile(path, doc))
        return false;
    // Only these four sections are replaced; what else the file holds is written back with them.
    putTargetSection(doc, QStringLiteral("workspacelayout"), buildDocumentsSection());
    putTargetSection(doc, QStringLiteral("bookmarks"), buildBookmarksSection());
    putTargetSection(doc, QStringLiteral("breakpoints"), buildBreakpointsSection());
    putTargetSection(doc, QStringLiteral("watches"), buildWatchesSection());
    return AdmXml::save(path, doc, &m_lastError);
}

// A missing attribute gives the fallback silently, while text that is no number is logged as well:
// a line of "abc" leaves a log entry and gives -1 where -1 is the fallback.
static int intOr(const TiXmlElement* e, const char* name, int fallback)
{
    const auto v = AdmXml::attrIfPresent(e, name);
    if (!v)
        return fallback;
    if (auto n = AdmXml::strictInt(*v))
        return *n;
    AdmXml::log(kLog, 1, QStringLiteral("Workspace state: \"%1\" is not a number for %2").arg(*v, QString::fromLatin1(name)));
    return fallback;
}

// Adds to the lists of marks and watches without clearing them first, so a second call on the same
// workspace would double them.
void AdmWorkspace::loadWorkspaceState()
{
    TiXmlDocument doc;
    QString error;
    const QString path = getStatePath();
    QStringList missing;
    if (loadProjectFamilyFile(path, doc, &error)) {
        const TiXmlElement* bookmarks = findTargetSection(doc, QStringLiteral("bookmarks"));
        if (bookmarks) {
            // Without the attribute the session keeps the number it has.
            if (bookmarks->Attribute("nextnewbookmarkid"))
                roles().session->setNextNewBookmarkId(intOr(bookmarks, "nextnewbookmarkid", roles().session->nextNewBookmarkId()));
            for (const TiXmlElement* e = bookmarks->FirstChildElement("bookmark"); e; e = e->NextSiblingElement("bookmark")) {
                auto b = std::make_unique<ADMBOOKMARK>();
                b->name = AdmXml::attr(e, "name");
                b->fileLocation = AdmXml::attr(e, "filelocation");
                // -1 marks a bookmark whose line is missing or unreadable; the bookmark is still
                // kept.
                b->line = intOr(e, "line", -1);
                b->col = intOr(e, "col", 0);
                m_bookmarks.push_back(std::move(b));
            }
        }
        if (const TiXmlElement* bps = findTargetSection(doc, QStringLiteral("breakpoints")))
            for (const TiXmlElement* e = bps->FirstChildElement("breakpoint"); e; e = e->NextSiblingElement("breakpoint")) {
                auto b = std::make_unique<ADMBREAKPOINT>();
                b->fileLocation = AdmXml::attr(e, "filelocation");
                b->line = intOr(e, "line", -1);
                m_breakpoints.push_back(std::move(b));
            }
        if (const TiXmlElement* ws = findTargetSection(doc, QStringLiteral("watches")))
            for (const TiXmlElement* e = ws->FirstChildElement("watch"); e; e = e->NextSiblingElement("watch"))
                m_watches.append(AdmXml::attr(e, "name"));
        // Comes after all three lists are filled, so one refresh shows them together, and it
        // happens even when no documents are reopened.
        roles().session->refreshStatePanes();

        const TiXmlElement* layout = findTargetSection(doc, QStringLiteral("workspacelayout"));
        // The setting governs only the reopening of documents; marks and watches have been
        // restored by now in either case.
        if (CGlobalSetting::getInstance()->loadLastOpenFiles && layout) {
            QString activePath = AdmXml::text(layout->FirstChildElement("activedocument"));
            if (!activePath.isEmpty())
                activePath = ResolveStoredPath(getWorkspaceFolder(), activePath);
            QString toActivate;
            if (const TiXmlElement* opened = layout->FirstChildElement("openeddocuments")) {
                for (const TiXmlElement* f = opened->FirstChildElement("file"); f; f = f->NextSiblingElement("file")) {
                    const QString stored = AdmXml::text(f->FirstChildElement("path"));
                    if (stored.isEmpty())
                        continue;
                    const QString docPath = ResolveStoredPath(getWorkspaceFolder(), stored);
                    if (!QFileInfo::exists(docPath)) {
                        // Collected here and shown after the loop, so that no message box
                        // interrupts the opening of the other documents.
                        missing.append(GetFileName(docPath));
                        continue;
                    }
                    const QString lineText = AdmXml::text(f->FirstChildElement("lineno"));
                    // Without a stored line -1 is passed on, so no line is made up.
                    const int line = lineText.isEmpty() ? -1 : AdmXml::leadingInt(lineText);
                    // Only a document that did open can be activated. Both paths are resolved
                    // against the workspace folder before they are compared, so a relative and an
                    // absolute spelling can match.
                    if (roles().documents->openDocumentAt(docPath, line) && !activePath.isEmpty() && pathsEqual(docPath, activePath))
                        toActivate = docPath;
                }
            }
            // Left until every document is open, so that a later one does not take the front
            // again.
            if (!toActivate.isEmpty())
                roles().documents->activateDocument(toActivate);
        }
    } else if (const QFileInfo info(path); info.size() > 0 || info.isSymLink() || (info.exists() && !info.isFile())) {
        // A damaged state file is told, and moved aside before the next save writes a new one:
        // what it still holds stays for the user. An empty one holds nothing to keep. A pipe,
        // a device or a folder in its place is told and left where it is.
        UnreadableFile::setAside(path, error, QStringLiteral("Open documents, bookmarks, breakpoints and watches are not restored."),
                                 *roles().prompts);
    }
    for (const QString& name : missing)
        roles().prompts->showMessage(QStringLiteral("Error: %1 not found.").arg(name), ProjectPrompts::ErrorIcon);
    // Restoring the last state is not an edit, so it must not lead to a question about saving.
    setModified(false);
}

// ---------------------------------------------------------------- build queue

void AdmWorkspace::queueBuildTask(WorkspaceTask::Kind kind, AdmProject* project)
{
    // Only adds the task; nothing starts until runNextBuildTask is called. A task carries either a
    // project or a profile, and the other pointer is null.
    m_tasks.push_back(WorkspaceTask{kind, project, nullptr});
}

void AdmWorkspace::queueBuildTask(WorkspaceTask::Kind kind, AdmRunProfile* profile)
{
    // The queue does not own the profile; removeProject takes out the tasks that point to profiles
    // of a removed project.
    m_tasks.push_back(WorkspaceTask{kind, nullptr, profile});
}

// The result is true when the first task taken started, or when the queue was empty. If a compile
// starts nothing and the run after it does start, the result is false although something is
// running.
bool AdmWorkspace::runNextBuildTask()
{
    // A task that starts nothing is followed at once by the next one.
    bool first = true;
    while (!m_tasks.empty()) {
        // Copied and taken off the queue before it runs, since the call below may itself add tasks
        // or clear the queue.
        const WorkspaceTask task = m_tasks.front();
        m_tasks.pop_front();
        bool started = false;
        switch (task.kind) {
        case WorkspaceTask::CompileProject:
            started = task.project && task.project->compileProject();
            break;
        case WorkspaceTask::RunProfile:
        case WorkspaceTask::DebugProfile:
            // Set only for the duration of the call, so that a run started by the queue can be
            // told from one started otherwise.
            m_startingQueuedRun = true;
            started = task.profile && task.profile->run(task.kind == WorkspaceTask::DebugProfile);
            m_startingQueuedRun = false;
            break;
        default:
            break;
        }
        if (started)
            return first;
        first = false;
    }
    return first;
}

void AdmWorkspace::cancelBuildQueue()
{
    // With nothing waiting there is no message. Only waiting tasks are dropped; a process that
    // already runs is not touched here.
    if (m_tasks.empty())
        return;
    m_tasks.clear();
    AdmPanes::write(roles().launcher, AdmProcessLauncher::Build, QStringLiteral("User request terminated.\r\n"), AdmProcessLauncher::Default);
}

// 0 stands for an empty queue. The front task stays where it is.
int AdmWorkspace::peekBuildTask() const
{
    return m_tasks.empty() ? 0 : m_tasks.front().kind;
}

// Every project is told, not just the one that was compiled, because the end of the process does
// not say whose it was.
void AdmWorkspace::onCompileEnded(bool cancelled)
{
    for (const auto& p : m_projects)
        p->finishCompile(cancelled);
}

void AdmWorkspace::onProcessEnded(int kind, bool errorOutput)
{
    switch (kind) {
    case AdmProcessLauncher::Build:
        // The compile is closed off before the queue moves on, so the next task finds it finished.
        onCompileEnded(false);
        // Error output drops all waiting tasks, so a run queued behind a build does not start on
        // classes that failed to compile.
        if (errorOutput)
            cancelBuildQueue();
        else if (!m_tasks.empty())
            runNextBuildTask();
        break;
    case AdmProcessLauncher::Run:
        // After a run ends only another run or debug task goes on; a compile at the front of the
        // queue stays there.
        if (peekBuildTask() == WorkspaceTask::RunProfile || peekBuildTask() == WorkspaceTask::DebugProfile)
            runNextBuildTask();
        break;
    case AdmProcessLauncher::Server:
        // The end of a server lets any kind of waiting task go on.
        if (!m_tasks.empty())
            runNextBuildTask();
        break;
    default: // the end of Ant leaves the queue alone
        break;
    }
}
