/*
 * Implements the folder node of the project tree, which owns its children in one vector: folders
 * first, then files, each group by name without regard to case. addFolder and addFile look a path
 * up before they make a node, and place new nodes through insertSorted. scanDirectory and
 * addFolder call each other to copy a directory tree into nodes. processFiles walks the same nodes
 * to parse, check or count source files, holding each subfolder open meanwhile, and
 * AddProjectNodeForFile pauses the parse workers while it changes the tree.
 */
#include "project/AdmFolder.h"

#include "project/AdmRef.h"
#include "project/AdmFile.h"
#include "project/ProjectRoles.h"
#include "project/AdmOutput.h"
#include "foundation/PathUtils.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "project/AdmWeb.h"
#include "project/JavaSourceFiles.h"
#include "project/ParserThreadsPause.h"
#include "foundation/KillThreadException.h"
#include "foundation/NameChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

AdmFolder::AdmFolder(AdmBase* parent, int kind) : AdmCustomFile(parent), m_kind(kind) {}

AdmFolder::~AdmFolder()
{
    admExpireHandles(this);
}

// Builds a dotted path by asking the parents first: below a parent that answers "a.b", folder "c"
// gives "a.b.c". An empty answer from the parent adds no leading dot.
QString AdmFolder::getRelativePath() const
{
    const AdmFolder* parent = getParentFolder();
    const QString parentPath = parent ? parent->getRelativePath() : QString();
    return parentPath.isEmpty() ? getFileName() : parentPath + QLatin1Char('.') + getFileName();
}

AdmProject* AdmFolder::getProject() const
{
    AdmFolder* parent = getParentFolder();
    return parent ? parent->getProject() : nullptr;
}

int AdmFolder::childFileKind() const
{
    // The output and web roots are known by their type, the plain folders below them by the kind
    // that childFolderKind passed on when they were made. Both tests are needed for the kind to
    // reach every depth.
    if (dynamic_cast<const AdmOutput*>(this) || m_kind == InOutput)
        return AdmFile::InOutput;
    if (dynamic_cast<const AdmWeb*>(this) || m_kind == InWeb)
        return AdmFile::InWeb;
    return AdmFile::InSourceFolder;
}

int AdmFolder::childFolderKind() const
{
    if (dynamic_cast<const AdmOutput*>(this) || m_kind == InOutput)
        return InOutput;
    if (dynamic_cast<const AdmWeb*>(this) || m_kind == InWeb)
        return InWeb;
    return InSource;
}

AdmCustomFile* AdmFolder::findByPath(const QString& path) const
{
    const QString own = getPath();
    if (pathsEqual(own, path))
        return const_cast<AdmFolder*>(this);
    // The added slash keeps "/p/src2/A.java" from matching the folder "/p/src". Each subfolder
    // repeats the test, so branches that cannot hold the path are left at once.
    if (!ToForwardSlashes(path).startsWith(own + QLatin1Char('/')))
        return nullptr;
    for (const auto& child : m_children) {
        if (pathsEqual(child->getPath(), path))
            return child.get();
        if (auto* folder = dynamic_cast<AdmFolder*>(child.get()))
            if (AdmCustomFile* hit = folder->findByPath(path))
                return hit;
    }
    return nullptr;
}

AdmCustomFile* AdmFolder::findSameFile(const QString& path) const
{
    if (AdmCustomFile* hit = findByPath(path))
        return hit;
    // Symbolic links are resolved on both sides and the rest is put back under the node's own
    // path. If "/p/src" links to "/data/src", then "/data/src/a/B.java" is looked up as
    // "/p/src/a/B.java". A path that does not exist resolves to an empty string and finds nothing.
    const QString realFile = QFileInfo(path).canonicalFilePath();
    const QString realFolder = QFileInfo(getPath()).canonicalFilePath();
    if (realFile.isEmpty() || realFolder.isEmpty() || !realFile.startsWith(realFolder + QLatin1Char('/')))
        return nullptr;
    return findByPath(getPath() + realFile.mid(realFolder.size()));
}

