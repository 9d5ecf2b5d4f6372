#pragma once

#include "rundebug/jdwp/ByteStreamReader.h"
#include "rundebug/jdwp/ByteStreamWriter.h"
#include "rundebug/jdwp/JdwpPacketFramer.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QTcpSocket;

namespace jdwp {

class ArrayReference;
class ClassType;
class EventQueue;
class EventRequest;
class Fields;
class JdwpMessageSink;
class Method;
class ObjectReference;
class ReferenceType;
class StackFrame;
class StringReference;
class ThreadReference;
class VirtualMachine;

// The JDWP connection of one virtual machine: the socket, the handshake, packet ids, the
// matching of replies to the commands that wait for them, and the hand-over of the
// debuggee's command packets (composite events) to the event parser, in arrival order.
// Lives on one thread (the user-interface thread in the IDE). A command's wait reads the
// socket itself in slices of 10 ms, serving only the cross-thread send-queue in between;
// an event that arrives meanwhile is parsed and queued, and the queue goes to its sink from
// the event loop only, never inside a wait or an attach.
class JdwpTransport : public QObject
{
    Q_OBJECT

public:
    explicit JdwpTransport(VirtualMachine* vm = nullptr, QObject* parent = nullptr);
    ~JdwpTransport() override;

    void setMessageSink(JdwpMessageSink* sink) { messages_ = sink; }
    void setEventQueue(EventQueue* queue) { queue_ = queue; }
    VirtualMachine* virtualMachine() const { return vm_; }

    // 0 when connected and the handshake answered, 998 when the answer did not come in
    // time, 999 when the connection failed (three attempts within the connect time-out).
    int connect(const QString& host, int port);
    bool isConnected() const;
    void close();

    int replyTimeout() const { return replyTimeout_; }
    void setReplyTimeout(int ms) { replyTimeout_ = ms; }
    int connectTimeout() const { return connectTimeout_; }
    void setConnectTimeout(int ms) { connectTimeout_ = ms; }

    IdSizes& idSizes() { return sizes_; }
    const IdSizes& idSizes() const { return sizes_; }

    // Command packets are parsed only once attached (after the id sizes are known);
    // setting the flag parses the ones that have gathered.
    bool isAttached() const { return attached_; }
    void setAttached(bool attached);

    // The VM_START event has been parsed. A JVM launched suspended suspends itself only
    // when it sends that event: a Resume that gets there first is lost and the debuggee
    // then stays suspended for good. Whoever launched it waits for the event first.
    bool vmStartSeen() const { return vmStartSeen_; }
    bool waitForVmStart(int timeoutMs);
    // For an attach to a JVM that may or may not have been launched suspended: lifts the
    // suspension of its VM_START with a Resume, at once when that event came, else as soon
    // as it comes. An agent started without suspending never sends it, so nothing waits.
    void releaseVmStart();

    // The thread of the last step or breakpoint event; step requests are made for it.
    quint64 currentThread() const { return currentThread_; }
    void setCurrentThread(quint64 thread) { currentThread_ = thread; }

    quint32 nextPacketId();
    // The bytes sent, or -1 without a connection.
    int sendPacket(const JdwpPacket& packet);
    // A parser takes the reply and returns its result (the reply's error code).
    using ReplyParser = std::function<int(const JdwpPacket&)>;
    // 998 when the reply does not come within the reply time-out (or the connection is
    // gone); a reply that arrives later is discarded. Else the parser's result.
    int waitForReply(quint32 id, const ReplyParser& parser);
    // One command: the body, the send, the wait. `read` runs for a reply with error code
    // 0 and a body; a body shorter than its fields gives ErrorBadReply.
    using BodyReader = std::function<void(ByteStreamReader&)>;
    int command(quint8 commandSet, quint8 command, const ByteStreamWriter* body,
                const BodyReader& read = {});
    ByteStreamWriter writer() const { return ByteStreamWriter(sizes_); }

    // The receive path: bytes from the socket (or from a test) cut into packets and
    // handled in arrival order.
    void receiveBytes(const char* bytes, qsizetype count);
    void readAvailable();
    // Parses the gathered command packets into events and queues them; their delivery to the
    // queue's sink is posted to the event loop.
    void parseCompositeEvent();
    // Hands queued events to the sink now, unless a command's wait or a handler is running
    // (then they follow when it ends). True when the sink was called.
    bool deliverEvents();

    // The commands the debugger sends; each returns the reply's error code, 998 or 997.
    int vmClassesBySignature(const QString& signature, std::vector<std::pair<quint8, quint64>>& types);
    int vmDispose();
    int vmIdSizes();
    int vmSuspend();
    int vmResume();
    int vmExit();
    int referenceTypeSignature(quint64 typeId, QString& signature);
    int referenceTypeFields(ReferenceType* type);
    int referenceTypeMethods(ReferenceType* type);
    int referenceTypeGetValues(ReferenceType* type);
    int referenceTypeSourceFile(ReferenceType* type);
    int classTypeSuperclass(ClassType* type);
    int methodLineTable(Method* method);
    int methodVariableTable(Method* method);
    int objectReferenceType(ObjectReference* object);
    int objectGetValues(Fields* part);
    int stringValue(StringReference* string);
    int threadFrames(ThreadReference* thread);
    int arrayLength(ArrayReference* array);
    int arrayGetValues(ArrayReference* array);
    int eventRequestSet(EventRequest* request);
    int eventRequestClear(EventRequest* request);
    int stackFrameGetValues(StackFrame* frame);
    int stackFrameThisObject(StackFrame* frame);

    // Counters for tests and diagnostics.
    int discardedReplies() const { return discardedReplies_; }
    quint32 packetsNumbered() const { return packetCounter_; }
    std::size_t pendingCommandPackets() const { return commands_.size(); }

private:
    // Reads the socket until the condition holds, the time is up or the connection ends.
    bool receiveUntil(const std::function<bool()>& done, int timeoutMs);
    void onPacket(JdwpPacket packet);
    void scheduleDelivery();
    void parseEventPacket(const JdwpPacket& packet);
    void onDisconnected();
    void showError(const QString& text);
    void failStream(const QString& why);

    VirtualMachine* vm_;
    JdwpMessageSink* messages_ = nullptr;
    EventQueue* queue_ = nullptr;
    QTcpSocket* socket_ = nullptr;
    bool connected_ = false;
    int replyTimeout_ = 3000;
    int connectTimeout_ = 3000;
    IdSizes sizes_;
    bool attached_ = false;
    quint64 currentThread_ = 0;
    quint32 packetCounter_ = 0;

    JdwpPacketFramer framer_;
    std::deque<JdwpPacket> inbound_;       // complete packets not handled yet
    std::unordered_map<quint32, bool> sent_; // commands waiting for their reply
    std::unordered_map<quint32, JdwpPacket> replies_;
    std::deque<JdwpPacket> commands_;     // debuggee command packets not parsed yet
    bool handlingInbound_ = false;
    bool parsingEvents_ = false;
    int waitDepth_ = 0;
    bool delivering_ = false;
    bool deliveryPosted_ = false;
    bool vmStartSeen_ = false;
    // A VM_START that suspended the debuggee and that nobody resumed for yet.
    bool vmStartHolds_ = false;
    // releaseVmStart came before the VM_START: resume when it comes.
    bool releaseOnVmStart_ = false;
    int discardedReplies_ = 0;
};

} // namespace jdwp
