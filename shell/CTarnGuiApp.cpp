#include "shell/CTarnGuiApp.h"
#include "foundation/RegularFile.h"

#include "webmodel/JsTypeLibrary.h"

#include "shell/ShellIds.h"
#include "shell/AppProfile.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/FrameOnScreen.h"
#include "editors/CGenericEditorDoc.h"
#include "editors/CJavaEditorDoc.h"
#include "editors/CSharedDocTemplate.h"
#include "editors/LanguageDocuments.h"
#include "shell/ShellEditorHost.h"
#include "shell/kit/DocTemplate.h"
#include "shell/CBrowserDoc.h"
#include "shell/CSystemBrowserDoc.h"
#include "shell/CSplashDlg.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/ShellDocument.h"
#include "shell/ShellPrompts.h"
#include "shell/SingleInstance.h"
#include "shell/kit/StringTable.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/PackageManager.h"
#include "foundation/FolderCopy.h"
#include "foundation/Log.h"
#include "foundation/PathUtils.h"
#include "foundation/TextFiles.h"
#include "platform/AppFolders.h"
#include "platform/MessageEvent.h"
#include "platform/MessageIds.h"
#include "platform/MessageLayer.h"
#include "project/AdmCompiler.h"
#include "project/AdmFile.h"
#include "project/AdmFileTypes.h"
#include "project/AdmFolder.h"
#include "project/AdmGroup.h"
#include "project/AdmOutput.h"
#include "project/AdmSource.h"
#include "project/AdmWeb.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"

#include <cerrno>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QSettings>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

CTarnGuiApp* g_app = nullptr;

class WaitCursor
{
public:
    WaitCursor()
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor), m_on = true;
    }
    ~WaitCursor()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
    }

private:
    bool m_on = false;
};

// Resource ids of the nine document templates, in registration order.
constexpr int kTemplateIds[9] = { 321, 322, 323, 221, 302, 304, 306, 307, 305 };

} // namespace

CTarnGuiApp::CTarnGuiApp(QObject* parent)
    : QObject(parent)
{
    g_app = this;
}

CTarnGuiApp::~CTarnGuiApp()
{
    if (m_mainFrame)
        delete m_mainFrame.data();
    qDeleteAll(m_externalFiles);
    m_externalFiles.clear();
    m_language.FreeLanguageLibrary();
    if (g_app == this)
        g_app = nullptr;
}

CTarnGuiApp* CTarnGuiApp::instance()
{
    return g_app;
}

QString CTarnGuiApp::programFolder() const
{
    return m_programFolder.isEmpty() ? GetProgramFolder() : m_programFolder;
}

QString CTarnGuiApp::perUserFolder() const
{
    return AppFolders::perUserFolder();
}

QStringList CTarnGuiApp::parseCommandLine(const QStringList& arguments)
{
    QStringList files;
    for (const QString& a : arguments) {
        // A "/" begins every absolute path here, so only "-" marks a switch.
        const QString file = a.startsWith(QLatin1Char('-')) ? a.mid(1) : a;
        // A running instance has another working folder: it gets absolute paths.
        files << (file.trimmed().isEmpty() ? file : QFileInfo(file.trimmed()).absoluteFilePath());
    }
    return files;
}

QStringList CTarnGuiApp::splitHandOff(const QString& text)
{
    return SplitCommandLine(text, 100);
}

