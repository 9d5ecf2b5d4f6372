// The transport against a scripted peer on a loopback socket, and the event parser on
// byte tables.
#include "FakeJdwpPeer.h"
#include "RecordingEventSink.h"

#include "rundebug/jdwp/Event.h"
#include "rundebug/jdwp/JdwpMessageSink.h"
#include "rundebug/jdwp/JdwpTransport.h"
#include "rundebug/jdwp/StackFrame.h"
#include "rundebug/jdwp/VirtualMachine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace jdwp;

namespace {

// Drives the transport and the event parser in two ways: over a loopback socket against a peer
// whose script answers each command, and by handing wire bytes straight to receiveBytes. Commands
// return a result code, and events that arrive meanwhile are parsed into the machine's event
// queue. The queue hands them to its sink from the Qt event loop, so the tests run
// sendPostedEvents or waitUntil before they look at the sink. Event packets are parsed once the
// transport is marked as attached and are kept in arrival order until then.
struct RecordingMessages : JdwpMessageSink
{
    void showError(const QString& text) override { texts.append(text); }
    QStringList texts;
};

// A composite event packet holding one VM_DEATH event.
JdwpPacket vmDeathPacket(quint32 id)
{
    // The bytes are the suspend policy, an event count of 1, the kind 0x63 and a request id of 0.
    // The size of 10 is passed explicitly because the text contains zero bytes, which would
    // otherwise end it.
    const QByteArray body("\x00\x00\x00\x00\x01\x63\x00\x00\x00\x00", 10);
    return JdwpPacket::makeCommand(id, CommandSet::Event, 100, body);
}

QByteArray idSizesBody(int size)
{
    IdSizes s;
    ByteStreamWriter w(s);
    // All five sizes are equal, so the tests do not depend on which place belongs to which kind of
    // id.
    for (int i = 0; i < 5; ++i)
        w.writeInt(size);
    return w.data();
}

} // namespace

TEST(JdwpTransportThreadTest, ConnectsHandshakesAndNumbersCommandsFrom102)
{
    FakeJdwpPeer peer([](FakeJdwpPeer& p, const JdwpPacket& c) {
        // The reply repeats the command's id, which is how the transport matches the two.
        p.writePacket(JdwpPacket::makeReply(c.id, 0, idSizesBody(4)));
    });
    VirtualMachine vm;
    JdwpTransport& t = vm.transport();
    ASSERT_EQ(t.connect(QStringLiteral("127.0.0.1"), peer.port()), 0);
    EXPECT_EQ(t.vmIdSizes(), 0);
    EXPECT_EQ(t.idSizes().object, 4);
    EXPECT_EQ(t.idSizes().frame, 4);
    const auto got = peer.received();
    // Just one command arrived, so connect sends none of its own and vmIdSizes gets the first
    // number, 102.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, 102u);
    EXPECT_EQ(got[0].commandSet, 1);
    EXPECT_EQ(got[0].command, 7);
}

TEST(JdwpTransportThreadTest, IdSizesReplyOfAnyOtherLengthLeavesTheSizes)
{
    FakeJdwpPeer peer([](FakeJdwpPeer& p, const JdwpPacket& c) {
        // The extra byte makes the body 21 bytes instead of 5 * 4 = 20. The whole reply is then
        // ignored, and the sizes stay at their default of 8 rather than becoming 4.
        p.writePacket(JdwpPacket::makeReply(c.id, 0, idSizesBody(4) + "x"));
    });
    VirtualMachine vm;
    ASSERT_EQ(vm.transport().connect(QStringLiteral("127.0.0.1"), peer.port()), 0);
    vm.transport().vmIdSizes();
    EXPECT_EQ(vm.idSizes().object, 8);
    EXPECT_EQ(vm.idSizes().method, 8);
}

