#include "projectui/ProjectFileOperations.h"

#include "projectui/NewNameCheck.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectDirectoryChanges.h"
#include "projectui/ProjectManagerHost.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeImages.h"
#include "projectui/ProjectTreeItem.h"

#include "foundation/FileUtils.h"
#include "foundation/FolderCopy.h"
#include "foundation/PathUtils.h"
#include "project/AdmClasspath.h"
#include "project/AdmFile.h"
#include "project/AdmGroup.h"
#include "project/AdmOutput.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWeb.h"
#include "project/AdmWorkspace.h"
#include "project/ParserThreadsPause.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ProjectUiIds;

namespace {

constexpr int NoToAll = 100;

QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

int askYesNo(const QString& text, const QString& yes, const QString& no)
{
    return PromptService::messageBox(text, PromptService::MB_ICONQUESTION,
                                     { { PromptService::IDYES, yes }, { PromptService::IDNO, no } });
}

// The question before a paste or a drop writes over a file or into a folder of that name.
int askOverwrite(const QString& destination)
{
    return askYesNo(QStringLiteral("File already existed.\n") + destination, QStringLiteral("Overwrite"), QStringLiteral("Cancel"));
}

void showError(const QString& text)
{
    PromptService::messageBox(text, PromptService::MB_OK | PromptService::MB_ICONERROR);
}

bool removePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// The error box of a copy that did not reach its target, with the system's reason.
void showCopyFailure(const QString& target, const QString& reason)
{
    showError(FormatText(QStringLiteral("Error: Cannot copy %1"), { target }) + QLatin1Char('\n') + reason);
}

// Copies a file over whatever is at the target through the one file writer: the old file
// stays whole unless the copy is. False, after telling the user why, when it failed.
bool copyFileShowingFailure(const QString& source, const QString& target)
{
    QString reason;
    if (copyFileAtomically(source, target, &reason))
        return true;
    showCopyFailure(target, reason);
    return false;
}

// Every file of a folder copy that did not arrive, in one error box.
void showFolderCopyFailures(const QStringList& failures)
{
    if (failures.size() == 1)
        showError(FormatText(QStringLiteral("Error: Cannot copy %1"), { failures.first().section(QLatin1Char('\n'), 0, 0) }) + QLatin1Char('\n')
                  + failures.first().section(QLatin1Char('\n'), 1));
    else if (!failures.isEmpty())
        showError(FormatText(QStringLiteral("Error: Cannot copy %1 files:"), { QString::number(failures.size()) }) + QLatin1Char('\n')
                  + QStringList(failures).replaceInStrings(QStringLiteral("\n"), QStringLiteral(": ")).join(QLatin1Char('\n')));
}

// Gathers the failures of one folder copy ("target\nreason", in the order they came).
class FolderCopyFailures
{
public:
    void add(const QString& target, const QString& reason)
    {
        std::lock_guard lock(m_mutex);
        m_failures << target + QLatin1Char('\n') + reason;
    }
    QStringList taken()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_failures, {});
    }

private:
    std::mutex m_mutex;
    QStringList m_failures;
};

// A folder copy on worker threads tells every file that failed in one error box on the user
// interface thread, once the last of its threads is done (the last holder of the receiver
// lets it go).
FolderCopyFailure showFolderCopyFailuresWhenDone()
{
    struct Reporter
    {
        FolderCopyFailures failures;
        ~Reporter()
        {
            const QStringList list = failures.taken();
            if (!list.isEmpty())
                QMetaObject::invokeMethod(qApp, [list] { showFolderCopyFailures(list); }, Qt::QueuedConnection);
        }
    };
    auto reporter = std::make_shared<Reporter>();
    return [reporter](const QString& target, const QString& reason) { reporter->failures.add(target, reason); };
}

// What a folder held when its move began: its files and links (with what identifies each
// version of them) and its folders, parents before their children. The move takes away only
// these, and each only while it is still the version that was copied; whatever came or
// changed meanwhile stays.
class MovedTree
{
public:
    explicit MovedTree(const QString& root) { list(root); }

