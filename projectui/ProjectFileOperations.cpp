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
#include <QThread>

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

// The refusals of a paste or a drop; in a box of their own after "Error: ", in a list without.
constexpr char SubfolderRefusal[] = "Cannot copy folder to subfolder.";
constexpr char OverwriteRefusal[] = "Unable to overwrite the file.";

QString errorText(const char* text)
{
    return QStringLiteral("Error: ") + QLatin1String(text);
}

QString subfolderRefusal()
{
    return errorText(SubfolderRefusal);
}

// What the user's Cancel of an Overwrite question left untried: that item and the ones after it.
QString notTriedLines(const QStringList& paths)
{
    return QStringLiteral("Not tried, after Cancel:\n") + paths.join(QLatin1Char('\n'));
}

// A paste or drop that only stopped at a Cancel names the items after the cancelled one too,
// which were never asked about. True when it was told.
bool showNotTriedAlone(const QStringList& notTried, const QString& more = QString())
{
    if (notTried.size() < 2)
        return false; // the one cancelled: the user knows
    PromptService::messageBox(notTriedLines(notTried) + more, PromptService::MB_OK | PromptService::MB_ICONINFORMATION);
    return true;
}

// Every copy of one command that did not arrive ("target\nreason"; an item refused as its own
// subfolder has the refusal as its reason), in one error box, with what the user cancelled.
void showCopyFailures(const QStringList& failures, const QStringList& notTried)
{
    if (failures.isEmpty()) {
        showNotTriedAlone(notTried);
        return;
    }
    QString text;
    if (failures.size() == 1) {
        const QString target = failures.first().section(QLatin1Char('\n'), 0, 0);
        const QString reason = failures.first().section(QLatin1Char('\n'), 1);
        text = reason == subfolderRefusal() ? reason : FormatText(QStringLiteral("Error: Cannot copy %1"), { target }) + QLatin1Char('\n') + reason;
    } else {
        QStringList lines = failures;
        lines.replaceInStrings(QStringLiteral("\nError: "), QStringLiteral(": ")).replaceInStrings(QStringLiteral("\n"), QStringLiteral(": "));
        text = FormatText(QStringLiteral("Error: %1 copies failed:"), { QString::number(failures.size()) }) + QLatin1Char('\n')
               + lines.join(QLatin1Char('\n')) + QLatin1Char('\n')
               + QStringLiteral("What failed is as it was at the target; the sources are unchanged.");
    }
    if (!notTried.isEmpty())
        text += QStringLiteral("\n\n") + notTriedLines(notTried);
    showError(text);
}

// Gathers the failures of one copy command, from the caller and from its folder-copy threads
// ("target\nreason", in the order they came), and shows them in one error box once the last
// of them lets it go: at once when that is the user interface thread, else queued to it.
class CopyReport
{
public:
    CopyReport() = default;
    CopyReport(const CopyReport&) = delete;
    CopyReport& operator=(const CopyReport&) = delete;
    ~CopyReport()
    {
        if (!qApp)
            return;
        QStringList failures = std::move(m_failures);
        QStringList notTried = std::move(m_notTried);
        if (QThread::currentThread() == qApp->thread())
            showCopyFailures(failures, notTried);
        else if (!failures.isEmpty() || !notTried.isEmpty())
            QMetaObject::invokeMethod(
                qApp, [failures, notTried] { showCopyFailures(failures, notTried); }, Qt::QueuedConnection);
    }
    void add(const QString& target, const QString& reason)
    {
        std::lock_guard lock(m_mutex);
        m_failures << target + QLatin1Char('\n') + reason;
    }
    void setNotTried(const QStringList& paths)
    {
        std::lock_guard lock(m_mutex);
        m_notTried = paths;
    }
    // The receiver a folder copy tells its failures to; it holds the report.
    static FolderCopyFailure receiver(const std::shared_ptr<CopyReport>& report)
    {
        return [report](const QString& target, const QString& reason) { report->add(target, reason); };
    }

private:
    std::mutex m_mutex;
    QStringList m_failures;
    QStringList m_notTried;
};

