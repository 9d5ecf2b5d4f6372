/*
 * Builds the program's main window around a tabbed MDI area, with docked panes, menus, toolbars
 * and a status bar, and runs its commands. The constructor makes the role objects without touching
 * widgets; OnCreate must follow, creating docks before their contents and registering command
 * handlers before the first state refresh. A menu, toolbar or shortcut action goes through
 * triggerAction, which asks for the command's state and then offers it to the active child frame
 * before the window's own table. The same state query, repeated twice a second by a timer, keeps
 * buttons, indicators and the title current. The list m_documents, newest first, feeds the tab
 * names, the opened-documents menu, the lookup by path and the checks for outside changes. Closing
 * asks about settings and workspace first and stores the layout before the panes are hidden.
 */
#include "shell/EditorViewSwitches.h"
#include "editors/CGenericEditorDoc.h"
#include "shell/FrameTextSearch.h"
#include "shell/FrameRefactorContext.h"
#include "refactor/ui/EditorOpenDocuments.h"
#include "refactor/ui/PanRefactorPreview.h"
#include "refactor/ui/RefactorPromptService.h"
#include "shell/CMainFrame.h"

#include "rundebug/process/HttpWebServerProbe.h"
#include "shell/FrameOverviewRuler.h"
#include "shell/FrameNavigation.h"
#include "shell/NavigationHistory.h"
#include "shell/FrameSearchContext.h"
#include "assist/ui/SearchSybUtil.h"
#include "rundebug/ui/PanOutputSearch.h"
#include "shell/FrameOutlines.h"
#include "shell/FrameProjectWizards.h"

#include "shell/DynamicMenuControls.h"
#include "shell/FrameBuildRun.h"
#include "shell/FrameDebugger.h"
#include "shell/FrameDocuments.h"
#include "shell/FrameParseProgress.h"
#include "shell/FrameProjectManagerHost.h"
#include "shell/FrameProjectTree.h"
#include "shell/FrameSession.h"
#include "shell/ProgramThreadRegistry.h"
#include "shell/ShellCodeModel.h"
#include "webmodel/HttpScriptFetcher.h"
#include "shell/ShellPrompts.h"
#include "shell/kit/VemtoStatusBar.h"
#include "project/AdmWorkspace.h"
#include "project/CodeModelMainClassFinder.h"
#include "resources/ResourceIds.h"

#include "shell/CChildFrame.h"
#include "shell/DocumentTitleHints.h"
#include "shell/DocumentTabBar.h"
#include "shell/CTarnGuiApp.h"
#include "shell/CommandTable.h"
#include "shell/DocumentNavigator.h"
#include "shell/FrameBookmarks.h"
#include "shell/OutputPaneLauncher.h"
#include "shell/kit/PromptService.h"
#include "shell/VemtoDlgSave.h"
#include "shell/kit/ShellDocument.h"
#include "shell/ShellIds.h"
#include "shell/kit/StringTable.h"

#include "foundation/PathUtils.h"
#include "platform/MessageEvent.h"
#include "platform/MessageIds.h"
#include "project/CGlobalSetting.h"
#include "projectui/PanProperties.h"
#include "rundebug/ui/PanError.h"
#include "rundebug/ui/PanOutputs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMutex>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace ShellIds;

namespace {

// Asked at Exit while a change of the settings could not be written when it was made.
const QString kSaveSettingsQuestion =
    QStringLiteral("Some changes of the settings could not be written when they were made.\nSave the settings now?");
// Shown by settingsSavedForExit with the settings object's last write error in place of %1; the
// exit is given up after it.
const QString kSettingsNotWritten = QStringLiteral("Cannot write the settings: %1");

// One row of the pane table. The title comes from the string table when stringId is not 0,
// otherwise from fixedTitle, so a row with stringId 0 has to carry a fixed title.
struct PaneInfo
{
    // Also the key in m_panes and, as decimal text, the dock's object name.
    int id;
    int stringId; // 0: the title is fixed text
    const char* fixedTitle;
};

// Creation order of the panes.
const PaneInfo kPanes[13] = {
    { PaneProjectManager, StringIds::PaneTitleProjectManager, nullptr },
    { PaneOutline, StringIds::PaneTitleOutline, nullptr },
    { PanePackageView, StringIds::PaneTitlePackageView, nullptr },
    { PaneProperties, StringIds::PaneTitleProperties, nullptr },
    { PaneSearch, StringIds::PaneTitleSearch, nullptr },
    { PaneRefactorPreview, 0, "Refactor Preview" },
    { PaneBookmarks, StringIds::PaneTitleBookmarks, nullptr },
    { PaneError, 0, "Error" },
    { PaneOutputs, StringIds::PaneTitleOutputs, nullptr },
    { PaneLocals, StringIds::PaneTitleLocals, nullptr },
    { PaneCallStack, StringIds::PaneTitleCallStack, nullptr },
    { PaneBreakpoints, StringIds::PaneTitleBreakpoints, nullptr },
    { PaneWatch, 0, "Watch" },
};

// The pane commands of the View menu: { command, pane }.
const QPair<int, int> kPaneCommands[13] = {
    { ID_VIEW_PROJECT_MANAGER, PaneProjectManager }, { ID_VIEW_OUTLINE, PaneOutline }, { ID_VIEW_PACKAGE_VIEW, PanePackageView },
    { ID_VIEW_OUTPUTS, PaneOutputs }, { ID_VIEW_ERROR, PaneError }, { ID_VIEW_SEARCH, PaneSearch },
    { ID_VIEW_REFACTOR_PREVIEW, PaneRefactorPreview }, { ID_VIEW_LOCALS, PaneLocals }, { ID_VIEW_WATCH, PaneWatch },
    { ID_VIEW_CALL_STACK, PaneCallStack }, { ID_VIEW_BREAKPOINTS, PaneBreakpoints }, { ID_VIEW_BOOKMARKS, PaneBookmarks },
    { ID_VIEW_PROPERTIES, PaneProperties },
};

// The freedesktop icon theme the program ships with (a package dependency) backs every
// theme: a desktop without one, or with only "hicolor", takes it as its theme.
void useIconTheme()
{
    // The initialiser of a function-local static runs once, at the first call, and later calls
    // cost nothing. It runs when the first named icon is asked for, not at program load.
    static const bool done = [] {
        // Without a desktop's platform theme (offscreen, a bare X server) Qt looks in its
        // resources only: the XDG data folders hold the installed themes.
        QStringList paths = QIcon::themeSearchPaths();
        // Folders already in the list keep their place and the missing ones go behind them, so the
        // search order that Qt set up still wins.
        for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                               QStandardPaths::LocateDirectory))
            if (!paths.contains(folder))
                paths << folder;
        QIcon::setThemeSearchPaths(paths);
        // Read after the search paths are set. An empty name or "hicolor" is replaced; a real
        // desktop theme keeps its place and gets the fallback theme below for icons it lacks.
        const QString theme = QIcon::themeName();
        if (theme.isEmpty() || theme == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)done;
}

// Looks up a command's icon by its theme name, first as given and then in the "-symbolic" form:
// for a name "edit-copy" the second try is "edit-copy-symbolic". A command without an icon name
// gives a null icon without setting up the theme.
QIcon commandIcon(QStyle* style, int id)
{
    (void)style;
    const QString name = CommandTable::iconName(id);
    if (name.isEmpty())
        return QIcon();
    // Has to come before the lookups below, which search in the paths and the theme that it sets.
    useIconTheme();
    for (const QString& candidate : { name, name + QStringLiteral("-symbolic") })
        if (QIcon::hasThemeIcon(candidate))
            return QIcon::fromTheme(candidate);
    return QIcon(); // the tool button then shows its text, never a blank page
}

// Held just while closeEvent tests and sets m_closing. It must be released before the questions
// that follow: a QMutex is not recursive, so a second close event arriving on the same thread
// during a question would otherwise block for good.
QMutex g_closeMutex;

} // namespace