bool CTarnGuiApp::InitInstance(const QStringList& arguments)
{
    const QStringList files = parseCommandLine(arguments);

    // Single instance: a running instance takes the files and this start ends here,
    // before anything of the running instance's (its log above all) is touched.
    const QString userFolder = perUserFolder();
    m_instance = std::make_unique<SingleInstance>(userFolder);
    m_instance->lock();
    if (m_instance->previousInstanceRunning()) {
        m_instance->sendHandOff(SingleInstance::buildHandOffText(files));
        m_instance->unlock();
        return false;
    }
    m_started = true;
    LogOpen();
    // The built-in JavaScript library is read once, before any window or worker reads it.
    loadBuiltinJsTypes();

    copyUserFiles();
    // The settings read the program's default files (snippets) from this program folder.
    CGlobalSetting::setSnippetFolders(QString(), programFolder());
    AppProfile::setPath(userFolder + QLatin1Char('/') + QLatin1String(AppProfile::FileName));
    m_language.LoadStartupLanguage();
    registerTemplates();

    CGlobalSetting* settings = CGlobalSetting::getInstance();
    settings->initCodePage();
    // The settings' question about a newer file comes before the main frame exists.
    ShellPrompts startupPrompts;
    if (!settings->loadSettings(startupPrompts))
        return false;

    if (m_showMainWindow && settings->showSplashScreen)
        CSplashDlg::ShowSplashScreen();
    m_mainFrame = new CMainFrame();
    m_mainFrame->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!m_mainFrame->OnCreate()) {
        delete m_mainFrame.data();
        return false;
    }
    m_mainFrame->setAcceptDrops(true);
    connect(m_instance.get(), &SingleInstance::handOffReceived, m_mainFrame, &CMainFrame::OnCopyData);
    connect(this, &CTarnGuiApp::webServerReady, m_mainFrame, &CMainFrame::OnWebServerReady);
    m_instance->publish();
    MessageLayer::setThreadMessageTarget(this);

    QLOG_INFO(GuiConsistency) << "Load user setting";
    settings->loadCompilers();
    // A first start has no JDK profile: the installed JDK becomes the default one, so that
    // a build runs without any hand edit.
    AdmCompiler* jdk = m_mainFrame->defaultJdkProfile();
    if (!jdk)
        jdk = CreateDefaultJdkProfile();
    if (jdk)
        m_mainFrame->roles().codeModel->switchCodeModelJdk(jdk, false);
    settings->loadSnippets(false, startupPrompts);
    settings->loadServers();
    // Values of the settings file that were replaced by their defaults are told once.
    if (const QStringList notices = settings->takeLoadNotices(); !notices.isEmpty())
        startupPrompts.showMessage(notices.join(u'\n'), ProjectPrompts::WarningIcon);

    settings->fileTypes().loadSettings(CGlobalSetting::settingsFilePath());

    readRecentLists();

    m_mainFrame->pane(ShellIds::PaneOutline)->setWindowTitle(LoadResourceString(StringIds::PaneTitleOutline));

    const auto& p = settings->startupWindowPlacement;
    // The window opens on the screen whole, title bar included, also where the screen is
    // smaller than the one it was last placed on (or a large scale makes it so).
    if (p.right > p.left && p.bottom > p.top)
        FrameOnScreen::place(m_mainFrame, QRect(p.left, p.top, p.right - p.left, p.bottom - p.top), m_showMainWindow);
    else
        FrameOnScreen::place(m_mainFrame, QRect(m_mainFrame->pos(), QSize(1024, 768)), m_showMainWindow);
    if (m_showMainWindow) {
        if (p.showCmd == 3)
            m_mainFrame->showMaximized();
        else
            m_mainFrame->show();
    }

    for (const QString& file : files) {
        const QString trimmed = file.trimmed();
        if (trimmed.isEmpty() || refuseFolder(trimmed))
            continue;
        const QString ext = GetFileExtension(trimmed);
        if (ext == QLatin1String(".cws") || ext == QLatin1String(".cwi") || ext == QLatin1String(".cpj"))
            m_mainFrame->openWorkspaceOrProject(trimmed);
        else
            OpenDocumentFile(file);
    }
    if (files.isEmpty() && settings->startupPage)
        m_mainFrame->OnShowStartPage();

    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &CTarnGuiApp::OnIdle);
    return true;
}

namespace {

// Copies every file of the source tree that the target lacks; files there are kept.
void CopyMissingFiles(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isDir())
        return;
    const QDir from(source);
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString to = target + QLatin1Char('/') + from.relativeFilePath(file);
        if (QFileInfo::exists(to))
            continue;
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(file, to);
    }
}

} // namespace

void CTarnGuiApp::copyUserFiles()
{
    const QString user = perUserFolder();
    const QString program = programFolder();
    // Every missing file of the tree is copied; the user's own files are kept.
    CopyMissingFiles(program + QStringLiteral("/StartPage"), user + QStringLiteral("/StartPage"));
    // Each default file of "config" under the name its reader looks for in the per-user folder.
    const QString layout = QStringLiteral("layout_") + QLatin1String(VersionText) + QStringLiteral(".xml");
    const QPair<QString, QString> copies[3] = {
        { layout, layout },
        { QStringLiteral("settings.xml"), QStringLiteral("settings.xml") },
        { QLatin1String(CGlobalSetting::DefaultSnippetFileName), QLatin1String(CGlobalSetting::UserSnippetFileName) } };
    for (const auto& [from, to] : copies)
        if (!QFileInfo::exists(user + QLatin1Char('/') + to))
            QFile::copy(program + QStringLiteral("/config/") + from, user + QLatin1Char('/') + to);
}

