// The commands the debugger sends, each with the reader of its reply.
#include "rundebug/jdwp/Event.h"
#include "rundebug/jdwp/EventRequest.h"
#include "rundebug/jdwp/JdwpTransport.h"
#include "rundebug/jdwp/Method.h"
#include "rundebug/jdwp/StackFrame.h"
#include "rundebug/jdwp/Type.h"
#include "rundebug/jdwp/Value.h"
#include "rundebug/jdwp/VirtualMachine.h"

namespace jdwp {

namespace VmCmd { constexpr quint8 ClassesBySignature = 2, Dispose = 6, IDSizes = 7, Suspend = 8, Resume = 9, Exit = 10; }
namespace RtCmd { constexpr quint8 Signature = 1, Fields = 4, Methods = 5, GetValues = 6, SourceFile = 7; }

// Appends a tag and id for each loaded class with this JNI signature, such as
// "Ljava/lang/String;". Several class loaders can give several entries, and a class not loaded yet
// gives none; the vector is not emptied first.
int JdwpTransport::vmClassesBySignature(const QString& signature,
                                        std::vector<std::pair<quint8, quint64>>& types)
{
    ByteStreamWriter w = writer();
    w.writeString(signature);
    return command(CommandSet::VirtualMachine, VmCmd::ClassesBySignature, &w, [&](ByteStreamReader& r) {
        const qint32 count = r.readInt();
        // Once a read fails the loop ends, whatever the count says, and the check after the reads
        // keeps a half-read entry out. The other list readers below work the same way.
        for (qint32 i = 0; i < count && !r.failed(); ++i) {
            const quint8 tag = r.readByte();
            const quint64 id = r.readReferenceTypeId();
            r.readInt(); // status
            if (!r.failed())
                types.emplace_back(tag, id);
        }
    });
}

int JdwpTransport::vmDispose()
{
    // Not waited for: the debuggee may close the connection at once.
    sendPacket(JdwpPacket::makeCommand(nextPacketId(), CommandSet::VirtualMachine, VmCmd::Dispose));
    // With no reply awaited there is no error code to pass on.
    return 0;
}

// Has to run before the commands that carry ids, since readers and writers take the id widths from
// sizes_. It decodes its reply itself rather than through command(), so that a body of the wrong
// length can be told apart and ignored.
int JdwpTransport::vmIdSizes()
{
    const quint32 id = nextPacketId();
    sendPacket(JdwpPacket::makeCommand(id, CommandSet::VirtualMachine, VmCmd::IDSizes));
    return waitForReply(id, [this](const JdwpPacket& reply) {
        // Only a reply of exactly five ints is taken; otherwise the sizes stay.
        if (reply.errorCode() == 0 && reply.data.size() == 20) {
            ByteStreamReader r(reply.data, sizes_);
            IdSizes s;
            // The order is fixed by the protocol. Swapping two of these reads goes unnoticed as
            // long as the debuggee uses the same width for both.
            s.field = r.readInt();
            s.method = r.readInt();
            s.object = r.readInt();
            s.referenceType = r.readInt();
            s.frame = r.readInt();
            sizes_ = s;
        }
        return reply.errorCode();
    });
}

// Suspends nest in the debuggee: after two of them, two calls of vmResume() are needed before the
// threads run again.
int JdwpTransport::vmSuspend()
{
    return command(CommandSet::VirtualMachine, VmCmd::Suspend, nullptr);
}

int JdwpTransport::vmResume()
{
    return command(CommandSet::VirtualMachine, VmCmd::Resume, nullptr);
}

int JdwpTransport::vmExit()
{
    ByteStreamWriter w = writer();
    // The exit code the debuggee's process ends with.
    w.writeInt(1);
    return command(CommandSet::VirtualMachine, VmCmd::Exit, &w);
}

int JdwpTransport::referenceTypeSignature(quint64 typeId, QString& signature)
{
    ByteStreamWriter w = writer();
    w.writeReferenceTypeId(typeId);
    return command(CommandSet::ReferenceType, RtCmd::Signature, &w,
                   [&](ByteStreamReader& r) { signature = r.readString(); });
}

namespace {

// A field or method of a Fields or Methods reply: id, name, signature, modifier bits.
struct MemberEntry
{
    quint64 id;
    QString name, signature;
    int modifiers;
};

// Fields and Methods replies share this layout except for the width of the id, which the caller
// passes because the debuggee announces the two sizes separately.
void readMembers(ByteStreamReader& r, int idSize, std::vector<MemberEntry>& entries)
{
    const qint32 count = r.readInt();
    for (qint32 i = 0; i < count && !r.failed(); ++i) {
        MemberEntry e;
        e.id = r.readId(idSize);
        e.name = r.readString();
        e.signature = r.readString();
        e.modifiers = r.readInt();
        if (!r.failed())
            entries.push_back(std::move(e));
    }
}

} // namespace

int JdwpTransport::referenceTypeFields(ReferenceType* type)
{
    std::vector<MemberEntry> entries;
    ByteStreamWriter w = writer();
    w.writeReferenceTypeId(type->id());
    const int code = command(CommandSet::ReferenceType, RtCmd::Fields, &w,
                             [&](ByteStreamReader& r) { readMembers(r, sizes_.field, entries); });
    // The fields are made after the reply is read: resolving their types sends commands.
    for (const MemberEntry& e : entries)
        type->addField(std::make_unique<Field>(vm_, e.id, e.name, e.signature, e.modifiers));
    return code;
}

int JdwpTransport::referenceTypeMethods(ReferenceType* type)
{
    std::vector<MemberEntry> entries;
    ByteStreamWriter w = writer();
    w.writeReferenceTypeId(type->id());
    const int code = command(CommandSet::ReferenceType, RtCmd::Methods, &w,
                             [&](ByteStreamReader& r) { readMembers(r, sizes_.method, entries); });
    // With a nonzero code no method is added, even if some entries were read.
    if (code == 0) {
        for (const MemberEntry& e : entries)
            type->addMethod(std::make_unique<Method>(e.id, e.name, e.signature, e.modifiers));
    }
    return code;
}

// Reads all static fields of the type in one command. The reply has no field ids: its values
// follow the order of the ids sent, so values[i] belongs to fields[i].
int JdwpTransport::referenceTypeGetValues(ReferenceType* type)
{
    QList<Field*> fields;
    type->staticFields(fields);
    // Held raw until the command has returned. The mirrors are made outside the reader, because
    // resolving a type can send a command of its own.
    std::vector<TaggedValue> values;
    ByteStreamWriter w = writer();
    w.writeReferenceTypeId(type->id());
    w.writeInt(qint32(fields.size()));
    for (Field* f : fields)
        w.writeFieldId(f->id());
    const int code = command(CommandSet::ReferenceType, RtCmd::GetValues, &w, [&](ByteStreamReader& r) {
        const qint32 count = r.readInt();
        for (qint32 i = 0; i < count && !r.failed(); ++i) {
            const TaggedValue v = r.readTaggedValue();
            if (!r.failed())
                values.push_back(v);
        }
    });
    // Values beyond the field list are dropped.
    for (std::size_t i = 0; i < values.size() && i < std::size_t(fields.size()); ++i)
        fields[qsizetype(i)]->setValue(vm_->mirrorOf(values[i], fields[qsizetype(i)]->type()));
    return code;
}

int JdwpTransport::referenceTypeSourceFile(ReferenceType* type)
{
    ByteStreamWriter w = writer();
    w.writeReferenceTypeId(type->id());
    return command(CommandSet::ReferenceType, RtCmd::SourceFile, &w,
                   [&](ByteStreamReader& r) { type->setSourceName(r.readString()); });
}

// Asks for the direct superclass. The id is zero for java.lang.Object, so in that case, as after
// an error, the type's superclass is left as it was.
int JdwpTransport::classTypeSuperclass(ClassType* type)
{
    quint64 superId = 0;
    ByteStreamWriter w = writer();
    w.writeReferenceTypeId(type->id());
    const int code = command(CommandSet::ClassType, 1, &w,
                             [&](ByteStreamReader& r) { superId = r.readReferenceTypeId(); });
    if (code == 0 && superId != 0)
        type->setSuperclass(dynamic_cast<ClassType*>(vm_->referenceTypeByTagAndId(TypeTag::Class, superId)));
    return code;
}

int JdwpTransport::methodLineTable(Method* method)
{
    ByteStreamWriter w = writer();
    w.writeReferenceTypeId(method->declaringType()->id());
    w.writeMethodId(method->id());
    return command(CommandSet::Method, 1, &w, [&](ByteStreamReader& r) {
        // These two longs are not used, but their 16 bytes must be consumed to reach the count.
        r.readLong(); // start code index
        r.readLong(); // end code index
        const qint32 count = r.readInt();
        for (qint32 i = 0; i < count && !r.failed(); ++i) {
            const quint64 codeIndex = quint64(r.readLong());
            const qint32 line = r.readInt();
            if (!r.failed())
                method->addLocation(codeIndex, line);
        }
    });
}

// Hands the table over as a whole, and only on a zero code. The debuggee answers with an error for
// a class compiled without variable information, and the method then keeps what it had.
int JdwpTransport::methodVariableTable(Method* method)
{
    std::vector<VariableSlot> entries;
    ByteStreamWriter w = writer();
    w.writeReferenceTypeId(method->declaringType()->id());
    w.writeMethodId(method->id());
    const int code = command(CommandSet::Method, 2, &w, [&](ByteStreamReader& r) {
        r.readInt(); // argument count
        const qint32 count = r.readInt();
        for (qint32 i = 0; i < count && !r.failed(); ++i) {
            VariableSlot e;
            e.codeIndex = quint64(r.readLong());
            e.name = r.readString();
            e.signature = r.readString();
            // Together with codeIndex this gives the range where the variable is live: index 5
            // with length 10 covers 5 to 14. Several variables may share one slot in different
            // ranges.
            e.length = r.readInt();
            e.slot = r.readInt();
            if (!r.failed())
                entries.push_back(std::move(e));
        }
    });
    if (code == 0)
        method->setVariableTable(std::move(entries));
    return code;
}

// Finds the class the object really has at run time, which may be a subtype of the declared type
// of the field or variable holding it. The type is looked up after the reply is read, and only on
// a zero code.
int JdwpTransport::objectReferenceType(ObjectReference* object)
{
    quint8 tag = 0;
    quint64 typeId = 0;
    ByteStreamWriter w = writer();
    w.writeObjectId(object->id());
    const int code = command(CommandSet::ObjectReference, 1, &w, [&](ByteStreamReader& r) {
        tag = r.readByte();
        typeId = r.readReferenceTypeId();
    });
    if (code == 0)
        object->setType(vm_->referenceTypeByTagAndId(tag, typeId));
    return code;
}

// Works like referenceTypeGetValues(), but for the part's own instance fields: ids go out in list
// order and the values are matched to them by position.
int JdwpTransport::objectGetValues(Fields* part)
{
    const auto& fields = part->ownInstanceFields();
    std::vector<TaggedValue> values;
    ByteStreamWriter w = writer();
    w.writeObjectId(part->object()->id());
    w.writeInt(qint32(fields.size()));
    for (const auto& f : fields)
        w.writeFieldId(f->id());
    const int code = command(CommandSet::ObjectReference, 2, &w, [&](ByteStreamReader& r) {
        const qint32 count = r.readInt();
        for (qint32 i = 0; i < count && !r.failed(); ++i) {
            const TaggedValue v = r.readTaggedValue();
            if (!r.failed())
                values.push_back(v);
        }
    });
    // Both bounds matter: a short reply leaves the last fields without a new value, and extra
    // values are ignored.
    for (std::size_t i = 0; i < values.size() && i < fields.size(); ++i)
        fields[i]->setValue(vm_->mirrorOf(values[i], fields[i]->type()));
    return code;
}

int JdwpTransport::stringValue(StringReference* string)
{
    ByteStreamWriter w = writer();
    w.writeObjectId(string->id());
    return command(CommandSet::StringReference, 1, &w,
                   [&](ByteStreamReader& r) { string->setText(r.readString()); });
}

// The thread must be suspended for the debuggee to answer, and the frame ids it gives hold only
// until the thread resumes.
int JdwpTransport::threadFrames(ThreadReference* thread)
{
    std::vector<std::pair<quint64, WireLocation>> frames;
    ByteStreamWriter w = writer();
    w.writeObjectId(thread->id());
    // Frame 0 is the innermost one, so frames arrive, and are added, from the current method
    // outwards to its callers.
    w.writeInt(0);
    w.writeInt(-1); // all frames
    const int code = command(CommandSet::ThreadReference, 6, &w, [&](ByteStreamReader& r) {
        const qint32 count = r.readInt();
        for (qint32 i = 0; i < count && !r.failed(); ++i) {
            const quint64 frameId = r.readFrameId();
            const WireLocation loc = r.readLocation();
            if (!r.failed())
                frames.emplace_back(frameId, loc);
        }
    });
    // Frames whose location does not resolve are left out. A frame's values are read
    // when it is first shown, not here: a deep stack would cost a round trip per frame.
    for (const auto& [frameId, wire] : frames) {
        // The code index from the wire is passed along with the location, because
        // stackFrameGetValues() tests which variables are live against the frame's own index.
        if (Location* location = vm_->resolveLocation(wire))
            thread->addFrame(std::make_unique<StackFrame>(vm_, thread->id(), frameId, location, wire.codeIndex));
    }
    return code;
}

// A negative length is stored as 0, since arrayGetValues() later sends the stored length as the
// number of elements it wants.
int JdwpTransport::arrayLength(ArrayReference* array)
{
    ByteStreamWriter w = writer();
    w.writeObjectId(array->id());
    return command(CommandSet::ArrayReference, 1, &w,
                   [&](ByteStreamReader& r) { array->setLength(qMax(0, r.readInt())); });
}

// Needs the length set beforehand by arrayLength(), because it asks for elements 0 to length - 1
// in a single command.
int JdwpTransport::arrayGetValues(ArrayReference* array)
{
    const int length = array->length();
    auto* arrayType = dynamic_cast<ArrayType*>(array->type());
    // Stays null when the array's type is unknown or not an ArrayType; the mirrors are then made
    // without a declared type.
    Type* component = arrayType ? arrayType->componentType() : nullptr;
    std::vector<TaggedValue> values;
    ByteStreamWriter w = writer();
    w.writeObjectId(array->id());
    w.writeInt(0);
    w.writeInt(length);
    const int code = command(CommandSet::ArrayReference, 2, &w, [&](ByteStreamReader& r) {
        const quint8 tag = r.readByte();
        const qint32 count = r.readInt();
        // A primitive array sends its tag once and then bare values, while an object array puts a
        // tag before each element. An int[3] comes as 'I', the count 3 and 12 bytes of values; in
        // an Object[] one element may be a string and the next a thread, so each needs its own
        // tag.
        const bool primitive = QByteArrayView("BCDFIJSZ").contains(char(tag));
        for (qint32 i = 0; i < count && !r.failed(); ++i) {
            const TaggedValue v = primitive ? r.readUntaggedValue(char(tag)) : r.readTaggedValue();
            if (!r.failed())
                values.push_back(v);
        }
    });
    for (std::size_t i = 0; i < values.size() && i < std::size_t(length); ++i)
        array->setElement(int(i), vm_->mirrorOf(values[i], component));
    return code;
}

int JdwpTransport::eventRequestSet(EventRequest* request)
{
    ByteStreamWriter w = writer();
    w.writeByte(request->eventKind());
    // The whole debuggee stops when the event occurs, not just the thread that caused it.
    w.writeByte(SuspendAll);
    // The number of modifiers. Each branch below writes exactly one, so a new kind of request
    // needs its own branch here, or the body would announce a modifier that does not follow.
    w.writeInt(1);
    if (auto* bp = dynamic_cast<BreakpointRequest*>(request)) {
        Location* loc = bp->location();
        Method* method = loc ? loc->method() : nullptr;
        ReferenceType* type = method ? method->declaringType() : nullptr;
        // Nothing has been sent yet, so the request stays unacknowledged and enable() leaves it
        // disabled.
        if (!type)
            return ErrorBadReply;
        w.writeByte(ModifierLocationOnly);
        w.writeLocation({type->tag(), type->id(), method->id(), loc->codeIndex()});
    } else if (auto* step = dynamic_cast<SingleStepRequest*>(request)) {
        w.writeByte(ModifierStep);
        w.writeObjectId(step->threadId());
        w.writeInt(step->size());
        w.writeInt(step->depth());
    } else if (auto* prepare = dynamic_cast<ClassPrepareRequest*>(request)) {
        w.writeByte(ModifierClassMatch);
        w.writeString(prepare->classPattern());
    }
    qint32 requestId = 0;
    const int code = command(CommandSet::EventRequest, 1, &w,
                             [&](ByteStreamReader& r) { requestId = r.readInt(); });
    // The id is what later events and the Clear refer to. The acknowledged mark is what
    // EventRequest::enable() reads to set the enabled flag, so neither is touched on an error.
    if (code == 0) {
        request->setRequestId(requestId);
        request->setAcknowledged(true);
    }
    return code;
}

// The debuggee identifies a request by its event kind and id together, so both must be those used
// in the Set.
int JdwpTransport::eventRequestClear(EventRequest* request)
{
    ByteStreamWriter w = writer();
    w.writeByte(request->eventKind());
    w.writeInt(request->requestId());
    const int code = command(CommandSet::EventRequest, 2, &w);
    if (code == 0)
        request->setAcknowledged(true);
    return code;
}

// Reads the variables live at the frame's code index in one command. A slot outside its variable's
// range may hold another variable's data, so such variables are left out of the request.
int JdwpTransport::stackFrameGetValues(StackFrame* frame)
{
    const auto& vars = frame->variableList();
    const quint64 at = frame->codeIndex();
    ByteStreamWriter w = writer();
    w.writeObjectId(frame->threadId());
    w.writeFrameId(frame->id());
    // Counted in a pass of its own, because the count goes on the wire before the slots. The three
    // loops must use the same liveness test, or slots and values would no longer match.
    qint32 live = 0;
    for (const auto& v : vars)
        live += v->isLiveAt(at) ? 1 : 0;
    w.writeInt(live);
    for (const auto& v : vars) {
        if (v->isLiveAt(at)) {
            w.writeInt(v->slot());
            // The debuggee is told the expected kind of each slot, such as 'I' for an int, since a
            // slot number alone does not carry a type.
            w.writeByte(quint8(v->signatureLetter()));
        }
    }
    std::vector<TaggedValue> values;
    const int code = command(CommandSet::StackFrame, 1, &w, [&](ByteStreamReader& r) {
        const qint32 count = r.readInt();
        for (qint32 i = 0; i < count && i < live && !r.failed(); ++i) {
            const TaggedValue v = r.readTaggedValue();
            if (!r.failed())
                values.push_back(v);
        }
    });
    // The values answer the live variables in list order; the others get none.
    std::size_t next = 0;
    // With a and c live and b not, two values arrive: a takes the first, b is passed over without
    // advancing next, and c takes the second. After a short reply the remaining variables are not
    // set.
    for (const auto& v : vars) {
        if (!v->isLiveAt(at))
            continue;
        if (next < values.size())
            v->setValue(vm_->mirrorOf(values[next++], v->type()));
    }
    return code;
}

int JdwpTransport::stackFrameThisObject(StackFrame* frame)
{
    TaggedValue value;
    ByteStreamWriter w = writer();
    w.writeObjectId(frame->threadId());
    w.writeFrameId(frame->id());
    const int code = command(CommandSet::StackFrame, 3, &w,
                             [&](ByteStreamReader& r) { value = r.readTaggedValue(); });
    // A zero id means there is no such object, as in a static method, and the frame's this object
    // is then left unset.
    if (code == 0 && value.slot != 0)
        frame->setThisObject(dynamic_cast<ObjectReference*>(vm_->mirrorOf(value)));
    return code;
}

} // namespace jdwp
