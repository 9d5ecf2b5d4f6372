#include "rundebug/jdwp/EventQueue.h"

#include "rundebug/jdwp/Event.h"

namespace jdwp {

EventQueue::EventQueue() = default;

EventQueue::~EventQueue()
{
    clear();
}

void EventQueue::append(std::unique_ptr<Event> event)
{
    events_.push_back(std::move(event));
}

std::unique_ptr<Event> EventQueue::take()
{
    if (events_.empty())
        return nullptr;
    std::unique_ptr<Event> e = std::move(events_.front());
    events_.pop_front();
    return e;
}

void EventQueue::clear()
{
    // One at a time: freeing a locatable event frees value mirrors, which must not find
    // the queue half torn down.
    while (!events_.empty())
        take();
}

void EventQueue::dispatch()
{
    if (!events_.empty() && sink_)
        sink_->eventsQueued(*this);
}

} // namespace jdwp
