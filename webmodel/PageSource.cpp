/*
 * Holds the steps that turn a page's bytes into published results, and the check that reads them.
 * A parse loads included scripts without a lock, walks them with the page's own scripts into one
 * JavaScript unit, then publishes index and unit. A later check takes the last published index and
 * replaces the earlier tag findings. The publish mutex guards just the two published references;
 * the error list and resolution cache change under the symbols write lock.
 */
#include "webmodel/PageSource.h"
#include "foundation/RegularFile.h"

#include "webmodel/GenericStatementHolder.h"
#include "webmodel/HtmlTagTables.h"
#include "webmodel/PageTagCheck.h"
#include "webmodel/ScriptFetcher.h"

#include "analysis/CorePackagesWait.h"
#include "analysis/ModelLockSide.h"
#include "codemodel/PackageManager.h"
#include "codemodel/SymbolsLockState.h"
#include "codemodel/TagLibraryRegistry.h"
#include "foundation/Log.h"
#include "foundation/LogCategory.h"

#include "grammars/ES3Walker.hpp"

#include <QFile>

#include <algorithm>

#include <antlr/CommonToken.hpp>

// The fetcher starts as the quiet one and is never null, since loadIncludes dereferences it
// without a test.
PageSource::PageSource(PackageOwner* packageManager, SourceFileBinding* projectFile, const PackageInfoRef& package)
    : SourceFileInfo(packageManager, projectFile, package)
    , fetcher(&ScriptFetcher::quiet())
{
    ensureHtmlAttributeTables();
}

PageSource::~PageSource() = default;

PageElementsRef PageSource::getPageElements()
{
    std::lock_guard<std::mutex> lock(publishMutex);
    return pageElements;
}

JsFileUnitRef PageSource::getJsFileUnit()
{
    std::lock_guard<std::mutex> lock(publishMutex);
    return jsFileUnit;
}

// The page does not own the fetcher: the caller keeps it alive while loads may use it.
void PageSource::setScriptFetcher(ScriptFetcher* f)
{
    fetcher = f ? f : &ScriptFetcher::quiet();
}

// A null argument leaves the reference published before in place.
void PageSource::publish(PageElementsRef index, JsFileUnitRef unit)
{
    std::lock_guard<std::mutex> lock(publishMutex);
    if (index)
        pageElements = std::move(index);
    if (unit)
        jsFileUnit = std::move(unit);
}

QString PageSource::effectiveWebRoot() const
{
    if (!webRoot.isEmpty())
        return webRoot;
    if (auto* manager = dynamic_cast<PackageManager*>(packageManager))
        if (TagLibraryRegistry* registry = manager->getTagLibraryRegistry())
            return registry->webRoot;
    return QString();
}

bool PageSource::readPage(const SourceParseInput& input, std::string& bytes, const LogCategory& category)
{
    // A snapshot wins over the file, which is then not read. On failure `bytes` keeps what it
    // held.
    if (const TextSnapshot* text = input.text()) {
        bytes = text->bytes();
        return true;
    }
    QString reason;
    const std::optional<QByteArray> read = RegularFile::readWhole(input.path(), &reason);
    if (!read) {
        LogLine(category, LogLevel::Error) << "Parser: Failed to open the input channel - " << input.path().toStdString() << " ("
                                           << reason.toStdString() << ")";
        return false;
    }
    const QByteArray& all = *read;
    bytes.assign(all.constData(), size_t(all.size()));
    return true;
}

