#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class AdmCompiler;
class AdmProject;
class AdmServer;
class AdmWorkspace;
class TiXmlElement;

// The copies of the export wizard: a workspace with its projects, and a portable copy of the
// program with its settings and default JDK and server profiles. Runs on the caller's thread
// and reports every step through the log sink; every part says whether all of it succeeded.
class ExportEngine
{
public:
    struct Options
    {
        bool overwrite = false; // existing target files are replaced; otherwise they fail the copy
        bool detailLog = false; // the lines of each single copy are logged too
    };

    // What the program copy is made of.
    struct ProgramSources
    {
        QString programFolder;     // holds "_files.ini" and the listed files
        QString appDataFolder;     // the user's layout and settings files
        const AdmCompiler* jdk = nullptr;    // the default JDK profile (none: not exported)
        const AdmServer* server = nullptr;   // the default server profile (none: not exported)
    };

    // The names already taken in one target folder; a colliding name gets "_2", "_3"... before
    // its extension, so that two sources with one last name never merge into one copy.
    class NameSet
    {
    public:
        void reserve(const QString& name) { m_used.insert(name); }
        QString take(const QString& name, bool keepExtension);

    private:
        QSet<QString> m_used;
    };

    using LogSink = std::function<void(const QString&)>;

    ExportEngine(Options options, LogSink log);

    // Exports every project of the workspace into folder + "/Quendrail_Workspace" and writes
    // the workspace file there; stops at the first project that fails.
    bool ExportWorkspace(const AdmWorkspace& workspace, const QString& folder);
    // One project into exportFolder + "/" + its name, joined to the new workspace on success.
    bool ExportProject(AdmWorkspace& newWorkspace, const AdmProject& project, const QString& exportFolder);
    // One class-path entry into the classpaths folder, added to the new project as a plain entry.
    bool ExportProjectClasspath(const QString& source, const QString& classpathsFolder, AdmProject& newProject,
                                NameSet& names);

    // The program copy into target (its "Quendrail_Executables" folder when the list exists).
    bool ExportProgram(const ProgramSources& sources, const QString& target);
    bool ExportJdkProfile(const AdmCompiler* jdk);
    bool ExportServerProfile(const AdmServer* server);
    // Puts the element into the copy's settings file in place of every section of its name.
    bool WriteSettingsSection(const TiXmlElement& element);
    // The copy's root folder of the last program export.
    QString exportRoot() const { return m_exportRoot; }

    // The folders the workspace or program export copies (existing ones only).
    static QStringList workspaceCopiedFolders(const AdmWorkspace& workspace);
    static QStringList programCopiedFolders(const ProgramSources& sources);
    // The first of the folders that holds the path (or is it), compared after resolving
    // links; empty when none does. An export folder there would copy itself.
    static QString folderHolding(const QStringList& folders, const QString& path);
    // The paths of the program list, one per line, blank lines left out.
    static QStringList readProgramList(const QString& listFile);
    // The last name of a path, trailing separators ignored; without its extension unless asked.
    static QString lastName(const QString& path, bool withExtension);

private:
    // Copies a folder tree or a file; false with the reason in error.
    bool copyPath(const QString& source, const QString& target, QString* error) const;
    bool copyFolder(const QString& source, const QString& target, QString* error) const;
    bool copyFile(const QString& source, const QString& target, QString* error) const;
    bool copyFile(const QString& source, const QString& target, bool replace, QString* error) const;
    // The copied path outside the old home goes to the new home's root under a free name;
    // a path under the old home is kept relative to it. The new entry path.
    QString exportProfileEntry(const QString& path, const QString& oldHome, const QString& newHome, NameSet& names,
                               bool* ok, bool errorAlways);
    // Copies a profile's home folder to the export root under a free name; the tail ("/name").
    QString exportHome(const QString& home, bool* ok);
    void log(const QString& text) const;
    void detail(const QString& text) const;
    static QString result(bool ok);

    Options m_options;
    LogSink m_log;
    QString m_exportRoot;
    NameSet m_rootNames;
};
