#pragma once

#include "shell/AccelTable.h"
#include "shell/kit/CommandTarget.h"
#include "shell/LayoutFile.h"
#include "shell/ParseNoticesAdapter.h"
#include "shell/ShellIds.h"

#include "project/AdmRef.h"
#include "project/ProjectRoles.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <mutex>

class AdmBase;
class AdmCompiler;
class DocumentTabBar;
class AdmProject;
class AdmWorkspace;
class CChildFrame;
class CodeModelMainClassFinder;
class DebugSession;
class FrameBuildRun;
class FrameNavigation;
class FrameSearchContext;
class FrameTextSearch;
class EditorViewSwitches;
class PanOutputSearch;
class SearchSybUtil;
struct SymbolQuery;
class NavigationHistory;
class NavigationHost;
class FrameDebugger;
class FrameProjectWizards;
class FrameDocuments;
class FrameOutlines;
class FrameParseProgress;
class PanOutlines;
class PanPackageView;
class FrameProjectTree;
class FrameSession;
class ProgramThreadRegistry;
class ShellCodeModel;
class ShellPrompts;
class DocumentNavigator;
class BookmarkPaneHost;
class VemtoPanBookmark;
class PanRefactorPreview;
class RefactorPromptService;
class EditorOpenDocuments;
class FrameRefactorContext;
class OutputPaneLauncher;
class FrameProjectManagerHost;
class PanProjectManager;
class PanProperties;
class PanError;
class PanOutputs;
class QDialog;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QMdiSubWindow;
#include <QProgressBar>
class QTimer;
class QToolBar;
class ShellDocument;

// The program's one top-level window: the tabbed document area, the menu bar and four
// toolbars built from the command table, the status bar, the thirteen docking panes and
// the shortcut table. It owns the open workspace and receives every command after the
// active child frame. It hands the project model small role objects (prompts, documents,
// session, build and run, parse progress, project tree, code model, main classes).
class CMainFrame : public QMainWindow, public CommandTarget
{
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds panes, status bar, command bars, layout and the timer; false on failure.
    bool OnCreate();

    // --- panes ---
    QDockWidget* pane(int id) const;
    bool isPaneClosed(int id) const;
    void showPane(int id, bool activate = true);
    // Shows the refactoring preview's pane, tall enough to read a change in.
    void showRefactorPreview();
    void closePane(int id);
    // Puts a subsystem's window into its pane (replacing the placeholder).
    void setPaneWidget(int id, QWidget* widget);
    static QString paneTitle(int id);
    void ShowProjectManagerPane() { showPane(ShellIds::PaneProjectManager); }