// Makes the role objects that the window's work is split into and enters them in m_roles. No pane,
// menu or toolbar exists until OnCreate, so m_mdi is tested for null in methods that can run
// earlier.
CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(LoadResourceString(StringIds::AppTitle));
    // Must be set before now() is called on the next line: now() calls m_clock directly, and
    // calling an empty std::function throws.
    m_clock = [] { return QDateTime::currentSecsSinceEpoch(); };
    m_lastWorkspaceSave = m_lastDocumentSave = now();

    m_prompts = std::make_unique<ShellPrompts>(this);
    m_documentRole = std::make_unique<FrameDocuments>(*this);
    m_session = std::make_unique<FrameSession>(*this);
    m_programThreads = std::make_unique<ProgramThreadRegistry>();
    // Takes a reference to the thread registry, which therefore has to be created first.
    m_buildRun = std::make_unique<FrameBuildRun>(*this, *m_programThreads);
    m_parseProgress = std::make_unique<FrameParseProgress>(*this);
    m_tree = std::make_unique<FrameProjectTree>(this);
    // Made before the code model, which receives a plain pointer to it.
    m_parseNotices = std::make_unique<ParseNoticesAdapter>(this);
    m_codeModel = std::make_unique<ShellCodeModel>(m_parseNotices.get());
    // The pages' remote included scripts; the fetcher keeps no state of its own.
    static HttpScriptFetcher scriptFetcher;
    m_codeModel->setScriptFetcher(&scriptFetcher);
    m_mainClasses = std::make_unique<CodeModelMainClassFinder>();
    // m_roles holds plain pointers. The unique_ptr members keep the ownership, and the two static
    // objects live until the program ends, so a user of m_roles must not delete what it finds
    // there.
    m_roles.prompts = m_prompts.get();
    m_roles.documents = m_documentRole.get();
    m_roles.session = m_session.get();
    m_roles.buildRun = m_buildRun.get();
    m_roles.progress = m_parseProgress.get();
    m_roles.tree = m_tree.get();
    m_roles.codeModel = m_codeModel.get();
    m_roles.mainClasses = m_mainClasses.get();
    // The web runs' HTTP; it keeps no state of its own.
    static HttpWebServerProbe webProbe;
    m_roles.webProbe = &webProbe;
    connect(this, &CMainFrame::workspaceChanged, this, &CMainFrame::OnUpdateFrameTitle);
}

// Takes the window down in a fixed order, because child widgets would otherwise be deleted by the
// QObject destructor, after the members they use have gone.
CMainFrame::~CMainFrame()
{
    // Makes updateCommandUI return at once and stops the refresh of the properties pane, both of
    // which signals can still trigger while the windows are being deleted.
    m_destroying = true;
    // Deleting windows changes the active one. Without this, the activation handler would go on to
    // query commands and check files of documents that are about to go.
    if (m_mdi)
        m_mdi->disconnect(this);
    if (m_timer)
        m_timer->stop();
    // The panes outlive this body (they are children); they must not jump through the
    // navigator that dies with the members.
    if (m_outputs)
        m_outputs->setNavigator(nullptr);
    if (m_errorPane)
        m_errorPane->setNavigator(nullptr);
    // The refactoring preview uses the frame's open-documents and prompt roles.
    delete m_refactorPreview;
    m_refactorPreview = nullptr;
    // One order: the debug sessions end, then the views go (their tasks end with them),
    // then the panes that show the model, then the workspace.
    if (m_debugger)
        m_debugger->forgetAllProjects();
    if (m_mdi) {
        // The QPointers turn null when their window is deleted, so a window that went together
        // with an earlier one is met as null, and deleting null does nothing.
        QList<QPointer<QMdiSubWindow>> windows;
        for (QMdiSubWindow* w : m_mdi->subWindowList())
            windows.append(w);
        for (const QPointer<QMdiSubWindow>& w : windows)
            delete w.data(); // a window may take another with it
    }
    // Documents die with their frames; the list must not outlive them.
    m_documents.clear();
    destroyOutlinePanes();
    deleteWorkspace_();
}

// Replaces the source of the time in seconds. The function must be callable, since now() uses it
// before this method returns.
void CMainFrame::setClock(std::function<qint64()> secondsNow)
{
    m_clock = std::move(secondsNow);
    // The intervals count from the moment the clock is set, as from the frame's creation.
    m_lastWorkspaceSave = m_lastDocumentSave = now();
}

qint64 CMainFrame::now() const
{
    return m_clock();
}

// A path set in m_layoutPath takes precedence; an empty one means the default place.
QString CMainFrame::layoutFilePath() const
{
    return m_layoutPath.isEmpty() ? LayoutFile::defaultPath() : m_layoutPath;
}

// Creates the widgets in order of dependence: docks, pane contents, status bar labels, accelerator
// table, handlers, menus, toolbars, shortcuts, layout and last the timers. Anything new that needs
// one of these belongs after it.
bool CMainFrame::OnCreate()
{
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setTabsClosable(true);
    m_mdi->setTabsMovable(true);
    m_mdi->setDocumentMode(true);
    setCentralWidget(m_mdi);
    // The signal can also come with a null window, when no subwindow is active any more. The
    // qobject_cast then gives null, and just the command state is refreshed.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        updateCommandUI();
        // A document whose tab comes to the front looks whether its file changed outside.
        if (auto* frame = qobject_cast<CChildFrame*>(window))
            if (ShellDocument* d = frame->document(); d && d->kind() == ShellDocument::EditorDocument)
                d->CheckExternalChange();
    });
    setDockNestingEnabled(true);

    // Comes before the functions that fill the panes: setPaneWidget does nothing for an id that
    // has no dock yet.
    createPanes();
    createOutputPanes();
    createSearchPane();
    // Set before createStatusBar asks for statusBar(), which would otherwise create a plain
    // QStatusBar. The cast in updateEditorStatusPanes would then fail and no indicator would be
    // greyed.
    setStatusBar(new VemtoStatusBar(this));
    createDebugPanes();
    createBookmarkPane();
    createRefactorPane();
    createOutlinePanes();
    createProjectPanes(); // its selection shows outlines
    createStatusBar();

    // The defaults are kept apart in m_defaultAccels, while load works on the copy in m_accels,
    // which thus starts out filled.
    m_defaultAccels = AccelTable::defaults();
    m_accels = m_defaultAccels;
    AccelTable::load(m_accels);

    // Has to run before the first updateCommandUI. A command with neither an update handler nor a
    // command handler counts as disabled.
    buildMessageMap();
    createMenus();
    createToolbars();
    DynamicMenuControl::install(this);
    // Runs after menus and toolbars have made their actions. A command of the accelerator table
    // that has no action by now is taken as shortcut-only and put on the window itself.
    applyShortcuts();

    arrangeCreatedPanes();
    loadInitialLayout();

    m_timer = new QTimer(this);
    m_timer->setInterval(MainTimerPeriodMs);
    connect(m_timer, &QTimer::timeout, this, &CMainFrame::OnTimer);
    m_timer->start();

    // Toolbar buttons follow the state as the menus do when they open.
    auto* idle = new QTimer(this);
    // Half a second is the longest that a button normally lags behind a change that nobody
    // reported. Handlers registered with onUpdate run at this rate, so they should be cheap and
    // should not write to widgets without need.
    idle->setInterval(500);
    connect(idle, &QTimer::timeout, this, &CMainFrame::updateCommandUI);
    idle->start();
    // Sets the first state right away instead of leaving the buttons wrong until the timer's first
    // tick.
    updateCommandUI();
    return true;
}

// ---------------------------------------------------------------- panes

QString CMainFrame::paneTitle(int id)
{
    // Searches the table by id; an id that is not in it gives a null string.
    for (const PaneInfo& p : kPanes)
        if (p.id == id)
            return p.stringId ? LoadResourceString(p.stringId) : QString::fromLatin1(p.fixedTitle);
    return QString();
}

