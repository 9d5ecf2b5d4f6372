#pragma once

#include "codemodel/JavaType.h"
#include "foundation/Object.h"
#include "foundation/RefArray.h"
#include "foundation/RefVector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A constant value of a class file (ConstantValue attributes, constant-pool numbers
// and texts).
class PrimitiveTypeValue : public Object
{
public:
    enum TypeCode { IntType = 3, LongType = 4, FloatType = 5, DoubleType = 6, TextType = 254 };

    PrimitiveTypeValue(int typeCode, uint64_t bits, std::string text = std::string());
    String toString() const override;

    int8_t getByte() const { return int8_t(bits); }
    int16_t getShort() const { return int16_t(bits); }
    int32_t getInt() const { return int32_t(bits); }
    int64_t getLong() const { return int64_t(bits); }
    float getFloat() const;
    double getDouble() const;
    const std::string& getText() const { return text; }

    int typeCode;
    uint64_t bits;
    std::string text;
};

// A block of raw bytes. The blocks of one class file are views into one shared copy of
// that file, so reading a class does not copy every attribute on its own.
class ByteBuffer
{
public:
    using Owner = std::shared_ptr<const std::vector<uint8_t>>;

    ByteBuffer() = default;
    // A view of [bytes, bytes + length) inside owner's data, or (when it lies outside) a copy.
    ByteBuffer(const Owner& owner, const uint8_t* bytes, size_t length);

    const uint8_t* data() const { return bytes; }
    size_t size() const { return length; }
    bool empty() const { return length == 0; }
    // The block the view lies in (the whole class file for the views the reader makes).
    const Owner& getOwner() const { return owner; }

private:
    Owner owner;
    const uint8_t* bytes = nullptr;
    size_t length = 0;
};

// An attribute kept as its name and raw bytes.
class AttributeInfo : public Object
{
public:
    AttributeInfo(const String& name, ByteBuffer data) : name(name), data(std::move(data)) {}
    String name;
    ByteBuffer data;
};

struct ExceptionInfo
{
    uint16_t startPc = 0, endPc = 0, handlerPc = 0;
    String catchType = String::sharedNull(); // slash form; null for a handler of any exception
};

struct LineNumberInfo
{
    uint16_t startPc = 0;
    uint16_t lineNumber = 0;
};

// One entry of a LocalVariableTable; held by value, as class loading reads many.
class LocalVariableInfo
{
public:
    String toString() const;
    // The variable's type, parsed from its descriptor when asked (most tables are never
    // looked at, and class loading reads many of them).
    JavaType getType() const;

    uint16_t startPc = 0, length = 0, slot = 0;
    String name = String::sharedNull();
    String descriptor = String::sharedNull();
};

// A method's Code attribute.
class CodeInfo : public Object
{
public:
    uint16_t maxStack = 0;
    uint16_t maxLocals = 0;
    ByteBuffer code;
    std::vector<ExceptionInfo> exceptionTable;
    std::vector<LineNumberInfo> lineNumbers;
    std::vector<LocalVariableInfo> localVariables;
    RefVector<AttributeInfo> attributes;
};

// One entry of an InnerClasses attribute.
class InnerClassInfo : public Object
{
public:
    String toString() const override;
    String innerClassName = String::sharedNull();
    String outerClassName = String::sharedNull();
    String simpleName = String::sharedNull();
    uint16_t accessFlags = 0;
};
