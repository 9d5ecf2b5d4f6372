#include "editors/CGenericEditorDoc.h"

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/JavaStatement.h"
#include "analysis/SourceFileInfo.h"
#include "analysis/SourceParseInput.h"
#include "editors/BookmarkKeeper.h"
#include "editors/CGenericEditorView.h"
#include "editors/EditorHost.h"
#include "editors/EditorLocks.h"
#include "foundation/FileUtils.h"
#include "foundation/PathUtils.h"
#include "platform/MessageLayer.h"
#include "platform/TickClock.h"
#include "platform/WaitWithMessagePump.h"
#include "project/AdmFolder.h"
#include "project/AdmGroup.h"
#include "project/AdmJavaSource.h"
#include "project/AdmOutput.h"
#include "project/AdmProject.h"
#include "project/AdmRef.h"
#include "project/AdmSource.h"
#include "project/AdmWeb.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>

namespace {
// The edit component's line answers for taking a change range, from any thread.
class ViewLines : public ChangeRangeLines
{
public:
    explicit ViewLines(VemtoView& view) : m_view(view) {}
    int lineFromPosition(int position) const override { return int(m_view.SendMessage(QsciScintillaBase::SCI_LINEFROMPOSITION, position)); }
    int positionFromLine(int line) const override { return int(m_view.SendMessage(QsciScintillaBase::SCI_POSITIONFROMLINE, line)); }
    int lineCount() const override { return int(m_view.SendMessage(QsciScintillaBase::SCI_GETLINECOUNT)); }

private:
    VemtoView& m_view;
};

bool isBelow(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && path.startsWith(folder + QLatin1Char('/'));
}

// The watched folder trees that hold the bound nodes: a source file's source folder, the
// output folder, a web project's web folder; loose and group files lie in none.
std::vector<QString> foldersHolding(const std::vector<AdmFile*>& nodes)
{
    std::vector<QString> folders;
    for (AdmFile* node : nodes) {
        AdmProject* project = node->getProject();
        AdmFolder* folder = nullptr;
        switch (node->getKind()) {
        case AdmFile::InSourceFolder: folder = node->getSourceFolder(); break;
        case AdmFile::InOutput: folder = project ? project->outputFolder() : nullptr; break;
        case AdmFile::InWeb: folder = project && project->getProjectType() == 2 ? project->webFolder() : nullptr; break;
        default: break;
        }
        if (folder)
            folders.push_back(folder->getPath());
    }
    return folders;
}

// The same for a path that has no node yet (a save under a new name).
std::vector<QString> foldersHolding(AdmWorkspace* workspace, const QString& path)
{
    std::vector<QString> folders;
    if (!workspace)
        return folders;
    for (const auto& project : workspace->projects()) {
        for (const auto& source : project->sourceFolders())
            if (isBelow(path, source->getPath()))
                folders.push_back(source->getPath());
        if (AdmFolder* output = project->outputFolder(); output && isBelow(path, output->getPath()))
            folders.push_back(output->getPath());
        if (AdmFolder* web = project->getProjectType() == 2 ? project->webFolder() : nullptr; web && isBelow(path, web->getPath()))
            folders.push_back(web->getPath());
    }
    return folders;
}

// The project tree does not follow these folders while the editor writes into them, so
// that its own save never comes back as an outside change; it follows them again whatever
// the outcome.
class FolderWatchPause
{
public:
    FolderWatchPause(EditorHost& host, const std::vector<QString>& folders) : m_host(host)
    {
        for (const QString& folder : folders)
            if (std::find(m_paused.begin(), m_paused.end(), folder) == m_paused.end() && m_host.unwatchFolder(folder))
                m_paused.push_back(folder);
    }
    ~FolderWatchPause()
    {
        for (const QString& folder : m_paused)
            m_host.watchFolder(folder);
    }
    FolderWatchPause(const FolderWatchPause&) = delete;
    FolderWatchPause& operator=(const FolderWatchPause&) = delete;

private:
    EditorHost& m_host;
    std::vector<QString> m_paused;
};
} // namespace

CGenericEditorDoc::CGenericEditorDoc(DocTemplate* docTemplate, EditorHost& host, QObject* parent)
    : VemtoDoc(docTemplate, host, parent)
{
}

CGenericEditorDoc::~CGenericEditorDoc()
{
    unbindAll();
}

VemtoView* CGenericEditorDoc::makeView()
{
    return new CGenericEditorView(this);
}

// ---------------------------------------------------------------- binding

bool CGenericEditorDoc::bindNode(AdmFile* node)
{
    if (!node || std::find(m_boundFiles.begin(), m_boundFiles.end(), node) != m_boundFiles.end())
        return false;
    node->setDocument(this);
    std::lock_guard<std::recursive_mutex> guard(AdmFile::documentLock());
    m_boundFiles.push_back(node);
    return true;
}

void CGenericEditorDoc::unbindAll()
{
    std::vector<AdmFile*> loose;
    for (AdmFile* node : m_boundFiles) {
        if (node->getDocument() == this)
            node->setDocument(nullptr);
        if (node->getKind() == AdmFile::Outside)
            loose.push_back(node);
    }
    {
        std::lock_guard<std::recursive_mutex> guard(AdmFile::documentLock());
        m_boundFiles.clear();
    }
    // Loose nodes live only as long as their document's binding.
    for (AdmFile* node : loose)
        host().removeExternalFile(node);
}