// Makes one dock for each row of kPanes, holding an empty placeholder widget. The real contents
// arrive through setPaneWidget, which also disposes of the placeholder.
void CMainFrame::createPanes()
{
    for (const PaneInfo& p : kPanes) {
        auto* dock = new QDockWidget(paneTitle(p.id), this);
        // Qt recognises docks by object name when it saves or restores a window's state. The
        // number stays the same when the title changes with the language.
        dock->setObjectName(QString::number(p.id));
        auto* placeholder = new QWidget(dock);
        placeholder->setObjectName(QStringLiteral("placeholder"));
        dock->setWidget(placeholder);
        m_panes.insert(p.id, dock);
    }
}

QDockWidget* CMainFrame::pane(int id) const
{
    return m_panes.value(id);
}

// Asks isHidden, not isVisible: a pane that is open counts as open even while the main window
// itself is not shown. An id without a dock counts as closed.
bool CMainFrame::isPaneClosed(int id) const
{
    QDockWidget* d = pane(id);
    return !d || d->isHidden();
}

// Showing a dock that shares its place with others can leave it behind another tab; with activate
// set, raise() also brings its tab to the front.
void CMainFrame::showPane(int id, bool activate)
{
    QDockWidget* d = pane(id);
    if (!d)
        return;
    d->show();
    if (activate)
        d->raise();
}

void CMainFrame::closePane(int id)
{
    if (QDockWidget* d = pane(id))
        d->hide();
}

// Puts a widget into a dock and deletes the one it replaces. For an id without a dock the widget
// is left alone and still belongs to the caller.
void CMainFrame::setPaneWidget(int id, QWidget* widget)
{
    if (QDockWidget* d = pane(id)) {
        QWidget* old = d->widget();
        d->setWidget(widget);
        // Deferred to the event loop, as the old widget may still be handling an event. Passing
        // the widget that is already in the dock must not delete it, hence the comparison.
        if (old && old != widget)
            old->deleteLater();
    }
}

// A pane that lies behind another tab is not hidden, so toggling it closes it and does not bring
// it forward.
void CMainFrame::togglePane(int paneId)
{
    if (isPaneClosed(paneId))
        showPane(paneId);
    else
        closePane(paneId);
}

// ---------------------------------------------------------------- status bar

void CMainFrame::createStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    // Makes one label for each status pane and enters it in m_statusPanes, through which the other
    // methods find it. Id 0 is the message pane on the left.
    for (int id : StatusPanes) {
        auto* label = new QLabel(bar);
        label->setObjectName(QString::number(id));
        if (id == 0) {
            // The message pane takes the room the others leave; it does not widen the window
            // (at a scale of 1.5 the window has to fit a 1,600-pixel screen).
            label->setMinimumWidth(0);
            label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
            bar->addWidget(label, 1);
        } else {
            // The pane's id is also a string id: the width of that string, plus 8 pixels, is the
            // least width of the pane. A string 60 pixels wide gives 68. The string is used for
            // measuring and is not shown here.
            const QString sizing = LoadResourceString(id);
            label->setMinimumWidth(label->fontMetrics().horizontalAdvance(sizing) + 8);
            label->setAlignment(Qt::AlignCenter);
            // Permanent widgets sit at the right end and are not covered by the status bar's
            // temporary messages.
            bar->addPermanentWidget(label);
        }
        m_statusPanes.insert(id, label);
    }
    m_statusPanes.value(StatusDebugger)->setText(LoadResourceString(StringIds::DebuggerNotConnected));
    m_statusPanes.value(StatusProgress)->clear();
    m_statusPanes.value(StatusZoom)->setPixmap(QIcon::fromTheme(QStringLiteral("zoom-in"), style()->standardIcon(QStyle::SP_FileDialogContentsView)).pixmap(16, 16));
}

// An unknown pane id gives an empty string, the same as a pane without text.
QString CMainFrame::statusPaneText(int id) const
{
    QLabel* l = m_statusPanes.value(id);
    return l ? l->text() : QString();
}

void CMainFrame::SetDebugStatusText(const QString& text)
{
    if (QLabel* l = m_statusPanes.value(StatusDebugger))
        l->setText(text);
}

// Removes the bar at once and clears the pointer, which resizeEvent tests. The parse marquee and
// the stepped bar share m_progress, so whoever creates one has to call this first.
void CMainFrame::destroyProgress()
{
    if (m_progress) {
        delete m_progress;
        m_progress = nullptr;
    }
}

// Shows a bar without a known end while a parse runs. It takes the place of a stepped bar if one
// is showing.
void CMainFrame::OnParseStarted()
{
    destroyProgress();
    QLabel* host = m_statusPanes.value(StatusProgress);
    m_progress = new QProgressBar(host);
    m_progress->setObjectName(QString::number(StatusProgress));
    m_progress->setRange(0, 0); // marquee
    m_progress->setTextVisible(false);
    // The bar is a plain child of the label and in no layout, so its size is set by hand here and
    // again in resizeEvent.
    m_progress->setGeometry(host->rect());
    m_progress->show();
}

void CMainFrame::OnParseEnded()
{
    destroyProgress();
}

// Shows work in tenths in the progress pane and its text in the message pane. The string after
// messageId has to be the matching completion text. A total of 0 or less is ignored, which also
// keeps the division below from dividing by zero.
void CMainFrame::ShowStatusProgress(int done, int total, int messageId)
{
    if (total <= 0)
        return;
    destroyProgress();
    // Whole tenths, rounded down: 37 of 120 gives 370 / 120 = 3. The product is formed in 64 bits
    // because done * 10 would overflow an int from about 215 million on.
    const int step = int(qint64(done) * 10 / total);
    if (step == m_progressStep)
        return;
    m_progressStep = qMin(step, 10);
    QLabel* host = m_statusPanes.value(StatusProgress);
    m_progress = new QProgressBar(host);
    m_progress->setObjectName(QString::number(StatusProgress));
    m_progress->setRange(0, 10);
    m_progress->setValue(m_progressStep);
    m_progress->setTextVisible(false);
    m_progress->setGeometry(host->rect());
    m_progress->show();
    QString text = LoadResourceString(messageId);
    // At ten tenths the bar goes, the stored step returns to 0 for the next piece of work, and the
    // completion text replaces the running one.
    if (step == 10 && done >= total) {
        destroyProgress();
        m_progressStep = 0;
        // An editor's styling runs at every opening and is over when its text shows: the
        // pane is left empty then, not holding its completion for the rest of the session.
        text = messageId == JavaEditorStrings::InitializingStyle ? QString() : LoadResourceString(messageId + 1);
    }
    if (QLabel* message = m_statusPanes.value(0))
        message->setText(text);
}

// Refits the progress bar to its label, since no layout does it.
void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_progress)
        m_progress->setGeometry(m_statusPanes.value(StatusProgress)->rect());
}

// ---------------------------------------------------------------- commands

QAction* CMainFrame::action(int id)
{
    // There is one QAction per command id, made when first asked for and then shared by menus,
    // toolbars and shortcuts. Setting its state or text once therefore shows in all of these
    // places.
    if (QAction* a = m_actions.value(id))
        return a;
    auto* a = new QAction(CommandTable::caption(id), this);
    a->setObjectName(QString::number(id));
    // The id travels in the action's data: the menu code reads it back from there to query the
    // state and to recognise the lists it has to fill.
    a->setData(id);
    a->setIcon(commandIcon(style(), id));
    a->setShortcutContext(Qt::WindowShortcut);
    // Goes through triggerAction and not straight to a handler, so that the active child frame
    // gets the command first and the state is checked again.
    connect(a, &QAction::triggered, this, [this, id] { triggerAction(id); });
    m_actions.insert(id, a);
    return a;
}

// Runs the command and refreshes the state whether or not it was carried out, so that its effects
// show without waiting for the timer.
void CMainFrame::triggerAction(int id)
{
    routeCommand(id);
    updateCommandUI();
}

// Registers a handler for one id as a range of length one, wrapped to drop the id argument. Tables
// are searched in the order of registration and the first match wins, so a second handler for the
// same id would not run.
void CMainFrame::on(int id, std::function<void()> handler)
{
    m_commands.append({ id, id, [h = std::move(handler)](int) { h(); } });
}

