/*
 * Connects to a debuggee and keeps one object per reference type id, whichever way the type is
 * reached: by signature, by tag and id, or from a code location. typeStore_ and values_ own what
 * is made, and the hashes beside them only borrow, so a store must not be emptied while its hash
 * is still in use. mirrorOf turns values from replies into mirrors and fetches an object's
 * run-time type on the way. freeValues drops those mirrors at the end of a stop, while types stay
 * until the destructor.
 */
#include "rundebug/jdwp/VirtualMachine.h"

#include "rundebug/jdwp/JdwpTransport.h"
#include "rundebug/jdwp/Method.h"
#include "rundebug/jdwp/Type.h"
#include "rundebug/jdwp/Value.h"

#include "foundation/Log.h"

namespace jdwp {

// requests_ receives the raw transport pointer, so transport_ must stay declared before it in the
// class.
VirtualMachine::VirtualMachine()
    : token_(std::make_shared<VirtualMachine*>(this)),
      transport_(std::make_unique<JdwpTransport>(this)),
      requests_(transport_.get())
{
    transport_->setEventQueue(&queue_);
}

// The order matters: requests and events go while the transport they work with still exists,
// values go before the types they point to, and the transport goes last.
VirtualMachine::~VirtualMachine()
{
    // Events freed from here on find no virtual machine to tell.
    *token_ = nullptr;
    requests_.clear();
    queue_.clear();
    typesById_.clear();
    objects_.clear();
    values_.clear();
    types_.clear();
    typeStore_.clear();
    transport_.reset();
}

// The sinks are set before connecting so that no early message or event is missed. The id sizes
// are read before setAttached, because ids in later packets cannot be cut out without knowing
// their width. A failed connection destroys the half-built virtual machine and returns null.
std::unique_ptr<VirtualMachine> VirtualMachine::attach(const QString& host, int port,
                                                       DebugEventSink* events,
                                                       JdwpMessageSink* messages)
{
    auto vm = std::make_unique<VirtualMachine>();
    vm->transport_->setMessageSink(messages);
    vm->queue_.setSink(events);
    if (vm->transport_->connect(host, port) != 0)
        return nullptr;
    vm->transport_->vmIdSizes();
    vm->host_ = host;
    vm->port_ = port;
    vm->transport_->setAttached(true);
    return vm;
}

const IdSizes& VirtualMachine::idSizes() const
{
    return transport_->idSizes();
}

int VirtualMachine::replyTimeout() const
{
    return transport_->replyTimeout();
}

void VirtualMachine::setReplyTimeout(int ms)
{
    transport_->setReplyTimeout(ms);
}

quint64 VirtualMachine::objectKey(quint64 id) const
{
    // With 4-byte ids, 0xFFFFFFFF80001234 and 0x80001234 are the same object. Both become
    // 0x80001234 here, so a sign-extended id does not get a second cache entry.
    return idSizes().object == 4 ? quint64(quint32(id)) : id;
}

quint64 VirtualMachine::referenceTypeKey(quint64 id) const
{
    return idSizes().referenceType == 4 ? quint64(quint32(id)) : id;
}

Type* VirtualMachine::typeOf(const QString& signature)
{
    if (Type* cached = types_.value(signature))
        return cached;
    if (signature.isEmpty())
        return nullptr;
    std::unique_ptr<Type> made;
    switch (signature[0].unicode()) {
    case 'B': made = std::make_unique<ByteType>(); break;
    case 'C': made = std::make_unique<CharType>(); break;
    case 'D': made = std::make_unique<DoubleType>(); break;
    case 'F': made = std::make_unique<FloatType>(); break;
    case 'I': made = std::make_unique<IntegerType>(); break;
    case 'J': made = std::make_unique<LongType>(); break;
    case 'S': made = std::make_unique<ShortType>(); break;
    case 'V': made = std::make_unique<VoidType>(); break;
    case 'Z': made = std::make_unique<BooleanType>(); break;
    case '[':
        // The id 0 marks an array type known by its signature alone; referenceTypeOf replaces it
        // in types_ once the debuggee reports a real id.
        made = std::make_unique<ArrayType>(this, signature, 0);
        break;
    case 'L': {
        QList<ReferenceType*> list;
        // referenceTypeOf enters what it finds into the caches, so this branch returns without
        // storing. An unknown class leaves no entry, and a later call asks again, by which time it
        // may have been loaded.
        classesBySignature(list, signature);
        return list.isEmpty() ? nullptr : list.first();
    }
    default:
        return nullptr;
    }
    if (made->signature() != signature)
        return nullptr; // "Ix": not one type
    Type* t = made.get();
    typeStore_.push_back(std::move(made));
    types_.insert(signature, t);
    return t;
}

void VirtualMachine::classesBySignature(QList<ReferenceType*>& list, const QString& signature)
{
    std::vector<std::pair<quint8, quint64>> found;
    transport_->vmClassesBySignature(signature, found);
    for (const auto& [tag, id] : found) {
        // Arrays are passed over; the list is appended to and not cleared.
        if (tag != TypeTag::Class && tag != TypeTag::Interface)
            continue;
        if (ReferenceType* type = referenceTypeOf(tag, id, signature))
            list.append(type);
    }
}

ReferenceType* VirtualMachine::referenceTypeOf(quint8 tag, quint64 id, const QString& signature)
{
    const quint64 key = referenceTypeKey(id);
    // The id alone decides: for a known id the tag and signature passed in are not looked at.
    if (ReferenceType* known = typesById_.value(key))
        return known;
    std::unique_ptr<ReferenceType> made;
    if (tag == TypeTag::Class)
        made = std::make_unique<ClassType>(this, signature, id);
    else if (tag == TypeTag::Interface)
        made = std::make_unique<InterfaceType>(this, signature, id);
    else if (tag == TypeTag::Array)
        made = std::make_unique<ArrayType>(this, signature, id);
    else
        return nullptr;
    ReferenceType* type = made.get();
    typeStore_.push_back(std::move(made));
    typesById_.insert(key, type);
    // The signature keeps the first class met; an array type made earlier from a signature
    // alone gives way to the one with an id.
    Type* bySignature = types_.value(signature);
    // If typeOf("[I") made an array type with id 0 and the debuggee then reports "[I" with id
    // 0x50, types_ switches to the new one. The old one stays in typeStore_, so pointers handed
    // out earlier remain valid. A second class with the same signature but another loader is found
    // through typesById_ only.
    auto* earlier = dynamic_cast<ReferenceType*>(bySignature);
    if (!bySignature || (earlier && earlier->id() == 0))
        types_.insert(signature, type);
    return type;
}

void VirtualMachine::classesByTagAndId(quint8 tag, quint64 id, QList<ReferenceType*>& list)
{
    if (ReferenceType* known = typesById_.value(referenceTypeKey(id))) {
        list.append(known);
        return;
    }
    QString signature;
    // A failed request leaves the list as it was and caches nothing, so the next call tries again.
    if (transport_->referenceTypeSignature(id, signature) != 0 || signature.isEmpty())
        return;
    if (ReferenceType* type = referenceTypeOf(tag, id, signature))
        list.append(type);
}

ReferenceType* VirtualMachine::referenceTypeByTagAndId(quint8 tag, quint64 id)
{
    QList<ReferenceType*> list;
    classesByTagAndId(tag, id, list);
    return list.isEmpty() ? nullptr : list.first();
}

Location* VirtualMachine::resolveLocation(const WireLocation& wire)
{
    ReferenceType* type = referenceTypeByTagAndId(wire.typeTag, wire.classId);
    Method* method = type ? type->methodById(wire.methodId) : nullptr;
    return method ? method->locationOfCodeIndex(wire.codeIndex) : nullptr;
}

// Returns a pointer owned by values_, valid until freeValues. Unknown tags are turned away before
// anything is stored.
Value* VirtualMachine::mirrorOf(quint8 tag, quint64 slot, Type* declaredType)
{
    if (tag == 'L') {
        // A hit skips the requests below. Null references read with tag 'L' share one mirror too,
        // under key 0.
        if (ObjectReference* cached = objects_.value(objectKey(slot)))
            return cached;
    }
    std::unique_ptr<Value> made;
    switch (tag) {
    case 'B': made = std::make_unique<ByteValue>(declaredType, slot); break;
    case 'C': made = std::make_unique<CharValue>(declaredType, slot); break;
    case 'D': made = std::make_unique<DoubleValue>(declaredType, slot); break;
    case 'F': made = std::make_unique<FloatValue>(declaredType, slot); break;
    case 'I': made = std::make_unique<IntegerValue>(declaredType, slot); break;
    case 'J': made = std::make_unique<LongValue>(declaredType, slot); break;
    case 'S': made = std::make_unique<ShortValue>(declaredType, slot); break;
    case 'Z': made = std::make_unique<BooleanValue>(declaredType, slot); break;
    case 'V': made = std::make_unique<VoidValue>(declaredType); break;
    // These tags get the same plain mirror as 'L' but are not entered in objects_, so reading one
    // twice gives two mirrors.
    case 'L': case 'c': case 'g': case 'l': case 't':
        made = std::make_unique<ObjectReference>(this, slot);
        break;
    case 's': made = std::make_unique<StringReference>(this, slot); break;
    case '[': made = std::make_unique<ArrayReference>(this, slot); break;
    default:
        return nullptr;
    }
    Value* value = made.get();
    values_.push_back(std::move(made));
    // Entered before the type is asked for, so the id already resolves to this mirror while that
    // request runs.
    if (tag == 'L')
        objects_.insert(objectKey(slot), static_cast<ObjectReference*>(value));
    if (auto* object = dynamic_cast<ObjectReference*>(value)) {
        // Objects carry their run-time type; the declared one is not used.
        if (!object->isNull())
            object->referenceType();
        // The text is fetched at once, unlike an array's elements, which wait for getValues. A
        // null string sends no request.
        if (auto* string = dynamic_cast<StringReference*>(object); string && !string->isNull())
            transport_->stringValue(string);
    }
    return value;
}

void VirtualMachine::freeValues()
{
    // The hash goes first because it points into values_. Any Value pointer still held by a caller
    // dangles after this.
    objects_.clear();
    values_.clear();
    // Types outlive the stop, so the static values they fetched have to be dropped separately or
    // they would carry over into the next one.
    for (const auto& t : typeStore_) {
        if (auto* ref = dynamic_cast<ReferenceType*>(t.get()))
            ref->forgetStaticValues();
    }
}

} // namespace jdwp
