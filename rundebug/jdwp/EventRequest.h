#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace jdwp {

class JdwpTransport;
class Location;

// A request the client sets in the debuggee. It is made not enabled; enable() sends
// EventRequest.Set, whose reply gives the request id and the acknowledged flag.
class EventRequest
{
public:
    EventRequest(JdwpTransport* transport, quint8 kind) : transport_(transport), kind_(kind) {}
    virtual ~EventRequest();

    quint8 eventKind() const { return kind_; }
    int requestId() const { return requestId_; }
    void setRequestId(int id) { requestId_ = id; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isAcknowledged() const { return acknowledged_; }
    void setAcknowledged(bool ack) { acknowledged_ = ack; }

    // Sends EventRequest.Set; returns its result code. The enabled flag follows the
    // acknowledgement.
    virtual int enable();
    // Sends EventRequest.Clear; returns its result code.
    int clear();

protected:
    JdwpTransport* transport_;
    quint8 kind_;
    int requestId_ = 0;
    bool enabled_ = false;
    bool acknowledged_ = false;
};

class BreakpointRequest : public EventRequest
{
public:
    BreakpointRequest(JdwpTransport* transport, Location* location);
    Location* location() const { return location_; }

private:
    Location* location_;
};

class SingleStepRequest : public EventRequest
{
public:
    SingleStepRequest(JdwpTransport* transport, quint64 threadId, int depth);
    quint64 threadId() const { return threadId_; }
    int size() const { return size_; }
    int depth() const { return depth_; }

private:
    quint64 threadId_;
    int size_;
    int depth_;
};

class ClassPrepareRequest : public EventRequest
{
public:
    ClassPrepareRequest(JdwpTransport* transport, const QString& pattern);
    const QString& classPattern() const { return pattern_; }

private:
    QString pattern_;
};

// The requests of one virtual machine; it owns them. Destroying it frees them without
// clearing them in the debuggee.
class EventRequestManager
{
public:
    explicit EventRequestManager(JdwpTransport* transport) : transport_(transport) {}
    ~EventRequestManager();

    BreakpointRequest* createBreakpointRequest(Location* location);
    // The breakpoint request at that same location object, or null.
    BreakpointRequest* breakpointRequestAt(const Location* location) const;
    // True when a request for that same location object was cleared and removed.
    bool deleteBreakpointRequest(Location* location);
    // A step of one line for the thread of the last step or breakpoint event.
    SingleStepRequest* createStepRequest(int depth);
    void deleteStepRequest(int requestId);
    ClassPrepareRequest* createClassPrepareRequest(const QString& pattern);

    const std::vector<std::unique_ptr<BreakpointRequest>>& breakpointRequests() const { return breakpoints_; }
    const std::vector<std::unique_ptr<SingleStepRequest>>& stepRequests() const { return steps_; }
    const std::vector<std::unique_ptr<ClassPrepareRequest>>& classPrepareRequests() const { return prepares_; }

    void clear();

private:
    JdwpTransport* transport_;
    std::vector<std::unique_ptr<BreakpointRequest>> breakpoints_;
    std::vector<std::unique_ptr<SingleStepRequest>> steps_;
    std::vector<std::unique_ptr<ClassPrepareRequest>> prepares_;
};

} // namespace jdwp
