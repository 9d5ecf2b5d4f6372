#pragma once

#include "rundebug/jdwp/EventQueue.h"
#include "rundebug/jdwp/EventRequest.h"
#include "rundebug/jdwp/JdwpProtocol.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace jdwp {

class DebugEventSink;
class JdwpMessageSink;
class JdwpTransport;
class Location;
class ObjectReference;
class ReferenceType;
class Type;
class Value;

// The client-side mirror of a debuggee JVM: its connection, the caches of the types and
// objects it has met, the value mirrors of the current stop, the event requests and the
// event queue. Types live as long as the virtual machine; value mirrors until the stop
// that read them ends (freeValues).
class VirtualMachine
{
public:
    VirtualMachine();
    ~VirtualMachine();
    VirtualMachine(const VirtualMachine&) = delete;
    VirtualMachine& operator=(const VirtualMachine&) = delete;

    // Connects, reads the id sizes and starts parsing events; null on failure. The sink
    // is set before any event is parsed.
    static std::unique_ptr<VirtualMachine> attach(const QString& host, int port,
                                                  DebugEventSink* events = nullptr,
                                                  JdwpMessageSink* messages = nullptr);

    JdwpTransport& transport() { return *transport_; }
    EventQueue& eventQueue() { return queue_; }
    EventRequestManager& eventRequestManager() { return requests_; }
    const IdSizes& idSizes() const;
    int replyTimeout() const;
    void setReplyTimeout(int ms);
    const QString& host() const { return host_; }
    int port() const { return port_; }

    // The cached or new type of a signature; null for a class the debuggee does not know.
    // Of a class that several loaders hold, the first one met.
    Type* typeOf(const QString& signature);
    // Every class of that signature the debuggee holds now, one per loader that loaded it
    // (a reloaded application's class beside the discarded one): the debuggee is asked each
    // time, and each class keeps its own mirror.
    void classesBySignature(QList<ReferenceType*>& list, const QString& signature);
    void classesByTagAndId(quint8 tag, quint64 id, QList<ReferenceType*>& list);
    ReferenceType* referenceTypeByTagAndId(quint8 tag, quint64 id);
    // The code position of a wire location, null when its class, method or code index
    // does not resolve.
    Location* resolveLocation(const WireLocation& location);

    // The mirror of a value read from a reply: objects read with tag 'L' are shared by
    // id, every other reading makes a new mirror. Null for an unknown tag.
    Value* mirrorOf(quint8 tag, quint64 slot, Type* declaredType = nullptr);
    Value* mirrorOf(const TaggedValue& value, Type* declaredType = nullptr)
    {
        return mirrorOf(value.tag, value.slot, declaredType);
    }
    // Ends a stop: frees every value mirror and forgets the fetched static values.
    void freeValues();
    std::size_t valueCount() const { return values_.size(); }

    // An id as the cache key: with 4-byte ids only the low 32 bits count.
    quint64 objectKey(quint64 id) const;
    quint64 referenceTypeKey(quint64 id) const;

    // While the virtual machine lives the token points to it; events hold it so that
    // freeing one after the virtual machine is harmless.
    std::shared_ptr<VirtualMachine*> lifeToken() const { return token_; }

private:
    // The mirror of the reference type with that id, made when it is new.
    ReferenceType* referenceTypeOf(quint8 tag, quint64 id, const QString& signature);

    std::shared_ptr<VirtualMachine*> token_;
    std::unique_ptr<JdwpTransport> transport_;
    EventQueue queue_;
    EventRequestManager requests_;
    QString host_;
    int port_ = -1;
    std::vector<std::unique_ptr<Type>> typeStore_;
    // The first type met of each signature, and every reference type by its id.
    QHash<QString, Type*> types_;
    QHash<quint64, ReferenceType*> typesById_;
    QHash<quint64, ObjectReference*> objects_;
    std::vector<std::unique_ptr<Value>> values_;
};

} // namespace jdwp