bool CGenericEditorDoc::AttachProjectFiles()
{
    AdmWorkspace* ws = host().workspace();
    if (!ws || path().isEmpty())
        return false;
    bool found = false;
    const auto bindIn = [this, &found](AdmFolder* folder) {
        if (folder)
            if (auto* node = dynamic_cast<AdmFile*>(folder->findSameFile(path())))
                if (bindNode(node)) {
                    m_external = false;
                    found = true;
                }
    };
    for (const auto& project : ws->projects()) {
        for (const auto& source : project->sourceFolders())
            bindIn(source.get());
        // Output and web folders are searched only while no source folder holds the file.
        if (!found)
            bindIn(project->outputFolder());
        if (!found && project->getProjectType() == 2)
            bindIn(project->webFolder());
    }
    return found;
}

void CGenericEditorDoc::DetachProjectFiles()
{
    AdmWorkspace* ws = host().workspace();
    if (!m_external || m_boundFiles.empty() || !ws)
        return;
    AdmFile* first = m_boundFiles.front();
    first->setDocument(nullptr);
    if (ws->otherFiles().removeFile(first)) {
        std::lock_guard<std::recursive_mutex> guard(AdmFile::documentLock());
        m_boundFiles.clear();
    }
    host().refreshExternalFiles();
}

AdmFile* CGenericEditorDoc::GetAdmFile() const
{
    std::lock_guard<std::recursive_mutex> guard(AdmFile::documentLock());
    if (m_boundFiles.empty() || m_external)
        return nullptr;
    for (AdmFile* node : m_boundFiles) {
        AdmProject* project = node->getProject();
        if (node->getKind() != AdmFile::InGroup && project && host().workspace() && host().workspace()->getActiveProject() == project)
            return node;
    }
    return m_boundFiles.front();
}

SourceFileInfo* CGenericEditorDoc::GetSourceFileInfo() const
{
    AdmFile* node = GetAdmFile();
    AdmJavaSource* source = node ? node->getJavaSource() : nullptr;
    return source ? &source->info() : nullptr;
}

uint32_t CGenericEditorDoc::GetParseTimeStamp() const
{
    return parseTimeStampOf(GetAdmFile());
}

uint32_t CGenericEditorDoc::parseTimeStampOf(const AdmFile* node)
{
    const AdmJavaSource* source = node ? node->getJavaSource() : nullptr;
    return source ? source->info().getParseState().lastParseStartTick() : 0;
}

uint32_t CGenericEditorDoc::nextEditTick() const
{
    return std::max({ uint32_t(TickClock::now()), GetParseTimeStamp() + 1, m_handedOutTextTick.load() + 1 });
}

uint32_t CGenericEditorDoc::GetParsedTextTick() const
{
    return parsedTextTickOf(GetAdmFile());
}

uint32_t CGenericEditorDoc::parsedTextTickOf(const AdmFile* node)
{
    const AdmJavaSource* source = node ? node->getJavaSource() : nullptr;
    return source ? source->info().getParseState().lastParsedTextTick() : 0;
}

bool CGenericEditorDoc::saveDocument(bool ask)
{
    if (!isModified())
        return true;
    if (ask) {
        const int answer = PromptService::messageBox(LoadResourceString(StringIds::SaveFilePrefix) + title() + QStringLiteral(" ?"),
                                                     PromptService::MB_YESNO | PromptService::MB_ICONQUESTION);
        if (answer != PromptService::IDYES)
            return true;
    }
    return SaveFile(false);
}

void CGenericEditorDoc::takePath(const QString& newPath)
{
    setPath(newPath);
    recordFileTimes();
}

void CGenericEditorDoc::addBoundNode(AdmFile* node)
{
    if (!node || std::find(m_boundFiles.begin(), m_boundFiles.end(), node) != m_boundFiles.end())
        return;
    // A project node that appears while the file is open (a wizard's new class, a save into
    // a project folder, a folder the tree reads later) takes over from the external-files
    // group's node.
    const bool projectNode = node->getKind() != AdmFile::InGroup && node->getKind() != AdmFile::Outside;
    const bool wasExternal = m_external;
    if (wasExternal && projectNode) {
        std::vector<AdmFile*> group;
        for (AdmFile* bound : m_boundFiles)
            if (bound->getKind() == AdmFile::InGroup)
                group.push_back(bound);
        AdmWorkspace* ws = host().workspace();
        for (AdmFile* bound : group) {
            removeBoundNode(bound);
            if (ws)
                ws->otherFiles().removeFile(bound);
        }
        if (!group.empty())
            host().refreshExternalFiles();
    }
    if (!bindNode(node))
        return;
    m_external = false;
    if (projectNode && (wasExternal || m_boundFiles.size() == 1))
        takeOverBoundModel();
    emit boundFilesChanged();
}

void CGenericEditorDoc::takeOverBoundModel()
{
    if (SourceFileInfo* info = GetSourceFileInfo()) {
        info->codePage = 65001; // the edit component holds UTF-8 whatever the file's encoding
        // As at opening: from now on the editor's text, not the file, makes the model.
        if (tokenStream()) {
            info->getParseState().setOwnedByEditor(true);
            setLastEditTick(nextEditTick());
        }
    }
    if (GetView()->isInitialised())
        AddChangedRange(0, ChangeRange::Whole, ChangeRange::Whole, 0);
}

void CGenericEditorDoc::removeBoundNode(AdmFile* node)
{
    if (std::find(m_boundFiles.begin(), m_boundFiles.end(), node) == m_boundFiles.end())
        return;
    waitForNodeUsers(node);
    if (node->getDocument() == this)
        node->setDocument(nullptr);
    std::lock_guard<std::recursive_mutex> guard(AdmFile::documentLock());
    m_boundFiles.erase(std::find(m_boundFiles.begin(), m_boundFiles.end(), node));
}

