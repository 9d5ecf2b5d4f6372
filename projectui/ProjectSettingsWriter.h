#pragma once

#include "project/ParserThreadsPause.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class AdmLibraryContainer;
class AdmProject;
class ProjectPropertiesHost;

// Writes edited folders and class-path entries into a project. Pauses the project's parse
// workers before the first source folder goes and resumes them when it ends, however the
// write-back stops.
class ProjectSettingsWriter
{
public:
    ProjectSettingsWriter(AdmProject& project, ProjectPropertiesHost& host) : m_project(project), m_host(host) {}
    ProjectSettingsWriter(const ProjectSettingsWriter&) = delete;
    ProjectSettingsWriter& operator=(const ProjectSettingsWriter&) = delete;

    // A new web folder: the old node's children go and the folder is read from disk.
    void setWebRoot(const QString& path);
    // The source folders become the entries (relative to base or full paths), in their order.
    void setSourceFolders(const QStringList& entries, const QString& base);
    // The class path becomes the listed containers in their order; the others are detached
    // (shared libraries) or destroyed.
    void setClassPath(const std::vector<AdmLibraryContainer*>& listed);
    bool pausedWorkers() const { return m_pause.has_value(); }

private:
    void pauseOnce();

    AdmProject& m_project;
    ProjectPropertiesHost& m_host;
    std::optional<ParserThreadsPause> m_pause;
};