void CTarnGuiApp::registerTemplates()
{
    m_templates.clear();
    if (!m_editorHost)
        m_editorHost = std::make_unique<ShellEditorHost>(*this);
    for (int id : kTemplateIds) {
        // Browser pages and the start page are browser views; an editor kind opens in its
        // language's document where there is one, else in the generic editor.
        auto sharedTemplate = std::make_unique<CSharedDocTemplate>(id, DocTemplate::Factory());
        CSharedDocTemplate* t = sharedTemplate.get();
        t->setFactory([this, t, id](DocTemplate*) -> ShellDocument* {
            ShellDocument* document = nullptr;
            if (id == 323)
                document = new CBrowserDoc(t);
            else if (id == 221)
                document = new CSystemBrowserDoc(t);
            else if (id == 322)
                document = new CJavaEditorDoc(t, *m_editorHost);
            else
                document = MakeEditorDocument(id, t, *m_editorHost, LanguageRoles{ nullptr, m_editorHost.get() });
            t->addDocument(document);
            QObject::connect(document, &QObject::destroyed, [t, document] { t->removeDocument(document); });
            return document;
        });
        m_templates.push_back(std::move(sharedTemplate));
    }
}

DocTemplate* CTarnGuiApp::docTemplate(int resourceId) const
{
    for (const auto& t : m_templates)
        if (t->resourceId() == resourceId)
            return t.get();
    return nullptr;
}

void CTarnGuiApp::OnIdle()
{
    if (m_inIdle)
        return;
    m_inIdle = true;
    const QList<CIdleView*> views = m_editorViews;
    for (CIdleView* v : views)
        if (m_editorViews.contains(v))
            v->OnIdleStep();
    if (m_mainFrame)
        m_mainFrame->updateEditorStatusPanes();
    m_inIdle = false;
}

void CTarnGuiApp::AddEditorView(CIdleView* view)
{
    if (!m_editorViews.contains(view))
        m_editorViews.append(view);
}

void CTarnGuiApp::RemoveEditorView(CIdleView* view)
{
    m_editorViews.removeOne(view);
}

int CTarnGuiApp::ExitInstance(int code)
{
    if (!m_started)
        return code; // a second instance leaves the running one's files alone
    QLOG_INFO(GuiConsistency) << "Exiting application...";
    // Folders still being imported are copied whole before the program ends.
    WaitForFolderCopyThreads(60000);
    qDeleteAll(m_externalFiles);
    m_externalFiles.clear();
    // A start that ended before the main frame (the user left at the question about a newer
    // settings file) writes nothing back: that file belongs to the newer version.
    const bool ranFully = m_mainFrame != nullptr;
    if (ranFully)
        writeRecentLists();
    AppFolders::emptyTempFolder();
    if (ranFully && CGlobalSetting::hasInstance())
        CGlobalSetting::getInstance()->saveViewSettings();
    m_editorViews.clear();
    MessageLayer::setThreadMessageTarget(nullptr);
    if (m_mainFrame)
        delete m_mainFrame.data();
    // The settings go after the frame: the projects' workers, which end with the frame's
    // workspace, read them (file types, options) until they have ended.
    if (CGlobalSetting::hasInstance())
        CGlobalSetting::retireInstance();
    m_instance.reset();
    m_started = false;
    return code;
}

// ---------------------------------------------------------------- recent lists

void CTarnGuiApp::readRecentLists()
{
    auto read = [](const QString& section, const QString& entry) {
        QStringList list;
        for (int i = 1; i <= MaxRecent; ++i) {
            const QString v = AppProfile::value(section, entry.arg(i)).toString();
            if (v.isEmpty())
                break;
            list << v;
        }
        return list;
    };
    m_recentWorkspaces = read(QStringLiteral("My Recent Workspaces"), QStringLiteral("Workspace%1"));
    m_recentFiles = read(QStringLiteral("My Recent Files"), QStringLiteral("File%1"));
}