CGenericEditorDoc::NodeUse::NodeUse(CGenericEditorDoc& doc) : m_doc(doc)
{
    std::lock_guard<std::recursive_mutex> guard(AdmFile::documentLock());
    m_node = doc.GetAdmFile();
    if (m_node)
        doc.m_nodesInUse.push_back(m_node);
}

CGenericEditorDoc::NodeUse::~NodeUse()
{
    if (!m_node)
        return;
    std::lock_guard<std::recursive_mutex> guard(AdmFile::documentLock());
    auto& inUse = m_doc.m_nodesInUse;
    inUse.erase(std::find(inUse.begin(), inUse.end(), m_node));
    m_doc.m_nodeReleased.notify_all();
}

bool CGenericEditorDoc::isNodeInUse() const
{
    std::lock_guard<std::recursive_mutex> guard(AdmFile::documentLock());
    return !m_nodesInUse.empty();
}

void CGenericEditorDoc::waitForNodeUsers(AdmFile* node)
{
    const auto released = [this, node] {
        return std::find(m_nodesInUse.begin(), m_nodesInUse.end(), node) == m_nodesInUse.end();
    };
    std::unique_lock<std::recursive_mutex> lock(AdmFile::documentLock());
    if (released())
        return;
    m_nodeLeaving = true;
    lock.unlock();
    WaitWithMessagePump([&](qint64 ms) {
        std::unique_lock<std::recursive_mutex> waitLock(AdmFile::documentLock());
        if (ms < 0) {
            m_nodeReleased.wait(waitLock, released);
            return true;
        }
        return m_nodeReleased.wait_for(waitLock, std::chrono::milliseconds(ms), released);
    });
    m_nodeLeaving = false;
}

// ---------------------------------------------------------------- open, save

bool CGenericEditorDoc::OnOpenDocument(const QString& filePath)
{
    bool ok = false;
    if (QFileInfo::exists(filePath)) {
        // A reload: the marks keep the lines of their records instead of following the old
        // text out (its removal would gather every marker on the first line).
        const bool reload = GetView()->isInitialised();
        if (VemtoView* view = GetView(); reload) {
            std::vector<ADMBOOKMARK*> goneBookmarks;
            std::vector<ADMBREAKPOINT*> goneBreakpoints;
            view->DetachMarkerRecords(&goneBookmarks, &goneBreakpoints);
            dropMarksOfDiscardedLines(goneBookmarks, goneBreakpoints);
            for (int marker : { VemtoView::BookmarkMarker, VemtoView::BreakpointMarker })
                view->SendMessage(QsciScintillaBase::SCI_MARKERDELETEALL, marker);
        }
        ok = VemtoDoc::OnOpenDocument(filePath);
        if (ok && GetView()->loadReplacedBytes())
            PromptService::messageBox(
                FormatText(QStringLiteral("%1\ncontains bytes that cannot be written back unchanged in its encoding (%2). It is opened read-only."),
                           QStringList{ path(), TextEncodingName(GetView()->textEncoding()) }),
                PromptService::MB_OK | PromptService::MB_ICONWARNING);
        if (ok) {
            if (AdmWorkspace* ws = host().workspace(); ws && m_boundFiles.empty() && !AttachProjectFiles()) {
                if (AdmFile* node = ws->otherFiles().addFile(path())) {
                    bindNode(node);
                    m_external = true;
                    host().refreshExternalFiles();
                }
            }
            if (SourceFileInfo* info = GetSourceFileInfo())
                info->codePage = 65001; // the edit component holds UTF-8 whatever the file's encoding
            // A reload: every record covers the whole text again.
            if (GetView()->isInitialised())
                AddChangedRange(0, ChangeRange::Whole, ChangeRange::Whole, 0);
            if (auto* view = qobject_cast<CGenericEditorView*>(GetView()))
                host().reattachMarkers(view);
            // A reload changed the whole text at once: it is newer than every parse, and
            // what follows the text follows it now.
            if (reload) {
                setLastEditTick(nextEditTick());
                if (auto* view = qobject_cast<CGenericEditorView*>(GetView()))
                    view->OnTextReloaded();
            }
        }
    }
    if (m_recordedCreateTime == 0 && !path().isEmpty())
        m_recordedCreateTime = GetFileCreateTime(path());
    return ok;
}

void CGenericEditorDoc::reportSaveFailure(const QString& target, const QString& reason)
{
    m_lastSaveError = reason.isEmpty() ? QStringLiteral("cannot be written") : reason;
    PromptService::messageBox(FormatText(QStringLiteral("Error: Unable to save %1"), { target }) + (reason.isEmpty() ? QString() : QStringLiteral("\n") + reason),
                              PromptService::MB_OK | PromptService::MB_ICONERROR);
}

bool CGenericEditorDoc::confirmLossySave()
{
    bool replaced = false;
    GetView()->SaveText(&replaced);
    if (!replaced)
        return true;
    const int answer = PromptService::messageBox(
        FormatText(QStringLiteral("%1\ncontains bytes that cannot be written back unchanged in its encoding (%2). Save anyway?"),
                   QStringList{ path().isEmpty() ? title() : path(), TextEncodingName(GetView()->textEncoding()) }),
        PromptService::MB_YESNO | PromptService::MB_ICONWARNING);
    return answer == PromptService::IDYES;
}

