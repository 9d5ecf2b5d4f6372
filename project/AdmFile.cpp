/*
 * Links a file node to its source model and to the document open on it. createSourceInfo picks the
 * model from the file's extension and its place in the project, and a rename that changes the file
 * type replaces it. parse and checkErrors first open the file and pass over what is not a regular
 * file, then run the model and send its error state to the project tree. The document pointer is
 * read and set under one lock shared by all file nodes, and the destructor undoes the binding.
 */
#include "project/AdmFile.h"
#include "foundation/RegularFile.h"
#include "project/CPreCompileJspMap.h"

#include "project/AdmRef.h"
#include "project/AdmFileTypes.h"
#include "project/AdmJavaSource.h"
#include "project/CGlobalSetting.h"
#include "codemodel/PackageManager.h"
#include "foundation/FileUtils.h"
#include "foundation/NameChecks.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmFolder.h"
#include "project/AdmGroup.h"
#include "project/AdmOutput.h"
#include "foundation/PathUtils.h"
#include "project/AdmProject.h"
#include "project/AdmSource.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

AdmFile::AdmFile(AdmBase* parent, int kind)
    : AdmCustomFile(parent), m_kind(kind), m_jspMap(std::make_unique<CPreCompileJspMap>())
{
}

AdmFile::~AdmFile()
{
    admExpireHandles(this);
    AdmBoundDocument* doc = getDocument();
    if (doc) {
        // The document drops its pointer to this node before the node is gone. If the file no
        // longer exists on disk, the document is marked modified, because its text is then not
        // saved under that path.
        doc->removeBoundNode(this);
        if (deletedOnDisk || !QFileInfo::exists(doc->documentPath()))
            doc->setDocumentModified();
    }
    // The source object was created with a reference to this node, so the node's share of it is
    // released while the node's members still exist.
    m_source.reset();
}

std::recursive_mutex& AdmFile::documentLock()
{
    // The lock is recursive so that a thread already holding it can still call getDocument or
    // setDocument.
    static std::recursive_mutex lock;
    return lock;
}

AdmBoundDocument* AdmFile::getDocument() const
{
    std::lock_guard<std::recursive_mutex> guard(documentLock());
    return m_document;
}

void AdmFile::setDocument(AdmBoundDocument* document)
{
    std::lock_guard<std::recursive_mutex> guard(documentLock());
    m_document = document;
}

void AdmFile::bindOpenDocument()
{
    AdmBoundDocument* doc = roles().documents->findOpenDocument(getPath());
    if (!doc)
        return;
    // The link is made in both directions; the destructor relies on this when it asks the document
    // to remove the node.
    setDocument(doc);
    doc->addBoundNode(this);
}

void AdmFile::changeFileName(const QString& newFileName)
{
    const QString oldExt = GetFileExtension(getFileName());
    AdmCustomFile::changeFileName(newFileName);
    if (!oldExt.isEmpty()) {
        AdmFileTypes& types = CGlobalSetting::getInstance()->fileTypes();
        // Renaming A.java to A.txt drops the Java model if the two extensions belong to different
        // file types. Without the reset, createSourceInfo would keep the old model, since it does
        // nothing when one exists.
        if (types.findByFileName(oldExt) != types.findByFileName(GetFileExtension(newFileName)))
            m_source.reset();
    }
    if (!m_source)
        createSourceInfo();
    if (m_source)
        m_source->setFilePath(getPath());
    if (newFileName.compare(QLatin1String("build.xml"), Qt::CaseInsensitive) == 0)
        m_antBuildFile = true;
}

std::shared_ptr<ProjectSourceObject> AdmFile::createJavaSource()
{
    // The model of a project source lives in the project's own package manager.
    AdmProject* project = getProject();
    // Without a project, or with a package manager that is not this binding, the cast gives null
    // and the general code model makes the source.
    if (auto* binding = dynamic_cast<AdmPackageManagerBinding*>(project ? project->packageManager() : nullptr))
        return std::make_shared<AdmJavaSource>(*this, binding->codeModel(), binding->parseNotificationSink());
    return roles().codeModel->createSourceObject(*this, ProjectSourceObject::Java);
}