void CTarnGuiApp::writeRecentLists()
{
    auto write = [](const QString& section, const QString& entry, const QStringList& list) {
        auto s = AppProfile::open();
        s->remove(section);
        for (int i = 0; i < list.size() && i < MaxRecent; ++i)
            s->setValue(section + QLatin1Char('/') + entry.arg(i + 1), list.at(i));
        s->sync();
    };
    write(QStringLiteral("My Recent Workspaces"), QStringLiteral("Workspace%1"), m_recentWorkspaces);
    write(QStringLiteral("My Recent Files"), QStringLiteral("File%1"), m_recentFiles);
}

static void addRecent(QStringList& list, const QString& entry)
{
    list.removeIf([&](const QString& e) { return pathsEqual(e, entry); });
    list.prepend(entry);
    while (list.size() > CTarnGuiApp::MaxRecent)
        list.removeLast();
}

void CTarnGuiApp::addRecentWorkspace(const QString& path)
{
    addRecent(m_recentWorkspaces, path);
}

void CTarnGuiApp::addRecentFile(const QString& entry)
{
    RemoveRecentFileEntry(entry.section(QLatin1Char(';'), 0, 0)); // one entry per file
    addRecent(m_recentFiles, entry);
}

void CTarnGuiApp::RemoveRecentFileEntry(const QString& path)
{
    for (qsizetype i = 0; i < m_recentFiles.size(); ++i)
        if (pathsEqual(m_recentFiles.at(i).section(QLatin1Char(';'), 0, 0), path)) {
            m_recentFiles.removeAt(i);
            return;
        }
}

namespace {

// The part of a path below a file or folder path: "" for the path itself, "/B.java" for a
// file in the folder; null when the path is neither.
QString partBelow(const QString& path, const QString& top)
{
    const QString cleanPath = QDir::cleanPath(path);
    const QString cleanTop = QDir::cleanPath(top);
    if (cleanPath == cleanTop)
        return QStringLiteral("");
    if (cleanPath.startsWith(cleanTop + QLatin1Char('/')))
        return cleanPath.mid(cleanTop.size());
    return QString();
}

} // namespace

void CTarnGuiApp::RenameRecentFileEntries(const QString& oldPath, const QString& newPath)
{
    if (oldPath.isEmpty() || newPath.isEmpty())
        return;
    QStringList renamed;
    for (const QString& entry : std::as_const(m_recentFiles)) {
        const qsizetype cut = entry.indexOf(QLatin1Char(';'));
        const QString path = cut < 0 ? entry : entry.left(cut);
        const QString below = partBelow(path, oldPath);
        const QString now = below.isNull() ? entry : QDir::cleanPath(newPath) + below + (cut < 0 ? QString() : entry.mid(cut));
        // One entry per file: a file renamed over another one's name keeps the first place.
        const QString file = now.section(QLatin1Char(';'), 0, 0);
        if (std::none_of(renamed.cbegin(), renamed.cend(), [&](const QString& e) { return pathsEqual(e.section(QLatin1Char(';'), 0, 0), file); }))
            renamed << now;
    }
    m_recentFiles = renamed;
}

void CTarnGuiApp::RemoveRecentFileEntries(const QString& path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return; // still there: a copy renamed over it, or a name that came back
    m_recentFiles.removeIf([&](const QString& entry) { return !partBelow(entry.section(QLatin1Char(';'), 0, 0), path).isNull(); });
}

void CTarnGuiApp::OnOpenRecentWorkspace(int commandId)
{
    const int n = commandId - ShellIds::ID_RECENT_PROJECT_FIRST;
    if (n < 0 || n >= m_recentWorkspaces.size() || !m_mainFrame)
        return;
    const QString path = m_recentWorkspaces.at(n);
    if (m_mainFrame->CloseWorkspace())
        m_mainFrame->openWorkspaceOrProject(path);
}

// ---------------------------------------------------------------- documents

CChildFrame* CTarnGuiApp::FindDocumentFrame(const QString& path, int kind) const
{
    if (!m_mainFrame || !m_mainFrame->mdiArea())
        return nullptr;
    for (QMdiSubWindow* sub : m_mainFrame->mdiArea()->subWindowList())
        if (auto* frame = qobject_cast<CChildFrame*>(sub))
            if (ShellDocument* d = frame->document(); d && d->kind() == kind && sameFile(d->path(), path))
                return frame;
    return nullptr;
}