void CGenericEditorDoc::reportTimedSaveFailure(const QString& reason)
{
    m_lastSaveError = reason.isEmpty() ? QStringLiteral("cannot be written") : reason;
    if (!m_timedSaveFailed)
        host().reportBackupFailure(FormatText(QStringLiteral("Failed to save %1: %2"), QStringList{ path(), m_lastSaveError }));
    m_timedSaveFailed = true;
}

bool CGenericEditorDoc::writeSameName(SaveMode mode)
{
    if (mode == SaveMode::Timed) {
        // A text that would not come back unchanged waits for the user's own save.
        bool replaced = false;
        GetView()->SaveText(&replaced);
        if (replaced) {
            reportTimedSaveFailure(FormatText(QStringLiteral("it contains bytes that cannot be written back unchanged in its encoding (%1)"),
                                              QStringList{ TextEncodingName(GetView()->textEncoding()) }));
            return false;
        }
    } else if (!confirmLossySave()) {
        return false;
    }
    const bool readOnly = GetView()->SendMessage(QsciScintillaBase::SCI_GETREADONLY) != 0;
    QString reason;
    bool written = false;
    {
        FolderWatchPause pause(host(), foldersHolding(m_boundFiles));
        written = WriteTextTo(path(), true, &reason);
    }
    if (!written) {
        if (mode == SaveMode::Timed)
            reportTimedSaveFailure(reason);
        else
            reportSaveFailure(path(), reason);
        return false;
    }
    m_timedSaveFailed = false;
    if (readOnly)
        GetView()->SendMessage(QsciScintillaBase::SCI_SETREADONLY, 1);
    recordFileTimes();
    m_reloadDeclined = false;
    return true;
}

bool CGenericEditorDoc::SaveFile(bool saveAsRequested)
{
    m_lastSaveError.clear();
    const bool ok = (saveAsRequested || path().isEmpty()) ? saveAs() : writeSameName();
    if (ok)
        SetSaveState(0);
    return ok;
}

bool CGenericEditorDoc::SaveOnTimer()
{
    if (path().isEmpty())
        return false;
    m_lastSaveError.clear();
    if (!writeSameName(SaveMode::Timed))
        return false;
    SetSaveState(0);
    return true;
}

bool CGenericEditorDoc::saveAs()
{
    QString folder = path().isEmpty() ? QString() : GetFolderOfPath(path());
    if (folder.isEmpty() && CGlobalSetting::hasInstance())
        folder = CGlobalSetting::getInstance()->getDefaultPath();
    // A new document proposes its title ("Untitled1.java") as the file name.
    if (path().isEmpty())
        folder = folder.isEmpty() ? title() : folder + QLatin1Char('/') + title();
    const QString chosen = PromptService::saveFileName(folder, QStringLiteral("(*.*)|*.*||"));
    if (chosen.isEmpty())
        return false;
    const QString target = QFileInfo(chosen).absoluteFilePath();
    if (pathsEqual(target, path()))
        return writeSameName();
    if (!confirmLossySave())
        return false;

    // The new text goes to a file of its own beside the target first; only when it is whole
    // and synced is an old file at the target closed, moved to the trash and replaced.
    const QByteArray bytes = GetView()->SaveText();
    QString staged = target + QStringLiteral(".saving");
    for (int n = 1; QFileInfo::exists(staged) || QFileInfo(staged).isSymLink(); ++n)
        staged = target + QStringLiteral(".saving") + QString::number(n);
    QString reason;
    if (!writeFileAtomically(staged, bytes, &reason)) {
        reportSaveFailure(target, reason);
        return false;
    }
    if (QFileInfo::exists(target))
        host().closeDocumentOf(target);
    // Until the new file has its nodes, the tree must not see it come (nor the old one go).
    FolderWatchPause pause(host(), foldersHolding(host().workspace(), target));
    bool notTrashed = false;
    int renameError = 0;
    const auto commit = [&] {
        if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) == 0)
            return true;
        renameError = errno;
        return false;
    };
    if (!ReplaceThroughTrash(target, commit, &notTrashed)) {
        QFile::remove(staged);
        reportSaveFailure(target, GetSystemErrorText(renameError));
        return false;
    }
    if (notTrashed)
        PromptService::messageBox(FormatText(QStringLiteral("%1\ncould not be moved to the trash; it is replaced."), { target }),
                                  PromptService::MB_OK | PromptService::MB_ICONWARNING);
    GetView()->SendMessage(QsciScintillaBase::SCI_SETSAVEPOINT);
    // The nodes of the old file are no longer held by this text (only a document with its own
    // tokens holds them): their models follow their file on disk again.
    if (tokenStream())
        for (AdmFile* node : m_boundFiles)
            if (AdmJavaSource* source = node->getJavaSource()) {
                SourceParseState& state = source->info().getParseState();
                state.setOwnedByEditor(false);
                state.startOverFromDisk(); // parsed from disk again
            }
    unbindAll();
    m_external = false;
    setPath(target);
    recordFileTimes();
    m_reloadDeclined = false;
    if (AdmWorkspace* ws = host().workspace(); ws && !AttachProjectFiles()) {
        // Every source, output and web folder that holds the new path gets a node for it
        // (and the folders between), in that order.
        bool added = false;
        for (const auto& project : ws->projects()) {
            std::vector<AdmFolder*> roots;
            for (const auto& source : project->sourceFolders())
                roots.push_back(source.get());
            roots.push_back(project->outputFolder());
            if (project->getProjectType() == 2)
                roots.push_back(project->webFolder());
            for (AdmFolder* root : roots)
                if (root && isBelow(target, root->getPath()))
                    if (AdmFile* node = AddProjectNodeForFile(root, target)) {
                        bindNode(node);
                        added = true;
                    }
        }
        if (!added)
            if (AdmFile* node = ws->otherFiles().addFile(target)) {
                bindNode(node);
                m_external = true;
                host().refreshExternalFiles();
            }
    }
    // The text typed before the save makes the new node's model, as for a file opened from
    // the project.
    if (!m_external && !m_boundFiles.empty())
        takeOverBoundModel();
    emit boundFilesChanged();
    emit savedUnderNewName();
    return true;
}

