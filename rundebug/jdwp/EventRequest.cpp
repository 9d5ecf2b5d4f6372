/*
 * Keeps the requests set in the debuggee and their enabled state. The manager makes each request
 * disabled and owns it; enable() and clear() hand it to the transport, which marks it acknowledged
 * on a zero reply code, and the enabled flag is then worked out from that mark. The wait inside a
 * command may parse events that touch the same lists, so the delete methods hold no iterator
 * across a Clear.
 */
#include "rundebug/jdwp/EventRequest.h"

#include "rundebug/jdwp/JdwpTransport.h"

#include <algorithm>

namespace jdwp {

EventRequest::~EventRequest() = default;

int EventRequest::enable()
{
    // Reset first, because the transport's Set and Clear only raise the mark: one left from an
    // earlier call would read as success.
    acknowledged_ = false;
    const int code = transport_ ? transport_->eventRequestSet(this) : ErrorConnect;
    enabled_ = acknowledged_;
    return code;
}

int EventRequest::clear()
{
    acknowledged_ = false;
    const int code = transport_ ? transport_->eventRequestClear(this) : ErrorConnect;
    // Without an acknowledgement, as when there is no transport, the request counts as still set
    // in the debuggee.
    enabled_ = !acknowledged_;
    return code;
}

BreakpointRequest::BreakpointRequest(JdwpTransport* transport, Location* location)
    : EventRequest(transport, EventKind::Breakpoint), location_(location)
{
}

SingleStepRequest::SingleStepRequest(JdwpTransport* transport, quint64 threadId, int depth)
    : EventRequest(transport, EventKind::SingleStep), threadId_(threadId), size_(StepSizeLine),
      depth_(depth)
{
}

ClassPrepareRequest::ClassPrepareRequest(JdwpTransport* transport, const QString& pattern)
    : EventRequest(transport, EventKind::ClassPrepare), pattern_(pattern)
{
}

EventRequestManager::~EventRequestManager() = default;

// Sends nothing to the debuggee; pointers handed out by the create methods dangle afterwards.
void EventRequestManager::clear()
{
    breakpoints_.clear();
    steps_.clear();
    prepares_.clear();
}

BreakpointRequest* EventRequestManager::createBreakpointRequest(Location* location)
{
    breakpoints_.push_back(std::make_unique<BreakpointRequest>(transport_, location));
    return breakpoints_.back().get();
}

BreakpointRequest* EventRequestManager::breakpointRequestAt(const Location* location) const
{
    for (const auto& r : breakpoints_) {
        if (r->location() == location)
            return r.get();
    }
    return nullptr;
}

bool EventRequestManager::deleteBreakpointRequest(Location* location)
{
    auto it = std::find_if(breakpoints_.begin(), breakpoints_.end(),
                           [&](const auto& r) { return r->location() == location; });
    if (it == breakpoints_.end())
        return false;
    BreakpointRequest* request = it->get();
    if (request->isEnabled()) {
        request->clear();
        // A refused Clear keeps the request listed, since the debuggee may still report events for
        // it.
        if (!request->isAcknowledged())
            return false;
        // The Clear's wait may have changed the list (a nested event); look again.
        it = std::find_if(breakpoints_.begin(), breakpoints_.end(),
                          [&](const auto& r) { return r.get() == request; });
        if (it == breakpoints_.end())
            return true;
    }
    breakpoints_.erase(it);
    return true;
}

SingleStepRequest* EventRequestManager::createStepRequest(int depth)
{
    steps_.push_back(std::make_unique<SingleStepRequest>(
        transport_, transport_ ? transport_->currentThread() : 0, depth));
    return steps_.back().get();
}

void EventRequestManager::deleteStepRequest(int requestId)
{
    // Taken out of the list before the Clear, whose wait may parse a nested event that
    // looks at the list again.
    std::vector<std::unique_ptr<SingleStepRequest>> doomed;
    for (auto it = steps_.begin(); it != steps_.end();) {
        if ((*it)->requestId() == requestId) {
            doomed.push_back(std::move(*it));
            it = steps_.erase(it);
        } else {
            ++it;
        }
    }
    // The requests are freed when this method returns, whether or not their Clear was
    // acknowledged.
    for (auto& r : doomed) {
        if (r->isEnabled())
            r->clear();
    }
}

ClassPrepareRequest* EventRequestManager::createClassPrepareRequest(const QString& pattern)
{
    prepares_.push_back(std::make_unique<ClassPrepareRequest>(transport_, pattern));
    return prepares_.back().get();
}

} // namespace jdwp
