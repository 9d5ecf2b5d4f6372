#pragma once

#include "project/AdmBase.h"
#include "project/AdmLibraryContainer.h"

#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class AdmProcessLauncher;
class TiXmlElement;

// A server profile: an application server that web projects run on, with the libraries it
// offers them. The plain profile knows no commands; the Tomcat kind starts, stops and
// deploys.
class AdmServer : public AdmBase {
public:
    AdmServer();
    ~AdmServer() override = default;

    QString getHomePath() const { return m_homePath; }
    void setHomePath(const QString& path) { m_homePath = path; }
    // The port a profile gets when none is given.
    static constexpr int DefaultPort = 8080;
    int getPort() const { return m_port.load(); }
    void setPort(int port) { m_port = port; }
    // The server kind written with the profile: 1, the only kind.
    virtual int getType() const { return 1; }
    bool isCore = false;
    // A number no other profile of this run has: holders keep it instead of a pointer.
    quint64 serial() const { return m_serial; }

    // Set while this program runs the server; read by the waits of web runs.
    bool isStarted() const { return m_started.load(); }
    void setStarted(bool started)
    {
        m_started = started;
        if (!started)
            m_startedForDebug = false;
    }
    // Set while the server this program runs was started with the debugger's agent: a
    // debug run on a server started without it must restart it first.
    bool isStartedForDebug() const { return m_started.load() && m_startedForDebug.load(); }
    void setStartedForDebug(bool debug) { m_startedForDebug = debug; }

    AdmLibraryContainerList& libraryContainers() { return m_containers; }
    const AdmLibraryContainerList& libraryContainers() const { return m_containers; }

    // A new profile of the same kind with the home and port; the caller sets the name and
    // the libraries.
    virtual std::unique_ptr<AdmServer> clone() const;
    // Same name, home and port (exact comparisons); the libraries do not count.
    bool equals(const AdmServer& other) const;
    // "serverprofile" with type, name, home and port, and its "libcontainers".
    TiXmlElement toXml() const;

    // Each entry's path (quoted unless plain) and each library's class-path text, each
    // followed by the class-path separator.
    QString getClasspath(bool plain) const;
    // Appends the path of every entry and every library entry, in order.
    void getLibraryPaths(QStringList& paths) const;
    // True when no listening socket can be made on the port.
    bool isPortInUse() const;

    // Command lines that start the server, start it for debugging, and stop it.
    virtual QString start() const { return QString(); }
    virtual QString startDebug() const { return QString(); }
    virtual QString stop() const { return QString(); }
    virtual QString getCatalinaCommand() const { return QString(); }
    // Deploys the web application docBase as contextName and starts the server in the
    // server pane of launcher (with debugPort: for the debugger at that port). False when
    // the application could not be deployed: the server pane says why and nothing starts.
    virtual bool deploy(const QString& docBase, const QString& contextName, bool debug, int debugPort,
                        AdmProcessLauncher* launcher)
    {
        (void)docBase; (void)contextName; (void)debug; (void)debugPort; (void)launcher;
        return true;
    }
    // Stops the server when this program started it: the stop command, then, after a
    // grace, the server pane's own stop of what is left.
    void stopServer(AdmProcessLauncher* launcher);
    // Stops the server this program runs at once, its whole process tree, without the end
    // notice of the server pane (a start follows); its port is free on return.
    void stopForRestart(AdmProcessLauncher* launcher);
    // Stops a server whose start was given up: it takes no stop command before its start is
    // over (its shutdown port opens last), so its whole process tree is stopped at once.
    void stopStartingServer(AdmProcessLauncher* launcher);

private:
    QString m_homePath;
    std::atomic<int> m_port{0};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_startedForDebug{false};
    quint64 m_serial;
    AdmLibraryContainerList m_containers;
};

// The Tomcat server. Its home is the server instance (the folder with "conf", "webapps"
// and "work"); the programs come from the server home of the instance.
class AdmServerTC : public AdmServer {
public:
    AdmServerTC();

    std::unique_ptr<AdmServer> clone() const override;
    QString start() const override;
    QString startDebug() const override;
    QString stop() const override;
    QString getCatalinaCommand() const override;
    bool deploy(const QString& docBase, const QString& contextName, bool debug, int debugPort,
                AdmProcessLauncher* launcher) override;

    // The server home that holds the programs: "CATALINA_HOME=" of the instance's
    // "bin/setenv.sh", else the instance itself when it has "bin/catalina.sh", else the
    // system's server home.
    QString getCatalinaHome() const;
    // The context file of a context name: the instance's "conf/Catalina/localhost/NAME.xml".
    QString contextFilePath(const QString& contextName) const;
    // The single line of a context file, attributes escaped.
    static QString contextFileText(const QString& docBase, const QString& contextName);
    // Where the server compiles the pages of a context.
    QString compiledPagesFolder(const QString& contextName) const;

    static QString systemServerHome();

    // The pre-installed server's instance is made the first time a run needs it: on the
    // profile's port, or, when another listener holds that port, on a free loopback port
    // that the profile then takes. True when the home is an instance (or the profile is
    // not the pre-installed one, whose instance is the user's own business); false with
    // the reason.
    bool prepareInstance(QString* error);
};

// The server profiles of the settings with the default one (owned by the settings).
class AdmServerList {
public:
    const std::vector<std::unique_ptr<AdmServer>>& profiles() const { return m_profiles; }
    AdmServer* append(std::unique_ptr<AdmServer> profile);
    void remove(AdmServer* profile);
    void clear();
    int size() const { return int(m_profiles.size()); }
    bool isEmpty() const { return m_profiles.empty(); }
    AdmServer* defaultProfile() const { return m_default; }
    void setDefaultProfile(AdmServer* profile) { m_default = profile; }
    // The profile with that serial number; none when it was removed.
    AdmServer* find(quint64 serial) const;
    // The first profile that equals other (name, home, port), else none.
    AdmServer* findEqual(const AdmServer& other) const;

private:
    std::vector<std::unique_ptr<AdmServer>> m_profiles;
    AdmServer* m_default = nullptr;
};

// A server profile element of the settings as a profile: type 1 a Tomcat server, any other
// number a plain one; none without "type". A port that is no port takes the default, and
// the message naming file, the field and the value is added to *notices.
std::unique_ptr<AdmServer> serverFromXml(const TiXmlElement* element, const QString& file = QString(),
                                         QStringList* notices = nullptr);
