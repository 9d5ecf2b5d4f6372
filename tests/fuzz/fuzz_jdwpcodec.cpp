// libFuzzer target: random bytes into the JDWP packet framer, the receive path of a
// transport (replies, composite event packets and their parser, before and after the
// attach) with the delivery of the events to a handler, and the body reader.
// Nothing may crash, hang or read out of bounds.
#include "rundebug/jdwp/ByteStreamReader.h"
#include "rundebug/jdwp/Event.h"
#include "rundebug/jdwp/EventQueue.h"
#include "rundebug/jdwp/JdwpPacketFramer.h"
#include "rundebug/jdwp/JdwpTransport.h"
#include "rundebug/jdwp/StackFrame.h"
#include "rundebug/jdwp/VirtualMachine.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace {

// Takes the events as the session would, asks a stop for its frames, and frees them.
class DrainingSink : public jdwp::DebugEventSink
{
public:
    void eventsQueued(jdwp::EventQueue& queue) override
    {
        while (auto e = queue.take()) {
            if (auto* stop = dynamic_cast<jdwp::LocatableEvent*>(e.get())) {
                QList<jdwp::StackFrame*> frames;
                stop->thread()->frames(frames);
            }
        }
    }
    void connectionClosed() override {}
};

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool once = [] { qInstallMessageHandler(quiet); return true; }();
    (void)once;
    if (size < 2)
        return 0;
    // Byte 0 picks the id sizes and the handshake, byte 1 the chunk size.
    const std::uint8_t mode = data[0];
    const qsizetype chunk = qsizetype(data[1] % 64) + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    const qsizetype count = qsizetype(size - 2);

    jdwp::JdwpPacketFramer framer;
    if (mode & 0x40)
        framer.expectHandshake();
    for (qsizetype at = 0; at < count && framer.feed(bytes + at, qMin(chunk, count - at)); at += chunk) {
        while (framer.hasPacket()) {
            const jdwp::JdwpPacket p = framer.takePacket();
            jdwp::IdSizes sizes;
            jdwp::ByteStreamReader r(p.data, sizes);
            while (!r.failed() && !r.atEnd()) {
                r.readTaggedValue();
                r.readString();
                r.readLocation();
            }
        }
    }

    jdwp::VirtualMachine vm;
    DrainingSink sink;
    vm.eventQueue().setSink(&sink);
    jdwp::JdwpTransport& t = vm.transport();
    jdwp::IdSizes& sizes = t.idSizes();
    sizes.object = (mode & 1) ? 4 : 8;
    sizes.referenceType = (mode & 2) ? 4 : 8;
    sizes.method = (mode & 4) ? 4 : 8;
    sizes.field = (mode & 8) ? 4 : 8;
    sizes.frame = (mode & 16) ? 4 : 8;
    t.setReplyTimeout(0);
    // Bit 7: the attach road, where packets gather before the attach and are parsed by it.
    const qsizetype attachAt = (mode & 0x80) ? count / 2 : 0;
    if (attachAt == 0)
        t.setAttached(true);
    for (qsizetype at = 0; at < count; at += chunk) {
        if (attachAt > 0 && at >= attachAt && !t.isAttached())
            t.setAttached(true);
        t.receiveBytes(bytes + at, qMin(chunk, count - at));
        // The event loop's turn: the handler runs here, never inside the receive.
        t.deliverEvents();
    }
    t.setAttached(true);
    t.deliverEvents();
    return 0;
}