    // Removes what was listed and is unchanged, then the folders left empty. The paths that
    // stay (came or changed during the move), relative to the root.
    QStringList removeUnchanged(const QString& root) const
    {
        QStringList kept;
        for (const Entry& entry : m_entries) {
            const QByteArray native = QFile::encodeName(entry.path);
            struct stat now {};
            if (::lstat(native.constData(), &now) != 0)
                continue; // gone already
            if (!sameVersion(entry.st, now) || ::unlink(native.constData()) != 0)
                kept << entry.path.mid(root.size() + 1);
        }
        for (auto it = m_folders.crbegin(); it != m_folders.crend(); ++it)
            ::rmdir(QFile::encodeName(*it).constData()); // a folder that still holds something stays
        // What came after the listing is in folders that stayed (a new folder is named once,
        // with what it holds).
        for (const QString& folder : m_folders) {
            if (!QFileInfo(folder).isDir())
                continue;
            for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
                const QString relative = info.filePath().mid(root.size() + 1);
                if (!m_folders.contains(info.filePath()) && !kept.contains(relative))
                    kept << relative;
            }
        }
        kept.sort();
        return kept;
    }

    // Removes what was copied; the note for the user when something stayed, else empty.
    QString removeFromSource(const QString& root) const
    {
        const QStringList kept = removeUnchanged(root);
        if (kept.isEmpty())
            return {};
        return FormatText(QStringLiteral("%1 changed while it was moved; these stay in it:"), { root }) + QLatin1Char('\n')
               + kept.join(QLatin1Char('\n'));
    }

    // The files and links listed whose copy is not among the failed targets (nor below one).
    int countArrived(const QString& root, const QString& destination, const QStringList& failedTargets) const
    {
        int arrived = 0;
        for (const Entry& entry : m_entries) {
            const QString target = destination + entry.path.mid(root.size());
            const QString source = entry.path;
            const bool failed = std::any_of(failedTargets.cbegin(), failedTargets.cend(), [&](const QString& f) {
                return ProjectFileOperations::isSameOrInside(target, f) || ProjectFileOperations::isSameOrInside(source, f);
            });
            if (!failed)
                ++arrived;
        }
        return arrived;
    }

private:
    struct Entry
    {
        QString path;
        struct stat st;
    };
    static bool sameVersion(const struct stat& a, const struct stat& b)
    {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec
               && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
    }
    void list(const QString& folder)
    {
        m_folders << folder;
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QString path = info.filePath();
            struct stat st {};
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
                continue;
            if (S_ISDIR(st.st_mode))
                list(path);
            else
                m_entries.push_back({ path, st });
        }
    }

    std::vector<Entry> m_entries;
    QStringList m_folders;
};

// "n file(s)" for the move's messages.
QString fileCount(int count)
{
    return count == 1 ? QStringLiteral("1 file") : FormatText(QStringLiteral("%1 files"), { QString::number(count) });
}

// Moves a folder into a folder of the same name: its files are copied in (one of the same
// name is overwritten through the one file writer, the others there stay), and the source
// goes only once every file arrived; then only what was copied goes (what came or changed
// in the source meanwhile stays, and the note names it). Else nothing of the source is
// removed: the reason names every file that did not arrive and says that the files that did
// stay in the destination as copies.
bool mergeFolderInto(const QString& path, const QString& destination, QString* reason, QString* note)
{
    const MovedTree moved(path);
    FolderCopyFailures failures;
    CopyFolderTree({ path, destination, false, [&](const QString& target, const QString& why) { failures.add(target, why); }, true });
    const QStringList failed = failures.taken();
    if (!failed.isEmpty()) {
        QStringList targets;
        for (const QString& failure : failed)
            targets << failure.section(QLatin1Char('\n'), 0, 0);
        const int arrived = moved.countArrived(path, destination, targets);
        QString left = FormatText(QStringLiteral("Nothing was removed from %1."), { path });
        if (arrived == 1)
            left = FormatText(QStringLiteral("Nothing was removed from %1; the file that arrived stays in %2 as a copy."), { path, destination });
        else if (arrived > 1)
            left = FormatText(QStringLiteral("Nothing was removed from %1; the %2 files that arrived stay in %3 as copies."),
                              { path, QString::number(arrived), destination });
        *reason = FormatText(QStringLiteral("%1 did not arrive in %2:"), { fileCount(failed.size()), destination }) + QLatin1Char('\n')
                  + QStringList(failed).replaceInStrings(QStringLiteral("\n"), QStringLiteral(": ")).join(QLatin1Char('\n'))
                  + QLatin1Char('\n') + left;
        return false;
    }
    *note = moved.removeFromSource(path);
    return true;
}

