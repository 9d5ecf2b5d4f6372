/*
 * Reads a class file's constant pool into indexed entries and answers typed queries on them. Text
 * stays as raw bytes until it is asked for: reading records a pointer and a length, and getString
 * decodes once and caches the result in the entry. The pool therefore has to keep those bytes
 * alive, either by sharing the class file it was given or by copying the range it read.
 */
#include "codemodel/ConstPool.h"

#include "codemodel/ClassFileErrors.h"
#include "codemodel/ClassFileRecords.h"
#include "codemodel/LSymbol.h"

#include <cstring>
#include <sstream>

namespace {
QString tagCharacter(uint8_t tag)
{
    return QString(QChar(char16_t(tag)));
}
}

void ConstPoolEntry::read(BytesReader& in)
{
    tag = in.readU1();
    switch (tag) {
    case Utf8: {
        uint16_t length = in.readU2();
        // Only the position is kept; the bytes stay where the reader has them until
        // ConstPool::read settles who owns them.
        utf8 = in.current();
        utf8Length = length;
        in.skip(length);
        decoded = false;
        break;
    }
    case Unicode:
        throw new Exception(String("Not support to read Unicode string in classfile"));
    case Integer:
    case Float:
        value = in.readU4();
        break;
    case Long:
    case Double:
        value = in.readU8();
        break;
    case Class:
    case StringRef:
    case MethodType:
    case Module:
    case Package:
        firstIndex = in.readU2();
        break;
    case Fieldref:
    case Methodref:
    case InterfaceMethodref:
    case NameAndType:
    case Dynamic:
    case InvokeDynamic:
        firstIndex = in.readU2();
        secondIndex = in.readU2();
        break;
    case MethodHandle:
        referenceKind = in.readU1();
        firstIndex = in.readU2();
        break;
    default:
        throw new ClassFileParseException(String("Unknown constant pool tag: ") + String(tagCharacter(tag)));
    }
}

String ConstPoolEntry::toString() const
{
    std::ostringstream out;
    switch (tag) {
    case Utf8: return String("UTF \"") + getString() + String("\"");
    case Unicode: return String("UNICODE \"") + (decoded ? text : String::sharedNull()) + String("\"");
    case Integer: out << "INT " << int32_t(value); break;
    case Float: {
        float f;
        // The stored bits are copied into a float, not converted as a number: hexadecimal 3F800000
        // prints as 1, not as 1065353216.
        uint32_t bits = uint32_t(value);
        std::memcpy(&f, &bits, sizeof f);
        out << "FLOAT " << f;
        break;
    }
    case Long: out << "LONG " << int64_t(value); break;
    case Double: {
        double d;
        std::memcpy(&d, &value, sizeof d);
        out << "DOUBLE " << d;
        break;
    }
    case Class: out << "CLASS " << firstIndex; break;
    case StringRef: out << "STRING " << firstIndex; break;
    case Fieldref: out << "FIELDREF " << firstIndex << ' ' << secondIndex; break;
    case Methodref: out << "METHODREF " << firstIndex << ' ' << secondIndex; break;
    case InterfaceMethodref: out << "INTERFACEMETHODREF " << firstIndex << ' ' << secondIndex; break;
    case NameAndType: out << "NAMEANDTYPE " << firstIndex << ' ' << secondIndex; break;
    case MethodHandle: out << "METHODHANDLE " << int(referenceKind) << ' ' << firstIndex; break;
    case MethodType: out << "METHODTYPE " << firstIndex; break;
    case Dynamic: out << "DYNAMIC " << firstIndex << ' ' << secondIndex; break;
    case InvokeDynamic: out << "INVOKEDYNAMIC " << firstIndex << ' ' << secondIndex; break;
    case Module: out << "MODULE " << firstIndex; break;
    case Package: out << "PACKAGE " << firstIndex; break;
    default: return String("Unknown typecode ") + String(tagCharacter(tag));
    }
    return String::fromStdString(out.str());
}

void ConstPoolEntry::wrongKind(const char* accessor) const
{
    throw new ConstPoolEntryError(String(accessor) + String(" called on ConstPoolEntry with typecode ") + String(tagCharacter(tag)));
}

// Decoding writes mutable members, so this const method changes the entry on its first call; later
// calls return the cached text.
String ConstPoolEntry::getString() const
{
    checkString();
    if (!decoded) {
        assignUnchecked(text, BytesReader::decodeUtf8(utf8, utf8Length));
        decoded = true;
    }
    return text;
}

// Undecoded entries are compared byte by byte, which avoids decoding them. Once the text is
// decoded, or was set by setUTF and has no bytes, the comparison goes through the string. A tag
// other than Utf8 gives false.
bool ConstPoolEntry::utf8Equals(const char* ascii, size_t length) const
{
    if (tag != Utf8 || decoded)
        return tag == Utf8 && !text.isNull() && text.toCString() == QLatin1String(ascii, qsizetype(length));
    return length == utf8Length && std::memcmp(utf8, ascii, length) == 0;
}

