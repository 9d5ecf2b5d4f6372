/*
 * Resolves a tag library URI to a descriptor path from two maps, one filled from web.xml and one
 * from known TLD locations, with web.xml taking precedence. A later registration of the same URI
 * replaces the earlier one in its map. One mutex guards both maps, and lookups return copies, so
 * callers hold no reference into them.
 */
#include "codemodel/TagLibraryRegistry.h"

#include <QDir>
#include <QFileInfo>

void TagLibraryRegistry::addTldLocation(const QString& uri, const QString& location)
{
    std::lock_guard<std::mutex> lock(mutex);
    locationsByUri[uri] = location;
}

void TagLibraryRegistry::registerTagLibrary(const QString& uri, const QString& location)
{
    // A location of web.xml with a leading "/" is below the web root, one without below
    // its WEB-INF folder.
    QString path = location;
    // With web root /w, "tags/a.tld" becomes /w/WEB-INF/tags/a.tld and "/a.tld" becomes /w/a.tld;
    // a path already below the root stays unchanged.
    if (!path.startsWith(webRoot + QLatin1Char('/')))
        path = QDir::cleanPath(webRoot + (path.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/WEB-INF/")) + path);
    if (path.endsWith(QLatin1String(".jar"), Qt::CaseInsensitive))
        path += QStringLiteral("/META-INF/taglib.tld");
    std::lock_guard<std::mutex> lock(mutex);
    mappings[uri] = path;
}

void TagLibraryRegistry::clearWebXmlMappings()
{
    std::lock_guard<std::mutex> lock(mutex);
    mappings.clear();
}

void TagLibraryRegistry::removeTldLocationsUnder(const QString& path)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = locationsByUri.begin(); it != locationsByUri.end();) {
        const QString& l = it->second;
        // The separator test keeps /lib/ab.tld when /lib/a is removed; path must therefore come
        // without a trailing slash.
        if (l == path || (l.startsWith(path) && l.size() > path.size() && l[path.size()] == QLatin1Char('/')))
            it = locationsByUri.erase(it);
        else
            ++it;
    }
}

QString TagLibraryRegistry::findLocation(const QString& uri) const
{
    std::lock_guard<std::mutex> lock(mutex);
    auto m = mappings.find(uri);
    if (m != mappings.end())
        return m->second;
    auto l = locationsByUri.find(uri);
    // An unknown URI gives a null string.
    return l != locationsByUri.end() ? l->second : QString();
}

std::map<QString, QString> TagLibraryRegistry::tldLocations() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return locationsByUri;
}

std::map<QString, QString> TagLibraryRegistry::webXmlMappings() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return mappings;
}