// Moves a file or folder to the destination. A file goes over a file of that name through the
// one file writer (its other names, owner and mode stay) and only then leaves its old place; a
// folder is merged into a folder of that name. A file never replaces a folder nor a folder a
// file. Nothing at the destination is removed. A move that went through may leave a note: what
// stayed at the old place.
bool moveOver(const QString& path, const QString& destination, bool present, QString* reason, QString* note)
{
    const QFileInfo from(path);
    const QFileInfo to(destination);
    const bool fromFolder = from.isDir() && !from.isSymLink();
    if (present) {
        if (fromFolder != to.isDir()) {
            *reason = FormatText(fromFolder ? QStringLiteral("%1 is a file; a folder does not replace it.")
                                            : QStringLiteral("%1 is a folder; a file does not replace it."),
                                 { destination });
            return false;
        }
        if (fromFolder)
            return mergeFolderInto(path, destination, reason, note);
        if (!copyFileAtomically(path, destination, reason))
            return false;
        if (!QFile::remove(path)) {
            *reason = QStringLiteral("The copy is in place, but the original could not be removed.");
            return false;
        }
        return true;
    }
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(destination).constData()) == 0)
        return true;
    const int error = errno;
    if (error != EXDEV) {
        *reason = GetSystemErrorText(error);
        return false;
    }
    // Another file system: a copy, and the original goes once the copy is whole.
    if (!fromFolder) {
        if (!copyFileAtomically(path, destination, reason))
            return false;
        if (!QFile::remove(path)) {
            *reason = QStringLiteral("The copy is in place, but the original could not be removed.");
            return false;
        }
        return true;
    }
    const MovedTree moved(path);
    if (const int copyError = CopyFolderTree({ path, destination, true, {} })) {
        removePath(destination); // the part copied so far: nothing was there before
        *reason = GetSystemErrorText(copyError);
        return false;
    }
    *note = moved.removeFromSource(path);
    return true;
}

} // namespace

bool ProjectFileOperations::isSameOrInside(const QString& target, const QString& source)
{
    const QString t = QDir::cleanPath(target);
    const QString s = QDir::cleanPath(source);
    return t == s || t.startsWith(s == QLatin1String("/") ? s : s + QLatin1Char('/'));
}

bool ProjectFileOperations::update(CmdUI& ui) const
{
    AdmBase* selected = m_pane.GetSelectedObject();
    const int count = m_pane.tree()->selectedCount();
    const bool fileOrFolder = dynamic_cast<AdmCustomFile*>(selected) != nullptr;
    switch (ui.id) {
    case ID_PM_NEW_FOLDER: {
        auto* project = dynamic_cast<AdmProject*>(selected);
        ui.Enable(count == 1 && dynamic_cast<AdmFolder*>(selected) && (project ? !project->readOnly : m_pane.CanActOnSelection()));
        return true;
    }
    case ID_PM_NEW_FILE:
        ui.Enable(dynamic_cast<AdmFolder*>(selected) && m_pane.CanActOnSelection());
        return true;
    case ID_PM_IMPORT_FILES:
    case ID_PM_IMPORT_FOLDER:
        ui.Enable(dynamic_cast<AdmFolder*>(selected) && m_pane.CanActOnSelection());
        return true;
    case ID_PM_RENAME:
    case ID_PM_EXCLUDE:
    case ID_PM_COPY_PATH:
    case ID_PM_EXPLORE:
        ui.Enable(true);
        return true;
    case ID_PM_DELETE:
    case ID_PM_COPY:
    case ID_PM_CUT:
        ui.Enable(count > 0 && fileOrFolder && m_pane.CanActOnSelection());
        return true;
    case ID_PM_PASTE:
        ui.Enable(count == 1 && dynamic_cast<AdmFolder*>(selected) && !ProjectManagerTreeCtrl::clipboardFiles().isEmpty()
                  && m_pane.CanActOnSelection());
        return true;
    default:
        return false;
    }
}