ShellDocument* CTarnGuiApp::openWithTemplate(DocTemplate* docTemplate, const QString& path, bool visible)
{
    if (!docTemplate || !m_mainFrame)
        return nullptr;
    const QString absolute = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    if (!absolute.isEmpty())
        if (ShellDocument* open = m_mainFrame->FindOpenDocument(absolute); open && open->docTemplate() == docTemplate) {
            m_mainFrame->activateDocument(open);
            return open;
        }
    ShellDocument* document = docTemplate->createDocument();
    if (!document)
        return nullptr;
    if (!absolute.isEmpty() && !document->OnOpenDocument(absolute)) {
        delete document;
        return nullptr;
    }
    m_mainFrame->addDocumentFrame(document, visible);
    return document;
}

ShellDocument* CTarnGuiApp::ViewFileInBrowser(const QString& path)
{
    if (CChildFrame* frame = FindDocumentFrame(QFileInfo(path).absoluteFilePath(), ShellDocument::BrowserDocument)) {
        auto* page = static_cast<CBrowserDoc*>(frame->document());
        page->OnCmdMsg(ShellIds::ID_REFRESH_PAGE);
        m_mainFrame->mdiArea()->setActiveSubWindow(frame);
        return page;
    }
    return openWithTemplate(docTemplate(323), path);
}

ShellDocument* CTarnGuiApp::OpenDocumentFile(const QString& path)
{
    WaitCursor wait;
    const qsizetype semicolon = path.indexOf(QLatin1Char(';'));
    const QString fileName = semicolon >= 0 ? path.left(semicolon) : path;
    const QFileInfo info(fileName);
    if (!info.exists()) {
        PromptService::messageBox(FormatResourceString(StringIds::FileNotFound, { fileName }), PromptService::MB_OK | PromptService::MB_ICONERROR);
        return nullptr;
    }
    if (info.isDir())
        return nullptr;
    {
        // Never opened blind: a named pipe would hold the window until someone writes into it,
        // a device would be read without end.
        RegularFile probe;
        if (!probe.open(fileName)) {
            const bool notAFile = probe.systemError() == EINVAL || probe.systemError() == EFBIG;
            PromptService::messageBox(notAFile ? probe.error() : FormatText(QStringLiteral("%1\r\n is opened by other processes."), { fileName }),
                                      PromptService::MB_OK | PromptService::MB_ICONERROR);
            return nullptr;
        }
    }
    const QString absolute = info.absoluteFilePath();
    DocTemplate* chosen = templateForFile(fileName);
    if (!chosen) // a class file: it opens through the code model's source lookup, not here
        return nullptr;
    if (chosen == docTemplate(304)) {
        // An HTML file open in an editor is not opened again (a browser page of it does not
        // count): its editor comes forward, and no document is given.
        if (CChildFrame* frame = FindDocumentFrame(absolute, ShellDocument::EditorDocument)) {
            m_mainFrame->activateDocument(frame->document());
            return nullptr;
        }
    } else {
        // A file open in any editor comes forward, whatever name reached it.
        for (const auto& t : m_templates) {
            auto* shared = dynamic_cast<CSharedDocTemplate*>(t.get());
            if (!shared || !t->canCreate())
                continue;
            ShellDocument* open = nullptr;
            if (shared->MatchDocType(absolute, &open) == CSharedDocTemplate::yesAlreadyOpen) {
                if (m_mainFrame)
                    m_mainFrame->activateDocument(open);
                return open;
            }
        }
    }
    ShellDocument* document = openWithTemplate(chosen, fileName);
    if (document) {
        document->setChangeState(ShellDocument::Unchanged);
        addRecentFile(recentFileEntry(info.absoluteFilePath()));
    }
    return document;
}

DocTemplate* CTarnGuiApp::templateForFile(const QString& path) const
{
    const QString ext = GetFileExtension(path).toLower();
    if (ext == QLatin1String(".html") || ext == QLatin1String(".htm"))
        return docTemplate(304);
    if (ext == QLatin1String(".jsp"))
        return docTemplate(305);
    if (ext == QLatin1String(".class"))
        return nullptr;
    // Every template in its order, the best match (a later template only when strictly better).
    DocTemplate* chosen = nullptr;
    int best = -1;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const auto& t : m_templates) {
        auto* shared = dynamic_cast<CSharedDocTemplate*>(t.get());
        if (!shared || !t->canCreate())
            continue;
        const int confidence = shared->MatchFileType(absolute);
        if (confidence > best) {
            best = confidence;
            chosen = t.get();
        }
    }
    return chosen;
}

