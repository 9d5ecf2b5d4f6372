/*
 * Turns debuggee values into display text and loads what lies behind object references on demand.
 * Primitive values are formatted from what they already hold. References ask the transport for
 * their type, fields, array length or elements, and a null reference sends no request. Array
 * elements can be read only once the length is known.
 */
#include "rundebug/jdwp/Value.h"

#include "rundebug/jdwp/JdwpTransport.h"
#include "rundebug/jdwp/StackFrame.h"
#include "rundebug/jdwp/Type.h"
#include "rundebug/jdwp/VirtualMachine.h"

#include <cstdio>
#include <cstring>

namespace jdwp {

Value::~Value() = default;

QString BooleanValue::getText()
{
    return value() ? QStringLiteral("true") : QStringLiteral("false");
}

QString ByteValue::getText()
{
    // The signed byte widened to int, so -1 shows as 0xffffffff; 0 shows as "0" (C's "%#x").
    char text[16];
    std::snprintf(text, sizeof text, "%#x", unsigned(int(value())));
    return QString::fromLatin1(text);
}

QString CharValue::getText()
{
    return QStringLiteral("'") + QChar(value()) + QStringLiteral("'");
}

double DoubleValue::value() const
{
    double d;
    std::memcpy(&d, &slot_, sizeof d);
    return d;
}

QString DoubleValue::getText()
{
    return QString::asprintf("%lf", value());
}

float FloatValue::value() const
{
    // The float's bits are the low 32 of the slot; taking them by value does not depend on byte
    // order. 0x3f800000 gives 1.0.
    const quint32 bits = quint32(slot_);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

QString FloatValue::getText()
{
    return QString::asprintf("%f", double(value()));
}

QString IntegerValue::getText()
{
    return QString::number(value());
}

QString LongValue::getText()
{
    return QString::number(value());
}

QString ShortValue::getText()
{
    return QString::number(value());
}

QString VoidValue::getText()
{
    return QStringLiteral("void");
}

ObjectReference::ObjectReference(VirtualMachine* vm, quint64 id)
    : Value(nullptr), vm_(vm), id_(id)
{
}

ObjectReference::~ObjectReference() = default;

bool ObjectReference::isNull() const
{
    return vm_ ? vm_->objectKey(id_) == 0 : id_ == 0;
}

ReferenceType* ObjectReference::referenceType()
{
    if (!typeAsked_ && !isNull() && vm_) {
        typeAsked_ = true;
        vm_->transport().objectReferenceType(this);
    }
    // Null when the type is still unknown or is not a reference type.
    return dynamic_cast<ReferenceType*>(type_);
}

void ObjectReference::fields(QList<Fields*>& list)
{
    if (isNull())
        return;
    if (!fields_) {
        ReferenceType* type = referenceType();
        if (!type)
            return;
        fields_ = std::make_unique<Fields>(this, type);
    }
    fields_->load();
    // One call covers the static fields of the whole chain, whereas instance values are requested
    // part by part below, and again on every call. The list runs from the object's own class up to
    // its topmost superclass.
    fields_->fetchStaticValues();
    for (Fields* part = fields_.get(); part; part = part->superclassPart()) {
        part->fetchInstanceValues();
        list.append(part);
    }
}

QString ObjectReference::getText()
{
    if (isNull())
        return QStringLiteral("null");
    // Uses the type only if it is already known and does not ask for it; otherwise just the id
    // part is shown. An id of 4294967295 shows as -1.
    const QString name = type_ ? Type::simpleName(type_->typeName()) : QString();
    return name + QStringLiteral("(id = %1)").arg(qint32(quint32(id_)));
}

int ArrayReference::length()
{
    // The known flag is set by setLength(), not here, so as long as no length has arrived each
    // call asks again.
    if (!lengthKnown_ && !isNull() && vm_)
        vm_->transport().arrayLength(this);
    return length_;
}

void ArrayReference::setLength(int length)
{
    length_ = length;
    lengthKnown_ = true;
}

void ArrayReference::setElement(int index, Value* value)
{
    // The element array grows with the elements the reply delivered, never by the length
    // field alone, which a broken reply could make huge.
    if (index < 0 || index >= length_)
        return;
    // Setting index 4 first makes the array five long, with null at 0 to 3.
    if (std::size_t(index) >= elements_.size())
        elements_.resize(std::size_t(index) + 1, nullptr);
    elements_[std::size_t(index)] = value;
}

void ArrayReference::getValues(QList<Value*>& list)
{
    if (!valuesFetched_ && !isNull() && vm_) {
        // Comes first because setElement() drops indices that are not below the length. If the
        // length stays unknown, the fetch is left for a later call.
        length();
        if (lengthKnown_) {
            valuesFetched_ = true;
            vm_->transport().arrayGetValues(this);
        }
    }
    list.clear();
    for (Value* v : elements_)
        list.append(v);
}

QString ArrayReference::getText()
{
    if (isNull())
        return QStringLiteral("null");
    const int len = length();
    // The length goes into the first dimension, as in "String[3](id = 7)", so producing the text
    // may itself send a request.
    const QString name = type_ ? Type::simpleName(Type::signatureToTypeName(type_->signature(), len))
                               : QString();
    return name + QStringLiteral("(id = %1)").arg(qint32(quint32(id_)));
}

QString StringReference::getText()
{
    if (isNull())
        return QStringLiteral("null");
    return QStringLiteral("\"") + text_ + QStringLiteral("\"");
}

} // namespace jdwp
