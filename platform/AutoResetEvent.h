#pragma once

#include "platform/ManualResetEvent.h"

// An event that one successful wait consumes: a set wakes exactly one waiter (or the next
// one to come) and the event is clear again.
class AutoResetEvent : private ManualResetEvent
{
public:
    explicit AutoResetEvent(bool initiallySet = false) : ManualResetEvent(initiallySet, true) {}

    using ManualResetEvent::isSet;
    using ManualResetEvent::reset;
    using ManualResetEvent::set;
    // Waits until set and clears it; -1 without limit, 0 only tests. True when taken.
    using ManualResetEvent::wait;
};
