/*
 * Assembles a class file in memory, in the big-endian layout of the JVM class-file format, from a
 * constant pool and header fields that a test fills in. Pool methods append finished bytes to one
 * shared pool and hand back the index, which the test stores in the public fields, members and
 * attribute bodies. Nothing checks those indices or lengths, so a test can make one wrong and
 * leave the rest intact. All pool entries must be added before build(), which writes the pool as
 * it stands at that moment.
 */
#pragma once

// Builds small class files byte by byte, so that tests can make valid ones and break
// them on purpose.

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

class ClassFileBuilder
{
public:
    using Bytes = std::vector<uint8_t>;

    static void u1(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)); }
    // Writes the high byte first and drops bits above the low 16, so 0x1234 becomes 12 34.
    static void u2(Bytes& b, uint32_t v)
    {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
    }
    static void u4(Bytes& b, uint32_t v)
    {
        u2(b, v >> 16);
        u2(b, v & 0xFFFF);
    }

    // Constant-pool entries; each returns its index.
    uint16_t utf8(const std::string& text)
    {
        Bytes e;
        u1(e, 1);
        u2(e, uint32_t(text.size()));
        e.insert(e.end(), text.begin(), text.end());
        return add(e, 1);
    }
    uint16_t classRef(const std::string& name)
    {
        // The name goes into the pool first, so in a new builder the text gets index 1 and the
        // class entry 2.
        uint16_t n = utf8(name);
        Bytes e;
        u1(e, 7);
        u2(e, n);
        return add(e, 1);
    }
    uint16_t integer(uint32_t v)
    {
        Bytes e;
        u1(e, 3);
        u4(e, v);
        return add(e, 1);
    }
    uint16_t longValue(uint64_t v)
    {
        Bytes e;
        u1(e, 5);
        u4(e, uint32_t(v >> 32));
        u4(e, uint32_t(v));
        // The format gives a long two indices: after one at 5, the next entry is 7.
        return add(e, 2);
    }
    uint16_t stringRef(const std::string& text)
    {
        uint16_t n = utf8(text);
        Bytes e;
        u1(e, 8);
        u2(e, n);
        return add(e, 1);
    }
    // The entry must bring its own tag byte, and slots must match what a reader will count for
    // that tag, or later indices shift.
    uint16_t raw(const Bytes& entry, int slots = 1) { return add(entry, slots); }

    struct Attribute
    {
        uint16_t nameIndex;
        Bytes body;
        // Kept apart from the body so that a test can declare a length the body does not have.
        uint32_t declaredLength = UINT32_MAX; // UINT32_MAX: the body's size
    };
    struct Member
    {
        uint16_t flags = 0;
        uint16_t nameIndex = 0;
        uint16_t descriptorIndex = 0;
        std::vector<Attribute> attributes;
    };

    // Adds the name to the pool at once, even if the attribute is then never attached.
    Attribute attribute(const std::string& name, const Bytes& body) { return Attribute{utf8(name), body}; }
    Member member(uint16_t flags, const std::string& name, const std::string& descriptor)
    {
        Member m;
        m.flags = flags;
        m.nameIndex = utf8(name);
        m.descriptorIndex = utf8(descriptor);
        return m;
    }

    uint16_t accessFlags = 0x0021;
    uint16_t thisClass = 0;
    // Zero means that no superclass is named.
    uint16_t superClass = 0;
    std::vector<uint16_t> interfaces;
    std::vector<Member> fields;
    std::vector<Member> methods;
    std::vector<Attribute> attributes;
    uint32_t magic = 0xCAFEBABE;
    // When set, replaces the pool count written to the file.
    int poolCountOverride = -1;

    Bytes build() const
    {
        Bytes b;
        u4(b, magic);
        u2(b, 0);
        u2(b, 61);
        // The format's count is one more than the highest index in use, which is just what
        // nextIndex holds.
        u2(b, poolCountOverride >= 0 ? uint32_t(poolCountOverride) : nextIndex);
        b.insert(b.end(), pool.begin(), pool.end());
        u2(b, accessFlags);
        u2(b, thisClass);
        u2(b, superClass);
        u2(b, uint32_t(interfaces.size()));
        for (uint16_t i : interfaces)
            u2(b, i);
        writeMembers(b, fields);
        writeMembers(b, methods);
        writeAttributes(b, attributes);
        return b;
    }

    // The fixed part puts code_length at offsets 4 to 7; hugeCodeLength relies on that.
    static Bytes codeBody(const std::vector<Attribute>& inner = {})
    {
        Bytes c;
        u2(c, 1);    // max_stack
        u2(c, 1);    // max_locals
        u4(c, 1);    // code_length
        u1(c, 0xB1); // return
        u2(c, 0);    // no handlers
        writeAttributes(c, inner);
        return c;
    }

private:
    uint16_t add(const Bytes& entry, int slots)
    {
        pool.insert(pool.end(), entry.begin(), entry.end());
        uint16_t index = nextIndex;
        nextIndex = uint16_t(nextIndex + slots);
        return index;
    }
    static void writeAttributes(Bytes& b, const std::vector<Attribute>& list)
    {
        u2(b, uint32_t(list.size()));
        for (const Attribute& a : list) {
            u2(b, a.nameIndex);
            u4(b, a.declaredLength == UINT32_MAX ? uint32_t(a.body.size()) : a.declaredLength);
            b.insert(b.end(), a.body.begin(), a.body.end());
        }
    }
    static void writeMembers(Bytes& b, const std::vector<Member>& list)
    {
        u2(b, uint32_t(list.size()));
        for (const Member& m : list) {
            u2(b, m.flags);
            u2(b, m.nameIndex);
            u2(b, m.descriptorIndex);
            writeAttributes(b, m.attributes);
        }
    }

    Bytes pool;
    // Index 0 is reserved by the format, so the first entry gets 1.
    uint16_t nextIndex = 1;
};

// A case's name as a test name: every character that is no letter or digit becomes '_'.
inline std::string testNameOf(std::string name)
{
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}