int AdmFolder::findSortedPosition(const QString& fileName, bool isFile) const
{
    // Among "lib", "src", "A.java", "C.java", a file "B.java" passes both folders and "A.java" and
    // gets 3, while a folder "res" stops at "src" and gets 1. A name equal to an existing one goes
    // after it.
    int pos = 0;
    for (int i = 0; i < int(m_children.size()); ++i) {
        const bool childIsFile = !dynamic_cast<const AdmFolder*>(m_children[size_t(i)].get());
        if (childIsFile != isFile) {
            if (!isFile)
                break;      // a folder goes before every file
            pos = i + 1;    // a file goes after every folder
            continue;
        }
        if (m_children[size_t(i)]->getFileName().compare(fileName, Qt::CaseInsensitive) <= 0)
            pos = i + 1;
        else
            break;
    }
    return pos;
}

void AdmFolder::insertSorted(std::unique_ptr<AdmCustomFile> node)
{
    const bool isFile = !dynamic_cast<AdmFolder*>(node.get());
    // The node must have its name by now, since the position comes from it. Changing the name
    // later breaks the order unless the node is taken out and inserted again, as renameChild does.
    const int pos = findSortedPosition(node->getFileName(), isFile);
    m_children.insert(m_children.begin() + pos, std::move(node));
}

std::unique_ptr<AdmCustomFile> AdmFolder::takeChild(AdmCustomFile* node)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it)
        if (it->get() == node) {
            // Ownership passes to the caller, so dropping the result destroys the node. Only
            // direct children are searched; others give null.
            std::unique_ptr<AdmCustomFile> taken = std::move(*it);
            m_children.erase(it);
            return taken;
        }
    return nullptr;
}

bool AdmFolder::hasEntriesOnDisk() const
{
    // Hidden entries count here although scanDirectory skips them, so a folder holding only ".x"
    // answers true and still gets no children.
    return !QDir(getPath())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty();
}

void AdmFolder::scanDirectory(int* counter)
{
    // An empty path would make QDir list the process's current directory.
    if (getPath().isEmpty())
        return;
    // Hidden entries (names beginning with ".") are never part of a project.
    const QFileInfoList entries =
        QDir(getPath()).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    // The unsorted listing is enough, because insertSorted puts each node in its place.
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // The same counter goes down into the subfolders, so one count runs through the whole
            // tree.
            addFolder(entry.fileName(), counter, false);
        } else {
            addFile(entry.fileName(), false, false);
            // A null counter or a value of -1 switches the counting and the progress display off.
            if (counter && *counter != -1) {
                ++*counter;
                // Shown when the count moves, so a folder entry does not repeat a step.
                AdmProject* project = getProject();
                const int total = project ? project->getFileTotal() : 0;
                // With 25 files in total, the display moves at 10, 20 and 25.
                if (*counter % 10 == 0 || *counter == total)
                    roles().progress->showStatusProgress(*counter, total, QStringLiteral("Initializing files..."));
            }
        }
    }
}

AdmFolder* AdmFolder::addFolder(const QString& name, int* counter, bool show)
{
    (void)show; // the project tree fills its items when it expands the folder
    const QString path = getPath() + QLatin1Char('/') + name;
    AdmFolder* node = nullptr;
    if (AdmCustomFile* existing = findByPath(path)) {
        node = dynamic_cast<AdmFolder*>(existing);
        // A file node of that name, or a path that leads back to this folder, gives null instead
        // of a second node.
        if (!node || node == this)
            return nullptr;
    } else {
        auto made = std::make_unique<AdmFolder>(this, childFolderKind());
        made->changeFileName(name);
        node = made.get();
        insertSorted(std::move(made));
        // Only folders of the source kind are packages. The package path "a/b" is registered as
        // "a.b", together with the path of the source folder it belongs to.
        if (node->getKind() == InSource) {
            AdmProject* project = getProject();
            AdmSource* source = getSourceFolder();
            if (project && source && project->packageManager()) {
                QString package = node->getPackagePath();
                package.replace(QLatin1Char('/'), QLatin1Char('.'));
                project->packageManager()->registerSourcePackage(package, source->getPath());
            }
        }
    }
    // Only a node without children is filled from disk, so calling this for a folder already read
    // does not scan it again.
    if (node->hasEntriesOnDisk() && node->children().empty())
        node->scanDirectory(counter);
    return node;
}

