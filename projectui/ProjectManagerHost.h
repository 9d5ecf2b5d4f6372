#pragma once

#include <QString>

class AdmFile;
class AdmProcessLauncher;
class AdmFolder;
class AdmProject;
class AdmWorkspace;

// What the project manager needs of the main frame. The defaults stand for a frame
// without a workspace, so a pane can live on its own (tools, tests).
class ProjectManagerHost {
public:
    virtual ~ProjectManagerHost() = default;
    static ProjectManagerHost& none();

    virtual AdmWorkspace* workspace() const { return nullptr; }
    virtual void setWorkspace(AdmWorkspace* workspace) { (void)workspace; }
    virtual void showPane(int paneId) { (void)paneId; }
    // Detaches (false) or attaches (true) the code model's change queue of the frame.
    virtual void enableDeltaQueue(bool on) { (void)on; }
    virtual void activateOrOpenDocument(const QString& path) { (void)path; }
    virtual void startBackgroundParse(AdmProject* project) { (void)project; }
    // The project is about to leave the workspace: its debug session ends and what the frame
    // keeps of it lets go.
    virtual void projectLeaving(AdmProject& project) { (void)project; }
    // The path of a node the model selects when it adds it.
    virtual void setPathToSelect(const QString& path) { (void)path; }
    virtual QString pathToSelect() const { return QString(); }
    // The running flags of the build and run output panes.
    virtual bool isBuildRunning() const { return false; }
    virtual bool isRunRunning() const { return false; }
    // Empties an output pane: 0 build, 1 run, 3 Ant.
    virtual void clearOutput(int kind) { (void)kind; }
    // Runs a command of the main frame's own (Add New Project, Close Workspace, ...).
    virtual bool runFrameCommand(int id) { (void)id; return false; }
    // Opens a path with the desktop's handler (folders in the file manager).
    virtual void shellOpen(const QString& path) { (void)path; }
    // Closes the open document of a path, when there is one.
    virtual void closeDocument(const QString& path) { (void)path; }
    // Opens a path as a document.
    virtual void openDocument(const QString& path) { (void)path; }
    virtual bool hasOpenDocument(const QString& path) const { (void)path; return false; }
    // A file or folder took a new name, or went from the disk: the program's lists of paths
    // (the recent files) follow.
    virtual void pathRenamed(const QString& oldPath, const QString& newPath) { (void)oldPath; (void)newPath; }
    virtual void pathRemoved(const QString& path) { (void)path; }
    // A file or folder was deleted: the open documents of it and below close without a
    // question (their edits went with the file).
    virtual void closeDeletedDocuments(const QString& path) { (void)path; }
    // A file or folder is about to be deleted: the open documents of it and below that hold
    // unsaved edits close after the usual question about them; false when the user cancelled.
    virtual bool closeEditedDocuments(const QString& path) { (void)path; return true; }
    // Shows a file as a static page in the browser view; disabled without one.
    virtual bool canViewInBrowser() const { return false; }
    virtual void viewFileInBrowser(const QString& path) { (void)path; }
    // The output panes that run the build, the program and Ant; none without them.
    virtual AdmProcessLauncher* launcher() const { return nullptr; }
};

// The wizards and project dialogs that some commands open (new class, interface and
// package, project properties and dependencies, new project). Until they exist, those
// commands stay disabled.
class ProjectWizards {
public:
    virtual ~ProjectWizards() = default;
    static ProjectWizards& none();

    virtual bool canRun(int commandId) const { (void)commandId; return false; }
    virtual void run(int commandId, AdmProject* project, AdmFolder* folder) { (void)commandId; (void)project; (void)folder; }
};

// The outline and package views as the project manager drives them; they do nothing until
// those views exist.
class ProjectOutlineViews {
public:
    virtual ~ProjectOutlineViews() = default;
    static ProjectOutlineViews& none();

    virtual void showOutlineForFile(AdmFile& file) { (void)file; }
    virtual void showNoOutline() {}
    // Nodes left the model: a view that showed one of them shows none.
    virtual void nodesRemoved() {}
    virtual void setPackageViewProject(AdmProject* project) { (void)project; }
    virtual void selectPackage(AdmFolder& folder) { (void)folder; }
};
