#pragma once

#include "project/AdmProject.h"
#include "project/AdmWeb.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class AdmProcessLauncher;
class QObject;
class AdmServer;

// A web application project with JSP pages (type 2): a web folder with WEB-INF, run on a
// server profile of the settings or on an external server.
class AdmJspProject : public AdmProject {
public:
    explicit AdmJspProject(const ProjectRoles& roles = ProjectRoles::quiet());
    ~AdmJspProject() override;

    int getProjectType() const override { return 2; }
    void createDefaultRunProfile() override;
    std::unique_ptr<AdmRunProfile> createRunProfile() override;
    bool ownsProfileKind(const AdmRunProfile& profile) const override;
    AdmWeb* webFolder() const override { return m_web.get(); }
    // The web folder's path, or the project folder + "web" while it is unset.
    QString getWebRoot() const override;
    void setWebRoot(const QString& path);
    QString getClassesDir() const override;
    QString getLibDir() const override;
    AdmFolder* findWebFolder(const QString& path) const;
    // The page whose servlet has this class signature ("Lorg/apache/jsp/sub/a_jsp;"); none
    // when no page of the web folder compiles to it.
    AdmFile* findPageOfServlet(const QString& signature) const;
    // The project's class path followed by its server's.
    QString getClasspath(bool plain) const override;

    TiXmlElement writeCompileSection() const override;
    bool readCompileSection(const TiXmlElement* section) override;
    TiXmlElement writeServerProfiles() const override;
    bool readServerProfile(const TiXmlElement* section) override;

    // The server profile of the settings the project runs on; none when it has none or
    // the profile was removed from the settings.
    AdmServer* getServer() const;
    void setServer(AdmServer* server);

    // The page the next web run opens, relative to the web folder ("./" and the rest); empty
    // for a run of the whole application.
    void setPageToRun(const QString& relativePath) { m_pageToRun = relativePath; }
    QString pageToRun() const { return m_pageToRun; }

    bool isExternalServer = false;
    QString externalServerAddress;

    // --- build file and archive ---
    QString buildXmlText() const override;
    bool generateBuildXml() override;
    // The archiver's command line for the archive (update when it exists, else create).
    QString buildWarCommand(const QString& jarTool) const;
    QString getWarPath() const;
    // Packs the web archive in the build pane; true when the archiver was started.
    bool buildWar();

    // --- running ---
    // Packs the archive (unless a page is run), deploys to the server, starts it and waits
    // on a thread of its own until it answers; the browser opens from openInBrowser.
    // Returns the result of packing the archive.
    bool execute(bool debug, AdmRunProfile* profile, bool skipChecks) override;
    bool debugLocally() override;
    // The application's base address: "http://127.0.0.1:PORT/NAME/", the external server's
    // address, or without a server "NAME/".
    QString getServerUrl() const;
    // The address of a page relative to the web folder, percent-encoded ("./sub/my cart.jsp"
    // gives "sub/my%20cart.jsp").
    static QString pageAddress(const QString& relativePage);
    // Opens the pending run's page (precompiling and attaching first for a debug run);
    // false when no run waits for it.
    bool openInBrowser();
    bool isRunning() const { return m_isRunning.load(); }
    void setRunning(bool running) { m_isRunning = running; }
    QString getCompiledJspFolder() const { return m_compiledJspFolder; }
    void setCompiledJspFolder(const QString& folder) { m_compiledJspFolder = folder; }
    // The address last opened in the browser by this project.
    QString lastOpenedUrl() const { return m_lastOpenedUrl; }
    // Ends the wait for the server (without posting); returns when its thread has ended.
    void stopWaiting();
    // True while a run waits for the server it started (not for one that ran already).
    bool isAwaitingServerStart() const;
    // The user's cancel of that wait: the run ends, the server stops and the server pane
    // says so.
    void cancelServerStart();
    void releaseProject() override;
    // The server that runs reloads the application for its new classes: when the reload
    // fails, the server pane says why.
    void classesCommitted() override;
    // The project's server profile runs (this program started it): it serves the application
    // from the web folder.
    bool deployedClassesInUse() const override;

private:
    // classesChangedAt: when the server runs already, the latest change of the classes and
    // libraries that it is to take up before the page opens (0: none).
    // starting: the server was started for this run.
    void startWaitThread(AdmServer& server, qint64 classesChangedAt, bool starting);
    struct WaitState;
    // Waits on the wait thread until the server has taken up classes changed at changedAt;
    // false when the wait was ended.
    static bool waitForReload(const WaitState& state, const std::function<bool()>& serverGone, AdmProcessLauncher* launcher,
                              const QString& contextName, qint64 changedAt);
    // Asks the server to compile the page and writes its compiler's errors to the server pane.
    void precompile(const QString& address, const QString& page);
    // Writes to the server pane why the server could not start this application, as its
    // log says; nothing when it started.
    void reportContextFailures();

    std::unique_ptr<AdmWeb> m_web;
    QString m_pageToRun;
    quint64 m_serverSerial = 0;
    bool m_runDebug = false;
    bool m_restartedForDebug = false;
    AdmRunProfile* m_pendingRunProfile = nullptr;
    std::atomic<bool> m_isRunning{false};
    QString m_compiledJspFolder;
    QString m_lastOpenedUrl;
    std::shared_ptr<WaitState> m_wait;
    // The watch of the server's reload after new classes went in place (its timer's owner).
    std::unique_ptr<QObject> m_reloadWatch;
    // The failures last written to the server pane, with the reload they came from.
    QString m_reportedFailures;
    std::thread m_waitThread;
};
