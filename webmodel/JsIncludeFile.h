#pragma once

// Scripts that pages include by a script element's "src": one cache entry per resolved path or
// address in the database's scriptIncludeCache(), parsed once into a JavaScript unit of its
// own and checked again against the file's modification stamp after a short interval (2000 ms
// for a file, 10000 ms for an address). Pages take a reference to the entry's unit.

#include "webmodel/JsFileUnit.h"

#include "codemodel/TimedCache.h"
#include "foundation/Object.h"
#include "foundation/String.h"

#include <QString>

#include <cstdint>
#include <mutex>
#include <string>

class ScriptFetcher;

class JsIncludeFile : public TimedCacheEntry
{
public:
    static constexpr qint64 FileRecheckMs = 2000;
    static constexpr qint64 AddressRecheckMs = 10000;
    // Remote bodies longer than this are not loaded.
    static constexpr qint64 MaxRemoteBytes = 262143;

    explicit JsIncludeFile(const QString& path);

    // Checks the stamp (no sooner than the interval after the last check, unless never
    // checked) and parses the file again when it changed; whether a unit is available.
    bool refreshIfDue(qint64 now, ScriptFetcher& fetcher);
    // The stamp of the last check that found one, and the unit of the last load.
    int64_t stamp();
    JsFileUnitRef getJsFileUnit();
    const QString& path() const { return m_path; }

    // Parses a script text into a new unit (the entry's unit is replaced, also by none).
    bool parseText(const std::string& text);

private:
    bool refresh(qint64 now, ScriptFetcher& fetcher);
    bool load(ScriptFetcher& fetcher);

    const QString m_path;
    std::mutex m_mutex; // held across a check and load: one request per entry at a time
    int64_t m_stamp = 0;
    qint64 m_lastCheck = 0;
    bool m_checked = false;
    bool m_loaded = false;
    JsFileUnitRef m_unit;
};

// One "src" of one page's parse; lives in the page unit's includes().
class JsIncludeDirective : public Object
{
public:
    JsIncludeDirective(const String& src, const String& pagePath) : src(src), pagePath(pagePath) {}
    String src;
    String pagePath;
    QString resolvedPath;
    int64_t stamp = 0;
    JsFileUnitRef unit;
};
using JsIncludeDirectiveRef = antlr_improved::RefCount<JsIncludeDirective>;

// Whether the text is an http or https address (the scheme in any case).
bool includePathIsUrl(const QString& path);
// The path of a directive's src: an address as written; a path starting with "/" under the web
// root when the page belongs to a web project, else under the page's folder; a relative path
// under the page's folder; "." and ".." resolved.
QString resolveIncludePath(const QString& src, const QString& pagePath, const QString& webRoot);
// Cuts a path into a jar archive after ".jar"; gives the entry's name inside it, or an empty
// text (the path left as it was) when the path leads into no archive.
QString splitJarPath(QString& path);
// The modification stamp of a path (a file's, a jar entry's archive's) or address, in seconds
// since 1970; 0 when there is none.
int64_t getIncludeStamp(const QString& path, ScriptFetcher& fetcher);

// The "src" values of one script start tag's text (each non-empty "src", name case ignored).
std::vector<std::string> scanScriptSources(const std::string& tagText);
// Binds the directive to the cached unit of its path, loading or refreshing the entry as due.
// Makes network requests: never call it while a code-model lock is held.
void loadIncludeDirective(JsIncludeDirective& directive, const QString& webRoot, ScriptFetcher& fetcher);
// Merges the included units' top-level declarations into the page unit's global scope and
// keeps the directives in the unit's includes. Under the code model's write lock.
void mergeIncludedScripts(JsFileUnit& pageUnit, const std::vector<JsIncludeDirectiveRef>& directives);
