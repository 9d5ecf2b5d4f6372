#pragma once

#include "project/AdmBase.h"
#include "project/AdmLibraryContainer.h"

#include <memory>

class TiXmlElement;

// A server profile: an application server that web projects run on, with the libraries it
// offers them. Starting, stopping and deploying belong to the server's run commands.
class AdmServer : public AdmBase {
public:
    AdmServer() = default;
    ~AdmServer() override = default;

    QString getHomePath() const { return m_homePath; }
    void setHomePath(const QString& path) { m_homePath = path; }
    int getPort() const { return m_port; }
    void setPort(int port) { m_port = port; }
    // The server kind written with the profile: 1, the only kind.
    virtual int getType() const { return 1; }
    bool isCore = false;

    AdmLibraryContainerList& libraryContainers() { return m_containers; }
    const AdmLibraryContainerList& libraryContainers() const { return m_containers; }

    // A new profile of the same kind with the home and port; the caller sets the name and
    // the libraries.
    virtual std::unique_ptr<AdmServer> clone() const;
    // Same name, home and port (exact comparisons); the libraries do not count.
    bool equals(const AdmServer& other) const;
    // "serverprofile" with type, name, home and port, and its "libcontainers".
    TiXmlElement toXml() const;

private:
    QString m_homePath;
    int m_port = 0;
    AdmLibraryContainerList m_containers;
};