uint16_t ConstPoolEntry::getStringIndex() const
{
    if (tag != StringRef)
        wrongKind("getStringIndex()");
    return firstIndex;
}

uint16_t ConstPoolEntry::getClassNameIndex() const
{
    if (tag != Class)
        wrongKind("getClassNameIndex()");
    return firstIndex;
}

antlr_improved::RefCount<PrimitiveTypeValue> ConstPoolEntry::getPrimitiveTypeValue() const
{
    return antlr_improved::RefCount<PrimitiveTypeValue>(newPrimitiveTypeValue());
}

// Numeric constants hand over their stored bits unchanged, and the type argument tells how to
// interpret them. Tags that hold neither text nor a number raise an error.
PrimitiveTypeValue* ConstPoolEntry::newPrimitiveTypeValue() const
{
    switch (tag) {
    case Utf8:
    case Unicode: return new PrimitiveTypeValue(PrimitiveTypeValue::TextType, 0, getString().toUtf8());
    case Integer: return new PrimitiveTypeValue(PrimitiveTypeValue::IntType, value);
    case Float: return new PrimitiveTypeValue(PrimitiveTypeValue::FloatType, value);
    case Long: return new PrimitiveTypeValue(PrimitiveTypeValue::LongType, value);
    case Double: return new PrimitiveTypeValue(PrimitiveTypeValue::DoubleType, value);
    default: wrongKind("getPrimitiveTypeValue()");
    }
}

// Turns an entry of any kind into decoded text: the fields of the earlier kind are cleared, and
// decoded is set so that getString does not follow the null byte pointer.
void ConstPoolEntry::setUTF(const String& newText)
{
    if (newText.isNull())
        throw new ConstPoolEntryError(String("ConstPoolEntry.setUTF called with null string"));
    tag = Utf8;
    firstIndex = secondIndex = 0;
    referenceKind = 0;
    value = 0;
    utf8 = nullptr;
    utf8Length = 0;
    assignUnchecked(text, newText);
    decoded = true;
}

// The placeholder in slot 0 makes vector positions match class file indexes, which start at 1.
ConstPool::ConstPool()
{
    entries.emplace_back();
}

ConstPool::~ConstPool() = default;

// Returns the index of the new entry. A Long added to a fresh pool gets 1, its placeholder takes
// 2, and the next entry gets 3.
int ConstPool::add(const ConstPoolEntry& entry)
{
    int index = int(entries.size());
    entries.push_back(entry);
    if (entry.tag == ConstPoolEntry::Long || entry.tag == ConstPoolEntry::Double)
        entries.emplace_back();
    return index;
}

const ConstPoolEntry& ConstPool::get(uint32_t index) const
{
    if (index >= entries.size())
        throw new ConstPoolEntryError(String("Constant pool index ") + String::valueOf(int(index)) + String(" is outside the pool"));
    return entries[index];
}

void ConstPool::read(BytesReader& in, const std::shared_ptr<const std::vector<uint8_t>>& sourceFile)
{
    uint16_t count = in.readU2();
    const uint8_t* start = in.current();
    entries.reserve(count ? count : 1);
    // The count is one more than the highest index, and the extra step for wide constants keeps i
    // in line with the slots: with count 4, a Long fills 1 and 2, and the last entry is read into
    // 3.
    for (uint32_t i = 1; i < count; ++i) {
        // Read in place: as add, without a copy of each entry.
        entries.emplace_back();
        try {
            entries.back().read(in);
        } catch (...) {
            // Removes the entry that failed, so no half-read constant stays in the pool when the
            // exception goes on to the caller.
            entries.pop_back();
            throw;
        }
        if (entries.back().tag == ConstPoolEntry::Long || entries.back().tag == ConstPoolEntry::Double) {
            entries.emplace_back();
            ++i;
        }
    }
    // Sharing works only if the whole range read lies inside the given file; a reader over other
    // data falls through to the copy.
    if (sourceFile && start >= sourceFile->data() && in.current() <= sourceFile->data() + sourceFile->size()) {
        source = sourceFile; // the entries point into the shared class file, which the pool keeps
        return;
    }
    // The UTF-8 entries point into the caller's data; the pool keeps its own copy.
    bytes.assign(start, in.current());
    // Each offset stays the same while the base changes: text that began 3 bytes after start is
    // now at bytes.data() + 3. Entries without a byte pointer are skipped.
    for (ConstPoolEntry& entry : entries)
        if (entry.tag == ConstPoolEntry::Utf8 && entry.utf8)
            entry.utf8 = bytes.data() + (entry.utf8 - start);
}
