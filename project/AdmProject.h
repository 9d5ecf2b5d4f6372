#pragma once

#include "project/AdmContainer.h"
#include "project/ProjectRoles.h"
#include "project/AdmLibraryContainer.h"
#include "project/AdmOutput.h"
#include "project/AdmRemoteDebugProfile.h"
#include "project/AdmRunProfile.h"
#include "project/AdmSource.h"
#include "foundation/ThreadsMonitor.h"
#include "platform/AutoResetEvent.h"
#include "platform/ManualResetEvent.h"
#include "platform/ThreadPriority.h"

#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class AdmCompiler;
class AdmFile;
class AdmRunProfile;
class AdmWeb;
class AdmWorkspace;
class RestartableWorker;
class StagedClassesFolder;
class TiXmlDocument;
class TiXmlElement;

// A project of the workspace and its ".cpj" file.
class AdmProject : public AdmContainer {
public:
    // roles: how the project reaches prompts, panes, the launcher and the code model.
    explicit AdmProject(const ProjectRoles& roles = ProjectRoles::quiet());
    ~AdmProject() override;

    const ProjectRoles& roles() const { return m_roles; }

    // --- kind ---
    virtual int getProjectType() const { return 0; }
    // Creates the kind's own auto-created profile "Run", makes it the default and appends it.
    virtual void createDefaultRunProfile() {}
    // A new profile of the kind's own profile kind with its defaults (none for the base).
    virtual std::unique_ptr<AdmRunProfile> createRunProfile() { return nullptr; }
    // True when the profile is of this project's own profile kind.
    virtual bool ownsProfileKind(const AdmRunProfile& profile) const { (void)profile; return false; }
    // A web project's web folder node and its path; none for the other kinds.
    virtual AdmWeb* webFolder() const { return nullptr; }
    virtual QString getWebRoot() const { return QString(); }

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
    // Writes the source list file and starts the compiler; true when it was started. A web
    // application's classes are compiled beside the ones its server loads and put in their
    // place when the compile has ended (finishCompile).
    bool compileProject();
    // Prepares the compile of chosen sources (the project manager's and the editor's Compile):
    // a web application's classes are compiled beside the deployed ones, with a copy of
    // them, and take their place when every chosen source has its classes (finishCompile).
    // False, with the reason, when that folder cannot be made.
    bool prepareFileCompile(const QStringList& sources, QString* error);
    // A compile that was prepared and not started leaves nothing behind.
    void discardStagedCompile();
    // Deletes the class files; where a running server loads them, they stay until the next
    // compile, which then starts without them, makes all of them anew and puts them in place
    // whole (the server would otherwise run the application without its classes and not
    // notice their return).
    bool cleanProject();
    // True while a server runs the application from the project's classes folder.
    virtual bool deployedClassesInUse() const { return false; }
    // The build pane's compile has ended (cancelled: it was stopped): the classes it made
    // take the place of the deployed ones when it made every one of them; otherwise the
    // deployed ones stay as they were.
    void finishCompile(bool cancelled);
    // The compiled classes have just taken the place of the deployed ones.
    virtual void classesCommitted() {}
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
    // Writes "build.xml" into the output root; false when it was not written (refused, or
    // the write failed: the error is in the Ant pane).
    virtual bool generateBuildXml();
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
    // tell: a failure is shown through the prompts (the periodic save tells it its own way,
    // from lastError). A failed save leaves the project modified.
    bool saveProjectFile(bool saveAs, bool tell = true);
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
    // A port field of the project file: the port, or defaultPort with a notice told once the
    // file is read.
    int readPortField(const QString& text, const QString& field, int defaultPort);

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

    // --- background parsing and release (AdmProjectParsing.cpp) ---
    using StopFlags = std::vector<const std::atomic<bool>*>;
    // Restarts a parse that includes open documents and waits until every source is parsed,
    // with the progress dialog when that takes longer than 200 ms; false when it was cancelled.
    bool waitForBackgroundParsing();
    // Stops both workers and keeps their threads parked; wasRunning tells whether a parse ran.
    void pauseParserThreads(bool* wasRunning = nullptr);
    // Lets both workers run again; with restart, restarts the parse when it is not active.
    void resumeParserThreads(bool restart);
    // An editor of the file closed with its edits discarded: the parse worker parses the file
    // from disk first thing in its next run (a running one starts again), so that its model
    // shows the text on disk again. A script, which the parse pass leaves to its readers, and a
    // file the running pass went by while its editor was open are parsed so too.
    void reparseClosedFile(AdmFile* file);
    // A class of the model came or went outside the parse worker (an editor parsed its text):
    // the files no editor has open are checked again, since any of them may name it. A
    // running pass checks them once more at its end; otherwise a pass starts. Any thread.
    void checkClosedFilesAgain();
    // The file the outline worker parses next (its model's path). A file without a path is
    // refused with the uninitialised-String error.
    void setOutlineTarget(AdmFile* file);
    // The node of the pending outline target; with clear the target is taken.
    AdmFile* takeOutlineTarget(bool clear);
    // Starts the outline worker (without force); false when it refused.
    bool startOutlineWorker();
    // The parse progress: the parse job's count of outdated files met so far (0 while the
    // worker is asked to stop).
    void setParsedCount(int n);
    int getParsedCount() const;
    // The file total: every file below the source folders (and the web folder).
    void countProjectFiles();
    int getFileTotal() const { return fileTotal.load(); }
    // Applies a folder operation (AdmFolder::Operation) to every source folder in order,
    // stopping at the first failure; false then.
    bool processSourceFolders(AdmFolder::Operation operation, bool full, bool onlyOutdated, int* counter, const StopFlags& stopFlags = {});
    // The same for a web project's web folder; true for the other kinds.
    bool processWebFiles(AdmFolder::Operation operation, bool full, bool onlyOutdated, int* counter, const StopFlags& stopFlags = {});
    bool isParsingOpenDocuments() const { return m_parsingOpenDocuments.load(); }
    // The priority of the parse worker's thread: the progress dialog raises it while shown.
    // The running job takes a new level over between two files.
    void setParseWorkerPriority(ThreadPriority::Level level);
    ThreadPriority::Level parseWorkerPriority() const { return m_parsePriority.load(); }
    void applyParsePriority();
    // Set when a parse job finished without being stopped and without failure.
    ManualResetEvent& parseDoneEvent() { return m_parseDone; }
    RestartableWorker* parseWorker() const { return m_parseWorker.load(); }
    RestartableWorker* outlineWorker() const { return m_outlineWorker.load(); }
    ThreadsMonitor& threadsMonitor() { return m_monThreads; }
    // Stops the workers and the package manager and waits for the project's remaining
    // threads; the kinds' destructors call it first. Once only.
    virtual void releaseProject();
    // True while any project is being released: threads must not post to windows then.
    static bool isReleasingProject();