// Both ends belong to the range. The handler receives the actual id and works out the item from
// it.
void CMainFrame::onRange(int first, int last, Handler handler)
{
    m_commands.append({ first, last, std::move(handler) });
}

// Update handlers live in a list of their own. A command without one needs no entry here: it is
// enabled as long as it has a command handler.
void CMainFrame::onUpdate(int id, UpdateHandler handler)
{
    m_updates.append({ id, id, std::move(handler) });
}

void CMainFrame::onUpdateRange(int first, int last, UpdateHandler handler)
{
    m_updates.append({ first, last, std::move(handler) });
}

// Gives a command a caption that is computed each time its state is queried. A later call for the
// same id replaces the earlier one.
void CMainFrame::onCaption(int id, std::function<QString()> caption)
{
    m_captions.insert(id, std::move(caption));
}

// Tells whether the window's own table has an entry for the id; the active child frame is not
// asked.
bool CMainFrame::hasCommandHandler(int id) const
{
    for (const CommandEntry& e : m_commands)
        if (id >= e.first && id <= e.last)
            return true;
    return false;
}

bool CMainFrame::OnCmdMsg(int id)
{
    // The entry is used by reference while its handler runs, so a handler must not register
    // further commands: growing the list could move the entry that is being executed.
    for (const CommandEntry& e : m_commands)
        if (id >= e.first && id <= e.last) {
            e.handler(id);
            return true;
        }
    return false;
}

bool CMainFrame::OnUpdateCmdUI(CmdUI& ui)
{
    for (const UpdateEntry& e : m_updates)
        if (ui.id >= e.first && ui.id <= e.last) {
            e.handler(ui);
            // Set after the handler, so it holds whatever the handler did. updateEditorStatusPanes
            // takes over text just from a handled answer.
            ui.handled = true;
            return true;
        }
    return false;
}

// Gives the state of a command as the window alone sees it, without asking the active child frame.
// queryCommand is the full question.
bool CMainFrame::frameCommandEnabled(int id)
{
    CmdUI ui;
    ui.id = id;
    if (OnUpdateCmdUI(ui))
        return ui.enabled;
    return hasCommandHandler(id);
}

// Asks for a command's state in the order in which routeCommand offers the command: active child
// frame first, then the window's update handlers, then the mere presence of a command handler.
CmdUI CMainFrame::queryCommand(int id)
{
    CmdUI ui;
    ui.id = id;
    const auto caption = m_captions.constFind(id);
    if (CChildFrame* child = activeChildFrame())
        if (child->OnUpdateCmdUI(ui)) {
            // The child's own text has precedence over the registered caption. When the window's
            // update handler answers instead, the caption is not consulted, so such a handler has
            // to set its text itself.
            if (ui.text.isEmpty() && caption != m_captions.constEnd())
                ui.SetText((*caption)());
            return ui;
        }
    if (OnUpdateCmdUI(ui))
        return ui;
    // Reached when nobody gave an answer. A command that only the child frame can carry out is
    // disabled at this point, so the child has to answer its update query for routeCommand to let
    // it through.
    ui.enabled = hasCommandHandler(id);
    if (caption != m_captions.constEnd())
        ui.text = (*caption)();
    return ui;
}

// Asks for the state anew, because a shortcut can arrive before the next refresh has disabled its
// action. Returns false for a disabled command and for one that nobody took.
bool CMainFrame::routeCommand(int id)
{
    if (!queryCommand(id).enabled)
        return false;
    if (CChildFrame* child = activeChildFrame())
        if (child->OnCmdMsg(id))
            return true;
    return OnCmdMsg(id);
}

void CMainFrame::updateCommandUI()
{
    if (m_destroying)
        return;
    // Walks the shared actions with plain iterators. Update and caption handlers must not call
    // action() for an id that has no action yet, since the insertion may invalidate the iterators.
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        // These entries get text and state when their menu opens; asking queryCommand here would
        // overwrite them.
        if (filledByPopup(it.key()))
            continue;
        QAction* a = it.value();
        const CmdUI ui = queryCommand(it.key());
        a->setEnabled(ui.enabled);
        // An action becomes checkable the first time its command reports a check mark and stays
        // so, which lets a later refresh clear the mark again.
        if (a->isCheckable() || ui.checked) {
            a->setCheckable(true);
            a->setChecked(ui.checked);
        }
        if (!ui.text.isEmpty())
            a->setText(ui.text);
    }
    updateEditorStatusPanes();
    OnUpdateFrameTitle();
}

void CMainFrame::updateEditorStatusPanes()
{
    // The active editor view fills them, else the frame's own handler clears them; a
    // disabled indicator is drawn grey.
    auto* bar = qobject_cast<VemtoStatusBar*>(statusBar());
    for (int id : EditorIndicators) {
        // The text is written just when it differs, as this runs on each refresh and a new text
        // makes the label lay out and repaint.
        CmdUI ui = queryCommand(id);
        if (bar)
            bar->setPaneEnabled(id, ui.enabled);
        if (QLabel* l = m_statusPanes.value(id); l && ui.handled && !ui.text.isEmpty() && l->text() != ui.text)
            l->setText(ui.text);
    }
}

void CMainFrame::OnUpdateFrameTitle()
{
    // "document - workspace - program", leaving out what is not there.
    QStringList parts;
    // With a document Item.java in a workspace Shop the title starts "Item.java - Shop - ",
    // followed by the program's name. The setting showFullPath puts the path in place of the
    // title, unless the document has no path yet.
    if (ShellDocument* d = activeDocument()) {
        const bool fullPath = CGlobalSetting::hasInstance() && CGlobalSetting::getInstance()->showFullPath;
        parts << (fullPath && !d->path().isEmpty() ? d->path() : d->title());
    }
    if (m_workspace && !m_workspace->getName().isEmpty())
        parts << m_workspace->getName();
    parts << LoadResourceString(57344);
    const QString title = parts.join(QStringLiteral(" - "));
    // Compared first because the refresh timer comes here twice a second, mostly with the title
    // unchanged.
    if (windowTitle() != title)
        setWindowTitle(title);
}

void CMainFrame::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("Menu Bar"));
    // The menu table is a flat list, and this stack holds the popups that are open at the current
    // entry. Popup adds a menu under the top one, or to the menu bar when the stack is empty, and
    // End takes it off. Popup, Item, Popup, Item, End, End thus gives a menu with one item and one
    // submenu. Items and separators outside a popup are dropped.
    QList<QMenu*> stack;
    for (const CommandTable::MenuEntry& e : CommandTable::mainMenu()) {
        switch (e.kind) {
        case CommandTable::MenuEntry::Popup: {
            QMenu* menu = stack.isEmpty() ? bar->addMenu(e.caption) : stack.last()->addMenu(e.caption);
            // The caption without its mnemonic mark: "&File" is named "File".
            menu->setObjectName(QString(e.caption).remove(QLatin1Char('&')));
            connect(menu, &QMenu::aboutToShow, this, [this, menu] {
                // Fills the lists first, so that the loop below, which asks for the menu's actions
                // afterwards, also sees entries that were just added.
                OnInitCommandsPopup(menu);
                for (QAction* a : menu->actions())
                    if (!a->menu() && !a->isSeparator() && a->data().isValid() && !filledByPopup(a->data().toInt())) {
                        const CmdUI ui = queryCommand(a->data().toInt());
                        a->setEnabled(ui.enabled);
                        if (ui.checked)
                            a->setCheckable(true);
                        if (a->isCheckable())
                            a->setChecked(ui.checked);
                        if (!ui.text.isEmpty())
                            a->setText(ui.text);
                        // Visibility is applied here, when the menu opens; updateCommandUI leaves
                        // it alone.
                        a->setVisible(ui.visible);
                    }
            });
            stack.append(menu);
            break;
        }
        case CommandTable::MenuEntry::End:
            if (!stack.isEmpty())
                stack.removeLast();
            break;
        case CommandTable::MenuEntry::Separator:
            if (!stack.isEmpty())
                stack.last()->addSeparator();
            break;
        case CommandTable::MenuEntry::Item:
            if (!stack.isEmpty()) {
                QAction* a = action(e.id);
                // The first caption of an id is its menu caption; later duplicates share it.
                stack.last()->addAction(a);
            }
            break;
        }
    }
    // The pane, toolbar and view toggles show check marks.
    for (const auto& pc : kPaneCommands)
        action(pc.first)->setCheckable(true);
    // These commands need check marks from the start, before their first checked state would make
    // them checkable.
    for (int id : { ID_TOOLBAR_FILE, ID_TOOLBAR_VIEW, ID_TOOLBAR_BUILD, ID_TOOLBAR_DEBUG, ID_HIDE_ALL_PANES,
                    ID_VIEW_TABS_AND_SPACES, ID_VIEW_LINE_BREAKS, ID_VIEW_LINE_NUMBERS, ID_VIEW_OCCURRENCES,
                    ID_VIEW_CURRENT_LINE, ID_VIEW_INDENT_GUIDE, ID_WRAP_NONE, ID_WRAP_WORDS, ID_WRAP_CHARACTERS,
                    ID_VIEW_ALWAYS_ON_TOP, ID_VIEW_FULL_SCREEN })
        action(id)->setCheckable(true);
}

