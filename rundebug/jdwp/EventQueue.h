#pragma once

#include <deque>
#include <memory>

namespace jdwp {

class Event;
class EventQueue;

// The debug session's side of the event queue: it is told when events were queued (it
// takes and frees them) and when the connection to the debuggee is gone. Both calls run
// on the thread of the engine, from its event loop: never nested inside a command's wait
// or inside the attach, so an event's objects live until the handler that took it returns.
// Neither may destroy the virtual machine while it runs.
class DebugEventSink
{
public:
    virtual ~DebugEventSink() = default;
    virtual void eventsQueued(EventQueue& queue) = 0;
    virtual void connectionClosed() = 0;
};

// Events parsed from the debuggee's composite event packets, in arrival order.
class EventQueue
{
public:
    EventQueue();
    ~EventQueue();

    void setSink(DebugEventSink* sink) { sink_ = sink; }
    DebugEventSink* sink() const { return sink_; }

    bool isEmpty() const { return events_.empty(); }
    std::size_t size() const { return events_.size(); }
    void append(std::unique_ptr<Event> event);
    // The oldest event, or null.
    std::unique_ptr<Event> take();
    void clear();

    // Hands the queue to the sink when it holds events.
    void dispatch();

private:
    std::deque<std::unique_ptr<Event>> events_;
    DebugEventSink* sink_ = nullptr;
};

} // namespace jdwp