// ---------------------------------------------------------------- close

bool CGenericEditorDoc::CanCloseFrame()
{
    if (changeState() != 1)
        return true;
    const int answer = askSaveChanges(LoadResourceString(StringIds::SaveFilePrefix) + title() + QStringLiteral(" ?"));
    if (answer == PromptService::IDCANCEL)
        return false;
    if (answer == PromptService::IDYES)
        return SaveFile(false); // a failed save keeps the document open
    if (SourceFileInfo* info = GetSourceFileInfo())
        info->getParseState().startOverFromDisk(); // parsed from disk again
    SetSaveState(2);
    return true;
}

void CGenericEditorDoc::dropMarksOfDiscardedLines(const std::vector<ADMBOOKMARK*>& bookmarks, const std::vector<ADMBREAKPOINT*>& breakpoints)
{
    if (BookmarkKeeper* keeper = host().bookmarkKeeper())
        for (ADMBOOKMARK* b : bookmarks)
            keeper->DropBookmark(b);
    for (ADMBREAKPOINT* b : breakpoints)
        host().dropBreakpoint(b);
}

void CGenericEditorDoc::OnCloseDocument()
{
    DetachProjectFiles();
    if (!path().isEmpty() && QFileInfo::exists(path())) {
        AdmFile* node = m_boundFiles.empty() ? nullptr : m_boundFiles.front();
        AdmProject* project = node ? node->getProject() : nullptr;
        host().addRecentFile(path() + QStringLiteral(";") + (project ? project->getName() : QString()));
    } else if (BookmarkKeeper* keeper = host().bookmarkKeeper(); keeper && host().workspace()) {
        // Nothing could show these bookmarks again. Those of a file that is still there stay
        // in the workspace and lose this view below.
        keeper->RemoveBookmarksOfView(GetView());
    }
    // The frame goes later (a deferred delete); the records may go before it (the workspace
    // closes with its documents), so the view lets go of them now. Edits discarded: the
    // records go back to the lines of the file, and their rows follow.
    if (VemtoView* view = GetView()) {
        const std::vector<ADMBOOKMARK*> bookmarks = view->bookmarks();
        const std::vector<ADMBREAKPOINT*> breakpoints = view->breakpoints();
        std::vector<int> linesBefore;
        for (ADMBOOKMARK* b : bookmarks)
            linesBefore.push_back(b->line);
        for (ADMBREAKPOINT* b : breakpoints)
            linesBefore.push_back(b->line);
        std::vector<ADMBOOKMARK*> goneBookmarks;
        std::vector<ADMBREAKPOINT*> goneBreakpoints;
        view->DetachMarkerRecords(&goneBookmarks, &goneBreakpoints);
        size_t i = 0;
        BookmarkKeeper* keeper = host().bookmarkKeeper();
        for (ADMBOOKMARK* b : bookmarks)
            if (b->line != linesBefore[i++] && keeper && std::find(goneBookmarks.begin(), goneBookmarks.end(), b) == goneBookmarks.end())
                keeper->RefreshRow(b);
        for (ADMBREAKPOINT* b : breakpoints)
            if (b->line != linesBefore[i++] && std::find(goneBreakpoints.begin(), goneBreakpoints.end(), b) == goneBreakpoints.end())
                host().refreshBreakpointRow(b);
        dropMarksOfDiscardedLines(goneBookmarks, goneBreakpoints);
    }
    const std::vector<AdmProject*> projects = projectsToReparse();
    pauseWorkersReadingThisDocument(); // before the binding goes
    // Edits discarded: the model goes back to the text on disk.
    std::vector<AdmFile*> discarded;
    if (changeState() == 2)
        for (AdmFile* node : m_boundFiles)
            if (AdmProject* p = node->getProject(); p && std::find(projects.begin(), projects.end(), p) != projects.end())
                discarded.push_back(node);
    unbindAll(); // the parse workers leave files that are open to their editors
    // Each project's own parse worker takes its outdated files in one queue.
    for (AdmProject* p : projects)
        if (p->parseWorker())
            p->resumeParserThreads(true);
    for (AdmFile* node : discarded)
        node->getProject()->reparseClosedFile(node);
}

void CGenericEditorDoc::pauseWorkersReadingThisDocument()
{
    // The flag is cleared when the job ends, so a second call finds nothing to pause.
    for (AdmProject* p : projectsToReparse())
        if (p->isParsingOpenDocuments())
            p->pauseParserThreads();
}

std::vector<AdmProject*> CGenericEditorDoc::projectsToReparse() const
{
    std::vector<AdmProject*> projects;
    if (m_external)
        return projects;
    for (AdmFile* node : m_boundFiles)
        if (node->getKind() == AdmFile::InSourceFolder || node->getKind() == AdmFile::InWeb)
            if (AdmProject* p = node->getProject(); p && std::find(projects.begin(), projects.end(), p) == projects.end())
                projects.push_back(p);
    return projects;
}

// ---------------------------------------------------------------- outside changes, backups

