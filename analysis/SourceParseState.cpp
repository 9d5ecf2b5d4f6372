#include "analysis/SourceParseState.h"

#include "platform/TickClock.h"
#include "platform/WaitWithMessagePump.h"

#include <QDateTime>

#include <algorithm>

namespace {

uint32_t systemTick()
{
    const uint32_t tick = static_cast<uint32_t>(TickClock::now());
    return tick == 0 ? 1 : tick; // 0 means "none"
}

} // namespace

bool SourceParseState::tryBegin(bool incremental, uint32_t textTick, Ticket& ticket)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (ownedByEditor && !incremental)
        return false;
    parseDoneEvent.reset();
    ++pending;
    // An edit tick may run ahead of a clock that stands still (each edit is stamped after the
    // last parse's start); the next edit's stamp must still be newer than this text.
    currentStartTick = std::max(systemTick(), textTick);
    currentTextTick = textTick;
    currentStartTime = QDateTime::currentSecsSinceEpoch();
    ticket.serial = ++lastSerial;
    ticket.startTick = currentStartTick;
    ticket.textTick = textTick;
    ticket.startTime = currentStartTime;
    ticket.incremental = incremental;
    return true;
}

bool SourceParseState::claimModel(Ticket& ticket)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (ticket.serial <= voidedUpTo)
        return false;
    // Two texts of a document compare by their edits, whichever parse began first. A parse of
    // the file on disk goes in as it ends (one stopped half-way may have left less than a whole
    // model behind).
    if (!ticket.incremental && ticket.textTick != 0 && modelTextTick != 0 && ticket.textTick < modelTextTick)
        return false;
    modelSerial = ticket.serial;
    modelTextTick = ticket.textTick;
    ticket.claimed = true;
    return true;
}

void SourceParseState::finish(const Ticket& ticket, Outcome outcome)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    const int32_t before = pending--;
    if (before == 1)
        parseDoneEvent.set();
    if (ticket.serial <= countersResetUpTo)
        return;
    lastStartTick = std::max(lastStartTick, ticket.startTick);
    // A parse that put its result in the model counts while that result is still there; one
    // that ended without (a text it could not read) while no later parse's result is there.
    if (outcome == Outcome::ReadItsText && (ticket.claimed ? ticket.serial == modelSerial : ticket.serial > modelSerial))
        lastTextTick = ticket.textTick;
    lastStartTime = std::max(lastStartTime, ticket.startTime);
}

bool SourceParseState::hasNewParseResult()
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if ((lastStartTime != reportedTime && lastStartTime != 0) || (lastStartTick != reportedTick && lastStartTick != 0)) {
        reportedTime = lastStartTime;
        reportedTick = lastStartTick;
        return true;
    }
    return false;
}

bool SourceParseState::claimParseTick(uint32_t tick)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    if (lastStartTick < tick && claimedCheckTick < tick) {
        claimedCheckTick = tick;
        return true;
    }
    return false;
}

void SourceParseState::resetCounters()
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    lastStartTick = currentStartTick = claimedCheckTick = reportedTick = 0;
    lastTextTick = currentTextTick = modelTextTick = 0;
    modelSerial = 0;
    countersResetUpTo = lastSerial;
    lastStartTime = currentStartTime = reportedTime = 0;
}

void SourceParseState::startOverFromDisk()
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    resetCounters();
    voidedUpTo = lastSerial;
}

bool SourceParseState::coversRequest(uint32_t tick, int64_t time) const
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    // A document's text is covered only by a parse of a document text at least as new.
    return (time != 0 && currentStartTime != 0 && currentStartTime >= time)
        || (tick != 0 && currentTextTick >= tick);
}

void SourceParseState::waitUntilIdle()
{
    WaitWithMessagePump(parseDoneEvent);
}

uint32_t SourceParseState::lastParseStartTick() const
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    return lastStartTick;
}

uint32_t SourceParseState::lastParsedTextTick() const
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    return lastTextTick;
}

int64_t SourceParseState::lastParseStartTime() const
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    return lastStartTime;
}

int SourceParseState::pendingParses() const
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    return pending;
}

void SourceParseState::setOpenInEditor(bool open)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    openInEditor = open;
}

void SourceParseState::setOwnedByEditor(bool owned)
{
    std::lock_guard<std::recursive_mutex> guard(mutex);
    ownedByEditor = owned;
}