AdmFile* AdmFolder::addFile(const QString& name, bool show, bool parse)
{
    (void)show;
    (void)parse; // parsing belongs to the project's parse workers
    const QString path = getPath() + QLatin1Char('/') + name;
    // An existing file node is returned as it is; a folder of that name gives null.
    if (AdmCustomFile* existing = findByPath(path))
        return dynamic_cast<AdmFile*>(existing);
    auto made = std::make_unique<AdmFile>(this, childFileKind());
    AdmFile* node = made.get();
    node->changeFileName(name);
    insertSorted(std::move(made));
    // Binding goes by the node's path, so it has to come after the name is set.
    node->bindOpenDocument();
    return node;
}

AdmCustomFile* AdmFolder::addFoundEntry(const QFileInfo& entry, bool show, bool parse)
{
    if (entry.isDir())
        return addFolder(entry.fileName(), nullptr, show);
    return addFile(entry.fileName(), show, parse);
}

void AdmFolder::renameChild(AdmCustomFile* node, const QString& newFileName)
{
    // The node leaves the vector before its name changes, since the sort order depends on the
    // name. The local pointer keeps it alive until it is inserted again; a node that is no child
    // of this folder is renamed but not inserted.
    std::unique_ptr<AdmCustomFile> taken = takeChild(node);
    node->changeFileName(newFileName);
    if (taken)
        insertSorted(std::move(taken));
    if (node->getTreeItem() && roles().tree->hasProjectTree())
        roles().tree->setTreeItemText(node->getTreeItem(), newFileName);
}

void AdmFolder::removeTreeItem(bool remove)
{
    const int handle = openLockHandle();
    if (handle >= 0) {
        // The children move to a local vector first, so this folder already has none while their
        // own removal runs. They are destroyed before the handle is closed.
        std::vector<std::unique_ptr<AdmCustomFile>> children = std::move(m_children);
        m_children.clear();
        for (auto& child : children)
            child->removeTreeItem(false);
        children.clear();
        closeLockHandle(handle);
    }
    AdmCustomFile::removeTreeItem(remove);
}