bool ProjectFileOperations::run(int id)
{
    switch (id) {
    case ID_PM_NEW_FOLDER: OnNewNode(true); break;
    case ID_PM_NEW_FILE: OnNewNode(false); break;
    case ID_PM_RENAME: OnRename(); break;
    case ID_PM_DELETE: OnDelete(); break;
    case ID_PM_EXCLUDE: OnExclude(); break;
    case ID_PM_COPY: OnCopy(false); break;
    case ID_PM_CUT: OnCopy(true); break;
    case ID_PM_PASTE: OnPaste(); break;
    case ID_PM_IMPORT_FILES: {
        auto* folder = dynamic_cast<AdmFolder*>(m_pane.GetSelectedObject());
        const QStringList files = PromptService::openFileNames(QString(), QStringLiteral("All Files (*.*)|*.*||"), true);
        for (const QString& file : files) {
            const QString target = joinPath(folder->getPath(), GetFileName(file));
            if (QFileInfo::exists(target)) {
                if (askYesNo(QStringLiteral("Confirmation: Overwrite %1? ").arg(target), QStringLiteral("Overwrite"), QStringLiteral("Cancel"))
                    != PromptService::IDYES)
                    continue;
            }
            if (copyFileShowingFailure(file, target))
                showPathInModel(target);
        }
        break;
    }
    case ID_PM_IMPORT_FOLDER:
        if (auto* folder = dynamic_cast<AdmFolder*>(m_pane.GetSelectedObject()))
            importFolder(folder);
        break;
    case ID_PM_COPY_PATH:
        if (auto* folder = dynamic_cast<AdmFolder*>(m_pane.GetSelectedObject()))
            QApplication::clipboard()->setText(folder->getPath());
        break;
    case ID_PM_EXPLORE:
        if (auto* folder = dynamic_cast<AdmFolder*>(m_pane.GetSelectedObject()))
            m_pane.host().shellOpen(folder->getPath());
        break;
    default:
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- model follow-up

void ProjectFileOperations::showPathInModel(const QString& path)
{
    m_pane.changes().On_FileAdded(path);
}

void ProjectFileOperations::forgetPathInModel(const QString& path)
{
    m_pane.changes().On_FileRemoved(path);
}

// ---------------------------------------------------------------- new nodes and renames

QString ProjectFileOperations::proposeName(const QString& folderPath, bool folder)
{
    const QString base = folder ? QStringLiteral("NewFolder") : QStringLiteral("NewFile");
    const QString ext = folder ? QString() : QStringLiteral(".txt");
    QString name = base + ext;
    for (int n = 2; n <= 99 && QFileInfo::exists(joinPath(folderPath, name)); ++n)
        name = base + QString::number(n) + ext;
    return name;
}

void ProjectFileOperations::OnNewNode(bool folder)
{
    ProjectTreeItem* parent = m_pane.tree()->firstSelected();
    auto* node = parent ? dynamic_cast<AdmFolder*>(parent->object()) : nullptr;
    if (!node)
        return;
    parent->setExpanded(true);
    ProjectManagerTreeCtrl::setHasChildren(parent, true);
    parent->setImage(PanProjectManager::folderImage(node, true));
    auto* item = new ProjectTreeItem(m_pane.tree(), nullptr, folder ? ProjectTreeImages::ClosedFolder : ProjectTreeImages::TextPage,
                                     proposeName(node->getPath(), folder));
    parent->insertChild(0, item);
    parent->setExpanded(true);
    m_naming = true;
    m_pane.tree()->editLabel(item);
}

void ProjectFileOperations::OnRename()
{
    ProjectTreeItem* item = m_pane.tree()->firstSelected();
    if (item && OnBeginLabelEdit(item))
        m_pane.tree()->editLabel(item);
}

bool ProjectFileOperations::OnBeginLabelEdit(ProjectTreeItem* item) const
{
    if (!item || item == m_pane.tree()->rootItem())
        return false;
    AdmBase* object = item->object();
    if (!object)
        return true;
    if (auto* node = dynamic_cast<AdmCustomFile*>(object))
        return !dynamic_cast<AdmSource*>(node) && !dynamic_cast<AdmOutput*>(node) && !dynamic_cast<AdmWeb*>(node);
    return false;
}

bool ProjectFileOperations::CreateNewNodeOnDisk(ProjectTreeItem* item, const QString& path)
{
    const bool file = item->image() == ProjectTreeImages::TextPage;
    bool created = false;
    if (file) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        created = fd >= 0;
        if (created)
            ::close(fd);
    } else {
        created = !QFileInfo::exists(path) && QDir().mkdir(path);
    }
    if (!created) {
        const QString text = file ? QStringLiteral("Error: Cannot create file") : QStringLiteral("Error: Cannot create directory");
        if (askYesNo(text, QStringLiteral("Retry"), QStringLiteral("Cancel")) == PromptService::IDYES) {
            m_pane.tree()->editLabel(item);
            return false;
        }
    }
    m_pane.tree()->deleteItem(item);
    return true;
}

void ProjectFileOperations::OnEndLabelEdit(ProjectTreeItem* item, const QString& editedText, bool cancelled)
{
    const QString text = cancelled || editedText.isEmpty() ? item->text(0) : editedText;
    ProjectTreeItem* parentItem = item->parent() ? ProjectManagerTreeCtrl::asItem(item->parent()) : nullptr;
    auto* parent = parentItem ? dynamic_cast<AdmFolder*>(parentItem->object()) : nullptr;
    if (!parent) {
        if (m_naming && !item->object()) {
            m_naming = false;
            m_pane.tree()->deleteItem(item);
        }
        return;
    }
    if (m_naming && !item->object()) {
        if (!IsAcceptableNewName(text)) {
            // Nothing may leave the folder: the name is asked again or the item dropped.
            if (askYesNo(QStringLiteral("Error: Cannot create %1").arg(item->image() == ProjectTreeImages::TextPage ? "file" : "directory"),
                         QStringLiteral("Retry"), QStringLiteral("Cancel"))
                == PromptService::IDYES) {
                m_pane.tree()->editLabel(item);
                return;
            }
            m_naming = false;
            m_pane.tree()->deleteItem(item);
            return;
        }
        const QString target = joinPath(parent->getPath(), text);
        if (!CreateNewNodeOnDisk(item, target))
            return;
        m_pane.host().setPathToSelect(target);
        m_pane.tree()->clearSelection();
        m_naming = false;
        showPathInModel(target);
        return;
    }
    auto* node = dynamic_cast<AdmCustomFile*>(item->object());
    if (!node)
        return;
    const QString oldPath = node->getPath();
    const QString target = joinPath(parent->getPath(), text);
    if (target == oldPath)
        return;
    const bool typeChanged = GetFileExtension(target).toLower() != GetFileExtension(oldPath).toLower();
    bool reopen = false;
    if (typeChanged && m_pane.host().hasOpenDocument(oldPath))
        reopen = askYesNo(QStringLiteral("Warning: File type is changed."), QStringLiteral("Reopen"), QStringLiteral("Cancel")) == PromptService::IDYES;
    const bool ok = IsAcceptableNewName(text) && !QFileInfo::exists(target) && !QFileInfo(target).isSymLink() && node->moveTo(target);
    if (!ok) {
        showError(QStringLiteral("Error: Cannot rename Folder"));
        m_pane.tree()->editLabel(item);
        return;
    }
    m_pane.host().pathRenamed(oldPath, target);
    m_pane.tree()->clearSelection();
    if (ProjectTreeItem* own = m_pane.itemOf(node)) {
        // Keep the item at the node's new sorted place.
        QTreeWidgetItem* p = own->parent();
        const bool expanded = own->isExpanded();
        p->removeChild(own);
        p->insertChild(m_pane.sortedIndexOf(node), own);
        own->setExpanded(expanded);
        own->setSelected(true);
        if (typeChanged && dynamic_cast<AdmFile*>(node))
            own->setImage(ProjectTreeImages::forFileName(text));
    }
    if (reopen) {
        m_pane.host().closeDocument(target);
        m_pane.host().openDocument(target);
    }
    if (parentItem->childCount() == 0)
        m_pane.tree()->resetFolderTreeItem(parentItem, PanProjectManager::folderImage(parent, false));
}

// ---------------------------------------------------------------- delete and exclude

void ProjectFileOperations::OnDelete()
{
    AdmBase* first = m_pane.GetSelectedObject();
    if (!first || !dynamic_cast<AdmCustomFile*>(first))
        return;
    if (askYesNo(QStringLiteral("Confirmation: Delete selected objects?"), QStringLiteral("Delete"), QStringLiteral("Cancel")) != PromptService::IDYES)
        return;
    // Taken before any question: closing an editor brings another forward, which may move
    // the tree's selection to its file.
    const QList<ProjectTreeItem*> selected = m_pane.tree()->selectedInOrder();
    // Unsaved edits of what goes are asked about first (save, discard or cancel the delete).
    for (ProjectTreeItem* item : selected)
        if (auto* node = dynamic_cast<AdmCustomFile*>(item->object()); node && !m_pane.host().closeEditedDocuments(node->getPath()))
            return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    AdmWorkspace* workspace = m_pane.host().workspace();
    bool groupChanged = false;
    for (ProjectTreeItem* item : selected) {
        if (!m_pane.tree()->itemFromHandle(item->handle()))
            continue; // went with an earlier one
        auto* node = dynamic_cast<AdmCustomFile*>(item->object());
        if (!node)
            continue;
        if (auto* source = dynamic_cast<AdmSource*>(node)) {
            if (QFileInfo(source->getPath()).isDir() && !source->deleteToRecycleBin())
                continue;
            m_pane.host().closeDeletedDocuments(source->getPath());
            AdmProject* project = source->getProject();
            m_pane.removeNodeItem(source);
            source->removeTreeItem(true);
            auto& list = project->sourceFolders();
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == source) {
                    list.erase(it);
                    break;
                }
            m_pane.forgetRemovedNodes();
            project->setModified(true);
            continue;
        }
        const QString path = node->getPath();
        auto* file = dynamic_cast<AdmFile*>(node);
        if (!node->deleteToRecycleBin())
            continue;
        // Before the model lets go of the file: an editor left open would turn untitled and
        // offer to write the deleted file again.
        m_pane.host().closeDeletedDocuments(path);
        if (file && file->getKind() == AdmFile::InGroup && workspace) {
            workspace->otherFiles().removeFile(file);
            groupChanged = true;
        } else {
            forgetPathInModel(path);
        }
    }
    if (groupChanged) {
        m_pane.forgetRemovedNodes();
        m_pane.RefreshExternalFiles();
    }
    QGuiApplication::restoreOverrideCursor();
}