// True when both name the same version of a file: the same file, of the same size, written
// and changed at the same times.
bool sameVersion(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec
           && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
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

    // How many files and links were listed, in all or below a folder of the tree.
    int count() const { return int(m_entries.size()); }
    int countBelow(const QString& folder) const
    {
        return int(std::count_if(m_entries.cbegin(), m_entries.cend(),
                                 [&](const Entry& entry) { return ProjectFileOperations::isSameOrInside(entry.path, folder); }));
    }

private:
    struct Entry
    {
        QString path;
        struct stat st;
    };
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
    QStringList failed;
    CopyFolderTree({ path, destination, false,
                     [&](const QString& target, const QString& why) { failed << target + QLatin1Char('\n') + why; }, true });
    if (!failed.isEmpty()) {
        QStringList targets;
        QStringList lines;
        for (const QString& failure : failed) {
            const QString target = failure.section(QLatin1Char('\n'), 0, 0);
            targets << target;
            QString line = target + QStringLiteral(": ") + failure.section(QLatin1Char('\n'), 1);
            // A folder that could not be made takes what it would have held.
            const QFileInfo source(path + target.mid(destination.size()));
            if (target.startsWith(destination + QLatin1Char('/')) && source.isDir() && !source.isSymLink())
                line += FormatText(QStringLiteral("; the folder could not be made, so the %1 in it did not arrive"),
                                   { fileCount(moved.countBelow(source.filePath())) });
            lines << line;
        }
        const int arrived = moved.countArrived(path, destination, targets);
        const int missing = moved.count() - arrived;
        QString left = FormatText(QStringLiteral("Nothing was removed from %1."), { path });
        if (arrived == 1)
            left = FormatText(QStringLiteral("Nothing was removed from %1; the file that arrived stays in %2 as a copy."), { path, destination });
        else if (arrived > 1)
            left = FormatText(QStringLiteral("Nothing was removed from %1; the %2 files that arrived stay in %3 as copies."),
                              { path, QString::number(arrived), destination });
        *reason = (missing > 0 ? FormatText(QStringLiteral("%1 did not arrive in %2:"), { fileCount(missing), destination })
                               : FormatText(QStringLiteral("Not everything arrived in %1:"), { destination }))
                  + QLatin1Char('\n') + lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + left;
        return false;
    }
    *note = moved.removeFromSource(path);
    return true;
}

// Moves a file by a copy through the one file writer over whatever is at the destination;
// the original goes only once the copy is in place, and only while it is still the version
// that was copied: a file that changed meanwhile stays, and the note says so. The reason of a
// failure says what became of both.
bool moveFileByCopy(const QString& path, const QString& destination, bool present, QString* reason, QString* note)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    if (::lstat(native.constData(), &before) != 0) {
        *reason = GetSystemErrorText(errno);
        return false;
    }
    if (!copyFileAtomically(path, destination, reason)) {
        *reason += QLatin1Char('\n')
                   + (present ? FormatText(QStringLiteral("%1 stays where it was, and %2 was not changed."), { path, destination })
                              : FormatText(QStringLiteral("%1 stays where it was."), { path }));
        return false;
    }
    struct stat after {};
    if (::lstat(native.constData(), &after) != 0)
        return true; // gone already
    if (!sameVersion(before, after)) {
        *note = FormatText(QStringLiteral("%1 changed while it was moved; it stays, and %2 holds the copy made before the change."),
                           { path, destination });
        return true;
    }
    if (::unlink(native.constData()) != 0) {
        *reason = FormatText(QStringLiteral("The copy is in place, but the original could not be removed: %1"), { GetSystemErrorText(errno) });
        return false;
    }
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
        return moveFileByCopy(path, destination, true, reason, note);
    }
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(destination).constData()) == 0)
        return true;
    const int error = errno;
    if (error != EXDEV) {
        *reason = GetSystemErrorText(error) + QLatin1Char('\n') + FormatText(QStringLiteral("%1 stays where it was."), { path });
        return false;
    }
    // Another file system: a copy, and the original goes once the copy is whole.
    if (!fromFolder)
        return moveFileByCopy(path, destination, false, reason, note);
    const MovedTree moved(path);
    QString firstFailure;
    if (const int copyError = CopyFolderTree({ path, destination, true, [&](const QString& target, const QString& why) {
                                                  if (firstFailure.isEmpty())
                                                      firstFailure = target + QStringLiteral(": ") + why;
                                              } })) {
        removePath(destination); // the part copied so far: nothing was there before
        *reason = (firstFailure.isEmpty() ? GetSystemErrorText(copyError) : firstFailure) + QLatin1Char('\n')
                  + FormatText(QStringLiteral("Nothing was removed from %1; the part copied to %2 was removed again."), { path, destination });
        return false;
    }
    *note = moved.removeFromSource(path);
    return true;
}