std::vector<PageInclude> PageSource::loadIncludes(const std::vector<std::string>& scriptTags,
    const std::vector<std::pair<int, int>>& bodyStarts, const std::string& pagePath)
{
    std::vector<PageInclude> includes;
    const QString root = effectiveWebRoot();
    for (size_t i = 0; i < scriptTags.size(); ++i)
        for (const std::string& src : scanScriptSources(scriptTags[i])) {
            JsIncludeDirectiveRef directive(new JsIncludeDirective(String(src.c_str()), String(pagePath.c_str())));
            loadIncludeDirective(*directive, root, *fetcher);
            // A tag without a known body start gets 0:0, which counts as before any statement that
            // has a place. All sources of one tag share its position.
            const std::pair<int, int> at = i < bodyStarts.size() ? bodyStarts[i] : std::pair<int, int>(0, 0);
            includes.push_back({ directive, at.first, at.second });
        }
    return includes;
}

namespace {

// Whether an include's script element starts at or before a statement of the chain (a
// statement without a place never starts a new stretch).
bool includedBefore(const PageInclude& include, const antlr::RefAST& statement)
{
    int line = 0;
    int column = 0;
    jsNodePosition(statement, line, column);
    // With the include at 5:10, statements at 5:10 and 6:1 come after it, one at 5:9 does not.
    return line > 0 && (include.line < line || (include.line == line && include.column <= column));
}

// Cuts a statement chain after a statement for as long as it lives, so that the walk ends there.
class ChainCut
{
public:
    // `last` must not be null. The counted reference in m_rest keeps the cut-off tail alive until
    // the destructor links it back, also when the walk throws.
    ChainCut(antlr::RefAST last, antlr::RefAST rest) : m_last(std::move(last)), m_rest(std::move(rest))
    {
        m_last->setNextSibling(antlr::RefAST());
    }
    ~ChainCut() { m_last->setNextSibling(m_rest); }
    ChainCut(const ChainCut&) = delete;
    ChainCut& operator=(const ChainCut&) = delete;

private:
    antlr::RefAST m_last;
    antlr::RefAST m_rest;
};

} // namespace

JsFileUnitRef PageSource::walkPage(const HtmlParseResult& parsed, const std::vector<PageInclude>& includes,
    const LogCategory& category, const std::string& path, const StopFlags& stopFlags)
{
    ES3Walker walker;
    walker.setReportSink([&category, &path](const std::string& message) {
        LogLine(category, LogLevel::Error) << path << ": walker: " << message;
    });
    walker.setStopTest([&stopFlags] { return isAnyStopFlagSet(stopFlags); });
    // The unit and its global scope exist before the first script, for an include above it.
    walker.program(antlr::RefAST(), false);
    const JsFileUnitRef unit = walker.scopeContext().fileUnit;
    size_t next = 0;
    // `next` moves on even without a unit, or the loops that merge would not end.
    const auto mergeNext = [&] {
        if (unit)
            mergeIncludedScripts(*unit, { includes[next].directive });
        ++next;
    };
    // The scripts in stretches: each include goes in before the first statement after its tag.
    for (antlr::RefAST stretch = parsed.scripts; stretch;) {
        while (next < includes.size() && includedBefore(includes[next], stretch))
            mergeNext();
        antlr::RefAST last = stretch;
        antlr::RefAST rest = stretch->getNextSibling();
        while (rest && !(next < includes.size() && includedBefore(includes[next], rest))) {
            last = rest;
            rest = rest->getNextSibling();
        }
        {
            // The block ends the cut right after the walk, so the parsed chain is whole again
            // before the next stretch.
            const ChainCut cut(last, rest);
            walker.program(stretch, false);
        }
        stretch = rest;
    }
    // Includes below the last statement, or all of them when the page has no script statements.
    while (next < includes.size())
        mergeNext();
    walker.program(parsed.eventHandlers, true);
    return walker.scopeContext().fileUnit;
}

SourceErrorList PageSource::toSourceErrors(const std::vector<ParseErrorRecord>& records)
{
    SourceErrorList list;
    list.reserve(records.size());
    for (const ParseErrorRecord& r : records) {
        // A record without a token gets one with empty text at 0:0, so each entry has a token.
        antlr::RefToken token(new antlr::CommonToken(0, r.token ? r.token->getText() : std::string()));
        token->setLine(r.token ? r.token->getLine() : 0);
        token->setColumn(r.token ? r.token->getColumn() : 0);
        list.push_back({token, r.message});
    }
    return list;
}

