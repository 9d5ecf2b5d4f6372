#include "rundebug/jdwp/JdwpTransport.h"

#include "platform/WaitWithMessagePump.h"
#include "rundebug/jdwp/Event.h"
#include "rundebug/jdwp/EventQueue.h"
#include "rundebug/jdwp/EventRequest.h"
#include "rundebug/jdwp/JdwpMessageSink.h"
#include "rundebug/jdwp/Method.h"
#include "rundebug/jdwp/VirtualMachine.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtDebug>

namespace jdwp {

namespace {
constexpr int ConnectAttempts = 3;
}

JdwpTransport::JdwpTransport(VirtualMachine* vm, QObject* parent)
    : QObject(parent), vm_(vm)
{
}

JdwpTransport::~JdwpTransport()
{
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        delete socket_;
    }
}

void JdwpTransport::showError(const QString& text)
{
    if (messages_)
        messages_->showError(text);
    else
        qWarning().noquote() << text;
}

int JdwpTransport::connect(const QString& host, int port)
{
    close();
    socket_ = new QTcpSocket;
    QElapsedTimer started;
    started.start();
    int attempts = 0;
    for (;;) {
        ++attempts;
        socket_->connectToHost(host, quint16(port));
        const int left = int(qMax<qint64>(1, connectTimeout_ - started.elapsed()));
        if (socket_->waitForConnected(left))
            break;
        const int lastError = int(socket_->error());
        socket_->abort();
        // Refused attempts follow at once; a connect that hung used up the time-out.
        if (attempts >= ConnectAttempts || started.elapsed() >= connectTimeout_) {
            showError(QStringLiteral("Error: Failed to connect:") + QString::asprintf("%d.", lastError));
            delete socket_;
            socket_ = nullptr;
            return ErrorConnect;
        }
    }
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connected_ = true;
    framer_.reset();
    framer_.expectHandshake();
    QObject::connect(socket_, &QTcpSocket::readyRead, this, &JdwpTransport::readAvailable);
    QObject::connect(socket_, &QTcpSocket::disconnected, this, &JdwpTransport::onDisconnected);

    socket_->write(HandshakeText, HandshakeLength);
    socket_->flush();
    packetCounter_ = HandshakePacketId;
    receiveUntil([this] { return framer_.handshakeReceived(); }, replyTimeout_);
    return framer_.handshakeReceived() ? 0 : ErrorTimeout;
}

bool JdwpTransport::receiveUntil(const std::function<bool()>& done, int timeoutMs)
{
    // Events parsed meanwhile stay queued: their handler runs from the event loop only, never
    // inside a command's wait, whose caller may be reading an event's objects.
    ++waitDepth_;
    struct WaitEnd
    {
        JdwpTransport* transport;
        ~WaitEnd()
        {
            if (--transport->waitDepth_ == 0 && transport->queue_ && !transport->queue_->isEmpty())
                transport->scheduleDelivery();
        }
    } waitEnd{this};
    // On the UI thread the platform's wait runs this in slices of 10 ms and serves only the
    // send-queue between them; elsewhere it runs once for the whole time.
    WaitWithMessagePump([&](qint64 ms) {
        QDeadlineTimer slice(ms);
        for (;;) {
            if (done() || !isConnected())
                return true; // nothing more to wait for
            if (socket_->bytesAvailable() == 0 && !slice.hasExpired())
                socket_->waitForReadyRead(int(slice.remainingTime()));
            readAvailable();
            if (done())
                return true;
            if (slice.hasExpired())
                return false;
        }
    }, timeoutMs);
    return done();
}

bool JdwpTransport::waitForVmStart(int timeoutMs)
{
    if (!vmStartSeen_ && attached_)
        receiveUntil([this] { return vmStartSeen_; }, timeoutMs);
    return vmStartSeen_;
}

void JdwpTransport::releaseVmStart()
{
    if (vmStartHolds_) {
        vmStartHolds_ = false;
        vmResume();
    } else if (!vmStartSeen_) {
        releaseOnVmStart_ = true;
    }
}