// What a move of several items tells once every item was tried, in one box: each item that
// did not go through whole, with why and what became of it, and what the user's Cancel left
// untried. An item alone is told as its own box would tell it.
class MoveReport
{
public:
    // Not moved: the text of its own box, and the block that names it in a list.
    void failed(const QString& alone, const QString& inList) { m_items.push_back({ alone, inList, true }); }
    // Moved, but something stayed at the old place: the note names it.
    void warned(const QString& note) { m_items.push_back({ note, note, false }); }
    void setNotTried(const QStringList& paths) { m_notTried = paths; }

    // The box, when there is anything to tell; items is how many were moved, folder where to.
    // With staysCut the box says that what was not moved may be pasted again.
    void show(int items, const QString& folder, bool staysCut) const
    {
        const QString retry = staysCut ? QStringLiteral("\n\nWhat was not moved stays cut: Paste again to retry it.") : QString();
        if (m_items.empty()) {
            showNotTriedAlone(m_notTried, retry);
            return;
        }
        const bool error = std::any_of(m_items.cbegin(), m_items.cend(), [](const Item& item) { return item.error; });
        QString text;
        if (m_items.size() == 1) {
            text = m_items.front().alone;
        } else {
            text = FormatText(error ? QStringLiteral("Error: %1 of %2 items were not moved whole into %3:")
                                    : QStringLiteral("%1 of %2 items were not moved whole into %3:"),
                              { QString::number(m_items.size()), QString::number(items), folder });
            for (const Item& item : m_items)
                text += QStringLiteral("\n\n") + item.inList;
        }
        if (!m_notTried.isEmpty())
            text += QStringLiteral("\n\n") + notTriedLines(m_notTried);
        text += retry;
        PromptService::messageBox(text, PromptService::MB_OK | (error ? PromptService::MB_ICONERROR : PromptService::MB_ICONWARNING));
    }

private:
    struct Item
    {
        QString alone;
        QString inList;
        bool error;
    };
    std::vector<Item> m_items;
    QStringList m_notTried;
};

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
    // A move only while the clipboard still holds the list this tree cut. What was not moved
    // whole stays cut, so that Paste again retries it.
    if (m_pane.tree()->clipboardHoldsCutList()) {
        QStringList notMoved;
        moveInto(paths, target, &notMoved);
        if (notMoved.isEmpty()) {
            m_pane.tree()->clearCutState();
            QApplication::clipboard()->clear();
        } else {
            m_pane.tree()->copyFilesToClipboard(notMoved, true);
        }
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
        showError(subfolderRefusal());
        return;
    }
    if (settings)
        settings->setLastBrowseFolder(chosen);
    const QString destination = joinPath(target->getPath(), GetFileName(chosen));
    // The folder is shown at once; the copy runs on its own threads and the directory
    // watcher shows what it writes.
    QDir().mkpath(destination);
    showPathInModel(destination);
    CopyFolderTreeThread({ chosen, destination, false, CopyReport::receiver(std::make_shared<CopyReport>()) });
}