void CGenericEditorDoc::CheckExternalChange()
{
    // The question's own activation of the window asks nothing more.
    if (m_checkingExternalChange || path().isEmpty() || !QFileInfo::exists(path()))
        return;
    const QScopedValueRollback<bool> checking(m_checkingExternalChange, true);
    // Times are exact here: any other write time or size is a change.
    const int64_t current = GetFileWriteTime(path());
    const int64_t size = GetFileSize(path());
    bool changed = m_recordedWriteTime != 0 && (current != m_recordedWriteTime || size != m_recordedSize);
    if (!changed) {
        const int64_t created = GetFileCreateTime(path());
        changed = m_recordedCreateTime != 0 && created != m_recordedCreateTime;
    }
    if (!changed)
        return;
    const bool silent = CGlobalSetting::hasInstance() && CGlobalSetting::getInstance()->silentReload;
    // Unsaved edits are never dropped without asking.
    if (silent && !isModified()) {
        OnOpenDocument(path());
    } else if (!(m_reloadDeclined && current == m_askedWriteTime && size == m_askedSize)) {
        QString question = QStringLiteral("Warning: The file has been modified externally.");
        if (isModified())
            question += QLatin1Char('\n') + UnsavedChangesLostText();
        const int answer = PromptService::messageBox(question, PromptService::MB_ICONQUESTION,
                                                     { { PromptService::IDYES, QStringLiteral("Reload") },
                                                       { PromptService::IDNO, LoadResourceString(StringIds::Cancel) } });
        if (answer == PromptService::IDYES)
            OnOpenDocument(path());
        else
            m_reloadDeclined = true;
    }
    m_askedWriteTime = current;
    m_askedSize = size;
}

QString CGenericEditorDoc::UnsavedChangesLostText()
{
    return QStringLiteral("The unsaved changes of this document will be lost.");
}

QString CGenericEditorDoc::backupPath() const
{
    if (m_external)
        return QString();
    AdmFile* node = GetAdmFile();
    if (!node || node->getKind() != AdmFile::InSourceFolder)
        return QString();
    AdmProject* project = node->getProject();
    if (!project)
        return QString();
    const AdmCustomFile* root = nullptr;
    for (const auto& source : project->sourceFolders())
        if (source->findByPath(node->getPath()))
            root = source.get();
    if (!root)
        return QString();
    QString relative = MakeRelativePath(root->getPath(), node->getPath());
    if (relative.startsWith(QLatin1String("./")))
        relative = relative.mid(2);
    QString folder = project->getProjectFolder();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("backup/") + relative;
}

bool CGenericEditorDoc::WriteBackup(const QString& target)
{
    // A backup is a convenience running behind the user's typing: on a full disk it must not
    // stop the typing with a box after each burst. The first failure is told in the output
    // pane; the next attempts wait from five seconds up to five minutes.
    constexpr qint64 FirstRetryMs = 5000;
    constexpr qint64 LongestRetryMs = 300000;
    if (m_backupFailures > 0 && TickClock::now() < m_nextBackupAttempt)
        return false;
    CreateFolderPath(GetFolderOfPath(target));
    QString reason;
    if (!WriteTextTo(target, false, &reason)) {
        if (m_backupFailures == 0)
            host().reportBackupFailure(FormatText(QStringLiteral("Failed to save the backup %1 of %2: %3"), QStringList
                                                  { target, path(), reason.isEmpty() ? QStringLiteral("cannot be written") : reason }));
        m_nextBackupAttempt = TickClock::now() + std::min(LongestRetryMs, FirstRetryMs << std::min(m_backupFailures, 6));
        ++m_backupFailures;
        return false;
    }
    m_backupFailures = 0;
    return true;
}

void CGenericEditorDoc::RunToCursor(int line)
{
    AdmFile* node = GetAdmFile();
    AdmWorkspace* ws = host().workspace();
    AdmProject* project = node ? node->getProject() : nullptr;
    if (!project || !ws || ws->getActiveProject() != project) {
        PromptService::messageBox(QStringLiteral("Error: This file is not involved in the current active project."),
                                  PromptService::MB_OK | PromptService::MB_ICONERROR);
        return;
    }
    host().runToCursor(project, path(), line);
}

// ---------------------------------------------------------------- change ranges

void CGenericEditorDoc::setTokenStream(IncTokenStreamImpl* tokens)
{
    if (m_tokenStream)
        m_tokenStream->setChangeHandler({});
    m_tokenStream = tokens;
    if (m_tokenStream)
        m_tokenStream->setChangeHandler([this](IncTokenStreamImpl&) { onTokensRelexed(); });
}

void CGenericEditorDoc::AddChangedRange(int position, int insertedLength, int delta, int linesAdded)
{
    if (!m_tokenStream)
        return;
    std::lock_guard<RecursiveTimedMutex> guard(EditorLocks::changeRangeMutex());
    const bool fresh = !m_changeRanges;
    if (fresh)
        m_changeRanges = std::make_unique<ChangeRangeBlock>();
    m_changeRanges->addChange(position, insertedLength, delta, linesAdded, fresh);
}

void CGenericEditorDoc::AddChangedLines(int firstLine, int lastLine)
{
    std::lock_guard<RecursiveTimedMutex> guard(EditorLocks::changeRangeMutex());
    if (!m_changeRanges)
        m_changeRanges = std::make_unique<ChangeRangeBlock>();
    m_changeRanges->addLines(firstLine, lastLine);
}

void CGenericEditorDoc::AddWholeTextCheck()
{
    std::lock_guard<RecursiveTimedMutex> guard(EditorLocks::changeRangeMutex());
    // Without records every check takes the whole text anyway.
    if (m_changeRanges)
        m_changeRanges->addWholeText();
}