QString CTarnGuiApp::recentFileEntry(const QString& path) const
{
    QString project;
    if (AdmWorkspace* ws = m_mainFrame ? m_mainFrame->workspace() : nullptr)
        for (const auto& p : ws->projects())
            if (p->findSourceFile(path)) {
                project = p->getPath();
                break;
            }
    return path + QLatin1Char(';') + project;
}

bool CTarnGuiApp::refuseFolder(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return false;
    PromptService::messageBox(QStringLiteral("%1\r\nis a folder. Open a file, a project or a workspace.").arg(path),
                              PromptService::MB_OK | PromptService::MB_ICONERROR);
    return true;
}

void CTarnGuiApp::ShutdownCodeModel()
{
    if (!isSymbolsDatabaseReady())
        return;
    GlobalSymbolsDatabase& model = getGlobalSymbolsDatabase();
    model.shutdownSymbolsDatabase();
    // Every loader (the class library's and the projects') ends here, before the application
    // object goes.
    model.stopLoadersAndWait();
}

AdmFile* CTarnGuiApp::AddExternalFile(const QString& path)
{
    auto* node = new AdmFile(nullptr, AdmFile::Outside);
    // A node without a parent keeps its full path as its file name.
    node->setPath(path);
    node->setFileName(path);
    node->setName(GetFileName(path));
    node->createSourceInfo();
    m_externalFiles.append(node);
    return node;
}

void CTarnGuiApp::RemoveExternalFile(AdmFile* node)
{
    if (m_externalFiles.removeOne(node))
        delete node;
}

int CTarnGuiApp::DoMessageBox(const QString& prompt, int style, int helpId)
{
    return PromptService::messageBox(prompt, style, helpId);
}

// ---------------------------------------------------------------- thread messages

bool CTarnGuiApp::event(QEvent* event)
{
    if (MessageEvent* m = MessageEvent::from(event)) {
        if (m->message() == MessageIds::WebServerReady) {
            emit webServerReady(m->wParam());
            return true;
        }
        if (m->message() == MessageIds::OpenFileNode) {
            OnOpenFileNode(m->wParam());
            return true;
        }
    }
    return QObject::event(event);
}

namespace {

// The file node at the address below the folder, when one is there still.
AdmFile* liveFileBelow(const AdmFolder* folder, quintptr address)
{
    if (!folder)
        return nullptr;
    for (const auto& child : folder->children()) {
        if (auto* file = dynamic_cast<AdmFile*>(child.get()); file && quintptr(file) == address)
            return file;
        if (AdmFile* found = liveFileBelow(dynamic_cast<const AdmFolder*>(child.get()), address))
            return found;
    }
    return nullptr;
}

} // namespace

AdmFile* CTarnGuiApp::findLiveFileNode(quintptr address) const
{
    // Compared by address only: the node may be gone since the message was posted.
    for (AdmFile* file : m_externalFiles)
        if (quintptr(file) == address)
            return file;
    AdmWorkspace* workspace = m_mainFrame ? m_mainFrame->workspace() : nullptr;
    if (!workspace || !address)
        return nullptr;
    for (const auto& file : workspace->otherFiles().files())
        if (quintptr(file.get()) == address)
            return file.get();
    for (const auto& project : workspace->projects()) {
        for (const auto& source : project->sourceFolders())
            if (AdmFile* found = liveFileBelow(source.get(), address))
                return found;
        if (AdmFile* found = liveFileBelow(project->outputFolder(), address))
            return found;
        if (AdmFile* found = liveFileBelow(project->webFolder(), address))
            return found;
    }
    return nullptr;
}

void CTarnGuiApp::OnOpenFileNode(quintptr node)
{
    // The node went with the message on its way: nothing to open.
    AdmFile* file = findLiveFileNode(node);
    if (!file || !m_mainFrame)
        return;
    QString path = file->getPath();
    {
        std::lock_guard<std::recursive_mutex> lock(AdmFile::documentLock());
        if (AdmBoundDocument* bound = file->getDocument())
            path = bound->documentPath();
    }
    if (ShellDocument* open = m_mainFrame->FindOpenDocument(path)) {
        m_mainFrame->activateDocument(open);
        return;
    }
    OpenFileOfNode(path);
}