int AdmFolder::openLockHandle() const
{
    // O_DIRECTORY makes the call fail when the path is no directory, and O_CLOEXEC keeps the
    // descriptor from programs the process executes. The result is negative on failure; otherwise
    // the caller has to pass it to closeLockHandle.
    return ::open(QFile::encodeName(getPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

static void throwWhenStopped(const std::vector<const std::atomic<bool>*>& stopFlags)
{
    // Null entries are skipped. The exception leaves all levels of processFiles at once, so a stop
    // needs no return value of its own.
    for (auto it = stopFlags.rbegin(); it != stopFlags.rend(); ++it)
        if (*it && (*it)->load(std::memory_order_relaxed))
            throw KillThreadException();
}

bool AdmFolder::processFiles(Operation operation, bool full, bool onlyOutdated, int* counter,
                             const std::vector<const std::atomic<bool>*>& stopFlags)
{
    bool result = true;
    // A failed file or subfolder only turns the result to false; the walk goes on with the rest.
    for (const auto& child : m_children) {
        if (auto* folder = dynamic_cast<AdmFolder*>(child.get())) {
            const int handle = folder->openLockHandle();
            // A subfolder that cannot be opened is passed over and does not count as a failure.
            if (handle < 0)
                continue;
            // Closing in a destructor releases the handle also when a stop exception passes
            // through; a plain call after the recursion would be missed then.
            struct Closer {
                const AdmFolder* folder;
                int handle;
                ~Closer() { folder->closeLockHandle(handle); }
            } closer{folder, handle};
            if (!folder->processFiles(operation, full, onlyOutdated, counter, stopFlags))
                result = false;
            continue;
        }
        auto* file = dynamic_cast<AdmFile*>(child.get());
        if (!file || !IsParsedSourceFile(GetFileExtension(file->getFileName()), false))
            continue;
        switch (operation) {
        case ParseFiles: {
            throwWhenStopped(stopFlags);
            AdmProject* project = file->getProject();
            // An open document is parsed by its editor, from its own text; a wait for the
            // complete parse has it parsed now.
            AdmBoundDocument* doc = file->getDocument();
            if (doc && !(project && project->isParsingOpenDocuments()))
                break;
            // This has to be asked before the parse, which brings the file up to date. Only
            // outdated files move the count here; the others are what CountUpToDate counts.
            if (counter && file->isParseOutdated()) {
                ++*counter;
                if (project) {
                    project->setParsedCount(*counter);
                    project->applyParsePriority();
                }
            }
            if (doc) {
                if (!onlyOutdated || file->isParseOutdated())
                    doc->parseDocumentText();
            } else if (!file->parse(full, onlyOutdated, false, stopFlags)) {
                result = false;
            }
            // A parse ended by a stop flag reports success, so the flags are asked again here to
            // keep the walk from going on to the next file.
            throwWhenStopped(stopFlags);
            break;
        }
        case CheckErrors:
            throwWhenStopped(stopFlags);
            file->checkErrors(stopFlags);
            break;
        case CountUpToDate:
            if (counter && !file->isParseOutdated())
                ++*counter;
            break;
        default:
            break;
        }
    }
    return result;
}

int AdmFolder::collectJavaFiles(QString& list) const
{
    // The disk, not the nodes: a folder the tree has not read yet still has its sources.
    const QStringList files = JavaSourceFiles::below(getPath());
    for (const QString& path : files)
        list += QLatin1Char('"') + path + QStringLiteral("\"\n");
    return int(files.size());
}

QString AdmFolder::listJavaFiles() const
{
    QString lines;
    collectJavaFiles(lines);
    QString out;
    // Splitting at line ends keeps paths with spaces whole. Each stays in its quotes and is
    // followed by one space, the last one too.
    for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        out += line + QLatin1Char(' ');
    return out;
}

AdmFile* AddProjectNodeForFile(AdmFolder* folder, const QString& path)
{
    if (!folder || !path.startsWith(folder->getPath() + QLatin1Char('/')))
        return nullptr;
    // The folders between (a new package's) get their nodes first.
    const QStringList parts = path.mid(folder->getPath().size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // This happens when the path is the folder's own with nothing but slashes after it.
    if (parts.isEmpty())
        return nullptr;
    // The project's parse workers walk these nodes (a pass's error check goes on after the
    // wait for the parse has ended): they wait while the nodes come, and go on afterwards.
    const ParserThreadsPause pause(folder->getProject());
    AdmFolder* holder = folder;
    // The last part is the file name and is left out. For "/p/src/a/b/C.java" under "/p/src" the
    // loop handles "a" and "b"; if a file node already has such a name, addFolder gives null and
    // the loop ends.
    for (qsizetype i = 0; i + 1 < parts.size() && holder; ++i) {
        auto* next = dynamic_cast<AdmFolder*>(holder->findByPath(holder->getPath() + QLatin1Char('/') + parts[i]));
        holder = next ? next : holder->addFolder(parts[i], nullptr, true);
    }
    // A folder added above may have read its directory and made this file's node already; addFile
    // then returns that node.
    return holder ? holder->addFile(parts.last(), true, false) : nullptr;
}