    // --- command bars and routing ---
    QAction* action(int id);
    QToolBar* toolbar(const QString& name) const;
    QMdiArea* mdiArea() const { return m_mdi; }
    // Routes a command: active child frame (its view and document), then the frame.
    // False when nobody handled it or its update disabled it.
    bool routeCommand(int id);
    // Asks the active child, then the frame's update table; unanswered commands are
    // enabled exactly when the frame has a handler for them.
    CmdUI queryCommand(int id);
    void updateCommandUI();
    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CmdUI& ui) override;
    bool hasCommandHandler(int id) const;
    // The frame's own answer for a command (its update handler, else whether it handles it),
    // without asking the active view.
    bool frameCommandEnabled(int id);

    // Fills the recent-projects and opened-documents items before their popup opens.
    void OnInitCommandsPopup(QMenu* menu);
    void FillRecentProjectsMenu(QMenu* menu);
    void FillRecentFilesMenu(QMenu* menu);
    void FillOpenedDocumentsMenu(QMenu* menu);
    // Items whose captions and states the popup fill sets, not the update handlers.
    static bool filledByPopup(int id);

    // --- shortcuts ---
    const QList<Accel>& accelerators() const { return m_accels; }
    void setAccelerators(const QList<Accel>& table);
    const QList<Accel>& defaultAccelerators() const { return m_defaultAccels; }

    // --- layout ---
    int layoutMode() const { return m_layoutMode; }
    void saveLayout();
    void SwitchLayout(int mode);
    void ApplyDefaultLayout(int mode);
    void OnHideAllPanes();
    // True while "Hide All Panes" is in force and no pane shows.
    bool allPanesHidden() const;
    // The window title: the active document, the workspace and the program.
    void OnUpdateFrameTitle();
    void ResetToolbars();
    // Exchanges one layout section: load when loading, else fills it.
    void LoadLayoutSection(bool controls, bool loading, LayoutFile::Element& section);
    void setLayoutFilePath(const QString& path) { m_layoutPath = path; }
    QString layoutFilePath() const;

    // --- documents ---
    CChildFrame* addDocumentFrame(ShellDocument* document, bool visible = true);
    QList<ShellDocument*> documentList() const { return m_documents; }
    ShellDocument* activeDocument() const;
    CChildFrame* activeChildFrame() const;
    ShellDocument* FindOpenDocument(const QString& path) const;
    bool HasModifiedDocuments() const;
    void activateDocument(ShellDocument* document);
    // A document saved under a name of another kind (a text saved as "page.html") goes on in
    // that kind's editor, as the file opens: its model, outline and tag match at once. The new
    // editor takes the tab's place, the caret and the scroll; the saved text is unchanged.
    void ReopenInTheKindOfItsFile(ShellDocument* document);
    // The file (or folder) of that path went from the disk: its documents, and those below
    // it, close without a question; nothing is left that could write it again.
    void CloseDocumentsOfDeletedPath(const QString& path);
    // The file (or folder) of that path is about to go: its documents, and those below it,
    // that hold unsaved edits are brought forward and closed with the usual question; false
    // when the user cancelled one (it stays open).
    bool CloseEditedDocumentsOfPath(const QString& path);
    // Tells the tabs of open files of the same name apart by their folders.
    void refreshTabNames();

    // --- workspace ---
    AdmWorkspace* workspace() const { return m_workspace; }
    AdmProject* activeProject() const;
    bool openWorkspaceOrProject(const QString& path);
    bool CloseWorkspace();
    AdmWorkspace* CreateWorkspace();
    void SaveAllModified(bool flag);
    // The periodic save: the workspace, projects and documents with a name, asking nothing;
    // a failure is told once in the output pane and the status bar.
    void SaveAllModifiedOnTimer();
    // A line in the output pane and the status bar telling that a write nobody asked for
    // (a backup, a periodic save) failed.
    void reportBackgroundWriteFailure(const QString& line);
    void SaveActiveProjectDocuments();
    AdmCompiler* defaultJdkProfile() const;

    // --- navigation history (Back and Forward walk the places left for a jump) ---
    void AddNavigationPoint(int line);
    bool NavigateBack(int steps, bool report);
    bool NavigateForward(int steps, bool report);
    void ClearNavigationHistory();
    NavigationHistory& navigationHistory();
    // What go to definition opens sources through.
    NavigationHost& navigationHost();

    // --- symbol searches (find symbol, find all references) in the Search pane ---
    SearchSybUtil* searchUtil() const { return m_searchUtil.get(); }
    PanOutputSearch* searchPane() const { return m_searchPane; }
    // --- text search (find and replace dialog, Find Next family) and the editors' view switches ---
    FrameTextSearch& textSearch() { return *m_textSearch; }
    EditorViewSwitches& viewSwitches() { return *m_viewSwitches; }
    // An editor control with the focus takes the clipboard commands; false for other windows.
    bool editorClipboard(int id, CmdUI* ui);
    void ResetSearchToActiveDocument();
    // Inserts a snippet's code into the active editor view; the notification's result (1).
    int OnInsertSnippet(const QString& code);
    SymbolQuery& symbolQuery() { return *m_symbolQuery; }

    // --- timer and messages ---
    // Calendar seconds; the periodic save counts its intervals from when the clock is set.
    void setClock(std::function<qint64()> secondsNow);
    qint64 now() const;
    void OnTimer();
    void OnCopyData(const QString& text);
    void OnProcessEnded(int kind, int flag);
    // A web run's server answers: the project opens its page.
    void OnWebServerReady(quintptr project);
    void OnFileErrorState(quintptr item, bool hasErrors);
    void OnParseStarted();
    void OnParseEnded();
    void ShowStatusProgress(int done, int total, int messageId);
    void SetDebugStatusText(const QString& text);
    QString statusPaneText(int id) const;
    // Position, access, line ends and encoding of the active editor (also at idle time).
    void updateEditorStatusPanes();
    QProgressBar* statusProgress() const { return m_progress; }
    qint64 lastWorkspaceSave() const { return m_lastWorkspaceSave; }
    qint64 lastDocumentSave() const { return m_lastDocumentSave; }

    // --- build and run ---
    // The "Outputs" pane's content (build, run, Ant and server output) and the error list.
    PanOutputs* outputsPane() const { return m_outputs; }
    PanError* errorPane() const { return m_errorPane; }
    // The "Project Manager" and "Properties" panes.
    PanProjectManager* projectManager() const { return m_projectManager; }
    PanProperties* propertiesPane() const { return m_properties; }
    // The project whose classes are copied to its "backupBuild" folder when its compile
    // ends without error output; none when no compile is pending.
    AdmProject* pendingBuildBackup() const { return m_compilingProject.get(); }
    void OnBuildProject();
    void OnCleanProject();
    void OnRebuildProject();
    // The new project wizard; with addToWorkspace the project joins the open workspace.
    void OnNewProject(bool addToWorkspace);
    void OnCancelBuild();
    void OnRun();
    void OnRunProfile(int id);
    void OnExecuteLastBuild();
    void OnTerminate();
    void OnStopRunning();
    void OnExecuteAnt();
    void OnStopAnt();

    // --- help, JDK reference, shortcut mapper and external tools ---
    void OnHelpContents();
    void OnJdkReference();
    void OnShortcutMapper();
    // Starts external tool id - 15001 of the settings; false when there is none or it failed.
    bool OnExternalTool(int id);
    // --- debugging (CMainFrameDebug.cpp) ---
    FrameDebugger* debugger() const { return m_debugger.get(); }
    VemtoPanBookmark* bookmarkPane() const { return m_bookmarkPane; }
    PanRefactorPreview* refactorPreview() const { return m_refactorPreview; }
    // Where refactoring backups go ("_refactorbackup" below it; the per-user folder when
    // empty); read when the frame is created.
    inline static QString refactorBackupRoot;
    DebugSession* activeDebugSession() const;
    int activeDebugState() const;
    void OnDebugRun();
    void OnDebugProfile(int id);
    void OnRemoteDebugProfile(int id);
    void OnSuspendResume();
    void OnDebugTerminate();
    void OnDisconnect();
    // The launched program ended, or its project goes: its debug session is over.
    void endDebugSessionOf(AdmProject* project);
    // --- outline and package panes, code-model changes (CMainFrameOutline.cpp) ---
    PanOutlines* outlinePane() const;
    PanPackageView* packageView() const;
    FrameOutlines* outlineRole() const;
    // Registers (true) or unregisters and empties (false) the frame's queue of code-model changes.
    void EnableDeltaQueue(bool enable);
    // Applies the oldest queued change set to the class and package views.
    void ProcessCodeModelDeltas();

    // --- start page and the window itself ---
    void OnShowStartPage();
    // Full screen hides the bars and covers the screen; Esc (OnLeaveFullScreen) brings them
    // and the saved placement back.
    void OnFullScreen();
    void OnLeaveFullScreen();
    bool isFullScreenMode() const { return m_fullScreen; }
    void OnAlwaysOnTop();
    bool isAlwaysOnTop() const { return m_alwaysOnTop; }

    // --- document tab and file commands (CMainFrameDocuments.cpp) ---
    void OnSelectInProjectTree();
    void OnCloseActiveDocument();
    void OnCloseAllDocuments();
    void OnCloseOtherDocuments();
    void OnCloseItem();
    void OnUpdateCloseItem(CmdUI& ui);
    void OnReloadFromDisk();
    void OnRenameFile();
    void OnDeleteFile();
    void OnOpenContainingFolder();
    void OnCopyFilePath();
    void OnPageSetup();
    void ReloadDocumentKeepMarks(ShellDocument* document);
    // Shows or hides the toolbar of every editor frame by the settings.
    void ShowChildFrameToolbars();
    // Tools > Configuration: the Options dialog.
    void OnConfiguration();
    // Every open Java document's code model is parsed again (after tab widths changed).
    void ReparseAllSources();
    DocumentTabBar* documentTabBar() const { return m_tabMenu.get(); }

    bool isClosing() const { return m_closing; }
    void SetNewItemPath(const QString& path) { m_newItemPath = path; }
    QString GetNewItemPath() const { return m_newItemPath; }

    // --- the project model's roles ---
    // The roles every workspace and project of this frame gets.
    const ProjectRoles& roles() const { return m_roles; }
    // The output panes that run the compiler, the program, Ant and the server.
    AdmProcessLauncher* processLauncher() const;
    // Stops Ant, cancels the build and terminates the run.
    void StopRunningWork();
    void setPendingBuildBackup(AdmProject* project);

    // The program's auxiliary threads (process runners, server waits) register here at their
    // start, with the project they work for and a way to ask them to end, and unregister
    // at their end. A project's release waits only for its own.
    void RegisterWinThread(quint64 id, const AdmProject* owner, std::function<void()> requestStop);
    void UnregisterWinThread(quint64 id);
    // The member at the caret of the active Java editor copied into the subclasses of its
    // class at once (no preview, no undo record); false when nothing was applied.
    bool PushDownAtCaret();

