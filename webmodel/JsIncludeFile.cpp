/*
 * Loads the scripts a page includes, keeps their parsed units in a shared timed cache and merges
 * them into the page's model. loadIncludeDirective resolves the path, gets or makes the cache
 * entry and lets it check its source; an entry parses again only when the source's stamp has
 * changed. The directive then takes over the unit, and mergeIncludedScripts later adds its global
 * scope to that of the page. Each entry guards its state with its own mutex, and the model is
 * rebuilt under the symbols write lock.
 */
#include "webmodel/JsIncludeFile.h"
#include "foundation/RegularFile.h"

#include "webmodel/JsClass.h"
#include "webmodel/JsScriptWalk.h"
#include "webmodel/ScriptFetcher.h"

#include "analysis/ModelLockSide.h"
#include "codemodel/GlobalSymbolsDatabase.h"
#include "codemodel/JarReader.h"
#include "codemodel/SymbolsLockState.h"
#include "foundation/Log.h"
#include "foundation/LogCategory.h"
#include "parsers/web/ES3Parse.h"
#include "parsers/web/TagTextScanner.h"
#include "platform/TickClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <antlr/ANTLRException.hpp>

#include <strings.h>

JsIncludeFile::JsIncludeFile(const QString& path)
    : m_path(path)
{
}

// Waits for a refresh running on another thread, since refreshIfDue holds the mutex through the
// whole load.
int64_t JsIncludeFile::stamp()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stamp;
}

JsFileUnitRef JsIncludeFile::getJsFileUnit()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_unit;
}

// Limits how often the source is asked for its stamp, with separate intervals for addresses and
// files. Within the interval the outcome of the last load is returned.
bool JsIncludeFile::refreshIfDue(qint64 now, ScriptFetcher& fetcher)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const qint64 interval = includePathIsUrl(m_path) ? AddressRecheckMs : FileRecheckMs;
    // m_checked lets the first call through whatever the clock reads.
    if (m_checked && now - m_lastCheck < interval)
        return m_loaded;
    return refresh(now, fetcher);
}

// Expects m_mutex to be held by the caller.
bool JsIncludeFile::refresh(qint64 now, ScriptFetcher& fetcher)
{
    m_checked = true;
    // Noted before the stamp is fetched, so a missing source also waits for the next interval.
    m_lastCheck = now;
    const int64_t s = getIncludeStamp(m_path, fetcher);
    if (s == 0)
        return false;
    if (s == m_stamp)
        return true;
    m_stamp = s;
    m_loaded = load(fetcher);
    return m_loaded;
}

// A failed or empty download returns false and keeps the previous unit. An unreadable file or
// archive entry is parsed as empty text instead, which replaces the unit.
bool JsIncludeFile::load(ScriptFetcher& fetcher)
{
    if (includePathIsUrl(m_path)) {
        QByteArray body;
        if (!fetcher.fetchBody(m_path, MaxRemoteBytes, body) || body.isEmpty())
            return false;
        return parseText(body.toStdString());
    }
    // splitJarPath shortens its argument, so it works on a copy and m_path stays whole.
    QString archive = m_path;
    const QString entry = splitJarPath(archive);
    if (!entry.isEmpty()) {
        JarReader reader{String(archive)};
        std::vector<uint8_t> bytes;
        if (!reader.open() || !reader.locateFile(String(entry)) || !reader.readCurrentEntry(bytes))
            return parseText(std::string());
        return parseText(std::string(bytes.begin(), bytes.end()));
    }
    const std::optional<QByteArray> bytes = RegularFile::readWhole(m_path);
    if (!bytes)
        return parseText(std::string());
    return parseText(bytes->toStdString());
}

// Replaces the unit and returns true even when the walk throws; the unit is then null.
bool JsIncludeFile::parseText(const std::string& text)
{
    Es3ParseOptions options;
    options.fileName = m_path.toStdString();
    options.lexerSinkSet = true; // an included script's errors are reported nowhere
    Es3ParseResult parsed = parseEs3Text(text, options);
    // Parsing is done before this lock is taken, so other users of the model wait only for the
    // walk. The entry's mutex is already held here, and that order of locks has to be kept.
    SideHolder<SymbolsLockState::WriteMutex> write(getSymbolsLockState().writeMutex());
    write.lock();
    m_unit = JsFileUnitRef();
    try {
        JsWalkResult walked = walkEs3Program(parsed.tree, [](const std::string&) {});
        if (walked.unit) {
            walked.unit->setName(String(m_path));
            m_unit = walked.unit;
        }
    } catch (const antlr::ANTLRException& e) {
        LogLine(LogCategories::ParseJsCode, LogLevel::Error) << e.toString();
    }
    return true;
}