// An event that arrives while a command waits is parsed there but reaches the sink only from
// the event loop, after the command has returned, however the bytes are cut by the network.
TEST(JdwpTransportThreadTest, EventDuringAWaitIsDeliveredOnlyAfterTheCommandReturns)
{
    enum Cut { Separate, OneWrite, ByteByByte };
    for (Cut cut : {Separate, OneWrite, ByteByByte}) {
        FakeJdwpPeer peer([cut](FakeJdwpPeer& p, const JdwpPacket& c) {
            // The event is put ahead of the reply in each variant, so the transport meets it while
            // vmResume is still waiting.
            const QByteArray event = vmDeathPacket(9).serialize();
            const QByteArray reply = JdwpPacket::makeReply(c.id, 0).serialize();
            if (cut == Separate) {
                p.write(event);
                // The pause gives the event time to arrive in a read of its own.
                p.pause(30);
                p.write(reply);
            } else if (cut == OneWrite) {
                p.write(event + reply);
            } else {
                const QByteArray all = event + reply;
                for (char b : all) {
                    p.write(QByteArray(1, b));
                    p.pause(1);
                }
            }
        });
        VirtualMachine vm;
        RecordingEventSink sink;
        QStringList order;
        // The handler and the test body append to the same list, so it records which of the two
        // came first.
        sink.onEvent = [&](Event*) { order << "event"; };
        vm.eventQueue().setSink(&sink);
        JdwpTransport& t = vm.transport();
        ASSERT_EQ(t.connect(QStringLiteral("127.0.0.1"), peer.port()), 0);
        // Without this the event packet would be held back unparsed, and the queue would still be
        // empty after the command.
        t.setAttached(true);
        EXPECT_EQ(t.vmResume(), 0) << cut;
        order << "reply";
        // The event is already parsed and queued at this point, but the sink has not been called.
        EXPECT_EQ(vm.eventQueue().size(), 1u) << cut;
        // Stands in for one turn of the event loop and triggers the delivery.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(order, QStringList({"reply", "event"})) << cut;
        ASSERT_EQ(sink.events.size(), 1u);
        EXPECT_NE(dynamic_cast<VmDeathEvent*>(sink.events[0].get()), nullptr);
    }
}

TEST(JdwpTransportThreadTest, ReplyAfterItsTimeOutIsDiscardedNotTakenForTheNextCommand)
{
    int calls = 0;
    FakeJdwpPeer peer([&calls](FakeJdwpPeer& p, const JdwpPacket& c) {
        // The first reply comes after 700 ms, well past the 300 ms time-out. It is on its way when
        // the second command is sent, and the second reply carries 35 so that the two can be told
        // apart.
        if (++calls == 1) {
            p.pause(700);
            p.writePacket(JdwpPacket::makeReply(c.id, 0));
        } else {
            p.writePacket(JdwpPacket::makeReply(c.id, 35)); // INVALID_EVENT_TYPE
        }
    });
    VirtualMachine vm;
    JdwpTransport& t = vm.transport();
    ASSERT_EQ(t.connect(QStringLiteral("127.0.0.1"), peer.port()), 0);
    t.setReplyTimeout(300);
    EXPECT_EQ(t.vmSuspend(), ErrorTimeout);
    // The peer is still pausing for the first command, about 400 ms more, so the second needs a
    // longer time-out to get its answer.
    t.setReplyTimeout(5000);
    // A result of 0 would mean that the late reply had been taken for this command; 35 is its own
    // answer.
    EXPECT_EQ(t.vmResume(), 35);
    EXPECT_EQ(t.discardedReplies(), 1);
}

TEST(JdwpTransportThreadTest, LargeReplyIsReadWhole)
{
    QByteArray signature(200 * 1024, 'x');
    // The first and last characters make the text look like a class signature, and they reveal a
    // reply that was cut at either end.
    signature[0] = 'L';
    signature[signature.size() - 1] = ';';
    FakeJdwpPeer peer([&](FakeJdwpPeer& p, const JdwpPacket& c) {
        IdSizes s;
        ByteStreamWriter w(s);
        w.writeString(QString::fromLatin1(signature));
        p.writePacket(JdwpPacket::makeReply(c.id, 0, w.data()));
    });
    VirtualMachine vm;
    ASSERT_EQ(vm.transport().connect(QStringLiteral("127.0.0.1"), peer.port()), 0);
    QString got;
    EXPECT_EQ(vm.transport().referenceTypeSignature(42, got), 0);
    EXPECT_EQ(got.toLatin1(), signature);
}

