#pragma once

#include "platform/ManualResetEvent.h"

#include <atomic>
#include <cstdint>
#include <mutex>

// The parse bookkeeping of one source file: when the running and the last completed parse
// started (tick count and wall-clock seconds), what the editor and the checks were last told,
// how many parses are running, and who owns the file. The editor polls it, the project's
// workers use it to skip parses that a newer one makes unnecessary.
class SourceParseState
{
public:
    // Starts a parse: false (and nothing changes) when an editor owns the file and the
    // parse is not that editor's incremental one.
    bool tryBegin(bool incremental);
    // Ends a parse: the running parse's start becomes the last completed one.
    void finish();

    // True once after each completed parse whose start was not reported yet.
    bool hasNewParseResult();
    // True once for a tick newer than the last completed parse start and than the last claim.
    bool claimParseTick(uint32_t tick);
    // All counters back to 0 (a reloaded document, a file that leaves the model).
    void resetCounters();
    // Whether a parse that started at or after the given tick or time (0: not compared)
    // already covers the change.
    bool coversRequest(uint32_t tick, int64_t time) const;
    // Waits, keeping the user interface responsive, until no parse runs.
    void waitUntilIdle();

    uint32_t lastParseStartTick() const;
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
    uint32_t claimedCheckTick = 0;
    uint32_t reportedTick = 0;
    int64_t lastStartTime = 0;
    int64_t currentStartTime = 0;
    int64_t reportedTime = 0;
    int32_t pending = 0;
    std::atomic<bool> openInEditor{false};
    std::atomic<bool> ownedByEditor{false};
    std::atomic<bool> standalone{false};
};
