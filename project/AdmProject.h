#pragma once

#include "project/AdmContainer.h"
#include "project/AdmHost.h"
#include "project/AdmLibraryContainer.h"
#include "project/AdmOutput.h"
#include "project/AdmRemoteDebugProfile.h"
#include "project/AdmRunProfile.h"
#include "project/AdmSource.h"

#include <QStringList>

#include <memory>
#include <vector>

class AdmCompiler;
class AdmFile;
class AdmRunProfile;
class AdmWorkspace;
class TiXmlDocument;
class TiXmlElement;

// A project of the workspace and its ".cpj" file.
class AdmProject : public AdmContainer {
public:
    AdmProject();
    ~AdmProject() override;

    // --- kind ---
    virtual int getProjectType() const { return 0; }
    // Creates the kind's own auto-created profile "Run", makes it the default and appends it.
    virtual void createDefaultRunProfile() {}
    // A new profile of the kind's own profile kind with its defaults (none for the base).
    virtual std::unique_ptr<AdmRunProfile> createRunProfile() { return nullptr; }
    // True when the profile is of this project's own profile kind.
    virtual bool ownsProfileKind(const AdmRunProfile& profile) const { (void)profile; return false; }

    // --- run profiles ---
    std::vector<std::unique_ptr<AdmRunProfile>>& runProfiles() { return m_runProfiles; }
    const std::vector<std::unique_ptr<AdmRunProfile>>& runProfiles() const { return m_runProfiles; }
    AdmRunProfile* appendRunProfile(std::unique_ptr<AdmRunProfile> profile);
    // The default profile, else the first of the list; none for an empty list.
    virtual AdmRunProfile* getDefaultRunProfile() const;
    virtual void setDefaultRunProfile(AdmRunProfile* profile) { m_defaultRunProfile = profile; }
    AdmRunProfile* getLastRunProfile() const { return m_lastRunProfile; }
    void setLastRunProfile(AdmRunProfile* profile) { m_lastRunProfile = profile; }
    // Runs the project with a profile; skipChecks runs without the pre-run check and from
    // the copy of the last successful build. True when the program was started.
    virtual bool execute(bool debug, AdmRunProfile* profile, bool skipChecks);
    // Attaches the debugger to the virtual machine that execute started on this machine.
    virtual bool debugLocally();
    bool startDebugger(const QString& host, int port);

    // --- compile, clean, rebuild, Ant, javadoc ---
    // Writes the source list file and starts the compiler; true when it was started.
    bool compileProject();
    bool cleanProject();
    // Cleans the projects this one depends on and queues their compiles and its own;
    // false when the dependencies are circular.
    bool rebuild();
    void collectDependencies(std::vector<AdmProject*>& result) const;
    // The check before a run: true when the caller may start at once.
    bool prepareToRun(bool debug, AdmRunProfile* profile, bool skipChecks);
    AdmCompiler* ensureCompiler();
    // The compile's JDK profile: the project's, else the default one, else asks for one.
    AdmCompiler* compilerForBuild();
    // True when every ".java" source has a class file that is not older than it.
    bool areClassFilesUpToDate() const;
    QString getSourceListPath() const; // the project folder + "sourcefileList.txt"
    // Writes the source list file anew; the number of files the last source folder gave,
    // or -1 when the file could not be written.
    int writeSourceList() const;
    QString buildCompileCommand(const AdmCompiler& jdk) const;
    // Writes "build.xml" into the output root.
    virtual void generateBuildXml();
    // The Ant build file's text as the kind generates it.
    virtual QString buildXmlText() const;
    QString getBuildXmlPath() const;
    bool runAnt(const QString& targets);
    QString buildAntCommand(const QString& buildFile, const QString& targets) const;
    void generateJavadoc();
    QString buildJavadocCommand(const AdmCompiler& jdk) const;
    QString getJavadocWindowTitle() const { return javadocCaption; }
    QString getJavadocExtraParameters() const { return javadocExtraParameters; }
    QString getBackupBuildDir() const; // the project folder + "backupBuild"

    // --- the project file ---
    bool loadFile() override { return loadProjectFile(); }
    bool saveFile(bool saveAs) override { return saveProjectFile(saveAs); }
    bool createFile(const QString& path) override;
    bool renameFile(const QString& newPath) override { return renameProject(newPath); }
    bool loadProjectFile();
    bool saveProjectFile(bool saveAs);
    bool renameProject(const QString& newPath);
    // The reason of the last failed load or save (empty when none).
    QString lastError() const { return m_lastError; }