bool ProjectFileOperations::copyInto(const QStringList& paths, AdmFolder* target)
{
    const QString targetPath = target->getPath();
    // Every item is tried; what failed, here and on the folder copies' threads, is told in
    // one box once the last copy is done.
    auto report = std::make_shared<CopyReport>();
    bool whole = true;
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths[i];
        if (isSameOrInside(targetPath, path)) {
            report->add(path, subfolderRefusal());
            whole = false;
            continue;
        }
        const QString destination = joinPath(targetPath, GetFileName(path));
        if (QFileInfo::exists(destination)) {
            if (askOverwrite(destination) != PromptService::IDYES) {
                report->setNotTried(paths.mid(i));
                return false;
            }
        }
        if (QFileInfo(path).isDir()) {
            // Files already in a folder of that name are replaced one by one, each only once
            // its copy is whole.
            CopyFolderTreeThread({ path, destination, false, CopyReport::receiver(report) });
            showPathInModel(destination);
            continue;
        }
        QString reason;
        if (copyFileAtomically(path, destination, &reason)) {
            showPathInModel(destination);
        } else {
            report->add(destination, reason);
            whole = false;
        }
    }
    return whole;
}

bool ProjectFileOperations::moveInto(const QStringList& paths, AdmFolder* target, QStringList* notMoved)
{
    const QString targetPath = target->getPath();
    MoveReport report;
    QStringList left;
    bool whole = true;
    for (int i = 0; i < paths.size(); ++i) {
        const QString& path = paths[i];
        const QString destination = joinPath(targetPath, GetFileName(path));
        if (QDir::cleanPath(destination) == QDir::cleanPath(path)) {
            whole = false; // there already
            continue;
        }
        const QString stays = FormatText(QStringLiteral("%1 stays where it was."), { path });
        if (isSameOrInside(targetPath, path)) {
            report.failed(subfolderRefusal(), path + QLatin1Char('\n') + QLatin1String(SubfolderRefusal) + QLatin1Char(' ') + stays);
            left << path;
            continue;
        }
        const bool present = QFileInfo::exists(destination) || QFileInfo(destination).isSymLink();
        if (present) {
            if (askOverwrite(destination) != PromptService::IDYES) {
                left << paths.mid(i);
                report.setNotTried(paths.mid(i));
                whole = false;
                break;
            }
            // Never replace a destination that holds what is being moved.
            if (isSameOrInside(path, destination)) {
                report.failed(errorText(OverwriteRefusal), path + QLatin1Char('\n') + QLatin1String(OverwriteRefusal) + QLatin1Char(' ')
                                                               + FormatText(QStringLiteral("%1 holds it."), { destination }) + QLatin1Char(' ') + stays);
                left << path;
                continue;
            }
        }
        const bool folderMerge = present && QFileInfo(path).isDir() && !QFileInfo(path).isSymLink();
        QString reason;
        QString note;
        if (!moveOver(path, destination, present, &reason, &note)) {
            if (present && !folderMerge)
                report.failed(errorText(OverwriteRefusal) + QLatin1Char('\n') + reason,
                              path + QLatin1Char('\n') + QLatin1String(OverwriteRefusal) + QLatin1Char('\n') + reason);
            else
                report.failed(FormatText(QStringLiteral("Error: Cannot move %1"), { path }) + QLatin1Char('\n') + reason,
                              path + QLatin1Char('\n') + reason);
            if (folderMerge) { // the files that arrived are shown
                forgetPathInModel(destination);
                showPathInModel(destination);
            }
            left << path;
            continue;
        }
        if (!note.isEmpty())
            report.warned(note);
        if (present)
            forgetPathInModel(destination);
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            left << path; // something stayed: the note says what
        else
            forgetPathInModel(path);
        showPathInModel(destination);
    }
    report.show(int(paths.size()), targetPath, notMoved && !left.isEmpty());
    if (notMoved)
        *notMoved = left;
    return whole && left.isEmpty();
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