TEST(JdwpTransportThreadTest, ReplyBodyShorterThanItsFieldsIsABadReply)
{
    FakeJdwpPeer peer([](FakeJdwpPeer& p, const JdwpPacket& c) {
        // A signature count of 100 with 3 bytes behind it.
        p.writePacket(JdwpPacket::makeReply(c.id, 0, QByteArray("\x00\x00\x00\x64" "abc", 7)));
    });
    VirtualMachine vm;
    ASSERT_EQ(vm.transport().connect(QStringLiteral("127.0.0.1"), peer.port()), 0);
    QString got;
    // The reply arrived in time with error code 0, yet its fields do not fit its body. That gives
    // a code of its own, and the output string stays empty.
    EXPECT_EQ(vm.transport().referenceTypeSignature(42, got), ErrorBadReply);
    EXPECT_TRUE(got.isEmpty());
}

TEST(JdwpTransportThreadTest, OversizedLengthClosesTheConnection)
{
    FakeJdwpPeer peer([](FakeJdwpPeer& p, const JdwpPacket&) {
        // Apart from the length 0x7fffffff this is a proper reply: id 0x66 is 102, the number of
        // the first command. The length alone is what breaks the connection.
        p.write(QByteArray("\x7f\xff\xff\xff\x00\x00\x00\x66\x80\x00\x00", 11));
    });
    VirtualMachine vm;
    RecordingEventSink sink;
    vm.eventQueue().setSink(&sink);
    JdwpTransport& t = vm.transport();
    ASSERT_EQ(t.connect(QStringLiteral("127.0.0.1"), peer.port()), 0);
    // Far above the 10 seconds allowed below, so a wait that ran to its time-out could not pass.
    t.setReplyTimeout(20000);
    QElapsedTimer timer;
    timer.start();
    // A wait cut short by a lost connection gives the same code as one that timed out; isConnected
    // tells the two apart.
    EXPECT_EQ(t.vmResume(), ErrorTimeout);
    EXPECT_LT(timer.elapsed(), 10000); // not the whole reply time-out
    EXPECT_FALSE(t.isConnected());
    // The close is reported to the sink apart from the command's result, so the test waits for it,
    // and it must come exactly once.
    EXPECT_TRUE(waitUntil([&] { return sink.closedCount == 1; }));
    EXPECT_EQ(t.sendPacket(JdwpPacket::makeCommand(1, 1, 9)), ResultNoSocket);
}

TEST(JdwpTransportThreadTest, DebuggeeHangingUpEndsAWaitAndIsReported)
{
    // The peer hangs up on receiving the command, so the transport is already waiting for a reply
    // when the connection ends.
    FakeJdwpPeer peer([](FakeJdwpPeer& p, const JdwpPacket&) { p.hangUp(); });
    VirtualMachine vm;
    RecordingEventSink sink;
    vm.eventQueue().setSink(&sink);
    ASSERT_EQ(vm.transport().connect(QStringLiteral("127.0.0.1"), peer.port()), 0);
    vm.transport().setReplyTimeout(20000);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(vm.transport().vmResume(), ErrorTimeout);
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_TRUE(waitUntil([&] { return sink.closedCount == 1; }));
}

TEST(JdwpTransportThreadTest, WrongHandshakeAnswerGives998)
{
    // The peer's second argument is the text it answers the handshake with; the script stays empty
    // because no command gets that far.
    FakeJdwpPeer peer([](FakeJdwpPeer&, const JdwpPacket&) {}, "JDWP-Handshook");
    VirtualMachine vm;
    EXPECT_EQ(vm.transport().connect(QStringLiteral("127.0.0.1"), peer.port()), ErrorTimeout);
}

TEST(JdwpTransportThreadTest, MissingHandshakeAnswerGives998)
{
    FakeJdwpPeer peer([](FakeJdwpPeer&, const JdwpPacket&) {}, "");
    VirtualMachine vm;
    // Set before connect, so that it is in force during the handshake.
    vm.setReplyTimeout(300);
    EXPECT_EQ(vm.transport().connect(QStringLiteral("127.0.0.1"), peer.port()), ErrorTimeout);
}

TEST(JdwpTransportTest, RefusedConnectionGives999AndTheMessage)
{
    // A port that was free a moment ago: nothing listens there.
    QTcpServer probe;
    // Port 0 lets the system choose a free port; closing the listener afterwards leaves a number
    // that refuses connections.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const int port = probe.serverPort();
    probe.close();
    VirtualMachine vm;
    RecordingMessages messages;
    vm.transport().setMessageSink(&messages);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(vm.transport().connect(QStringLiteral("127.0.0.1"), port), ErrorConnect);
    EXPECT_LT(timer.elapsed(), 3500);
    // Checked before the attach below, which is given the same message sink.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Error: Failed to connect:")));
    EXPECT_TRUE(messages.texts[0].endsWith(u'.'));
    EXPECT_FALSE(vm.transport().isConnected());
    // A failed attach hands back null instead of an unconnected machine, so callers must test the
    // result.
    EXPECT_EQ(VirtualMachine::attach(QStringLiteral("127.0.0.1"), port, nullptr, &messages), nullptr);
}

