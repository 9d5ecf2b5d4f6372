#pragma once

#include "project/AdmFile.h"

#include <memory>
#include <vector>

class AdmWorkspace;
struct ProjectRoles;

// The workspace's files that belong to no project folder.
class AdmGroup : public AdmBase {
public:
    explicit AdmGroup(AdmWorkspace* workspace = nullptr) : m_workspace(workspace) {}

    // Adds a node for the path; an existing node of that path is returned instead.
    AdmFile* addFile(const QString& path);
    bool removeFile(AdmFile* node);
    AdmFile* findFile(const QString& path) const;
    const std::vector<std::unique_ptr<AdmFile>>& files() const { return m_files; }
    // The roles of the workspace, quiet without one.
    const ProjectRoles& roles() const;

private:
    AdmWorkspace* m_workspace;
    std::vector<std::unique_ptr<AdmFile>> m_files;
};
