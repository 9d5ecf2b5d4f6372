#pragma once

#include "project/ADMBOOKMARK.h"
#include "project/AdmContainer.h"
#include "project/AdmGroup.h"

#include <QStringList>

#include <memory>
#include <vector>

class AdmProject;
class TiXmlElement;

// The root of the project model: its projects (".cws") and the state of the user's
// work (".cwi": open documents, bookmarks, breakpoints, watches).
class AdmWorkspace : public AdmContainer {
public:
    AdmWorkspace();
    ~AdmWorkspace() override;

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

private:
    std::vector<std::unique_ptr<AdmProject>> m_projects;
    AdmProject* m_active = nullptr;
    AdmGroup m_group;
    std::vector<std::unique_ptr<ADMBOOKMARK>> m_bookmarks;
    std::vector<std::unique_ptr<ADMBREAKPOINT>> m_breakpoints;
    QStringList m_watches;
    bool m_untitled = true;
    QString m_lastError;
};