TEST(JdwpTransportTest, WithoutASocketSendsFailAndWaitsEndAtOnce)
{
    VirtualMachine vm;
    JdwpTransport& t = vm.transport();
    EXPECT_EQ(t.sendPacket(JdwpPacket::makeCommand(t.nextPacketId(), 1, 9)), ResultNoSocket);
    QElapsedTimer timer;
    timer.start();
    // With no socket there is nothing to wait for, so the command ends at once with ErrorTimeout,
    // whereas sendPacket itself reports ResultNoSocket.
    EXPECT_EQ(t.vmResume(), ErrorTimeout);
    EXPECT_LT(timer.elapsed(), 1000);
}

namespace {

// Composite event bodies with 8-byte ids.
struct EventBody
{
    // Left at the defaults, so object, class, method and field ids take eight bytes in the events
    // written here.
    IdSizes sizes;
    ByteStreamWriter w{sizes};
    int count = 0;
    QByteArray events;

    // Writes one event with a writer of its own and appends its bytes. The count goes up with it,
    // because the packet header must state how many events follow.
    void add(const std::function<void(ByteStreamWriter&)>& fill)
    {
        ++count;
        ByteStreamWriter e(sizes);
        fill(e);
        events += e.data();
    }
    // The header is written here and not in add because the count is known just once all events
    // are in. The body is the suspend policy byte, the count as an int, then the events back to
    // back.
    JdwpPacket packet(quint32 id) const
    {
        ByteStreamWriter all(sizes);
        all.writeByte(SuspendAll);
        all.writeInt(count);
        return JdwpPacket::makeCommand(id, CommandSet::Event, 100, all.data() + events);
    }
};

// The ids name no class or method that these machines know, so the location can be parsed but not
// resolved.
WireLocation someLocation() { return {1, 0x500, 0x600, 7}; }

} // namespace

TEST(JdwpEventParserTest, UnrequestedKindsAreSkippedByTheirLayout)
{
    // Events carry no length of their own, so the parser can step over an unwanted one only by
    // knowing its layout. A single byte too many or too few would make the next kind byte wrong,
    // which the last two events would reveal.
    EventBody b;
    b.add([](ByteStreamWriter& w) { w.writeByte(EventKind::VmStart); w.writeInt(0); w.writeObjectId(1); });
    b.add([](ByteStreamWriter& w) { w.writeByte(EventKind::ThreadStart); w.writeInt(3); w.writeObjectId(2); });
    b.add([](ByteStreamWriter& w) { w.writeByte(EventKind::MethodEntry); w.writeInt(4); w.writeObjectId(2); w.writeLocation(someLocation()); });
    b.add([](ByteStreamWriter& w) {
        w.writeByte(EventKind::Exception); w.writeInt(5); w.writeObjectId(2); w.writeLocation(someLocation());
        w.writeByte('L'); w.writeObjectId(77); w.writeLocation(someLocation()); });
    // The size of the final value depends on its tag: 'J' is followed by eight bytes. The parser
    // has to read the tag to find the end of this event.
    b.add([](ByteStreamWriter& w) {
        w.writeByte(EventKind::FieldModification); w.writeInt(6); w.writeObjectId(2); w.writeLocation(someLocation());
        w.writeByte(1); w.writeReferenceTypeId(9); w.writeFieldId(10); w.writeByte('L'); w.writeObjectId(11);
        w.writeByte('J'); w.writeLong(-1); });
    b.add([](ByteStreamWriter& w) {
        w.writeByte(EventKind::MonitorWait); w.writeInt(7); w.writeObjectId(2); w.writeByte('L'); w.writeObjectId(3);
        w.writeLocation(someLocation()); w.writeLong(1000); });
    b.add([](ByteStreamWriter& w) { w.writeByte(EventKind::ClassUnload); w.writeInt(8); w.writeString("LGone;"); });
    b.add([](ByteStreamWriter& w) {
        w.writeByte(EventKind::ClassPrepare); w.writeInt(12); w.writeObjectId(2); w.writeByte(1);
        w.writeReferenceTypeId(0x99); w.writeString("LLater;"); w.writeInt(7); });
    b.add([](ByteStreamWriter& w) { w.writeByte(EventKind::VmDeath); w.writeInt(0); });

    VirtualMachine vm;
    RecordingEventSink sink;
    vm.eventQueue().setSink(&sink);
    vm.transport().setAttached(true);
    const QByteArray wire = b.packet(3).serialize();
    EXPECT_FALSE(vm.transport().vmStartSeen());
    // Hands the bytes over as if they had come from the socket, so no peer is needed.
    vm.transport().receiveBytes(wire.constData(), wire.size());
    QCoreApplication::sendPostedEvents();
    // The start event is not passed to the sink, but the transport remembers having seen it.
    EXPECT_TRUE(vm.transport().vmStartSeen());
    // Nine events went in; just the class preparation and the VM death come out.
    ASSERT_EQ(sink.events.size(), 2u);
    auto* prepare = dynamic_cast<ClassPrepareEvent*>(sink.events[0].get());
    ASSERT_NE(prepare, nullptr);
    EXPECT_EQ(prepare->signature(), QStringLiteral("LLater;"));
    EXPECT_EQ(prepare->requestId(), 12);
    auto* death = dynamic_cast<VmDeathEvent*>(sink.events[1].get());
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->requestId(), 0);
}