    bool readOnly = false;
    // Set by the project manager when the project file was valid and its nodes were shown.
    bool loaded = false;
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
    std::atomic<int> fileTotal{0}; // files expected when the folders are read, for the progress

protected:
    void replaceSourceFolders(const TiXmlElement* javac);
    void replaceContainers(const TiXmlElement* javac);
    TiXmlElement libcontainersElement() const;
    void readOutputRoot(const TiXmlElement* javac);
    // Shows the run output and starts the command there; true when it was started. The
    // first line names target (what the command runs) when it is known.
    bool startRunCommand(const QString& command, const QString& target = QString());
    // Writes the build file text after the regenerate question; shared by the kinds. False
    // when it was not written.
    bool writeBuildXml(const QString& text, const QString& replaceLabel);
    // Writes the build file text and tells the Ant pane how it went: a success line, or an
    // error that names the file and gives the system's reason. True when written.
    bool writeBuildXmlReporting(const QString& text);
    QString m_lastError;
    QStringList m_loadNotices;

private:
    ProjectRoles m_roles;
    friend bool parseChildFilesInSeparateThread(AdmProject* project, bool errorCheck);
    bool writeSections(TiXmlDocument& doc) const;
    void initParseWorkers();
    void parseChildFiles(RestartableWorker* worker);
    void parseOutlineViewFile(RestartableWorker* worker);
    // Parses the files queued by reparseClosedFile, each taken off the queue once parsed.
    void parseClosedFiles(const StopFlags& stopFlags);
    // Takes a pending checkClosedFilesAgain request; with none, the pass takes no more.
    bool takeCheckRequest();

    ThreadsMonitor m_monThreads;
    // One reference each, dropped by the release; read by checks on other threads.
    std::atomic<RestartableWorker*> m_parseWorker{nullptr};
    std::atomic<RestartableWorker*> m_outlineWorker{nullptr};
    std::atomic<bool> m_parsingOpenDocuments{false};
    std::atomic<bool> m_parsingOpenDocumentsRequest{false};
    std::atomic<ThreadPriority::Level> m_parsePriority{ThreadPriority::BelowNormal};
    std::atomic<std::thread::id> m_parseThread{};
    ThreadPriority::Level m_appliedPriority = ThreadPriority::BelowNormal; // parse thread only
    mutable std::mutex m_outlineLock;
    QString m_outlineTarget;
    mutable std::mutex m_parseLock;
    int m_parsedCount = 0;
    QStringList m_closedFiles; // paths queued by reparseClosedFile
    ManualResetEvent m_parseDone{false};
    AutoResetEvent m_errorCheck{true};
    // See checkClosedFilesAgain: a request the running pass still serves (under m_parseLock).
    bool m_checkAgain = false;
    bool m_takesCheckRequests = false;
    bool m_released = false;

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
    bool clean(bool keepDeployedClasses);
    bool cleanForRebuild();
    // A web application's compile writes into a folder beside its deployed classes (with
    // them when keepClasses); other projects' compiles write in place. False, with the
    // reason, when that folder cannot be made.
    bool stageClasses(const QStringList& sources, bool keepClasses, QString* error);
    // A web application's compile under way, and whether it starts without class files.
    std::unique_ptr<StagedClassesFolder> m_stagedClasses;
    // The sources whose classes that compile is to make; empty: every source of the project.
    QStringList m_stagedSources;
    bool m_compileWithoutClasses = false;
};

// (Re)starts the project's parse worker; with errorCheck the error marks are refreshed
// after the next complete parse. True when the worker was started.
bool parseChildFilesInSeparateThread(AdmProject* project, bool errorCheck);

// Opens a project file and builds the project of its kind; none on failure or refusal
// (the reason is shown and logged).
std::unique_ptr<AdmProject> openProjectFile(const QString& path, const ProjectRoles& roles = ProjectRoles::quiet());
// A new, empty project of a kind: 0 application, 1 applet, 2 web.
std::unique_ptr<AdmProject> createProjectOfType(int type, const ProjectRoles& roles = ProjectRoles::quiet());