void CGenericEditorDoc::AddErrorMarkRange(int begin, int end)
{
    std::lock_guard<RecursiveTimedMutex> guard(EditorLocks::changeRangeMutex());
    // Without records every mark is renewed anyway.
    if (m_changeRanges && !(*m_changeRanges)[3].isWholeDocument())
        (*m_changeRanges)[3].unite(begin, end);
}

ChangeRange CGenericEditorDoc::changeRange(int n) const
{
    std::lock_guard<RecursiveTimedMutex> guard(EditorLocks::changeRangeMutex());
    return m_changeRanges ? (*m_changeRanges)[n] : ChangeRange();
}

CGenericEditorDoc::TakenLines CGenericEditorDoc::TakeChangedRange(int n)
{
    ParserLockOwner parserLock;
    EditorLocks::take(EditorLocks::changeRangeMutex());
    VemtoView* v = qobject_cast<VemtoView*>(view());
    TakenLines out;
    if (m_changeRanges && n == 2 && v) {
        // Lines left for later (record 4) join record 2 before it is taken.
        ChangeRange& r2 = (*m_changeRanges)[2];
        ChangeRange& r4 = (*m_changeRanges)[4];
        if (!r2.isEmpty() && r4.start >= 0) {
            if (r2.isWholeDocument()) {
                r4.reset();
            } else {
                int first = r4.start + 1;
                int last = r4.start + r4.length;
                ChangeRange copy = r2;
                EditorLocks::changeRangeMutex().unlock();
                ClipLineRangeToPositions(first, last, copy, ViewLines(*v));
                EditorLocks::take(EditorLocks::changeRangeMutex());
                r2.unite(copy.start, copy.start + copy.length);
                r4.start = first < 0 ? -1 : first - 1;
                r4.length = r4.start < 0 ? 0 : last - r4.start;
            }
        }
    }
    if (v && m_changeRanges && (*m_changeRanges)[n].isPending()) {
        const ChangeRange taken = (*m_changeRanges)[n];
        (*m_changeRanges)[n].reset();
        EditorLocks::changeRangeMutex().unlock();
        parserLock.release();
        if (n == 4) {
            out = { taken.start + 1, taken.start + taken.length, 0 };
        } else {
            const ViewLines lines(*v);
            out = { lines.lineFromPosition(taken.start) + 1, lines.lineFromPosition(taken.start + taken.length) + 1, taken.linesAdded };
        }
        return out;
    }
    if (!m_changeRanges || (*m_changeRanges)[n].isWholeDocument())
        out = { 1, ChangeRange::Whole, 0 };
    if (m_changeRanges)
        (*m_changeRanges)[n].reset();
    EditorLocks::changeRangeMutex().unlock();
    return out;
}

bool CGenericEditorDoc::HasNoPendingBlockRanges() const
{
    std::lock_guard<RecursiveTimedMutex> guard(EditorLocks::changeRangeMutex());
    return !m_changeRanges || ((*m_changeRanges)[2].start == -1 && (*m_changeRanges)[4].start == -1);
}

AdmBoundDocument::PendingLines CGenericEditorDoc::takePendingLines(int range)
{
    const TakenLines taken = TakeChangedRange(range);
    return PendingLines{ taken.first, taken.last, taken.linesDelta };
}

int CGenericEditorDoc::documentLineCount() const
{
    auto* v = qobject_cast<VemtoView*>(view());
    return v ? int(v->SendMessage(QsciScintillaBase::SCI_GETLINECOUNT)) : 0;
}

void CGenericEditorDoc::ExpandChangedRangeToBlock(int n)
{
    ChangeRange copy;
    {
        std::lock_guard<RecursiveTimedMutex> guard(EditorLocks::changeRangeMutex());
        if (!m_changeRanges || (*m_changeRanges)[n].isWholeDocument())
            return;
        copy = (*m_changeRanges)[n];
    }
    int32_t begin = 0;
    int32_t end = ChangeRange::Whole;
    if (!copy.tokensChanged) {
        if (copy.start < 0 || copy.noTokenIndex)
            return;
        auto* v = qobject_cast<VemtoView*>(view());
        SourceFileInfo* info = GetSourceFileInfo();
        const std::vector<antlr::RefToken>* tokens = m_tokenStream ? &m_tokenStream->getTokens() : nullptr;
        if (v && info && tokens && copy.firstChangedToken < int(tokens->size())) {
            const antlr::RefToken& token = (*tokens)[size_t(copy.firstChangedToken)];
            CodeUnit* unit = info->findCodeUnitAt(token->getLine(), token->getColumn());
            while (unit && !dynamic_cast<JavaStatementBlock*>(unit))
                unit = unit->getOwnerUnit();
            if (unit) {
                int startLine = 0, startColumn = 0, endLine = 0, endColumn = 0;
                if (const PositionRecord* p = unit->getPositionRecord()) {
                    startLine = p->startLine, startColumn = p->startColumn, endLine = p->endLine, endColumn = p->endColumn;
                } else {
                    unit->getStartPosition(startLine, startColumn);
                    unit->getEndPosition(endLine, endColumn);
                }
                begin = int32_t(v->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, startLine - 1, startColumn));
                end = int32_t(v->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, endLine - 1, endColumn));
                if (begin >= end)
                    return;
            }
        }
    }
    std::lock_guard<RecursiveTimedMutex> guard(EditorLocks::changeRangeMutex());
    if (m_changeRanges)
        (*m_changeRanges)[n].unite(begin, end);
}

