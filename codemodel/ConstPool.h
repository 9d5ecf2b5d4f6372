#pragma once

#include "codemodel/BytesReader.h"
#include "foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class PrimitiveTypeValue;

// One constant of a class file's constant pool. Tags 15-20 (method handles and types,
// dynamic constants, modules and packages) are read and kept opaque.
class ConstPoolEntry
{
public:
    enum Tag : uint8_t {
        Utf8 = 1, Unicode = 2, Integer = 3, Float = 4, Long = 5, Double = 6, Class = 7, StringRef = 8,
        Fieldref = 9, Methodref = 10, InterfaceMethodref = 11, NameAndType = 12,
        MethodHandle = 15, MethodType = 16, Dynamic = 17, InvokeDynamic = 18, Module = 19, Package = 20,
        Placeholder = 255
    };

    void read(BytesReader& in);
    String toString() const;
    ConstPoolEntry clone() const { return *this; }

    String getString() const;
    // Raises what getString raises for an entry that holds no text, without decoding it.
    void checkString() const
    {
        if (tag != Utf8 && tag != Unicode)
            wrongKind("getString()");
    }
    uint16_t getStringIndex() const;
    uint16_t getClassNameIndex() const;
    antlr_improved::RefCount<PrimitiveTypeValue> getPrimitiveTypeValue() const;
    // The same value as a new object owned by the caller.
    PrimitiveTypeValue* newPrimitiveTypeValue() const;
    void setUTF(const String& text);
    // The raw bytes of a UTF-8 constant equal the ASCII text (attribute names, compared
    // many times for every class read).
    template <size_t N>
    bool utf8Equals(const char (&ascii)[N]) const
    {
        if (tag == Utf8 && !decoded)
            return N - 1 == utf8Length && std::memcmp(utf8, ascii, N - 1) == 0;
        return utf8Equals(ascii, N - 1);
    }
    bool utf8Equals(const char* ascii, size_t length) const;
    // The undecoded bytes of a UTF-8 constant read from a class file; false for a text
    // set otherwise. Raises what getString raises for an entry that holds no text.
    bool rawUtf8(std::string_view& bytes) const
    {
        checkString();
        if (tag != Utf8 || !utf8)
            return false;
        bytes = std::string_view(reinterpret_cast<const char*>(utf8), utf8Length);
        return true;
    }

    uint8_t tag = Placeholder;
    uint8_t referenceKind = 0;
    uint16_t firstIndex = 0;
    uint16_t secondIndex = 0;
    uint64_t value = 0; // the bits of an Integer, Float, Long or Double

private:
    friend class ConstPool;
    [[noreturn]] void wrongKind(const char* accessor) const;

    const uint8_t* utf8 = nullptr; // into the pool's copy of the class bytes
    uint32_t utf8Length = 0;
    mutable bool decoded = false;
    mutable String text; // set when decoded (never assigned: copied or rebuilt only)
};

// The constant pool of one class file; index 0 and the slot after a Long or Double
// hold placeholders. Lookups outside the pool raise ConstPoolEntryError.
class ConstPool : public Object
{
public:
    ConstPool();
    ~ConstPool() override;

    int add(const ConstPoolEntry& entry);
    const ConstPoolEntry& get(uint32_t index) const;
    // Reads the pool; source, when given, is the shared class file that in reads from:
    // the UTF-8 entries then point into it, else the pool keeps a copy of its bytes.
    void read(BytesReader& in, const std::shared_ptr<const std::vector<uint8_t>>& source = nullptr);
    int size() const { return int(entries.size()); }
    // The class file the pool was read from, when it was given.
    const std::shared_ptr<const std::vector<uint8_t>>& getSource() const { return source; }

private:
    std::vector<ConstPoolEntry> entries;
    std::vector<uint8_t> bytes; // the pool's own copy of the data its UTF-8 entries point into
    std::shared_ptr<const std::vector<uint8_t>> source;
};
