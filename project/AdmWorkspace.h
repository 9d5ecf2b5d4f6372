#pragma once

#include "project/ADMBOOKMARK.h"
#include "project/AdmContainer.h"
#include "project/AdmGroup.h"
#include "project/ProjectRoles.h"

#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

class AdmProject;
class AdmRunProfile;

// One task of the workspace's build queue: what to do and on which object.
struct WorkspaceTask {
    enum Kind { CompileProject = 1, RunProfile = 2, DebugProfile = 3 };
    int kind = 0;
    AdmProject* project = nullptr;  // CompileProject
    AdmRunProfile* profile = nullptr; // RunProfile, DebugProfile
};
class TiXmlDocument;
class TiXmlElement;

// The root of the project model: its projects (".cws") and the state of the user's
// work (".cwi": open documents, bookmarks, breakpoints, watches).
class AdmWorkspace : public AdmContainer {
public:
    // roles: how the workspace and its projects reach prompts, panes and the code model.
    explicit AdmWorkspace(const ProjectRoles& roles = ProjectRoles::quiet());
    ~AdmWorkspace() override;

    const ProjectRoles& roles() const { return m_roles; }

    void setWorkspacePath(const QString& path);
    bool isUntitled() const { return m_untitled; }
    QString getWorkspaceFolder() const; // with its trailing "/"
    QString getStatePath() const;       // folder + name + ".cwi"

    bool loadFile() override { return loadWorkspaceFile(); }
    bool saveFile(bool saveAs) override { return saveWorkspaceFile(saveAs); }
    bool renameFile(const QString& newPath) override { return renameWorkspace(newPath); }
    bool loadWorkspaceFile();
    bool saveWorkspaceFile(bool saveAs);
    bool renameWorkspace(const QString& newPath);
    // A new file at path with the root and either the workspace section or, for the
    // state file, every state section.
    virtual bool buildDocument(const QString& path, bool stateOnly);
    TiXmlElement buildWorkspaceSection() const;

    bool addProject(std::unique_ptr<AdmProject> project, bool activateIfFirst);
    bool removeProject(AdmProject* project);
    AdmProject* findProject(const QString& name) const;
    void setActiveProject(AdmProject* project);
    AdmProject* getActiveProject() const { return m_active; }
    const std::vector<std::unique_ptr<AdmProject>>& projects() const { return m_projects; }
    AdmGroup& otherFiles() { return m_group; }
    // Ends the work in this workspace with its save prompts; false when the user cancels.
    bool closeWorkspace();

    // --- state file ---
    bool saveWorkspaceState();
    void loadWorkspaceState();
    TiXmlElement buildDocumentsSection() const;
    TiXmlElement buildBookmarksSection() const;
    TiXmlElement buildBreakpointsSection() const;
    TiXmlElement buildWatchesSection() const;
    std::vector<std::unique_ptr<ADMBOOKMARK>>& bookmarks() { return m_bookmarks; }
    std::vector<std::unique_ptr<ADMBREAKPOINT>>& breakpoints() { return m_breakpoints; }
    QStringList& watches() { return m_watches; }
    void addWatch(const QString& expression);
    // The reason of the last failed write.
    QString lastError() const { return m_lastError; }

    // --- build queue: compiles and runs that must follow one another ---
    void queueBuildTask(WorkspaceTask::Kind kind, AdmProject* project);
    void queueBuildTask(WorkspaceTask::Kind kind, AdmRunProfile* profile);
    // Takes and runs tasks until one starts a process (true, the queue then waits for its
    // end); true for an empty queue; false when a task started nothing.
    bool runNextBuildTask();
    // Empties the queue and says so in the build output; an empty queue writes nothing.
    void cancelBuildQueue();
    // The kind of the first task, 0 when the queue is empty.
    int peekBuildTask() const;
    int buildTaskCount() const { return int(m_tasks.size()); }
    // True while the queue starts a run that waited for its project's rebuild.
    bool isStartingQueuedRun() const { return m_startingQueuedRun; }
    // The queue's part of the notice that a launched program ended: kind 0 build, 1 run,
    // 3 Ant, 4 server; errorOutput: the build wrote to its error stream.
    void onProcessEnded(int kind, bool errorOutput);
    // The build pane's program has ended (cancelled: it was stopped): the projects finish
    // their compile (a web application's classes go in place).
    void onCompileEnded(bool cancelled);

private:
    // Loads a family file that is to be updated: true with an empty document when there is no
    // file; false (with the reason in the last error) when a file is there but cannot be read.
    bool loadExistingFamilyFile(const QString& path, TiXmlDocument& doc);
    void reportSaveFailure(const QString& message);

    ProjectRoles m_roles;
    std::vector<std::unique_ptr<AdmProject>> m_projects;
    AdmProject* m_active = nullptr;
    AdmGroup m_group;
    std::vector<std::unique_ptr<ADMBOOKMARK>> m_bookmarks;
    std::vector<std::unique_ptr<ADMBREAKPOINT>> m_breakpoints;
    QStringList m_watches;
    std::deque<WorkspaceTask> m_tasks;
    bool m_startingQueuedRun = false;
    bool m_untitled = true;
    QString m_lastError;
    QString m_reportedSaveFailure;
    // The stored texts of project entries whose file is there but could not be read: the
    // workspace file keeps them as they were, so a damaged project is not dropped by a save.
    QStringList m_unreadProjects;
};