void CMainFrame::createToolbars()
{
    for (const CommandTable::Toolbar& t : CommandTable::toolbars()) {
        auto* bar = new QToolBar(t.name, this);
        bar->setObjectName(t.name);
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // An id of 0 in a toolbar's list stands for a separator.
        for (int id : t.buttons) {
            if (id == 0) {
                bar->addSeparator();
                continue;
            }
            // The "Debug" toolbar does not show the menu's two Execute buttons.
            if (t.name == QLatin1String("Debug") && (id == ID_RUN_EXECUTE || id == ID_DEBUG_EXECUTE))
                continue;
            bar->addAction(action(id));
        }
        addToolBar(Qt::TopToolBarArea, bar);
        m_toolbars.append(bar);
    }
    // "New File" is a split button with the typed new-file commands.
    if (auto* button = qobject_cast<QToolButton*>(toolbar(QStringLiteral("File"))->widgetForAction(action(ID_NEW_FILE)))) {
        auto* menu = new QMenu(button);
        for (const auto& item : CommandTable::newFileDropDown()) {
            if (item.first == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* a = action(item.first);
            // A separate action with a text of its own, since changing the shared action's caption
            // would change the File menu too. It does not follow the shared action's enabled
            // state; triggerAction checks that when it is chosen.
            auto* entry = menu->addAction(a->icon(), LoadResourceString(item.second));
            entry->setData(item.first);
            connect(entry, &QAction::triggered, this, [this, id = item.first] { triggerAction(id); });
        }
        button->setMenu(menu);
        // The button itself still runs its command; the arrow beside it opens the menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // Run and Debug Run open their profile menus.
    const QPair<int, int> splits[2] = { { ID_RUN, ID_RUN_PROFILES }, { ID_DEBUG_RUN, ID_DEBUG_PROFILES } };
    for (const auto& s : splits)
        if (auto* button = qobject_cast<QToolButton*>(toolbar(QStringLiteral("Debug"))->widgetForAction(action(s.first)))) {
            auto* menu = new QMenu(button);
            menu->addAction(action(s.second));
            button->setMenu(menu);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
}

// Finds a toolbar by object name, which is its name in the table. createToolbars uses the result
// for "File" and "Debug" without a null test, so the table has to keep toolbars of these names.
QToolBar* CMainFrame::toolbar(const QString& name) const
{
    for (QToolBar* t : m_toolbars)
        if (t->objectName() == name)
            return t;
    return nullptr;
}

// Replaces the whole table and puts it into effect at once. closeEvent writes it out through
// AccelTable::save.
void CMainFrame::setAccelerators(const QList<Accel>& table)
{
    m_accels = table;
    applyShortcuts();
}

void CMainFrame::applyShortcuts()
{
    // Collects the keys per command first, because setShortcuts replaces an action's whole list: a
    // command with two keys would otherwise keep just the last. Entries without a valid key
    // sequence are left out.
    QHash<int, QList<QKeySequence>> byCommand;
    for (const Accel& a : m_accels) {
        const QKeySequence seq = AccelTable::toKeySequence(a);
        if (!seq.isEmpty())
            byCommand[a.command].append(seq);
    }
    // Clears the old keys everywhere before setting new ones, so a command that dropped out of the
    // table loses its key and a key that moved does not stay with two actions, which Qt would
    // treat as ambiguous.
    for (QAction* a : std::as_const(m_actions))
        a->setShortcuts({});
    for (auto it = byCommand.constBegin(); it != byCommand.constEnd(); ++it) {
        // Tested before action() is called, since that call creates the action and makes it known.
        // On a later run the action is found here and is not added to the window again.
        const bool known = m_actions.contains(it.key());
        QAction* a = action(it.key());
        if (!known)
            addAction(a); // shortcut-only commands live on the window itself
        a->setShortcuts(it.value());
    }
}

// ---------------------------------------------------------------- message map

void CMainFrame::buildMessageMap()
{
    // File and workspace.
    on(ID_OPEN_FILES, [this] { OnFileOpen(); });
    on(ID_OPEN_PROJECT, [this] { OnOpenWorkspaceOrProject(); });
    on(ID_CLOSE_ALL, [this] { CloseWorkspace(); });
    onUpdate(ID_CLOSE_ALL, [this](CmdUI& ui) { ui.Enable(m_workspace != nullptr); });
    on(ID_SAVE, [this] { OnFileSave(); });
    onUpdate(ID_SAVE, [this](CmdUI& ui) { OnUpdateFileSave(ui); });
    on(ID_SAVE_AS, [this] { OnFileSaveAs(); });
    onUpdate(ID_SAVE_AS, [this](CmdUI& ui) { OnUpdateFileSaveAs(ui); });
    on(ID_SAVE_ALL, [this] { SaveAllModified(true); });
    onUpdate(ID_SAVE_ALL, [this](CmdUI& ui) { OnUpdateSaveAll(ui); });
    // The offset from the first id is the position in m_documents, the same numbering that
    // FillOpenedDocumentsMenu uses: first id plus 2 activates the third entry. An id beyond the
    // end of the list does nothing.
    onRange(ID_OPENED_DOC_FIRST, ID_OPENED_DOC_LAST, [this](int id) {
        const int n = id - ID_OPENED_DOC_FIRST;
        if (n < m_documents.size())
            activateDocument(m_documents.at(n));
    });
    // Goes through closeEvent, so the questions are asked and the exit can still be cancelled.
    on(ID_APP_EXIT, [this] { close(); });

    // Panes.
    for (const auto& pc : kPaneCommands) {
        // Captured by value: the handlers run long after this loop has ended, and each must keep
        // its own pane.
        const int paneId = pc.second;
        on(pc.first, [this, paneId] { togglePane(paneId); });
        onUpdate(pc.first, [this, paneId](CmdUI& ui) { ui.SetCheck(!isPaneClosed(paneId)); });
    }
    onRange(ID_SHOW_PROJECT_MANAGER, ID_SHOW_PACKAGE_VIEW, [this](int id) { OnShowPaneShortcut(id); });

    // Toolbars.
    const QPair<int, const char*> bars[4] = { { ID_TOOLBAR_FILE, "File" }, { ID_TOOLBAR_VIEW, "View" },
                                              { ID_TOOLBAR_BUILD, "Build" }, { ID_TOOLBAR_DEBUG, "Debug" } };
    for (const auto& b : bars) {
        const QString name = QLatin1String(b.second);
        on(b.first, [this, name] {
            if (QToolBar* t = toolbar(name))
                t->setVisible(t->isHidden());
        });
        onUpdate(b.first, [this, name](CmdUI& ui) {
            QToolBar* t = toolbar(name);
            // Reads the toolbar's real state, so the mark is also right after the toolbar was
            // hidden in another way.
            ui.SetCheck(t && !t->isHidden());
        });
    }

    // Layout.
    on(ID_RESET_TOOLBARS, [this] { ResetToolbars(); });
    on(ID_DEFAULT_PANE_LAYOUT, [this] { ApplyDefaultLayout(m_layoutMode); });
    on(ID_HIDE_ALL_PANES, [this] { OnHideAllPanes(); });
    onUpdate(ID_HIDE_ALL_PANES, [this](CmdUI& ui) { ui.SetCheck(allPanesHidden()); });

    // Languages.
    onRange(ID_LANGUAGE_FIRST, ID_LANGUAGE_LAST, [](int id) {
        if (CTarnGuiApp* app = CTarnGuiApp::instance())
            app->languageSupport().OnSelectLanguage(id);
    });

    // Clipboard: the focused window decides.
    onRange(ID_EDIT_CUT, ID_EDIT_PASTE, [this](int id) { OnClipboard(id); });
    on(ID_EDIT_SELECT_ALL, [this] { OnClipboard(ID_EDIT_SELECT_ALL); });
    onUpdateRange(ID_EDIT_CUT, ID_EDIT_PASTE, [this](CmdUI& ui) { OnUpdateClipboard(ui); });
    onUpdate(ID_EDIT_SELECT_ALL, [this](CmdUI& ui) { OnUpdateClipboard(ui); });

    // Status-bar indicators without an editor: empty. Asked on every idle step: an empty
    // label is left alone, as clearing it lays out and repaints the status bar each time.
    for (int id : EditorIndicators)
        onUpdate(id, [this, id](CmdUI& ui) {
            if (QLabel* l = m_statusPanes.value(id); l && (!l->text().isEmpty() || !l->pixmap().isNull()))
                l->clear();
            // The text of ui stays empty, so updateEditorStatusPanes greys the pane and writes
            // nothing into the label.
            ui.Enable(false);
        });

    // These functions add to the same tables. If one of them registers an id that is already
    // there, the earlier entry goes on answering.
    buildWorkspaceCommands();
    buildBuildCommands();
    buildHelpCommands();
    buildDebugCommands();
    buildBookmarkCommands();
    buildProjectUiCommands();
    buildWindowCommands();
    buildSearchCommands();
    buildDocumentCommands();
    buildRefactorCommands();
    buildOptionsCommands();
}

// Shows the pane that a shortcut stands for, unless the parent of a focused tree view takes the
// command for itself.
void CMainFrame::OnShowPaneShortcut(int id)
{
    // A tree control with the focus keeps the keys for its own pane.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->inherits("QTreeView") && focus->parentWidget()) {
        // A dynamic_cast, because CommandTarget is a second base beside the widget class and is
        // reached from the QWidget by a cast across the bases.
        if (auto* target = dynamic_cast<CommandTarget*>(focus->parentWidget()))
            if (target->OnCmdMsg(id))
                return;
    }
    // The handler is registered for a closed range of ids; whichever is neither the project
    // manager's nor the outline's means the package view.
    const int paneId = id == ID_SHOW_PROJECT_MANAGER ? PaneProjectManager : id == ID_SHOW_OUTLINE ? PaneOutline : PanePackageView;
    showPane(paneId);
}

namespace {
// QLineEdit, QTextEdit and QPlainTextEdit have these slots by the same names but no common base
// that declares them, hence a template. Ids other than Cut, Copy and Paste select everything.
template <class Edit>
void clipboardCommand(Edit* edit, int id)
{
    switch (id) {
    case ID_EDIT_CUT: edit->cut(); break;
    case ID_EDIT_COPY: edit->copy(); break;
    case ID_EDIT_PASTE: edit->paste(); break;
    default: edit->selectAll(); break;
    }
}
} // namespace

// Offers the command to the editor, then to the project tree, and last to the focused text field.
// The null second argument asks the first two to carry it out; OnUpdateClipboard passes its CmdUI
// to ask for the state instead.
void CMainFrame::OnClipboard(int id)
{
    if (editorClipboard(id, nullptr) || projectTreeClipboard(id, nullptr))
        return;
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        clipboardCommand(line, id);
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        clipboardCommand(text, id);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        clipboardCommand(plain, id);
}

// Has to ask in the same order and test the same widget kinds as OnClipboard; otherwise the menu
// would offer a command that then does nothing.
void CMainFrame::OnUpdateClipboard(CmdUI& ui)
{
    if (editorClipboard(ui.id, &ui) || projectTreeClipboard(ui.id, &ui))
        return;
    QWidget* focus = QApplication::focusWidget();
    // Only the kind of the focused widget counts here, not whether it has a selection or the
    // clipboard holds text.
    const bool edit = qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus);
    ui.Enable(edit);
}

// ---------------------------------------------------------------- documents

CChildFrame* CMainFrame::addDocumentFrame(ShellDocument* document, bool visible)
{
    auto* frame = new CChildFrame(document);
    // The frame's toolbar gets the window's shared actions through this function, so its buttons
    // follow the same state refresh.
    frame->buildToolbar([this](int id) { return action(id); }, &navigationHistory());
    attachOverviewRuler(frame);
    QTabBar* tabs = m_tabMenu ? m_tabMenu->tabBar() : nullptr;
    // Taken before addSubWindow adds the new tab: PlaceNewTab needs the tab that was active and
    // the number of tabs as they were.
    const int activeTab = tabs ? tabs->currentIndex() : -1, tabCount = tabs ? tabs->count() : 0;
    m_mdi->addSubWindow(frame);
    // The window menu's own keys (Ctrl+F4 closes) would make the frame's accelerators of the
    // same keys ambiguous, so that neither ran: the accelerator table decides.
    if (QMenu* menu = frame->systemMenu())
        for (QAction* a : menu->actions())
            a->setShortcuts({});
    if (m_tabMenu)
        m_tabMenu->PlaceNewTab(activeTab, tabCount);
    // The newest document goes to the front, and the opened-documents menu numbers them in this
    // order. It must be listed before refreshTabNames below, or its name would not be compared
    // with the others.
    m_documents.prepend(document);
    if (m_debugger)
        m_debugger->editorOf(document); // the breakpoint margin and the debugger's markers
    connect(frame, &CChildFrame::documentClosing, this, &CMainFrame::onDocumentClosing);
    connect(frame, &CChildFrame::commandStateChanged, this, [this] { updateCommandUI(); });
    connect(document, &ShellDocument::titleChanged, this, &CMainFrame::OnUpdateFrameTitle);
    connect(document, &ShellDocument::titleChanged, this, &CMainFrame::refreshTabNames);
    // The properties pane showing the document follows its name and path (Save As) and its
    // modified state (a save also changes the size shown).
    const auto showProperties = [this, document] {
        // The document is captured as a plain pointer. It is also the sender of the signals that
        // lead here, and onDocumentClosing cuts those connections.
        if (m_properties && !m_destroying && m_properties->showsDocument(document))
            m_properties->ShowDocumentProperties(document);
    };
    connect(document, &ShellDocument::titleChanged, this, [this, document, showProperties] {
        followDocumentInOutline(document);
        showProperties();
    });
    // Save and its shortcut follow the modified state at once.
    connect(document, &ShellDocument::modifiedChanged, this, [this, showProperties] {
        updateCommandUI();
        showProperties();
    });
    // A project node bound while the file is open (a save into a project folder) shows in the tree.
    if (auto* editorDocument = qobject_cast<CGenericEditorDoc*>(document)) {
        connect(editorDocument, &CGenericEditorDoc::boundFilesChanged, this,
                [this, editorDocument] {
                    FrameProjectWizards::showInProjectTree(*this, editorDocument);
                    followDocumentInOutline(editorDocument);
                });
        // After the save has returned: the save's caller still holds the document.
        connect(editorDocument, &CGenericEditorDoc::savedUnderNewName, this,
                [this, editorDocument] { ReopenInTheKindOfItsFile(editorDocument); }, Qt::QueuedConnection);
    }
    refreshTabNames();
    // When visible is false the frame is added but neither shown nor activated; activateDocument
    // can show it later.
    if (visible) {
        frame->show();
        m_mdi->setActiveSubWindow(frame);
    }
    return frame;
}

// Takes a closing document out of the list and cuts its signals to this window, so nothing here
// reacts to it while it is being destroyed. The names are refreshed afterwards, so a remaining
// file of the same name can go back to its short one.
void CMainFrame::onDocumentClosing(ShellDocument* document)
{
    m_documents.removeAll(document);
    disconnect(document, nullptr, this, nullptr);
    refreshTabNames();
}

// Gives tabs of files with equal names enough of the path to tell them apart. Run it whenever a
// document is added, removed or renamed, as one change can alter the names of others.
void CMainFrame::refreshTabNames()
{
    QList<CChildFrame*> frames;
    QStringList paths;
    for (ShellDocument* d : std::as_const(m_documents))
        if (auto* frame = qobject_cast<CChildFrame*>(d->parent())) {
            frames.append(frame);
            // Documents other than editors add an empty path so that frames, paths and names keep
            // the same index.
            paths.append(d->kind() == ShellDocument::EditorDocument ? d->path() : QString());
        }
    const QStringList names = DocumentTitleHints::distinctNames(paths);
    // A name with a slash carries folders, such as "test/Item.java", and is shown. A plain file
    // name is passed on as empty, which makes the tab show the document's title.
    for (int i = 0; i < frames.size(); ++i)
        frames.at(i)->setDisplayName(names.at(i).contains(QLatin1Char('/')) ? names.at(i) : QString());
}

// Gives the child frame that commands go to, or null before OnCreate, without windows, or when the
// window in front is of another class.
CChildFrame* CMainFrame::activeChildFrame() const
{
    if (!m_mdi)
        return nullptr;
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    // No subwindow is active while another window, such as a dialog, has the activation. The
    // current one still tells which document the user was working in.
    if (!sub && !m_mdi->subWindowList().isEmpty())
        sub = m_mdi->currentSubWindow();
    return qobject_cast<CChildFrame*>(sub);
}

ShellDocument* CMainFrame::activeDocument() const
{
    CChildFrame* f = activeChildFrame();
    return f ? f->document() : nullptr;
}

void CMainFrame::activateDocument(ShellDocument* document)
{
    if (!m_mdi)
        return;
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (auto* frame = qobject_cast<CChildFrame*>(sub); frame && frame->document() == document) {
            m_mdi->setActiveSubWindow(frame);
            // The frame may have been added without being shown.
            frame->show();
            // Also when it was in front already: a jump from a pane types into the text.
            frame->focusView();
            return;
        }
}

ShellDocument* CMainFrame::FindOpenDocument(const QString& path) const
{
    // The whole list is compared by path before files are compared, so a document with the same
    // path wins over an earlier one that reaches the file by a link. Documents without a path are
    // passed over.
    for (ShellDocument* d : m_documents)
        if (!d->path().isEmpty() && pathsEqual(d->path(), path))
            return d;
    // The same file reached by another name (a symbolic link on the way) is the same
    // document: a second editor of it would save over the first one's edits.
    for (ShellDocument* d : m_documents)
        if (!d->path().isEmpty() && sameFile(d->path(), path))
            return d;
    return nullptr;
}

// Counts editor documents; a modified document of another kind does not make this true.
bool CMainFrame::HasModifiedDocuments() const
{
    for (ShellDocument* d : m_documents)
        if (d->kind() == ShellDocument::EditorDocument && d->isModified())
            return true;
    return false;
}

// ---------------------------------------------------------------- close

void CMainFrame::closeEvent(QCloseEvent* event)
{
    {
        QMutexLocker lock(&g_closeMutex);
        // A second request to close, arriving while a question of the first is open, is refused
        // here instead of asking again.
        if (m_closing) {
            event->ignore();
            return;
        }
        m_closing = true;
    }
    CGlobalSetting* settings = CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance() : nullptr;
    // Skipped in full-screen mode, where the geometry would be that of the screen and the
    // placement stored before would be lost.
    if (!m_fullScreen && settings) {
        // The geometry to return to from a maximised state; where Qt has none, the current one
        // serves.
        const QRect g = normalGeometry().isValid() ? normalGeometry() : geometry();
        auto& p = settings->startupWindowPlacement;
        p.showCmd = isMaximized() ? 3 : 1; // minimised and hidden are stored as normal
        p.left = g.left();
        p.top = g.top();
        // QRect::right() is the last column inside, while the stored value is the one after it:
        // left 100 and width 800 give right() 899 and a stored 900. The bottom works the same way.
        p.right = g.right() + 1;
        p.bottom = g.bottom() + 1;
    }
    AccelTable::save(m_accels);
    // The settings question comes first, and cancelling it leaves the workspace open, because
    // CloseWorkspace is then not called. Clearing m_closing lets the user try again later.
    if (!settingsSavedForExit() || !CloseWorkspace()) {
        m_closing = false;
        event->ignore();
        return;
    }
    // Has to come before the docks are hidden below, or the layout would be stored without panes.
    // For the same reason nothing is stored when the user has all panes hidden: the last layout
    // that showed some is kept.
    if (!allPanesHidden())
        saveLayout();
    // Floating docks are windows of their own and would otherwise stay on the screen after the
    // main window.
    for (QDockWidget* d : std::as_const(m_panes))
        d->hide();
    if (m_timer)
        m_timer->stop();
    event->accept();
}

// Returns true when the exit may go on: nothing is unsaved, the user declined to save, or the save
// succeeded. Cancel, or closing the question without a choice that counts as Yes or No, stops the
// exit.
bool CMainFrame::settingsSavedForExit()
{
    CGlobalSetting* settings = CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance() : nullptr;
    if (!settings || !settings->hasUnsavedChanges())
        return true;
    const int answer = PromptService::messageBox(
        kSaveSettingsQuestion, PromptService::MB_ICONQUESTION,
        {{PromptService::IDYES, QStringLiteral("Save ")}, {PromptService::IDNO, QStringLiteral("Don't Save")},
         {PromptService::IDCANCEL, QStringLiteral("Cancel")}});
    if (answer == PromptService::IDNO)
        return true;
    if (answer != PromptService::IDYES)
        return false;
    if (settings->saveUnsavedChanges())
        return true;
    PromptService::messageBox(kSettingsNotWritten.arg(settings->lastWriteError()), PromptService::MB_OK | PromptService::MB_ICONERROR);
    // A failed write stops the exit, so the changes stay in memory and the user can deal with the
    // cause or choose not to save.
    return false;
}

void CMainFrame::changeEvent(QEvent* event)
{
    // The event comes both when the window gains and when it loses the activation; isActiveWindow
    // picks the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Editor documents check their files for outside changes when the program comes back.
        const QList<ShellDocument*> documents = m_documents;
        // Runs over a copy, so the loop stays valid if a check changes m_documents.
        for (ShellDocument* d : documents)
            if (d->kind() == ShellDocument::EditorDocument)
                d->CheckExternalChange();
    }
    QMainWindow::changeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepts whatever carries URLs; dropEvent later sorts out those that are not local files.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // A drop usually comes from another program's window, so this one is brought forward before
    // the files open.
    activateWindow();
    CTarnGuiApp* app = CTarnGuiApp::instance();
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile() && app)
            app->OpenDocumentFile(url.toLocalFile());
    event->acceptProposedAction();
}