TEST(JdwpEventParserTest, PacketsBeforeTheAttachWaitAndAreParsedInArrivalOrder)
{
    VirtualMachine vm;
    RecordingEventSink sink;
    vm.eventQueue().setSink(&sink);
    EventBody first;
    first.add([](ByteStreamWriter& w) {
        w.writeByte(EventKind::ClassPrepare); w.writeInt(1); w.writeObjectId(2); w.writeByte(1);
        w.writeReferenceTypeId(5); w.writeString("LFirst;"); w.writeInt(7); });
    EventBody second;
    second.add([](ByteStreamWriter& w) {
        w.writeByte(EventKind::ClassPrepare); w.writeInt(1); w.writeObjectId(2); w.writeByte(1);
        w.writeReferenceTypeId(6); w.writeString("LSecond;"); w.writeInt(7); });
    // Ids out of order on purpose: arrival order counts, not ids.
    const QByteArray wire = first.packet(0x20000).serialize() + second.packet(1).serialize();
    vm.transport().receiveBytes(wire.constData(), wire.size());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(sink.events.empty());
    // Both packets are kept whole, neither dropped nor parsed, until the transport is marked as
    // attached.
    EXPECT_EQ(vm.transport().pendingCommandPackets(), 2u);
    vm.transport().setAttached(true);
    EXPECT_TRUE(sink.events.empty());  // handed over from the event loop only
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(static_cast<ClassPrepareEvent*>(sink.events[0].get())->signature(), QStringLiteral("LFirst;"));
    EXPECT_EQ(static_cast<ClassPrepareEvent*>(sink.events[1].get())->signature(), QStringLiteral("LSecond;"));
}

TEST(JdwpEventParserTest, BreakpointWithAnUnresolvedLocationStillReportsItsThread)
{
    VirtualMachine vm;
    RecordingEventSink sink;
    vm.eventQueue().setSink(&sink);
    vm.transport().setAttached(true);
    EventBody b;
    b.add([](ByteStreamWriter& w) { w.writeByte(EventKind::Breakpoint); w.writeInt(4); w.writeObjectId(0x77); w.writeLocation(someLocation()); });
    const QByteArray wire = b.packet(5).serialize();
    vm.transport().receiveBytes(wire.constData(), wire.size());
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(sink.events.size(), 1u);
    auto* bp = dynamic_cast<BreakpointEvent*>(sink.events[0].get());
    ASSERT_NE(bp, nullptr);
    // The class is unknown, so there is no location object; handlers must expect null here. The
    // event is still delivered, since the thread has stopped all the same.
    EXPECT_EQ(bp->location(), nullptr);
    EXPECT_EQ(bp->threadId(), 0x77u);
    // The thread of the stop becomes the transport's current thread, so that later requests can
    // refer to it.
    EXPECT_EQ(vm.transport().currentThread(), 0x77u);
    sink.events.clear();
}