void AdmFile::createSourceInfo()
{
    if (m_source)
        return;
    if (getProject()) {
        // The extension keeps its dot and is lowered, so Page.JSP is treated as .jsp. A .java file
        // gets a model only inside a source folder; with no model, parse and checkErrors have
        // nothing to run.
        const QString ext = GetFileExtension(getFileName()).toLower();
        if (ext == QLatin1String(".jsp"))
            m_source = roles().codeModel->createSourceObject(*this, ProjectSourceObject::Jsp);
        else if (ext == QLatin1String(".html") || ext == QLatin1String(".htm") || ext == QLatin1String(".xml") ||
                 ext == QLatin1String(".asp") || ext == QLatin1String(".php"))
            m_source = roles().codeModel->createSourceObject(*this, ProjectSourceObject::Html);
        else if (ext == QLatin1String(".js"))
            m_source = roles().codeModel->createSourceObject(*this, ProjectSourceObject::JavaScript);
        else if (ext == QLatin1String(".java") && m_kind == InSourceFolder)
            m_source = createJavaSource();
    } else if (m_kind == Outside && !getParent()) {
        // A lone file with no parent is taken as Java whatever its extension is.
        m_source = roles().codeModel->createSourceObject(*this, ProjectSourceObject::StandaloneJava);
    }
}

AdmProject* AdmFile::getProject() const
{
    if (AdmSource* source = getSourceFolder())
        return source->getProject();
    if (AdmFolder* folder = getParentFolder())
        return folder->getProject();
    return nullptr;
}

bool AdmFile::moveTo(const QString& newPath)
{
    const QString oldPath = getPath();
    if (oldPath == newPath)
        return true;
    if (!QFile::rename(oldPath, newPath)) {
        return false;
    }
    // An open document follows a rename within its folder: one at /p/a/A.java takes the path
    // /p/a/B.java, but a move to /p/b leaves its path as it was.
    if (AdmBoundDocument* doc = getDocument())
        if (pathsEqual(GetFolderOfPath(doc->documentPath()), GetFolderOfPath(newPath)))
            doc->takePath(newPath);
    updatePackageAfterMove(newPath);
    // This must follow updatePackageAfterMove, because bindOpenDocument searches by getPath, which
    // gives the new path only once the node is renamed.
    if (getDocument() == nullptr)
        bindOpenDocument();
    return true;
}