// ---------------------------------------------------------------- messages

bool CMainFrame::event(QEvent* event)
{
    // Messages posted as events are handled here by number, with their data in wParam and lParam.
    // Handled ones get the result 0 and go no further; unknown ones pass to the base class with
    // their result untouched.
    if (MessageEvent* m = MessageEvent::from(event)) {
        switch (m->message()) {
        case MessageIds::ProcessEnded: OnProcessEnded(int(m->wParam()), int(m->lParam())); break;
        case MessageIds::FileErrorState: OnFileErrorState(m->wParam(), m->lParam() != 0); break;
        case MessageIds::ParseStarted: OnParseStarted(); break;
        case MessageIds::ParseEnded: OnParseEnded(); break;
        default: return QMainWindow::event(event);
        }
        m->setResult(0);
        return true;
    }
    // QMainWindow makes the tab bars for panes that share a place itself, whenever they are
    // needed. This event for a direct child is where such a bar can be caught and set up; it still
    // goes on to the base class.
    if (event->type() == QEvent::ChildPolished) {
        // The tabs of panes put together show their titles whole ("Outline - Item.java", not
        // "Outline - Item...."), every one of them: a bar that scrolled to show the last tab
        // cut the first one at its left ("utputs"), so the bar does not scroll and its pane
        // area is at least as wide as all its tabs.
        if (auto* tabs = qobject_cast<QTabBar*>(static_cast<QChildEvent*>(event)->child())) {
            tabs->setElideMode(Qt::ElideNone);
            tabs->setUsesScrollButtons(false);
        }
    }
    return QMainWindow::event(event);
}