signals:
    // A file's error state changed: the project tree switches the item's icon.
    void fileErrorStateChanged(quintptr item, bool hasErrors);
    void workspaceChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    // At Exit, while a settings change could not be written: asks to write it now; false
    // when the user cancels or the write fails again (Exit stops).
    bool settingsSavedForExit();
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    using Handler = std::function<void(int)>;
    using UpdateHandler = std::function<void(CmdUI&)>;
    struct CommandEntry { int first; int last; Handler handler; };
    struct UpdateEntry { int first; int last; UpdateHandler handler; };

    void on(int id, std::function<void()> handler);
    void onRange(int first, int last, Handler handler);
    void onUpdate(int id, UpdateHandler handler);
    void onUpdateRange(int first, int last, UpdateHandler handler);
    // A caption the frame gives the command even when a view answered its update.
    void onCaption(int id, std::function<QString()> caption);
    void buildMessageMap();
    // One recent list into a popup: items firstId.. with "&n caption", or one disabled item.
    void fillRecentMenu(QMenu* menu, int firstId, const QStringList& entries, int limit, const QString& emptyText,
                        const std::function<QString(const QString&)>& captionOf);
    void buildWorkspaceCommands();
    void buildBuildCommands();
    void buildHelpCommands();
    void buildProjectUiCommands();
    void buildWindowCommands();
    void buildSearchCommands();
    void buildDocumentCommands();
    void buildOptionsCommands();
    void closeDocuments(bool keepActive);
    AdmBase* focusedTreeObject() const;
    void createOutputPanes();
    void createSearchPane();
    void createDebugPanes();
    void buildDebugCommands();
    void createBookmarkPane();
    void buildBookmarkCommands();
    void createRefactorPane();
    void buildRefactorCommands();
    // The bookmarks pane lets go of the workspace's records before they are deleted.
    void forgetBookmarks();
    void createProjectPanes();
    // The Edit menu's Cut, Copy and Paste while the project tree has the focus: runs the
    // tree's command (ui null) or answers its update; false when the tree has no focus.
    bool projectTreeClipboard(int editId, CmdUI* ui);
    // Writes one line of the frame's own to an output pane (kind as the launcher's).
    void writeOutput(int kind, const QString& text, int colour);
    void showOutputPage(int kind);
    void backupLastBuild();
    bool buildRunning() const;
    bool runRunning() const;
    bool antRunning() const;

    void createPanes();
    void createOutlinePanes();
    // The outline of a document that took another path or other project nodes (Save As, a
    // class rename), shown again when the document is the active one, after the event.
    void followDocumentInOutline(ShellDocument* document);
    void destroyOutlinePanes();
    void OnTimerCodeModelStep();
    void createStatusBar();
    void createMenus();
    void createToolbars();
    void applyShortcuts();
    void loadInitialLayout();
    void arrangeCreatedPanes();
    void triggerAction(int id);
    void destroyProgress();
    void onDocumentClosing(ShellDocument* document);
    void togglePane(int paneId);
    void deleteWorkspace_();
    void readProjectFolders();

    // commands
    void OnFileOpen();
    void OnOpenWorkspaceOrProject();
    void OnFileSave();
    void OnFileSaveAs();
    void OnUpdateFileSave(CmdUI& ui);
    void OnUpdateFileSaveAs(CmdUI& ui);
    void OnUpdateSaveAll(CmdUI& ui);
    void OnClipboard(int id);
    void OnUpdateClipboard(CmdUI& ui);
    void OnShowPaneShortcut(int id);

    QMdiArea* m_mdi = nullptr;
    QHash<int, QDockWidget*> m_panes;
    QHash<int, QAction*> m_actions;
    QHash<int, QLabel*> m_statusPanes;
    QList<QToolBar*> m_toolbars;
    QPointer<QProgressBar> m_progress;
    int m_progressStep = 0;
    QTimer* m_timer = nullptr;

    QList<CommandEntry> m_commands;
    QList<UpdateEntry> m_updates;
    QHash<int, std::function<QString()>> m_captions;
    QList<Accel> m_accels;
    QList<Accel> m_defaultAccels;

    std::unique_ptr<ProgramThreadRegistry> m_programThreads;

    int m_layoutMode = 0;
    QString m_layoutPath;
    bool m_closing = false;
    bool m_destroying = false;
    bool m_fullScreen = false;
    bool m_alwaysOnTop = false;
    // The placement before full screen, and the bars it hid.
    QRect m_placementBeforeFullScreen;
    QList<QWidget*> m_barsHiddenByFullScreen;
    QString m_newItemPath;

    AdmWorkspace* m_workspace = nullptr; // owned
    QList<ShellDocument*> m_documents; // most recent first, not owned

    PanOutputs* m_outputs = nullptr;  // owned by its dock
    PanError* m_errorPane = nullptr;  // owned by its dock
    PanProjectManager* m_projectManager = nullptr; // owned by its dock
    PanProperties* m_properties = nullptr;         // owned by its dock
    std::unique_ptr<FrameProjectManagerHost> m_projectHost;
    std::unique_ptr<FrameProjectWizards> m_projectWizards;
    std::unique_ptr<OutputPaneLauncher> m_launcher;
    std::unique_ptr<DocumentNavigator> m_navigator;
    // The parse notices of the projects' source files, posted to this window.
    std::unique_ptr<ParseNoticesAdapter> m_parseNotices;
    // The project whose compile runs; its removal clears it.
    AdmRef<AdmProject> m_compilingProject;
    bool m_buildCancelled = false;

    // The role objects handed to the project model, and their bundle.
    std::unique_ptr<FrameDebugger> m_debugger;
    VemtoPanBookmark* m_bookmarkPane = nullptr;
    std::unique_ptr<RefactorPromptService> m_refactorPrompts;
    std::unique_ptr<EditorOpenDocuments> m_refactorDocuments;
    std::unique_ptr<FrameRefactorContext> m_refactorContext;
    PanRefactorPreview* m_refactorPreview = nullptr;
    std::unique_ptr<BookmarkPaneHost> m_bookmarkHost;
    std::unique_ptr<ShellPrompts> m_prompts;
    std::unique_ptr<FrameDocuments> m_documentRole;
    std::unique_ptr<FrameSession> m_session;
    std::unique_ptr<FrameBuildRun> m_buildRun;
    std::unique_ptr<FrameParseProgress> m_parseProgress;
    std::unique_ptr<FrameProjectTree> m_tree;
    std::unique_ptr<ShellCodeModel> m_codeModel;
    std::unique_ptr<CodeModelMainClassFinder> m_mainClasses;
    std::unique_ptr<FrameNavigation> m_navigationPlaces;
    std::unique_ptr<NavigationHistory> m_navigationHistory;
    PanOutputSearch* m_searchPane = nullptr;
    std::unique_ptr<FrameSearchContext> m_searchContext;
    std::unique_ptr<FrameTextSearch> m_textSearch;
    std::unique_ptr<EditorViewSwitches> m_viewSwitches;
    std::unique_ptr<SearchSybUtil> m_searchUtil;
    std::unique_ptr<SymbolQuery> m_symbolQuery;
    std::unique_ptr<FrameOutlines> m_outlinePanes;
    std::unique_ptr<DocumentTabBar> m_tabMenu;
    ProjectRoles m_roles;

    std::function<qint64()> m_clock;
    qint64 m_lastWorkspaceSave = 0;
    qint64 m_lastDocumentSave = 0;
    // Projects whose periodic save failed and was told: told again only after a success.
    QSet<QString> m_timedProjectSaveFailures;
};
