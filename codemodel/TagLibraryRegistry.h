#pragma once

#include <QString>

#include <map>
#include <mutex>

// The tag libraries of one web project: descriptor locations by URI, found in ".tld" files
// and in the archives of WEB-INF/lib, and the URI mappings of web.xml's jsp-config.
class TagLibraryRegistry
{
public:
    explicit TagLibraryRegistry(const QString& webRoot) : webRoot(webRoot) {}

    const QString webRoot;

    void addTldLocation(const QString& uri, const QString& location);
    // A web.xml mapping: the location is resolved against the web root; an archive gets
    // the path of its descriptor appended.
    void registerTagLibrary(const QString& uri, const QString& location);
    void clearWebXmlMappings();
    // Forgets every descriptor location at or below the path (a file or an archive).
    void removeTldLocationsUnder(const QString& path);

    // The descriptor of a URI: a web.xml mapping first, then a found descriptor; empty when unknown.
    QString findLocation(const QString& uri) const;
    std::map<QString, QString> tldLocations() const;
    std::map<QString, QString> webXmlMappings() const;

private:
    mutable std::mutex mutex;
    std::map<QString, QString> locationsByUri;
    std::map<QString, QString> mappings;
};