void CMainFrame::OnFileErrorState(quintptr item, bool hasErrors)
{
    emit fileErrorStateChanged(item, hasErrors);
}

// Takes the arguments handed over as one text: workspace and project files replace the open
// workspace, other files open as documents. An empty text just brings the window forward.
void CMainFrame::OnCopyData(const QString& text)
{
    if (!text.isEmpty()) {
        CTarnGuiApp* app = CTarnGuiApp::instance();
        for (const QString& argument : CTarnGuiApp::splitHandOff(text)) {
            const QString trimmed = argument.trimmed();
            // Blank arguments and folders that the application refuses are passed over; the rest
            // of the list is still handled.
            if (trimmed.isEmpty() || (app && app->refuseFolder(trimmed)))
                continue;
            const QString ext = GetFileExtension(argument);
            if (ext == QLatin1String(".cws") || ext == QLatin1String(".cpj")) {
                CloseWorkspace();
                openWorkspaceOrProject(argument);
            } else if (app) {
                app->OpenDocumentFile(argument);
            }
        }
    }
    // raise() does not restore a minimised window, so it is shown normally first.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// ---------------------------------------------------------------- popups

bool CMainFrame::filledByPopup(int id)
{
    // Marks the entries that are written when their popup opens or that belong to a dynamic menu
    // control. The general refresh has to leave them out, or it would replace their state with the
    // plain answer of queryCommand.
    return (id >= ID_RECENT_PROJECT_FIRST && id <= ID_RECENT_PROJECT_LAST)
           || (id >= ID_RUN_PROFILE_FIRST && id <= ID_RUN_PROFILE_LAST) || id == ID_RUN_PROFILES_LIST
           || (id >= ID_OPENED_DOC_FIRST && id <= ID_OPENED_DOC_LAST) || DynamicMenuControl::ownsId(id);
}

void CMainFrame::OnInitCommandsPopup(QMenu* menu)
{
    // Lists are recognised by the first id of their range, not by the menu's caption, which
    // changes with the language. That first entry must therefore be in the menu table; the fill
    // functions add the others. The tests are independent, so one menu can hold several lists.
    const QList<QAction*> actions = menu->actions();
    auto holds = [&](int id) {
        for (QAction* a : actions)
            if (a->data().toInt() == id)
                return true;
        return false;
    };
    if (holds(ID_RECENT_PROJECT_FIRST))
        FillRecentProjectsMenu(menu);
    if (holds(ID_RECENT_FILE_FIRST))
        FillRecentFilesMenu(menu);
    if (holds(ID_OPENED_DOC_FIRST))
        FillOpenedDocumentsMenu(menu);
}

// Fills a range of shared actions from a list of recent entries. captionOf turns a stored entry
// into the text shown.
void CMainFrame::fillRecentMenu(QMenu* menu, int firstId, const QStringList& entries, int limit, const QString& emptyText,
                                const std::function<QString(const QString&)>& captionOf)
{
    // Hides the whole range first, so entries left from a longer list do not remain. Actions not
    // yet in the menu are appended at the first opening and found there later.
    for (int i = 0; i < CTarnGuiApp::MaxRecent; ++i) {
        QAction* a = action(firstId + i);
        if (!menu->actions().contains(a))
            menu->addAction(a);
        a->setVisible(false);
    }
    QAction* first = action(firstId);
    // An empty list shows its first entry disabled, as a placeholder with emptyText.
    if (entries.isEmpty()) {
        first->setText(emptyText);
        first->setEnabled(false);
        first->setVisible(true);
        return;
    }
    // Bounded by the list, by the user's limit and by the number of reserved ids. Six entries with
    // a limit of four show four, provided MaxRecent is not smaller.
    for (int i = 0; i < entries.size() && i < limit && i < CTarnGuiApp::MaxRecent; ++i) {
        QAction* a = action(firstId + i);
        // The mark before the number makes its first digit the key for the entry. The caption is
        // inserted last, so a percent sign in a file name is not taken for a place to fill.
        a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(captionOf(entries.at(i))));
        // The part before the first ";" is the path; an entry without one is shown whole.
        a->setToolTip(entries.at(i).section(QLatin1Char(';'), 0, 0));
        a->setEnabled(true);
        a->setVisible(true);
    }
}

