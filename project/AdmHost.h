#pragma once

#include "project/AdmContainer.h"

#include <QString>
#include <QStringList>

#include <memory>

class AdmCompiler;
class AdmCompilerList;
class AdmFileTypes;
class AdmBoundDocument;
class AdmGroup;
class AdmFile;
class AdmProject;
class AdmProcessLauncher;

// What a project's code-model scope (its package manager) does for the project model.
// The code model implements it; the project only hands over paths.
class ProjectPackageManager {
public:
    enum PathKind { LibraryPaths = 0, SourcePaths = 1 };
    virtual ~ProjectPackageManager() = default;
    virtual void setClassPath(PathKind kind, const QStringList& paths) = 0;
    // New classes folder, set under the manager's own lock (it renumbers its entries).
    virtual void setClassesFolder(const QString& folder) = 0;
    virtual void refreshClassPath() = 0;
    virtual void scanWebInf(const QString& folder) = 0;
    virtual void readWebDescriptor() = 0;
    virtual void registerSourcePackage(const QString& name, const QString& sourceRoot) = 0;
    virtual void clear() = 0;
    // Drops the loaded class details of the project's packages, so that class files that a
    // compile is about to write are read again.
    virtual void resetLoadedClasses() {}
};

// The code-model object of one source file (Java, JSP, HTML or JavaScript).
class ProjectSourceObject {
public:
    enum Kind { Java, Jsp, Html, JavaScript, StandaloneJava };
    virtual ~ProjectSourceObject() = default;
    virtual Kind kind() const = 0;
    virtual void setFilePath(const QString& path) = 0;
};

// One open editor document as the workspace-state file sees it.
struct AdmOpenDocument {
    QString path;
    int caretLine = 0;
    bool loadedFromFile = true;
    bool editorDocument = true;
    int boundNodeKind = -1; // kind of the bound project file node, -1 when none
};

// The main frame and the panes as the project model needs them. The shell implements it
// and registers itself with setCurrent; without one, a quiet default answers (no UI).
// Message boxes and dialogs go through it so that nothing blocks in a modal loop in tests.
class AdmHost {
public:
    enum Icon { NoIcon, ErrorIcon, WarningIcon, InformationIcon, QuestionIcon };
    enum Answer { Yes, No, Cancel };
    enum VersionAnswer { Upgrade, Continue, Exit };

    AdmHost();
    virtual ~AdmHost();

    static AdmHost& current();
    static void setCurrent(AdmHost* host); // nullptr restores the quiet default

    // --- prompts ---
    virtual void showMessage(const QString& text, Icon icon) { (void)text; (void)icon; }
    virtual Answer askYesNoCancel(const QString& text, const QString& yesLabel, const QString& noLabel)
    {
        (void)text; (void)yesLabel; (void)noLabel;
        return No;
    }
    // Yes/No with a check box; answers Yes or No and sets checked.
    virtual Answer askYesNoWithCheckBox(const QString& text, const QString& checkLabel, bool& checked)
    {
        (void)text; (void)checkLabel; (void)checked;
        return No;
    }
    // Save dialog; empty result means cancelled.
    virtual QString askSaveFileName(const QString& initialPath, const QString& defaultExtension, const QString& filter)
    {
        (void)initialPath; (void)defaultExtension; (void)filter;
        return QString();
    }
    // The question shown for a settings file of a newer version.
    virtual VersionAnswer askNewerSettingsVersion(const QString& text) { (void)text; return Continue; }
    virtual void openUrl(const QString& url) { (void)url; }

    // --- JDK profiles (the main frame's list) and the code model's class path ---
    AdmCompilerList& jdkProfiles();
    virtual bool hasMainWindow() const { return true; }
    virtual void switchCodeModelJdk(AdmCompiler* jdk, bool webProject) { (void)jdk; (void)webProject; }

    // The application's file-type table.
    AdmFileTypes& fileTypes();

    // --- code model ---
    virtual std::unique_ptr<ProjectPackageManager> createPackageManager(AdmProject& project)
    {
        (void)project;
        return nullptr;
    }
    virtual std::shared_ptr<ProjectSourceObject> createSourceObject(AdmFile& file, ProjectSourceObject::Kind kind)
    {
        (void)file; (void)kind;
        return nullptr;
    }

    // --- project tree ---
    virtual bool hasProjectTree() const { return false; }
    virtual void setTreeItemText(AdmTreeItem item, const QString& text) { (void)item; (void)text; }
    virtual void deleteTreeItem(AdmTreeItem item) { (void)item; }
    virtual void clearTreeItemData(AdmTreeItem item) { (void)item; }
    virtual QString newItemPath() const { return QString(); }
    // The project manager rebuilds its node of the workspace's other files.
    virtual void refreshExternalFiles(AdmGroup& group) { (void)group; }
    // Status-bar progress while a project's folders are read.
    virtual void showStatusProgress(int done, int total, const QString& text) { (void)done; (void)total; (void)text; }
    // The open editor document of that path, or none.
    virtual AdmBoundDocument* findOpenDocument(const QString& path) { (void)path; return nullptr; }

