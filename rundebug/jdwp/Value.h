/*
 * Mirrors of debuggee values. A primitive keeps the raw 64-bit slot and narrows it on every read,
 * while an object keeps an id and asks the debuggee through its virtual machine for the rest.
 * VirtualMachine::mirrorOf makes the mirrors and owns them until freeValues, so a Value pointer
 * must not be kept past the stop that read it. The Type and VirtualMachine pointers held here are
 * borrowed.
 */
#pragma once

#include "rundebug/jdwp/JdwpProtocol.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace jdwp {

class Fields;
class ReferenceType;
class Type;
class VirtualMachine;

// The mirror of a value read from the debuggee, with its display text.
class Value
{
public:
    // The type may be null, because mirrorOf passes on a declared type that defaults to null.
    explicit Value(Type* type) : type_(type) {}
    virtual ~Value();

    Type* type() const { return type_; }
    void setType(Type* type) { type_ = type; }
    virtual QString getText() = 0;

protected:
    Type* type_;
};

class PrimitiveValue : public Value
{
public:
    PrimitiveValue(Type* type, quint64 slot) : Value(type), slot_(slot) {}
    quint64 slot() const { return slot_; }

protected:
    quint64 slot_;
};

class BooleanValue : public PrimitiveValue
{
public:
    using PrimitiveValue::PrimitiveValue;
    // Only the low 8 bits count: a slot of 0x100 reads as false, 0x101 as true.
    bool value() const { return quint8(slot_) != 0; }
    QString getText() override;
};

class ByteValue : public PrimitiveValue
{
public:
    using PrimitiveValue::PrimitiveValue;
    // Narrowing to unsigned first and then to signed restores the sign: a slot of 0xFF gives -1,
    // whatever the higher bits hold.
    qint8 value() const { return qint8(quint8(slot_)); }
    QString getText() override;
};

class CharValue : public PrimitiveValue
{
public:
    using PrimitiveValue::PrimitiveValue;
    char16_t value() const { return char16_t(slot_); }
    QString getText() override;
};

class DoubleValue : public PrimitiveValue
{
public:
    using PrimitiveValue::PrimitiveValue;
    double value() const;
    QString getText() override;
};

class FloatValue : public PrimitiveValue
{
public:
    using PrimitiveValue::PrimitiveValue;
    float value() const;
    QString getText() override;
};

class IntegerValue : public PrimitiveValue
{
public:
    using PrimitiveValue::PrimitiveValue;
    // The upper 32 bits are dropped, so 0xFFFFFFFF gives -1 whether or not the slot was
    // sign-extended.
    qint32 value() const { return qint32(quint32(slot_)); }
    QString getText() override;
};

class LongValue : public PrimitiveValue
{
public:
    using PrimitiveValue::PrimitiveValue;
    qint64 value() const { return qint64(slot_); }
    QString getText() override;
};

class ShortValue : public PrimitiveValue
{
public:
    using PrimitiveValue::PrimitiveValue;
    qint16 value() const { return qint16(quint16(slot_)); }
    QString getText() override;
};

class VoidValue : public PrimitiveValue
{
public:
    // A void has no payload, so the slot is fixed at 0 and mirrorOf ignores the one it was given.
    explicit VoidValue(Type* type) : PrimitiveValue(type, 0) {}
    QString getText() override;
};

// An object of the debuggee. Its type is its run-time type; an id of 0 is the null
// reference, which asks the debuggee nothing.
class ObjectReference : public Value
{
public:
    ObjectReference(VirtualMachine* vm, quint64 id);
    // Must be defined where Fields is a complete type, since fields_ deletes one and this header
    // only declares the class.
    ~ObjectReference() override;

    quint64 id() const { return id_; }
    bool isNull() const;
    VirtualMachine* virtualMachine() const { return vm_; }

    // ObjectReference.ReferenceType, asked once.
    ReferenceType* referenceType();
    // Appends the object's class parts, innermost class first, with their values.
    void fields(QList<Fields*>& list);
    QString getText() override;

protected:
    VirtualMachine* vm_;
    quint64 id_;
    // Kept apart from type_, because a null type_ alone does not tell whether the debuggee has
    // been asked.
    bool typeAsked_ = false;
    std::unique_ptr<Fields> fields_;
};

class ArrayReference : public ObjectReference
{
public:
    using ObjectReference::ObjectReference;

    // ArrayReference.Length, asked once.
    int length();
    void setLength(int length);
    // The elements (ArrayReference.GetValues, asked once); the list receives them.
    void getValues(QList<Value*>& list);
    void setElement(int index, Value* value);
    QString getText() override;

private:
    int length_ = 0;
    // Needed beside length_, since 0 is also the true length of an empty array.
    bool lengthKnown_ = false;
    bool valuesFetched_ = false;
    // Borrowed pointers: destroying the array mirror does not free its elements.
    std::vector<Value*> elements_;
};

class StringReference : public ObjectReference
{
public:
    using ObjectReference::ObjectReference;

    const QString& text() const { return text_; }
    void setText(const QString& text) { text_ = text; }
    QString getText() override;

private:
    QString text_;
};

} // namespace jdwp
