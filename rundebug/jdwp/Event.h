#pragma once

#include <QString>

#include <memory>

namespace jdwp {

class Location;
class ThreadReference;
class VirtualMachine;

// An event reported by the debuggee in a composite event packet.
class Event
{
public:
    explicit Event(int requestId) : requestId_(requestId) {}
    virtual ~Event();
    int requestId() const { return requestId_; }

private:
    int requestId_;
};

// An event at a code position of a thread: a breakpoint or a step. Freeing it frees the
// thread mirror with its frames and makes the virtual machine drop the value mirrors of
// the stop, so the next stop reads values afresh.
class LocatableEvent : public Event
{
public:
    LocatableEvent(VirtualMachine* vm, int requestId, quint64 threadId, Location* location);
    ~LocatableEvent() override;

    Location* location() const { return location_; }
    quint64 threadId() const { return threadId_; }
    ThreadReference* thread() const { return thread_.get(); }

private:
    std::shared_ptr<VirtualMachine*> vm_;
    quint64 threadId_;
    Location* location_;
    std::unique_ptr<ThreadReference> thread_;
};

class SingleStepEvent : public LocatableEvent
{
public:
    using LocatableEvent::LocatableEvent;
};

class BreakpointEvent : public LocatableEvent
{
public:
    using LocatableEvent::LocatableEvent;
};

class ClassPrepareEvent : public Event
{
public:
    ClassPrepareEvent(int requestId, quint64 threadId, const QString& signature)
        : Event(requestId), threadId_(threadId), signature_(signature) {}
    quint64 threadId() const { return threadId_; }
    const QString& signature() const { return signature_; }

private:
    quint64 threadId_;
    QString signature_;
};

class VmDeathEvent : public Event
{
public:
    using Event::Event;
};

} // namespace jdwp