    // Section writers (each a "target" with its name) and readers.
    virtual TiXmlElement writeCompileSection() const;
    TiXmlElement writeProjectSection() const;
    TiXmlElement writeDependencySection() const;
    TiXmlElement writeJavadocSection() const;
    virtual TiXmlElement writeRemoteDebugProfiles() const;
    virtual TiXmlElement writeRunProfiles() const;
    virtual TiXmlElement writeServerProfiles() const;
    virtual bool readCompileSection(const TiXmlElement* section);
    bool readProjectSection(const TiXmlElement* section);
    bool readDependencySection(const TiXmlElement* section);
    bool readJavadocSection(const TiXmlElement* section);
    virtual bool readRunProfiles(const TiXmlElement* section);
    virtual bool readRemoteDebugProfiles(const TiXmlElement* section);
    virtual bool readServerProfile(const TiXmlElement* section);

    // --- paths and class path ---
    QString getProjectFolder() const;            // with its trailing "/"
    QString getOutputRoot() const { return m_outputRoot; }
    void setOutputRoot(const QString& path);
    virtual QString getClassesDir() const;
    virtual QString getLibDir() const;
    QString getJavadocDir() const;
    virtual QString getClasspath(bool noQuote) const;
    QString resolveClasspathEntry(const QString& entryPath, bool noQuote) const;
    void updateSourcePaths();
    void updateLibraryPaths();
    void setCompiler(AdmCompiler* jdk);
    AdmCompiler* getCompiler() const { return m_compiler; }

    // --- lookups ---
    AdmSource* findSourceFolder(const QString& directory) const;
    AdmFile* findSourceFile(const QString& path) const;
    AdmFile* findSourceByPackagePath(const QString& relativePath, bool fromFolder) const;
    AdmFolder* findSourceSubfolder(const QString& path) const;
    AdmFolder* findOutputSubfolder(const QString& path) const;
    QString findSourceForLocation(const QString& signature, const QString& sourceName) const;
    const QStringList* findLibraryOfPath(const QString& entryPath) const;

    // --- data ---
    std::vector<std::unique_ptr<AdmSource>>& sourceFolders() { return m_sources; }
    const std::vector<std::unique_ptr<AdmSource>>& sourceFolders() const { return m_sources; }
    AdmSource* addSourceFolder(const QString& directory);
    AdmLibraryContainerList& containers() { return m_containers; }
    const AdmLibraryContainerList& containers() const { return m_containers; }
    AdmOutput* outputFolder() const { return m_output.get(); }
    ProjectPackageManager* packageManager() const { return m_packageManager.get(); }
    std::vector<std::unique_ptr<AdmRemoteDebugProfile>>& remoteDebugProfiles() { return m_remoteProfiles; }
    AdmWorkspace* getWorkspace() const { return m_workspace; }
    void setWorkspace(AdmWorkspace* ws) { m_workspace = ws; }

    bool readOnly = false;
    QStringList dependencyNames;
    int javadocTree = 1, javadocUsagePage = 1, javadocNavigationBar = 1, javadocIndex = 1, javadocIndexLetter = 1,
        javadocAuthor = 1, javadocVersion = 1;
    QString javadocCaption;
    QString javadocExtraParameters;
    int debugState = 0;
    bool runFlag = true;
    bool debugEditWarning = false;
    bool locationFlag = true;
    bool quietRelease = false;
    int fileTotal = 0;    // files expected when the folders are read, for the progress
    int parsedCount = 0;

protected:
    void replaceSourceFolders(const TiXmlElement* javac);
    void replaceContainers(const TiXmlElement* javac);
    TiXmlElement libcontainersElement() const;
    void readOutputRoot(const TiXmlElement* javac);
    // Shows the run output and starts the command there; true when it was started.
    bool startRunCommand(const QString& command);
    // Writes the build file text after the regenerate question; shared by the kinds.
    void writeBuildXml(const QString& text, const QString& replaceLabel);
    QString m_lastError;

private:
    bool writeSections(TiXmlDocument& doc) const;

    std::vector<std::unique_ptr<AdmSource>> m_sources;
    AdmLibraryContainerList m_containers;
    QString m_outputRoot;
    AdmCompiler* m_compiler = nullptr;
    std::vector<std::unique_ptr<AdmRemoteDebugProfile>> m_remoteProfiles;
    std::vector<std::unique_ptr<AdmRunProfile>> m_runProfiles;
    AdmRunProfile* m_defaultRunProfile = nullptr;
    AdmRunProfile* m_lastRunProfile = nullptr;
    std::unique_ptr<ProjectPackageManager> m_packageManager;
    std::unique_ptr<AdmOutput> m_output;
    AdmWorkspace* m_workspace = nullptr;
};

// Opens a project file and builds the project of its kind; none on failure or refusal
// (the reason is shown and logged).
std::unique_ptr<AdmProject> openProjectFile(const QString& path);
// A new, empty project of a kind: 0 application, 1 applet, 2 web.
std::unique_ptr<AdmProject> createProjectOfType(int type);