void ProjectFileOperations::OnExclude()
{
    AdmWorkspace* workspace = m_pane.host().workspace();
    bool groupChanged = false;
    for (ProjectTreeItem* item : m_pane.tree()->selectedInOrder()) {
        if (!m_pane.tree()->itemFromHandle(item->handle()))
            continue;
        if (auto* source = dynamic_cast<AdmSource*>(item->object())) {
            const int answer = PromptService::messageBox(QStringLiteral("Exclude %1 ?").arg(item->text(0)), PromptService::MB_ICONQUESTION,
                                                         { { PromptService::IDYES, QStringLiteral("Exclude") },
                                                           { PromptService::IDNO, QStringLiteral("Cancel") } });
            if (answer != PromptService::IDYES)
                continue;
            AdmProject* project = source->getProject();
            const ParserThreadsPause pause(project);
            m_pane.removeNodeItem(source);
            source->removeTreeItem(true);
            auto& list = project->sourceFolders();
            std::unique_ptr<AdmSource> taken;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == source) {
                    taken = std::move(*it);
                    list.erase(it);
                    break;
                }
            project->saveProjectFile(false);
            taken.reset();
            m_pane.forgetRemovedNodes();
        } else if (auto* file = dynamic_cast<AdmFile*>(item->object()); file && file->getKind() == AdmFile::InGroup && workspace) {
            if (m_pane.host().hasOpenDocument(file->getPath())) {
                m_pane.host().closeDocument(file->getPath());
            } else {
                workspace->otherFiles().removeFile(file);
                workspace->setModified(true);
                groupChanged = true;
            }
        }
    }
    if (groupChanged) {
        m_pane.forgetRemovedNodes();
        m_pane.RefreshExternalFiles();
    }
}