    // --- workspace close and state ---
    virtual bool isDebugging() const { return false; }
    virtual void stopRunningWork() {}                 // stop Ant, cancel the build, terminate the run
    virtual bool promptSaveModifiedDocuments() { return true; } // false: cancelled
    virtual void markModifiedDocumentsAgain() {}
    virtual void stopServers() {}
    virtual void addRecentWorkspace(const QString& path) { (void)path; }
    virtual void closeAllDocuments() {}
    virtual void clearWorkspacePanes() {}             // bookmarks, build output, outline, history, breakpoints
    virtual QList<AdmOpenDocument> openDocuments() const { return {}; }
    virtual QString activeDocumentPath() const { return QString(); }
    virtual bool openDocumentAt(const QString& path, int line) { (void)path; (void)line; return false; }
    virtual void activateDocument(const QString& path) { (void)path; }
    virtual int nextNewBookmarkId() const { return m_nextBookmarkId; }
    virtual void setNextNewBookmarkId(int id) { m_nextBookmarkId = id; }
    virtual void refreshStatePanes() {}               // bookmark, breakpoint and watch panes

    // --- building and running ---
    // The output panes that run the compiler, the program, Ant and the server; none
    // without a main window (nothing can be launched then).
    virtual AdmProcessLauncher* processLauncher() { return nullptr; }
    // Saves every modified document and project without asking.
    virtual void saveAllModified() {}
    // The project whose compile runs, read when the build process ends.
    virtual void setCompilingProject(AdmProject* project) { (void)project; }
    // The project manager's "Set as Active" on that project.
    virtual void activateProject(AdmProject& project);
    // The project properties dialog on a page; true when it was closed with OK.
    virtual bool editProjectProperties(AdmProject& project, int page) { (void)project; (void)page; return false; }
    // Closes the open editor document of that file, if any.
    virtual void closeDocument(const QString& path) { (void)path; }
    virtual void selectTreeItem(AdmTreeItem item) { (void)item; }
    // 0 the normal layout, 1 the run layout.
    virtual void switchLayout(int mode) { (void)mode; }
    // Fully qualified names of the classes with a public static "main" method, in the
    // code model's order, of those declared in this project's sources.
    virtual QStringList findMainClasses(const AdmProject& project) { (void)project; return {}; }
    // Attaches the debugger to the virtual machine at host and port (-1: the settings'
    // port); true when attached. Failures are reported by the debugger itself.
    virtual bool startDebugger(AdmProject& project, const QString& host, int port)
    {
        (void)project; (void)host; (void)port;
        return false;
    }
    // After a local attach: requests every listed breakpoint, then resumes the debuggee.
    virtual void requestBreakpointsAndResume(AdmProject& project) { (void)project; }

    // --- background parsing and project release ---
    // Posts the file's error state to the main frame, which switches the tree item's icon
    // (worker threads call it).
    virtual void postFileErrorState(AdmTreeItem item, bool hasErrors) { (void)item; (void)hasErrors; }
    // Sends the outline pane's view (the JavaScript view or the class view) its refresh
    // message after the outline worker parsed the shown file (worker threads call it).
    virtual void sendOutlineRefresh(bool javaScriptView) { (void)javaScriptView; }
    virtual void showWaitCursor(bool on) { (void)on; }
    // Shows the modal progress of the project's background parse, counting from startCount;
    // true when the parse finished, false when the user cancelled. Without a user
    // interface it waits until the parse has finished or its worker has stopped.
    virtual bool showParseProgress(AdmProject& project, int startCount);
    // The progress window shown while a project shuts its threads down.
    virtual void beginReleaseProgress(const QString& text) { (void)text; }
    virtual void setReleaseProgress(int percent) { (void)percent; }
    // Leaves the full bar up for a moment, then closes the window.
    virtual void endReleaseProgress() {}
    // The program's registered auxiliary threads (process runners, server waits) that
    // belong to the project: how many are still running, and asking them to end.
    virtual int countProgramThreads(const AdmProject* owner) { (void)owner; return 0; }
    virtual void stopProgramThreads(const AdmProject* owner) { (void)owner; }

private:
    std::unique_ptr<AdmCompilerList> m_jdks;
    std::unique_ptr<AdmFileTypes> m_fileTypes;
    int m_nextBookmarkId = 0;
};