TEST(JdwpEventParserTest, UnknownKindEndsThePacketButKeepsTheEventsBeforeIt)
{
    VirtualMachine vm;
    RecordingEventSink sink;
    vm.eventQueue().setSink(&sink);
    vm.transport().setAttached(true);
    EventBody b;
    b.add([](ByteStreamWriter& w) { w.writeByte(EventKind::VmDeath); w.writeInt(0); });
    // Kind 77 has no known layout, so there is no telling where the next event starts. The VmDeath
    // after it is lost for that reason, although it is well formed.
    b.add([](ByteStreamWriter& w) { w.writeByte(77); w.writeInt(0); w.writeLong(1); });
    b.add([](ByteStreamWriter& w) { w.writeByte(EventKind::VmDeath); w.writeInt(0); });
    const QByteArray wire = b.packet(5).serialize();
    vm.transport().receiveBytes(wire.constData(), wire.size());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(sink.events.size(), 1u);
}

TEST(JdwpEventParserTest, StepAndBreakpointInOnePacketQueueInOrderAndClearTheStep)
{
    VirtualMachine vm;
    RecordingEventSink sink;
    vm.eventQueue().setSink(&sink);
    vm.transport().setAttached(true);
    SingleStepRequest* step = vm.eventRequestManager().createStepRequest(StepDepth::Over);
    // The id and the enabled state are set by hand, as there is no debuggee to assign them; the
    // step event below carries the same id, 5.
    step->setRequestId(5);
    step->setEnabled(true);
    // This second request has another id and must survive, which shows that the cleanup goes by
    // request id and does not drop all steps.
    vm.eventRequestManager().createStepRequest(StepDepth::Into)->setRequestId(6);
    EventBody b;
    b.add([](ByteStreamWriter& w) { w.writeByte(EventKind::SingleStep); w.writeInt(5); w.writeObjectId(0x70); w.writeLocation(someLocation()); });
    // No request has id 9, yet the breakpoint is reported.
    b.add([](ByteStreamWriter& w) { w.writeByte(EventKind::Breakpoint); w.writeInt(9); w.writeObjectId(0x70); w.writeLocation(someLocation()); });
    const QByteArray wire = b.packet(5).serialize();
    vm.transport().receiveBytes(wire.constData(), wire.size());
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_NE(dynamic_cast<SingleStepEvent*>(sink.events[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<BreakpointEvent*>(sink.events[1].get()), nullptr);
    // The step's request is gone (its refused Clear does not keep it); the other stays.
    ASSERT_EQ(vm.eventRequestManager().stepRequests().size(), 1u);
    EXPECT_EQ(vm.eventRequestManager().stepRequests()[0]->requestId(), 6);
    sink.events.clear();
}

// The bodies the commands lay out, as the debuggee receives them.
TEST(JdwpTransportThreadTest, CommandBodiesAsSent)
{
    FakeJdwpPeer peer([](FakeJdwpPeer& p, const JdwpPacket& c) {
        // Every reply carries an int: a request id for EventRequest.Set, a count elsewhere.
        p.writePacket(JdwpPacket::makeReply(c.id, 0, QByteArray("\x00\x00\x00\x21", 4)));
    });
    VirtualMachine vm;
    JdwpTransport& t = vm.transport();
    ASSERT_EQ(t.connect(QStringLiteral("127.0.0.1"), peer.port()), 0);
    // Set before the step request is made, because the step's body must name this thread.
    t.setCurrentThread(0x77);
    ThreadReference thread(&vm, 0x77);
    QList<StackFrame*> frames;
    ClassPrepareRequest* prepare = vm.eventRequestManager().createClassPrepareRequest(QStringLiteral("Foo"));
    SingleStepRequest* step = vm.eventRequestManager().createStepRequest(StepDepth::Out);

    EXPECT_EQ(t.vmExit(), 0);
    // The reply holds the count 0x21 and no frames, so the result is of no use; this call is here
    // for the body it sends.
    thread.frames(frames);
    EXPECT_EQ(prepare->enable(), 0);
    // The id is the one in the reply to the set command, and clear sends it back below.
    EXPECT_EQ(prepare->requestId(), 0x21);
    EXPECT_TRUE(prepare->isEnabled());
    EXPECT_EQ(step->enable(), 0);
    EXPECT_EQ(prepare->clear(), 0);
    EXPECT_FALSE(prepare->isEnabled());

    const QByteArray id77("\x00\x00\x00\x00\x00\x00\x00\x77", 8);
    struct Expect { int set, cmd; QByteArray body; };
    // Frames are asked for from 0 with a count of -1, meaning all. The class request is kind 8,
    // policy 2 and one modifier, 5, with the counted name; the step is kind 1 with modifier 10,
    // the thread, size 1 and depth 2. "Foo" is a separate literal because its F would otherwise be
    // read as part of the hex escape before it.
    const Expect expected[] = {
        {1, 10, QByteArray("\x00\x00\x00\x01", 4)},
        {11, 6, id77 + QByteArray("\x00\x00\x00\x00\xff\xff\xff\xff", 8)},
        {15, 1, QByteArray("\x08\x02\x00\x00\x00\x01\x05\x00\x00\x00\x03" "Foo", 14)},
        {15, 1, QByteArray("\x01\x02\x00\x00\x00\x01\x0a", 7) + id77 + QByteArray("\x00\x00\x00\x01\x00\x00\x00\x02", 8)},
        {15, 2, QByteArray("\x08\x00\x00\x00\x21", 5)},
    };
    const auto got = peer.received();
    // Exactly five commands: creating the requests and setting the thread sent nothing.
    ASSERT_EQ(got.size(), std::size(expected));
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].commandSet, expected[i].set) << i;
        EXPECT_EQ(got[i].command, expected[i].cmd) << i;
        // Compared as hex text so that a mismatch prints readably.
        EXPECT_EQ(got[i].data.toHex(), expected[i].body.toHex()) << i;
        EXPECT_EQ(got[i].length, quint32(11 + expected[i].body.size())) << i;
    }
}