// ---------------------------------------------------------------- clipboard and drops

QStringList ProjectFileOperations::collectSelectedPaths() const
{
    QStringList paths;
    const QList<ProjectTreeItem*> items = m_pane.tree()->selectedInOrder();
    if (items.isEmpty() || items.first() == m_pane.tree()->rootItem())
        return {};
    for (ProjectTreeItem* item : items) {
        auto* node = dynamic_cast<AdmCustomFile*>(item->object());
        if (!node || dynamic_cast<AdmSource*>(node) || dynamic_cast<AdmOutput*>(node))
            return {};
        paths.append(node->getPath());
    }
    return paths;
}

void ProjectFileOperations::OnCopy(bool cut)
{
    const QStringList paths = collectSelectedPaths();
    if (paths.isEmpty())
        return;
    m_pane.tree()->copyFilesToClipboard(paths, cut);
    for (ProjectTreeItem* item : m_pane.tree()->selectedInOrder())
        item->setForeground(0, cut ? m_pane.tree()->palette().color(QPalette::Disabled, QPalette::Text) : QBrush());
}

void ProjectFileOperations::OnPaste()
{
    auto* target = dynamic_cast<AdmFolder*>(m_pane.GetSelectedObject());
    const QStringList paths = ProjectManagerTreeCtrl::clipboardFiles();
    if (!target || paths.isEmpty())
        return;
    // A move only while the clipboard still holds the list this tree cut.
    if (m_pane.tree()->clipboardHoldsCutList()) {
        moveInto(paths, target);
        m_pane.tree()->clearCutState();
        QApplication::clipboard()->clear();
    } else {
        copyInto(paths, target);
    }
}