int AdmFile::openLockHandle() const
{
    // Never waits: a named pipe in a source folder opens at once (and is then passed over).
    return ::open(QFile::encodeName(getPath()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

namespace {

// Only a regular file is parsed or checked: a pipe or a device under a source's name is
// passed over.
bool holdsRegularFile(int handle)
{
    struct stat st {};
    return handle >= 0 && ::fstat(handle, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool AdmFile::closeLockHandle(int handle) const
{
    return handle >= 0 && ::close(handle) == 0;
}

bool AdmFile::isModified() const
{
    AdmBoundDocument* doc = getDocument();
    return doc && doc->isDocumentModified();
}

bool AdmFile::saveFile(bool ask)
{
    if (AdmBoundDocument* doc = getDocument())
        return doc->saveDocument(ask);
    // Without an open document there is nothing unsaved, so a plain save succeeds at once. With
    // ask set, the file is copied to the chosen name and the node keeps its own path; a cancelled
    // prompt gives false.
    if (!ask)
        return true;
    const QString target = roles().prompts->askSaveFileName(getPath(), QString(), QStringLiteral("(*.*)|*.*||"));
    if (target.isEmpty())
        return false;
    // A file at the target is replaced only by a whole copy.
    QString reason;
    if (copyFileAtomically(getPath(), target, &reason))
        return true;
    roles().prompts->showMessage(QStringLiteral("Error: Unable to save ") + target + QLatin1Char('\n') + reason, ProjectPrompts::ErrorIcon);
    return false;
}

bool AdmFile::isTextFile() const
{
    const QFileInfo info(getPath());
    // The time is taken before the content is read, so a file written during the test shows a
    // newer time on the next call and is tested again.
    const QDateTime modified = info.lastModified();
    // The state is 0 before the first test, 1 for text and 2 for anything else.
    if (m_textState != 0 && modified == m_textTestTime)
        return m_textState == 1;
    RegularFile f;
    bool text = true;
    if (f.open(getPath(), -1)) {
        // UTF-16 text is full of zero bytes: its mark tells it from a binary file.
        QByteArray block(4096, '\0');
        qint64 got = f.read(block.data(), 3);
        block.resize(qMax<qint64>(got, 0));
        if (block.startsWith("\xFF\xFE") || block.startsWith("\xFE\xFF")) {
            m_textState = 1;
            m_textTestTime = modified;
            return true;
        }
        if (!block.startsWith("\xEF\xBB\xBF"))
            text = !block.contains('\0');
        // With full reads, a file of 10000 bytes comes in as 3, 4096, 4096 and 1805 bytes, then 0
        // ends the loop. A zero byte ends it earlier as not text, and a read error counts as the
        // end. An empty file is text.
        while (text && got > 0) {
            block.resize(4096);
            got = f.read(block.data(), 4096);
            block.resize(qMax<qint64>(got, 0));
            text = !block.contains('\0');
        }
    } else if (f.systemError() == EINVAL || f.systemError() == EISDIR) {
        text = false; // a pipe, a device: nothing to search
    }
    m_textState = text ? 1 : 2;
    m_textTestTime = modified;
    return text;
}

// ---------------------------------------------------------------- parsing

AdmJavaSource* AdmFile::getJavaSource() const
{
    // Null both when there is no source object and when it is of another class.
    return dynamic_cast<AdmJavaSource*>(m_source.get());
}

// Seconds since the epoch from the file system itself: the parse workers call this, and a
// QDateTime in local time would reach the C library's time-zone state (not safe beside the UI
// thread's local-time conversions).
static qint64 lastWriteSeconds(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return qint64(info.st_mtime);
}

bool AdmFile::isParseOutdated() const
{
    if (!m_source)
        return false;
    AdmJavaSource* java = getJavaSource();
    if (!java)
        return false; // only Java sources are parsed here
    const int64_t parsed = java->lastParseTime();
    // A parse time of 0 means not parsed yet. With a parse time of 1000, a file written at 1000 is
    // up to date and one written at 1001 is outdated. If the file's time cannot be read it counts
    // as 0 and does not force a parse.
    if (parsed == 0 || lastWriteSeconds(getPath()) > parsed)
        return true;
    // An open document's edits are newer than the file on disk.
    AdmBoundDocument* doc = getDocument();
    return doc && java->info().getParseState().lastParsedTextTick() < doc->lastTextEditTick();
}

bool AdmFile::parseSource(bool full, const StopFlags& stopFlags)
{
    (void)full; // one package manager holds all the project's symbols
    AdmJavaSource* java = getJavaSource();
    // True here means there was nothing to parse, not that a parse took place.
    if (m_kind == Outside || !java || getFileName().isEmpty()
        || !IsParsedSourceFile(GetFileExtension(getFileName()), java->kind() == ProjectSourceObject::JavaScript))
        return true;
    const QString path = getPath();
    java->setFilePath(path);
    // The settings may not exist yet; a tab then counts as 4 columns.
    const int tabWidth = CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance()->tabAndIndent.tabWidth : 4;
    java->info().parse(SourceParseInput::fromFile(path, tabWidth, stopFlags, lastWriteSeconds(path)));
    return true;
}

bool AdmFile::parse(bool full, bool onlyOutdated, bool quiet, const StopFlags& stopFlags)
{
    int handle = -1;
    if (m_kind != Outside) {
        // The handle stays open for the whole parse and is closed on each way out. A file that
        // cannot be opened is skipped and still gives true, so it does not count as a failure.
        handle = openLockHandle();
        if (handle < 0)
            return true;
        if (!holdsRegularFile(handle)) {
            closeLockHandle(handle);
            return true;
        }
    }
    bool result = true;
    if (m_source && (!onlyOutdated || isParseOutdated())) {
        result = parseSource(full, stopFlags);
        if (!quiet)
            postErrorState();
    }
    if (handle >= 0)
        closeLockHandle(handle);
    return result;
}

void AdmFile::checkErrors(const std::vector<const std::atomic<bool>*>& stopFlags)
{
    // A file that cannot be opened returns before postErrorState, so its mark in the tree is left
    // as it was.
    const int handle = openLockHandle();
    if (handle < 0)
        return;
    if (!holdsRegularFile(handle)) {
        closeLockHandle(handle);
        return;
    }
    if (m_source) {
        if (AdmJavaSource* java = getJavaSource(); java && java->info().packageManager) {
            SourceFileInfo::StopFlags flags(stopFlags);
            java->setFilePath(getPath());
            // An open file is its editor's to check; what changed for the project (its class
            // path, another file) may change its marks as well: its imports that found nothing
            // are looked up again, and its editor checks it.
            SourceFileInfo& info = java->info();
            if (!info.checkSemantics(flags, false) && info.getParseState().isOwnedByEditor()) {
                info.resolveImports(flags);
                java->requestEditorCheck();
            }
        }
        postErrorState();
    }
    closeLockHandle(handle);
}

void AdmFile::postErrorState()
{
    const QString ext = GetFileExtension(getFileName());
    // A node without a tree item has nothing to mark, and files in groups show no error state. The
    // extension must also have a registered type and belong to a language that is parsed.
    if (!CGlobalSetting::getInstance()->fileTypes().hasTypeFor(ext) || m_kind == InGroup || !getTreeItem() || !IsParsedSourceFile(ext, true))
        return;
    AdmJavaSource* java = getJavaSource();
    if (!java)
        return;
    roles().tree->postFileErrorState(getTreeItem(), java->hasErrors());
}
