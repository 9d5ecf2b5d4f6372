#pragma once

// What the source objects of HTML and JSP pages share: the published element index of the
// last finished parse, the page's JavaScript unit, the included scripts' loader and the page
// check with its log lines.

#include "webmodel/JsFileUnit.h"
#include "webmodel/JsIncludeFile.h"
#include "webmodel/PageElementIndex.h"

#include "analysis/SourceFileInfo.h"
#include "foundation/LogCategory.h"
#include "parsers/web/HtmlParse.h"

#include <mutex>

class ScriptFetcher;

// One included script of a page and where the body of its script element starts (line and
// column from 1): the page's scripts from there on see what it declares.
struct PageInclude
{
    JsIncludeDirectiveRef directive;
    int line = 0;
    int column = 0;
};

class PageSource : public SourceFileInfo
{
public:
    PageSource(PackageOwner* packageManager, SourceFileBinding* projectFile, const PackageInfoRef& package);
    ~PageSource() override;

    // The element index of the last finished parse (none before the first); a new parse
    // publishes a new index and never changes one handed out.
    PageElementsRef getPageElements() override;
    // A new reference to the page's JavaScript unit (none before the first walk).
    JsFileUnitRef getJsFileUnit() override;
    // The page check: tags and attributes against the tag tables (and a JSP page's Java
    // checks before). Each check replaces the previous check's findings. True unless skipped.
    bool checkSemantics(StopFlags& stopFlags, bool interactive) override;
    bool checkPage(StopFlags& stopFlags, bool interactive) { return checkSemantics(stopFlags, interactive); }

    // Where remote included scripts come from; the quiet fetcher (nothing) by default.
    void setScriptFetcher(ScriptFetcher* fetcher);
    // Script elements and event attributes of the last finished parse.
    int lastScriptCount() const { return scriptCount; }
    int lastHandlerCount() const { return handlerCount; }
    // The web root that "/"-rooted script sources resolve against (empty: the page's folder).
    void setWebRoot(const QString& root) { webRoot = root; }

protected:
    // The page's bytes from the input's snapshot or its file; false (logged) when unreadable.
    bool readPage(const SourceParseInput& input, std::string& bytes, const LogCategory& category);
    // Loads the included scripts of the script start tags, each tag given with the start of its
    // body (network requests: no lock held).
    std::vector<PageInclude> loadIncludes(const std::vector<std::string>& scriptTags,
        const std::vector<std::pair<int, int>>& bodyStarts, const std::string& pagePath);
    // Walks the page's script chain into the global scope and the handler chain into the local
    // scope of a new unit; each included script is merged at its script element, before the
    // scripts after it are walked. Under the model's locks.
    JsFileUnitRef walkPage(const HtmlParseResult& parsed, const std::vector<PageInclude>& includes,
        const LogCategory& category, const std::string& path, const StopFlags& stopFlags);
    void publish(PageElementsRef index, JsFileUnitRef unit);
    void setScriptCounts(const HtmlParseResult& parsed)
    {
        scriptCount = parsed.scriptCount;
        handlerCount = parsed.handlerCount;
    }
    // The checks after the tag check's input is known (a JSP page adds its Java checks).
    virtual void runChecks(StopFlags& stopFlags, bool interactive, const std::function<bool()>& stopped);
    // Runs the tag check on the published index; its findings replace the previous ones.
    void storePageFindings(const std::function<bool()>& stopped);
    QString effectiveWebRoot() const;

    static SourceErrorList toSourceErrors(const std::vector<ParseErrorRecord>& records);

private:
    mutable std::mutex publishMutex; // guards the two published references
    PageElementsRef pageElements;
    JsFileUnitRef jsFileUnit;
    ScriptFetcher* fetcher;
    QString webRoot;
    std::atomic<int> scriptCount{0};
    std::atomic<int> handlerCount{0};
};