void ProjectFileOperations::importFolder(AdmFolder* target)
{
    CGlobalSetting* settings = CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance() : nullptr;
    QString chosen = PromptService::chooseFolder(LoadResourceString(StringIds::SelectTheFolder),
                                                 settings ? settings->getLastVisitPath() : QString());
    if (chosen.isEmpty())
        return;
    chosen = QDir::cleanPath(chosen); // a trailing separator would leave no name to take
    if (!QFileInfo(chosen).isDir())
        return;
    if (isSameOrInside(target->getPath(), chosen)) {
        showError(QStringLiteral("Error: Cannot copy folder to subfolder."));
        return;
    }
    if (settings)
        settings->setLastBrowseFolder(chosen);
    const QString destination = joinPath(target->getPath(), GetFileName(chosen));
    // The folder is shown at once; the copy runs on its own threads and the directory
    // watcher shows what it writes.
    QDir().mkpath(destination);
    showPathInModel(destination);
    CopyFolderTreeThread({ chosen, destination, false, showFolderCopyFailuresWhenDone() });
}

bool ProjectFileOperations::copyInto(const QStringList& paths, AdmFolder* target)
{
    const QString targetPath = target->getPath();
    for (const QString& path : paths) {
        if (isSameOrInside(targetPath, path)) {
            showError(QStringLiteral("Error: Cannot copy folder to subfolder."));
            return false;
        }
        const QString destination = joinPath(targetPath, GetFileName(path));
        if (QFileInfo::exists(destination)) {
            if (askOverwrite(destination) != PromptService::IDYES)
                return false;
        }
        if (QFileInfo(path).isDir()) {
            // Files already in a folder of that name are replaced one by one, each only once
            // its copy is whole.
            CopyFolderTreeThread({ path, destination, false, showFolderCopyFailuresWhenDone() });
            showPathInModel(destination);
        } else if (copyFileShowingFailure(path, destination)) {
            showPathInModel(destination);
        } else {
            return false;
        }
    }
    return true;
}