void CGenericEditorDoc::onTokensRelexed()
{
    if (!m_tokenStream)
        return;
    const IncEdit span = m_tokenStream->getChangedRange();
    const TokensDelta& delta = m_tokenStream->getDelta();
    std::lock_guard<RecursiveTimedMutex> guard(EditorLocks::changeRangeMutex());
    if (!m_changeRanges)
        return;
    for (int n = 2; n <= 3; ++n) {
        ChangeRange& r = (*m_changeRanges)[n];
        if (r.isWholeDocument())
            continue;
        if (!span.isEmpty())
            r.unite(span.start, span.start + span.length);
        if (!m_tokenStream->isChangeBalanced())
            r.tokensChanged = true;
        if (!delta.noRealChange) {
            r.firstChangedToken = r.firstChangedToken < 0 ? delta.firstRealChange : std::min(r.firstChangedToken, delta.firstRealChange);
            r.noTokenIndex = false;
        }
    }
}

// ---------------------------------------------------------------- re-parse

void CGenericEditorDoc::parseDocumentText()
{
    Reparse(false);
    // A re-parse the view began first took the pending edits: its result is waited for too.
    if (SourceFileInfo* info = GetSourceFileInfo())
        info->getParseState().waitUntilIdle();
}

namespace {

// The projects of a document's file nodes check their closed files again: a parse of the
// document declared other classes than the model held, and any of those files may name them.
void checkClosedFilesOfProjects(const CGenericEditorDoc& doc)
{
    // From the parse's thread to the user interface's, for the projects still there then.
    std::vector<AdmRef<AdmProject>> projects;
    {
        std::lock_guard<std::recursive_mutex> guard(AdmFile::documentLock());
        for (AdmFile* node : doc.boundFiles())
            if (AdmProject* p = node->getProject())
                projects.emplace_back(p);
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (projects.empty() || !app)
        return;
    QMetaObject::invokeMethod(app, [projects] {
        for (const AdmRef<AdmProject>& ref : projects)
            if (AdmProject* p = ref.get())
                p->checkClosedFilesAgain();
    }, Qt::QueuedConnection);
}

} // namespace

bool CGenericEditorDoc::Reparse(bool directAccess)
{
    (void)directAccess; // the text is always taken on the UI thread
    VemtoView* v = qobject_cast<VemtoView*>(view());
    SourceFileInfo* info = GetSourceFileInfo();
    if (!v)
        return false;
    // Only a parse of this document's text counts: a project worker's parse of the file on
    // disk may have started after the document opened, but read the file, not the editor.
    if (!info || info->getParseState().lastParsedTextTick() >= lastEditTick())
        return true;
    const QString filePath = path();
    const int tabWidth = int(v->SendMessage(QsciScintillaBase::SCI_GETTABWIDTH));
    const uint32_t tick = lastEditTick();
    SourceParseInput::StopFlags stops;
    if (AdmFile* node = GetAdmFile())
        if (AdmJavaSource* source = node->getJavaSource())
            if (const std::atomic<bool>* flag = source->getOwnerStopFlag())
                stops.push_back(flag);

    std::optional<ParserLockOwner> parserLock;
    if (m_tokenStream)
        parserLock.emplace(); // held from record 1 to the end of the re-lex
    ChangeRange record;
    std::string bytes;
    auto takeTogether = [&]() -> qintptr {
        {
            std::lock_guard<RecursiveTimedMutex> guard(EditorLocks::changeRangeMutex());
            if (m_changeRanges) {
                record = (*m_changeRanges)[1];
                (*m_changeRanges)[1].reset();
            } else {
                record.start = 0;
                record.length = ChangeRange::Whole;
            }
        }
        // One copy of the edit component's bytes is all the user-interface thread does; the
        // line starts are counted on the parse's own thread.
        bytes.resize(size_t(std::max<qint64>(0, v->length())));
        if (!bytes.empty())
            bytes.resize(size_t(v->copyRange(0, qint64(bytes.size()), bytes.data())));
        m_handedOutTextTick = tick;
        return 0;
    };
    if (MessageLayer::isUiThread())
        takeTogether();
    else
        MessageLayer::sendCall(takeTogether);
    TextSnapshot snapshot(std::move(bytes), tabWidth, tick);

    // A parse that declares other classes than the model held changes how the projects'
    // closed files read (the open ones re-check themselves).
    const PackageOwner* manager = info->packageManager;
    const uint32_t classesBefore = manager ? manager->sourceClassesGeneration() : 0;
    struct ClassesWatch
    {
        CGenericEditorDoc& doc;
        const PackageOwner* manager;
        uint32_t before;
        ~ClassesWatch()
        {
            if (manager && manager->sourceClassesGeneration() != before)
                checkClosedFilesOfProjects(doc);
        }
    } classesWatch{*this, manager, classesBefore};

    if (m_tokenStream) {
        if (record.start < 0) {
            // Nothing pending, yet the model has not read this text: a parse that took the
            // pending change was stopped and its model dropped. The whole text is parsed again,
            // unless a parse is still under way (its end makes the text read).
            const SourceParseState& state = info->getParseState();
            if (state.pendingParses() > 0 || state.lastParsedTextTick() >= tick)
                return true;
            record.start = 0;
            record.length = ChangeRange::Whole;
        }
        IncEdit edit;
        if (record.isWholeDocument())
            m_tokenStream->clear();
        else
            edit = IncEdit{ record.start, record.length, record.delta };
        // The token stream's change handler widens records 2 and 3 during the re-lex.
        info->parse(SourceParseInput::incremental(filePath, std::move(snapshot), *m_tokenStream, edit, stops));
    } else {
        info->parse(SourceParseInput::fromText(filePath, std::move(snapshot), stops));
    }
    return true;
}
