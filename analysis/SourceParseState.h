#pragma once

#include "platform/ManualResetEvent.h"

#include <atomic>
#include <cstdint>
#include <mutex>

// The parse bookkeeping of one source file: when the running and the last completed parse
// started (tick count and wall-clock seconds), which edit of a document the last completed
// parse read, what the editor and the checks were last told, how many parses are running,
// and who owns the file. The editor polls it, the project's workers use it to skip parses
// that a newer one makes unnecessary.
class SourceParseState
{
public:
    // One parse from its start to its end: the order it began in, its start and its text.
    struct Ticket
    {
        uint64_t serial = 0;
        uint32_t startTick = 0;
        uint32_t textTick = 0;
        int64_t startTime = 0;
        bool incremental = false;
        bool claimed = false;
    };
    // Starts a parse of a text made at the document edit `textTick` (0: the file on disk or a
    // text of no document): false (and nothing changes) when an editor owns the file and the
    // parse is not that editor's incremental one. The start tick is never older than the text.
    bool tryBegin(bool incremental, uint32_t textTick, Ticket& ticket);
    // Asked with the model's serialize side held, just before a parse puts its result in the
    // model: false when a parse of a newer text of the document has already put its own there
    // (parses overlap; the older text's result must not replace the newer one), or when the
    // model started over from disk since this parse began. True makes this parse's result the
    // model's. An editor's incremental parse carries on from the one before it and goes in.
    bool claimModel(Ticket& ticket);
    // How a parse left the model: what its text was, or that it kept the model as it was.
    enum class Outcome { ReadItsText, KeptTheModel };
    // Ends a parse: its start becomes the last completed one unless a later one completed
    // first and, when it read its text into the model and no later parse's result is there,
    // its text's edit tick the parsed one.
    void finish(const Ticket& ticket, Outcome outcome = Outcome::ReadItsText);

    // True once after each completed parse whose start was not reported yet.
    bool hasNewParseResult();
    // True once for a tick newer than the last completed parse start and than the last claim.
    bool claimParseTick(uint32_t tick);
    // All counters back to 0 (a reloaded document, a file that leaves the model): a parse
    // that is running now does not count as done when it ends, so the file is parsed again.
    void resetCounters();
    // The model goes back to the file on disk (an editor's edits discarded, its file saved
    // under another name): the counters go back to 0 and no parse that is running now puts
    // its result in the model or counts as done.
    void startOverFromDisk();
    // Whether the running (or last begun) parse already covers a request: the text of a
    // document edit (`tick`: by a parse of a document text at least as new) or the file changed
    // at `time` (seconds since 1970: by a parse started at or after it); 0: not compared.
    bool coversRequest(uint32_t tick, int64_t time) const;
    // Waits, keeping the user interface responsive, until no parse runs.
    void waitUntilIdle();

    uint32_t lastParseStartTick() const;
    // The document edit whose text the model holds (0: the file on disk, no document text or
    // no parse): an editor whose last edit is newer must parse again. A parse of the file on
    // disk never counts as a parse of the document's text, whenever it started.
    uint32_t lastParsedTextTick() const;
    int64_t lastParseStartTime() const;
    int pendingParses() const;
    // Set while no parse runs.
    ManualResetEvent& doneEvent() { return parseDoneEvent; }

    // The file is open in an editor: parses announce themselves to the main window.
    bool isOpenInEditor() const { return openInEditor.load(); }
    void setOpenInEditor(bool open);
    // An editor document owns the file: only its incremental parses are accepted.
    bool isOwnedByEditor() const { return ownedByEditor.load(); }
    void setOwnedByEditor(bool owned);
    // Parsed with the core package manager because it belongs to no project.
    bool isStandalone() const { return standalone.load(); }
    void setStandalone(bool value) { standalone = value; }

private:
    mutable std::recursive_mutex mutex;
    ManualResetEvent parseDoneEvent{true};
    uint32_t lastStartTick = 0;
    uint32_t currentStartTick = 0;
    uint32_t lastTextTick = 0;
    uint32_t currentTextTick = 0;
    uint32_t claimedCheckTick = 0;
    uint32_t reportedTick = 0;
    int64_t lastStartTime = 0;
    int64_t currentStartTime = 0;
    int64_t reportedTime = 0;
    int32_t pending = 0;
    uint64_t lastSerial = 0;
    uint64_t modelSerial = 0;
    uint64_t voidedUpTo = 0;
    uint64_t countersResetUpTo = 0;
    uint32_t modelTextTick = 0;
    std::atomic<bool> openInEditor{false};
    std::atomic<bool> ownedByEditor{false};
    std::atomic<bool> standalone{false};
};