// A peer that sends events while the attach still waits for its id sizes: the handler runs
// only after the attach has handed the virtual machine to its caller, from the event loop.
TEST(JdwpTransportThreadTest, EventsSentDuringTheAttachReachTheHandlerAfterItReturns)
{
    FakeJdwpPeer peer([](FakeJdwpPeer& p, const JdwpPacket& c) {
        // Both events are written before the answer to the id size command, while the attach is
        // still waiting for it.
        if (c.commandSet == CommandSet::VirtualMachine && c.command == 7) {
            EventBody b;
            b.add([](ByteStreamWriter& w) {
                w.writeByte(EventKind::ClassPrepare); w.writeInt(1); w.writeObjectId(2); w.writeByte(1);
                w.writeReferenceTypeId(5); w.writeString("LEarly;"); w.writeInt(7); });
            p.writePacket(b.packet(0x30));
            p.writePacket(vmDeathPacket(0x31));
            p.pause(20);
            p.writePacket(JdwpPacket::makeReply(c.id, 0, idSizesBody(8)));
        } else {
            p.writePacket(JdwpPacket::makeReply(c.id, 0));
        }
    });
    std::unique_ptr<VirtualMachine> vm;
    RecordingEventSink sink;
    QStringList seen;
    // The queue size is noted inside the handler, where the current event has already left the
    // queue: 1 remains during the class preparation and 0 during the VM death.
    sink.onEvent = [&](Event* e) {
        // The session reaches its machine from the handler: it must hold it by now.
        EXPECT_NE(vm.get(), nullptr);
        if (vm)
            seen << QString::number(vm->eventQueue().size());
        if (auto* prepare = dynamic_cast<ClassPrepareEvent*>(e))
            seen << prepare->signature();
    };
    // The variable vm is assigned when attach returns, so an event delivered from inside attach
    // would find it null in the handler.
    vm = VirtualMachine::attach(QStringLiteral("127.0.0.1"), peer.port(), &sink);
    ASSERT_NE(vm, nullptr);
    EXPECT_TRUE(sink.events.empty());
    // Both events are parsed by now, but they wait for the event loop, which first runs in
    // waitUntil below.
    EXPECT_EQ(vm->eventQueue().size(), 2u);
    ASSERT_TRUE(waitUntil([&] { return sink.events.size() == 2; }, 5000));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1"), QStringLiteral("LEarly;"), QStringLiteral("0")}));
    EXPECT_NE(dynamic_cast<VmDeathEvent*>(sink.events[1].get()), nullptr);
}