bool JdwpTransport::isConnected() const
{
    return connected_ && socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void JdwpTransport::close()
{
    if (!socket_)
        return;
    socket_->disconnect(this);
    socket_->abort();
    socket_->deleteLater();
    socket_ = nullptr;
    connected_ = false;
}

void JdwpTransport::onDisconnected()
{
    if (!connected_)
        return;
    connected_ = false;
    // Told later from the event loop: the session may end itself there, which it must
    // not do while a command of its own is still inside this transport.
    QMetaObject::invokeMethod(this, [this] {
        if (queue_ && queue_->sink())
            queue_->sink()->connectionClosed();
    }, Qt::QueuedConnection);
}

void JdwpTransport::failStream(const QString& why)
{
    qWarning().noquote() << "JDWP:" << why;
    if (socket_)
        socket_->abort();
    onDisconnected();
}

void JdwpTransport::setAttached(bool attached)
{
    attached_ = attached;
    if (attached_)
        parseCompositeEvent();
}

quint32 JdwpTransport::nextPacketId()
{
    quint32 id = ++packetCounter_;
    // Ids still waiting for a reply are skipped (after a wrap-around of the counter).
    while (id == 0 || sent_.count(id))
        ++id;
    return id;
}

int JdwpTransport::sendPacket(const JdwpPacket& packet)
{
    if (!socket_ || !connected_)
        return ResultNoSocket;
    const QByteArray bytes = packet.serialize();
    const qint64 written = socket_->write(bytes);
    if (written != bytes.size())
        return ResultNoSocket;
    socket_->flush();
    if (!packet.isReply())
        sent_[packet.id] = true;
    return int(written);
}

int JdwpTransport::waitForReply(quint32 id, const ReplyParser& parser)
{
    if (replies_.find(id) == replies_.end() && isConnected())
        receiveUntil([&] { return replies_.find(id) != replies_.end(); }, replyTimeout_);
    auto it = replies_.find(id);
    if (it == replies_.end()) {
        // The reply, should it still come, is discarded: it cannot be taken for the reply
        // of a later command.
        sent_.erase(id);
        return ErrorTimeout;
    }
    JdwpPacket reply = std::move(it->second);
    replies_.erase(it);
    return parser ? parser(reply) : reply.errorCode();
}

int JdwpTransport::command(quint8 commandSet, quint8 cmd, const ByteStreamWriter* body,
                           const BodyReader& read)
{
    if (body && body->failed()) {
        showError(body->error());
        return ErrorBadReply;
    }
    const quint32 id = nextPacketId();
    sendPacket(JdwpPacket::makeCommand(id, commandSet, cmd, body ? body->data() : QByteArray()));
    return waitForReply(id, [&](const JdwpPacket& reply) {
        const int code = reply.errorCode();
        if (code != 0 || reply.data.isEmpty() || !read)
            return code;
        ByteStreamReader reader(reply.data, sizes_);
        read(reader);
        if (reader.failed()) {
            if (reader.error().startsWith(QLatin1String("Error in")))
                showError(reader.error());
            return ErrorBadReply;
        }
        return 0;
    });
}

void JdwpTransport::readAvailable()
{
    if (!socket_)
        return;
    const QByteArray bytes = socket_->readAll();
    if (!bytes.isEmpty())
        receiveBytes(bytes.constData(), bytes.size());
}

void JdwpTransport::receiveBytes(const char* bytes, qsizetype count)
{
    if (!framer_.feed(bytes, count)) {
        failStream(framer_.error());
        return;
    }
    while (framer_.hasPacket())
        inbound_.push_back(framer_.takePacket());
    // Packets are handled strictly in arrival order, also when handling one (an event)
    // leads to a nested wait that receives more: the nested call takes them from the
    // front of the same queue.
    while (!inbound_.empty()) {
        JdwpPacket packet = std::move(inbound_.front());
        inbound_.pop_front();
        onPacket(std::move(packet));
    }
}

void JdwpTransport::onPacket(JdwpPacket packet)
{
    if (packet.isReply()) {
        if (sent_.erase(packet.id))
            replies_[packet.id] = std::move(packet);
        else
            ++discardedReplies_; // late (its command timed out) or never asked for
        return;
    }
    commands_.push_back(std::move(packet));
    parseCompositeEvent();
}

void JdwpTransport::parseCompositeEvent()
{
    // A parse that sends commands (to resolve a location) can receive further command
    // packets; they join the list that the outer parse works through, so events queue
    // in arrival order and the sink is told once the list is empty.
    if (!attached_ || parsingEvents_)
        return;
    parsingEvents_ = true;
    while (!commands_.empty()) {
        const JdwpPacket packet = std::move(commands_.front());
        commands_.pop_front();
        if (packet.commandSet == CommandSet::Event && packet.command == 100)
            parseEventPacket(packet);
    }
    parsingEvents_ = false;
    if (queue_ && !queue_->isEmpty())
        scheduleDelivery();
}

void JdwpTransport::scheduleDelivery()
{
    if (deliveryPosted_)
        return;
    deliveryPosted_ = true;
    // A posted call: it runs at the top of the event loop, after the code that received the
    // events (an attach, a command's wait) has returned to it.
    QMetaObject::invokeMethod(this, [this] {
        deliveryPosted_ = false;
        deliverEvents();
    }, Qt::QueuedConnection);
}

bool JdwpTransport::deliverEvents()
{
    if (!queue_ || queue_->isEmpty() || !attached_)
        return false;
    if (waitDepth_ > 0 || delivering_)
        return false;  // the wait's end or the running handler delivers them afterwards
    QPointer<JdwpTransport> alive(this);
    delivering_ = true;
    queue_->dispatch();
    if (!alive)
        return true;
    delivering_ = false;
    // Events the handler left, or that its own commands received, come next time round.
    if (queue_ && !queue_->isEmpty())
        scheduleDelivery();
    return true;
}

void JdwpTransport::parseEventPacket(const JdwpPacket& packet)
{
    ByteStreamReader r(packet.data, sizes_);
    const quint8 suspendPolicy = r.readByte();
    const qint32 count = r.readInt();
    for (qint32 i = 0; i < count && !r.failed(); ++i) {
        const quint8 kind = r.readByte();
        const qint32 requestId = r.readInt();
        switch (kind) {
        case EventKind::SingleStep:
        case EventKind::Breakpoint: {
            const quint64 thread = r.readObjectId();
            const WireLocation wire = r.readLocation();
            if (r.failed())
                return;
            currentThread_ = thread;
            Location* location = vm_ ? vm_->resolveLocation(wire) : nullptr;
            if (kind == EventKind::SingleStep) {
                if (queue_)
                    queue_->append(std::make_unique<SingleStepEvent>(vm_, requestId, thread, location));
                if (vm_)
                    vm_->eventRequestManager().deleteStepRequest(requestId);
            } else if (queue_) {
                queue_->append(std::make_unique<BreakpointEvent>(vm_, requestId, thread, location));
            }
            break;
        }
        case EventKind::ClassPrepare: {
            const quint64 thread = r.readObjectId();
            r.readByte();                // type tag
            r.readReferenceTypeId();
            const QString signature = r.readString();
            r.readInt();                 // status
            if (!r.failed() && queue_)
                queue_->append(std::make_unique<ClassPrepareEvent>(requestId, thread, signature));
            break;
        }
        case EventKind::VmDeath:
            if (queue_)
                queue_->append(std::make_unique<VmDeathEvent>(requestId));
            break;
        // Kinds the debugger does not request are read by the protocol's layout and
        // dropped, so that the events after them in the packet still count.
        case EventKind::VmStart:
            r.readObjectId();
            vmStartSeen_ = !r.failed();
            if (vmStartSeen_ && suspendPolicy != SuspendNone) {
                vmStartHolds_ = true;
                if (releaseOnVmStart_) {
                    releaseOnVmStart_ = false;
                    // A command's wait may be reading this packet: the Resume goes from the
                    // event loop.
                    QMetaObject::invokeMethod(this, [this] { releaseVmStart(); }, Qt::QueuedConnection);
                }
            }
            break;
        case EventKind::ThreadStart:
        case EventKind::ThreadDeath:
            r.readObjectId();
            break;
        case EventKind::ClassUnload:
            r.readString();
            break;
        case EventKind::MethodEntry:
        case EventKind::MethodExit:
            r.readObjectId();
            r.readLocation();
            break;
        case EventKind::MethodExitWithReturnValue:
            r.readObjectId();
            r.readLocation();
            r.readTaggedValue();
            break;
        case EventKind::MonitorContendedEnter:
        case EventKind::MonitorContendedEntered:
            r.readObjectId();
            r.readTaggedValue();
            r.readLocation();
            break;
        case EventKind::MonitorWait:
            r.readObjectId();
            r.readTaggedValue();
            r.readLocation();
            r.readLong();
            break;
        case EventKind::MonitorWaited:
            r.readObjectId();
            r.readTaggedValue();
            r.readLocation();
            r.readByte();
            break;
        case EventKind::Exception:
            r.readObjectId();
            r.readLocation();
            r.readTaggedValue();
            r.readLocation();
            break;
        case EventKind::FieldAccess:
        case EventKind::FieldModification:
            r.readObjectId();
            r.readLocation();
            r.readByte();
            r.readReferenceTypeId();
            r.readFieldId();
            r.readTaggedValue();
            if (kind == EventKind::FieldModification)
                r.readTaggedValue();
            break;
        default:
            // An unknown kind has no known length: the rest of the packet cannot be read.
            return;
        }
    }
}

} // namespace jdwp