// `stopped` already covers the stop flags, so the tag check needs neither of the first two
// arguments.
void PageSource::runChecks(StopFlags&, bool, const std::function<bool()>& stopped)
{
    storePageFindings(stopped);
}

void PageSource::storePageFindings(const std::function<bool()>& stopped)
{
    // The findings' texts are views into this index, so the reference is held until they are
    // copied into tokens. The check runs before the lock is taken, so others do not wait for it.
    PageElementsRef index = getPageElements();
    const std::vector<PageCheckFinding> findings = index ? checkPageTags(*index, stopped) : std::vector<PageCheckFinding>();
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    if (!lock.isLocked())
        return;
    // The previous check's findings go (a Java check of changed lines keeps the rest).
    SourceErrorList& semantic = getErrorLists().semantic();
    semantic.erase(std::remove_if(semantic.begin(), semantic.end(), [](const SourceError& e) { return isPageCheckMessage(e.message); }),
        semantic.end());
    // The findings of one tag (each attribute it should not have) share its token: a record
    // per finding, but the tag's text once.
    antlr::RefToken token;
    const PageCheckFinding* previous = nullptr;
    for (const PageCheckFinding& f : findings) {
        // Compares the text's address, not its letters: two bad attributes of one tag give two
        // records on one token, while an equal tag elsewhere gets its own. This needs a tag's
        // findings to be adjacent.
        if (!previous || previous->text.data() != f.text.data() || previous->text.size() != f.text.size()
            || previous->line != f.line || previous->column != f.column) {
            token = antlr::RefToken(new antlr::CommonToken(0, std::string(f.text)));
            token->setLine(f.line);
            token->setColumn(f.column);
        }
        previous = &f;
        semantic.push_back({token, f.message});
    }
    getErrorLists().mergeChecksIntoCombined();
}

bool PageSource::checkSemantics(StopFlags& stopFlags, bool interactive)
{
    const uint32_t seqId = 2 * ++parseSequenceCounter;
    const String pathText = getFilePath();
    const std::string path = pathText.isNull() ? std::string() : pathText.toStdString(CodePageUtf8);
    // Null without a project file; the stop test below then asks the stop flags alone.
    const std::atomic<bool>* owner = projectFile ? projectFile->getOwnerStopFlag() : nullptr;
    // Tests and sets the flag in one step, so of two overlapping calls one runs and the other
    // returns without waiting.
    if (checkInProgress.exchange(true)) {
        LogLine(LogCategories::JavaEditor, LogLevel::Info) << "Adv. error checking for " << path << " skip, seqId=" << seqId << " ";
        return true;
    }
    LogLine(LogCategories::JavaEditor, LogLevel::Info) << "Adv. error checking for " << path << " start, seqId=" << seqId << " ";
    // As for a Java file: a closed page's imports that found nothing are looked up again, and
    // the page's names resolve only once the JDK's packages are there.
    if (!interactive)
        resolveImports(stopFlags);
    waitForCorePackages(packageManager, stopFlags);
    // The owner's flag is loaded at each question, so a stop raised during the tag check takes
    // effect at the next tag or attribute.
    runChecks(stopFlags, interactive, [&stopFlags, owner] { return isAnyStopFlagSet(stopFlags) || (owner && owner->load()); });
    {
        // The names this run resolved are of this run only: the model may hold more by the next.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        if (lock.isLocked())
            resolutionCache.clear();
    }
    // Cleared last, so that no other check starts while this one still empties the resolution
    // cache.
    checkInProgress = false;
    LogLine(LogCategories::JavaEditor, LogLevel::Info) << "Adv. error checking for " << path << " finish; seqId = " << seqId;
    return true;
}