bool includePathIsUrl(const QString& path)
{
    return path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// With page "/site/pages/index.html" and root "/site", "js/a.js" gives "/site/pages/js/a.js" and
// "/js/a.js" gives "/site/js/a.js". Without a root, a leading slash also starts from the page's
// folder.
QString resolveIncludePath(const QString& src, const QString& pagePath, const QString& webRoot)
{
    if (includePathIsUrl(src))
        return src;
    QString folder = QFileInfo(pagePath).path();
    if (src.startsWith(QLatin1Char('/')) && !webRoot.isEmpty())
        folder = webRoot;
    if (src.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(folder + src);
    return QDir::cleanPath(folder + QLatin1Char('/') + src);
}

// Splits "/lib/ui.jar/js/a.js" into the archive "/lib/ui.jar", left in path, and the returned
// entry "js/a.js". The first ".jar" decides; if no slash or backslash follows it, path is
// unchanged and the result is empty.
QString splitJarPath(QString& path)
{
    const int at = path.toLower().indexOf(QLatin1String(".jar"));
    if (at < 0)
        return QString();
    int rest = at + 4;
    if (rest >= path.size() || (path[rest] != QLatin1Char('/') && path[rest] != QLatin1Char('\\')))
        return QString();
    while (rest < path.size() && (path[rest] == QLatin1Char('/') || path[rest] == QLatin1Char('\\')))
        ++rest;
    const QString entry = path.mid(rest);
    path.truncate(at + 4);
    return entry;
}

// Zero means that a file does not exist. An archive entry has the time of its archive, so a
// changed archive makes each of its scripts load again.
int64_t getIncludeStamp(const QString& path, ScriptFetcher& fetcher)
{
    if (includePathIsUrl(path))
        return fetcher.fetchStamp(path);
    QString file = path;
    splitJarPath(file);
    QFileInfo info(file);
    if (!info.exists())
        return 0;
    return info.lastModified().toSecsSinceEpoch();
}

// Collects the non-empty src values in the order of the tag, ignoring the case of the attribute
// name; text that does not start a tag gives an empty list.
std::vector<std::string> scanScriptSources(const std::string& tagText)
{
    std::vector<std::string> sources;
    const char* cursor = tagText.c_str();
    if (!scanTagStart(cursor))
        return sources;
    for (;;) {
        char name[61];
        std::string value;
        if (!scanTagAttribute(nullptr, value, cursor, name))
            break;
        if (strcasecmp(name, "src") == 0 && !value.empty())
            sources.push_back(value);
    }
    return sources;
}

void loadIncludeDirective(JsIncludeDirective& directive, const QString& webRoot, ScriptFetcher& fetcher)
{
    const QString src = directive.src.toCString();
    const QString path = resolveIncludePath(src, directive.pagePath.toCString(), webRoot);
    directive.resolvedPath = path;
    if (path.isEmpty())
        return;
    TimedCache& cache = getGlobalSymbolsDatabase().scriptIncludeCache();
    const qint64 now = TickClock::now();
    auto* entry = static_cast<JsIncludeFile*>(cache.acquire(path));
    bool available = false;
    bool owned = false;
    if (entry) {
        available = entry->refreshIfDue(now, fetcher);
    } else {
        entry = new JsIncludeFile(path);
        available = entry->refreshIfDue(now, fetcher);
        if (available) {
            // The count stands for this call's own use and is given back by the release at the
            // end. An entry whose source is unavailable is not cached and is deleted here instead.
            entry->useCount = 1;
            cache.insert(path, entry);
        } else {
            owned = true;
        }
    }
    const int64_t stamp = entry->stamp();
    // The unit is replaced only when the stamp differs from the one the directive last saw. It is
    // counted by reference, so the directive may keep it after the entry is gone.
    if (stamp != directive.stamp) {
        directive.unit = entry->getJsFileUnit();
        directive.stamp = stamp;
    } else if (!available) {
        directive.unit = JsFileUnitRef();
    }
    if (owned)
        delete entry;
    else
        cache.release(entry);
}

// Merges in the order of the directives, passing the page's overlay classes along; a directive
// without a unit adds no members.
void mergeIncludedScripts(JsFileUnit& pageUnit, const std::vector<JsIncludeDirectiveRef>& directives)
{
    for (const JsIncludeDirectiveRef& directive : directives) {
        if (directive->unit) {
            JsClass* included = directive->unit->globalScope().resolveLazily();
            JsClass* page = pageUnit.globalScope().resolveLazily();
            if (included && page)
                page->mergeFrom(included, &pageUnit.overlayClasses());
        }
        // The page holds the directive, and through it the included unit, for as long as the page
        // unit lives.
        pageUnit.includes().add(antlr_improved::RefCount<Object>(directive.get()));
    }
}