bool ProjectFileOperations::moveInto(const QStringList& paths, AdmFolder* target)
{
    const QString targetPath = target->getPath();
    for (const QString& path : paths) {
        const QString destination = joinPath(targetPath, GetFileName(path));
        if (QDir::cleanPath(destination) == QDir::cleanPath(path))
            return false;
        if (isSameOrInside(targetPath, path)) {
            showError(QStringLiteral("Error: Cannot copy folder to subfolder."));
            return false;
        }
        const bool present = QFileInfo::exists(destination) || QFileInfo(destination).isSymLink();
        if (present) {
            if (askOverwrite(destination) != PromptService::IDYES)
                return false;
            // Never replace a destination that holds what is being moved.
            if (isSameOrInside(path, destination)) {
                showError(QStringLiteral("Error: Unable to overwrite the file."));
                return false;
            }
        }
        const bool folderMerge = present && QFileInfo(path).isDir() && !QFileInfo(path).isSymLink();
        QString reason;
        QString note;
        if (!moveOver(path, destination, present, &reason, &note)) {
            showError((present && !folderMerge ? QStringLiteral("Error: Unable to overwrite the file.")
                                               : FormatText(QStringLiteral("Error: Cannot move %1"), { path }))
                      + QLatin1Char('\n') + reason);
            if (folderMerge) { // the files that arrived are shown
                forgetPathInModel(destination);
                showPathInModel(destination);
            }
            return false;
        }
        if (!note.isEmpty())
            PromptService::messageBox(note, PromptService::MB_OK | PromptService::MB_ICONWARNING);
        if (present)
            forgetPathInModel(destination);
        if (!QFileInfo::exists(path))
            forgetPathInModel(path);
        showPathInModel(destination);
    }
    return true;
}

void ProjectFileOperations::onFilesDropped(const QStringList& paths, ProjectTreeItem* target, bool copy, bool fromThisTree)
{
    auto* folder = target ? dynamic_cast<AdmFolder*>(target->object()) : nullptr;
    if (!folder)
        return;
    if (copy) {
        copyInto(paths, folder);
        return;
    }
    AdmBase* first = m_pane.GetSelectedObject();
    const bool fromProjectNode = fromThisTree && (dynamic_cast<AdmProject*>(first) || dynamic_cast<AdmWorkspace*>(first));
    if (fromProjectNode)
        return;
    if (!moveInto(paths, folder))
        return;
    auto* file = fromThisTree ? dynamic_cast<AdmFile*>(first) : nullptr;
    AdmWorkspace* workspace = m_pane.host().workspace();
    if (file && file->getKind() == AdmFile::InGroup && workspace) {
        workspace->otherFiles().removeFile(file);
        m_pane.RefreshExternalFiles();
    }
}
