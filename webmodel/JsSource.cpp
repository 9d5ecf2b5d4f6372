/*
 * Turns the text of one script file into a JavaScript unit and a syntax error list. parse() takes
 * the text from the open document's snapshot or else reads the file, and run() parses, walks and
 * publishes it. Publishing needs the serialize semaphore, then the write mutex, and a claim on the
 * model with the ticket from notifyParseStart(). The error list and the unit are replaced together
 * after a completed walk, so both belong to the same text.
 */
#include "webmodel/JsSource.h"
#include "foundation/RegularFile.h"

#include "webmodel/Es3LexerContext.h"
#include "webmodel/JsScriptWalk.h"

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/ModelLockSide.h"
#include "analysis/ParseExceptionLog.h"
#include "codemodel/SymbolsLockState.h"
#include "foundation/KillThreadException.h"
#include "foundation/Log.h"
#include "foundation/LogCategory.h"
#include "parsers/web/ES3Parse.h"

#include <QFile>

#include <antlr/ANTLRException.hpp>
#include <antlr/CommonToken.hpp>

namespace {

// The position travels in a token of invalid type with empty text; only its line and column are
// set.
SourceErrorList toSourceErrors(const std::vector<Es3ParseError>& errors)
{
    SourceErrorList list;
    list.reserve(errors.size());
    for (const Es3ParseError& e : errors) {
        antlr::RefToken token(new antlr::CommonToken(antlr::Token::INVALID_TYPE, ""));
        token->setLine(e.line);
        token->setColumn(e.column);
        list.push_back({token, e.message});
    }
    return list;
}

} // namespace

JsSource::JsSource(PackageOwner* packageManager, SourceFileBinding* projectFile, const PackageInfoRef& package)
    : SourceFileInfo(packageManager, projectFile, package)
{
}

JsSource::~JsSource() = default;

JsFileUnitRef JsSource::getJsFileUnit()
{
    // run() replaces the unit under the write lock too; the returned reference keeps the caller's
    // unit alive after such a replacement.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    return jsFileUnit;
}

void JsSource::parse(const SourceParseInput& input)
{
    const std::string path = input.path().toStdString();
    if (const TextSnapshot* text = input.text()) {
        run(text->bytes(), path, input);
        return;
    }
    // A stop request is honoured before the disk read; the previous unit and error list stay.
    if (isAnyStopFlagSet(input.stopFlags()))
        return;
    QString reason;
    const std::optional<QByteArray> read = RegularFile::readWhole(input.path(), &reason);
    if (!read) {
        LogLine(LogCategories::ParseJsCode, LogLevel::Error) << "Parser: Failed to open the input channel - " << path << " ("
                                                             << reason.toStdString() << ")";
        return;
    }
    const QByteArray& all = *read;
    run(std::string(all.constData(), static_cast<size_t>(all.size())), path, input);
}

void JsSource::run(const std::string& bytes, const std::string& path, const SourceParseInput& input)
{
    // Ids are even: a counter going from 4 to 5 gives 10. The start and finish log lines carry the
    // same id.
    const uint32_t seqId = 2 * ++parseSequenceCounter;
    LogLine(LogCategories::ParseJsCode, LogLevel::Info) << "Parsing file <" << hexAddress(this) << "> " << path << " seqId=" << seqId << " ";
    SourceParseState::Ticket ticket;
    // A refused start returns before any lock is taken and without notifyParseDone().
    if (!notifyParseStart(input.isIncremental(), input.documentTick(), ticket))
        return;

    SymbolsLockState& state = getSymbolsLockState();
    SideHolder<SymbolsLockState::SerializeSemaphore> serialize(state.serializeSemaphore());
    SideHolder<SymbolsLockState::WriteMutex> write(state.writeMutex());
    Es3ParseOptions options;
    options.fileName = path;
    options.tabSize = input.tabWidth();
    const StopFlags& stopFlags = input.stopFlags();
    SourceParseState::Outcome outcome = SourceParseState::Outcome::ReadItsText;
    try {
        Es3ParseResult parsed;
        IncTokenStreamImpl* tokens = input.documentTokens();
        if (tokens && input.text()) {
            // The document's token stream belongs to the open editor: the parse runs under the
            // locks. The stream re-lexes only around the change and the parser takes over the
            // functions and statements it left alone.
            serialize.lock();
            write.lock();
            parsed = Es3LexerContext::reparse(*tokens, *input.text(), input.pendingEdit(), options);
        } else {
            // Without a document stream the parse works on this call's own bytes, so it runs
            // before the locks are taken and does not hold up other users of the model.
            parsed = parseEs3Text(bytes, options);
            serialize.lock();
            write.lock();
        }
        if (!claimModel(ticket)) {
            // A parse of a newer text that overtook this one keeps its result.
            outcome = SourceParseState::Outcome::KeptTheModel;
        } else if (write.isHeld()) {
            // An aborted parse is still walked with the tree it gave, and its errors are
            // published.
            if (!parsed.abortMessage.empty())
                LogLine(LogCategories::ParseJsCode, LogLevel::Error) << "parser exception: " << parsed.abortMessage;
            // The new unit is complete before anything of the file changes: a walk that fails
            // leaves the previous unit with the previous error list.
            JsWalkResult walked = walkEs3Program(
                parsed.tree,
                [&path](const std::string& message) {
                    LogLine(LogCategories::ParseJsCode, LogLevel::Error) << path << ": walker: " << message;
                },
                [&] {
                    // The hook runs first, so a stop flag it sets is seen in the same step. Both
                    // locks are held meanwhile.
                    if (walkStepHook)
                        walkStepHook();
                    return isAnyStopFlagSet(stopFlags);
                });
            // Comes after the walk, which can throw, and before the two assignments, so that it
            // acts on the previous results and not on the new ones.
            cleanUp(true);
            getErrorLists().syntax() = toSourceErrors(parsed.errors);
            jsFileUnit = walked.unit;
        }
    } catch (const antlr::ANTLRException& e) {
        LogLine(LogCategories::ParseJsCode, LogLevel::Error) << "parser exception: " << e.toString();
    } catch (const KillThreadException&) {
        // Stopped: the previous unit and error list stay together.
    } catch (...) {
        logCurrentParseException(LogCategories::ParseJsCode);
    }
    // Reached after a caught exception as well. The locks go in the reverse order of taking, and
    // before notifyParseDone(). A failed or stopped walk still reports ReadItsText; only a lost
    // claim reports KeptTheModel.
    write.release();
    serialize.release();
    notifyParseDone(ticket, outcome);
    LogLine(LogCategories::ParseJsCode, LogLevel::Info) << "Parse file finished; seqId=" << seqId;
}
