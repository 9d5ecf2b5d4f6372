/*
 * Turns an HTML page into its element index, script unit and error list. Reading the page, parsing
 * it and loading its includes happen without the model locks; these are taken only to walk the
 * scripts and publish the result. A ticket taken at the start decides whether this parse may still
 * replace the model, and its outcome is reported once the locks are released.
 */
#include "webmodel/HtmlSource.h"

#include "analysis/ModelLockSide.h"
#include "analysis/ParseExceptionLog.h"
#include "codemodel/SymbolsLockState.h"
#include "foundation/KillThreadException.h"
#include "foundation/Log.h"
#include "foundation/LogCategory.h"

#include <antlr/ANTLRException.hpp>

HtmlSource::HtmlSource(PackageOwner* packageManager, SourceFileBinding* projectFile, const PackageInfoRef& package)
    : PageSource(packageManager, projectFile, package)
{
}

HtmlSource::~HtmlSource() = default;

void HtmlSource::parse(const SourceParseInput& input)
{
    const std::string path = input.path().toStdString();
    std::string bytes;
    // A stop request ends the parse here only when no text was handed in and the page would have
    // to be read first.
    if (!input.text() && isAnyStopFlagSet(input.stopFlags()))
        return;
    if (!readPage(input, bytes, LogCategories::ParseHtmlCode))
        return;
    const uint32_t seqId = 2 * ++parseSequenceCounter;
    LogLine(LogCategories::ParseHtmlCode, LogLevel::Info) << "Parsing file <" << hexAddress(this) << "> " << path << " seqId=" << seqId << " ";
    SourceParseState::Ticket ticket;
    if (!notifyParseStart(input.isIncremental(), input.documentTick(), ticket))
        return;
    SymbolsLockState& state = getSymbolsLockState();
    SideHolder<SymbolsLockState::SerializeSemaphore> serialize(state.serializeSemaphore());
    SideHolder<SymbolsLockState::WriteMutex> write(state.writeMutex());
    SourceParseState::Outcome outcome = SourceParseState::Outcome::ReadItsText;
    try {
        // The page is read and its included scripts fetched before any model lock is taken.
        auto index = std::make_shared<PageElementIndex>();
        index->reserveForPage(bytes);
        std::vector<std::string> scriptTags;
        HtmlParseOptions options;
        options.fileName = path;
        options.tabSize = input.tabWidth();
        options.index = index.get();
        options.scriptStartTag = [&scriptTags](const std::string& tag) { scriptTags.push_back(tag); };
        std::vector<std::pair<int, int>> scriptBodies;
        options.scriptBodies = &scriptBodies;
        HtmlParseResult parsed = parseHtmlText(bytes, options);
        // The tree is built from the tags that the parse has just put into the index, so it has to
        // follow it.
        index->buildTagTree();
        const std::vector<PageInclude> includes = loadIncludes(scriptTags, scriptBodies, path);
        // Last check before the locks, so a stopped parse does not wait for them.
        if (isAnyStopFlagSet(input.stopFlags()))
            throw KillThreadException();
        // The semaphore is taken before the write mutex, and both are released in the reverse
        // order.
        serialize.lock();
        write.lock();
        // A parse of a newer text that overtook this one keeps its result.
        if (!claimModel(ticket)) {
            outcome = SourceParseState::Outcome::KeptTheModel;
        } else {
            JsFileUnitRef unit;
            try {
                unit = walkPage(parsed, includes, LogCategories::ParseHtmlCode, path, input.stopFlags());
            } catch (const KillThreadException&) {
                // Stopped in the walk: the new index with the previous unit.
            }
            cleanUp(true);
            getErrorLists().syntax() = toSourceErrors(parsed.errors);
            publish(index, unit);
            setScriptCounts(parsed);
        }
    } catch (const antlr::ANTLRException& e) {
        LogLine(LogCategories::ParseHtmlCode, LogLevel::Error) << "parser exception: " << e.toString();
    } catch (const KillThreadException&) {
        cleanUp(false);
    } catch (...) {
        logCurrentParseException(LogCategories::ParseHtmlCode);
    }
    // Released by hand, before the holders' scope ends, so that notifyParseDone runs without the
    // locks. This point is also reached when the parse threw before taking them.
    write.release();
    serialize.release();
    notifyParseDone(ticket, outcome);
    LogLine(LogCategories::ParseHtmlCode, LogLevel::Info) << "Parse file finished; seqId=" << seqId;
}
