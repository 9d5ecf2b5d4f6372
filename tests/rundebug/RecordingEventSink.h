#pragma once

// The debug session as the engine sees it, recording what it is told.
#include "rundebug/jdwp/Event.h"
#include "rundebug/jdwp/EventQueue.h"

#include "tools/JdwpDebuggee.h"

#include <functional>
#include <memory>
#include <vector>

class RecordingEventSink : public jdwp::DebugEventSink
{
public:
    void eventsQueued(jdwp::EventQueue& queue) override
    {
        while (auto e = queue.take()) {
            jdwp::Event* raw = e.get();
            events.push_back(std::move(e));
            if (onEvent)
                onEvent(raw);
        }
    }
    void connectionClosed() override { ++closedCount; }

    template <class T>
    T* last() const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (auto* t = dynamic_cast<T*>(it->get()))
                return t;
        }
        return nullptr;
    }

    std::vector<std::unique_ptr<jdwp::Event>> events;
    std::function<void(jdwp::Event*)> onEvent;
    int closedCount = 0;
};

// Runs the event loop until the condition holds or the time is up.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    return JdwpDebuggee::pumpUntil(condition, timeoutMs);
}