void CMainFrame::FillRecentProjectsMenu(QMenu* menu)
{
    CTarnGuiApp* app = CTarnGuiApp::instance();
    CGlobalSetting* settings = CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance() : nullptr;
    // Without an application object the list is empty and the placeholder shows; without settings
    // the limit is MaxRecent.
    fillRecentMenu(menu, ID_RECENT_PROJECT_FIRST, app ? app->recentWorkspaces() : QStringList(),
                   settings ? settings->maxRecentWorkspace : CTarnGuiApp::MaxRecent, LoadResourceString(StringIds::RecentProject),
                   [](const QString& entry) { return QFileInfo(entry).fileName(); });
}

void CMainFrame::FillRecentFilesMenu(QMenu* menu)
{
    CTarnGuiApp* app = CTarnGuiApp::instance();
    CGlobalSetting* settings = CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance() : nullptr;
    // An entry is the file's path, ";" and the path of the project it belongs to (may be empty).
    fillRecentMenu(menu, ID_RECENT_FILE_FIRST, app ? app->recentFiles() : QStringList(),
                   settings ? settings->maxRecentFile : CTarnGuiApp::MaxRecent, QStringLiteral("Recent File"),
                   [](const QString& entry) {
                       // Takes everything after the first ";". An entry
                       // "/src/Item.java;/src/shop.cpj" becomes "Item.java [/src/shop.cpj]", and
                       // "/src/Item.java;" becomes just "Item.java".
                       const QString project = entry.section(QLatin1Char(';'), 1);
                       const QString caption = QFileInfo(entry.section(QLatin1Char(';'), 0, 0)).fileName();
                       return project.isEmpty() ? caption : caption + QStringLiteral(" [") + project + QLatin1Char(']');
                   });
}

void CMainFrame::FillOpenedDocumentsMenu(QMenu* menu)
{
    // Both ends of the id range count, hence the <=. The whole range is hidden and disabled before
    // the open documents are written in.
    for (int i = 0; i <= ID_OPENED_DOC_LAST - ID_OPENED_DOC_FIRST; ++i) {
        QAction* a = action(ID_OPENED_DOC_FIRST + i);
        if (!menu->actions().contains(a))
            menu->addAction(a);
        a->setVisible(false);
        a->setEnabled(false);
    }
    // The entry's offset is the document's place in m_documents, which the command handler uses to
    // find it again. Documents beyond the last reserved id get no entry.
    for (int i = 0; i < m_documents.size() && i <= ID_OPENED_DOC_LAST - ID_OPENED_DOC_FIRST; ++i) {
        QAction* a = action(ID_OPENED_DOC_FIRST + i);
        a->setText(QStringLiteral("%1 %2").arg(i + 1).arg(m_documents.at(i)->title()));
        a->setEnabled(true);
        a->setVisible(true);
    }
}
