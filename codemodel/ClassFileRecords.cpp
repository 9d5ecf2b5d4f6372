/*
 * Turns raw class-file values into usable ones: constants are kept as a 64-bit pattern with a type
 * code and decoded on request, local-variable types are parsed from their descriptors on request,
 * and byte blocks share the storage they point into.
 */
#include "codemodel/ClassFileRecords.h"

#include <cstring>
#include <sstream>

ByteBuffer::ByteBuffer(const Owner& source, const uint8_t* data, size_t size)
{
    const bool inside = source && !source->empty() && data >= source->data() && size <= size_t(source->data() + source->size() - data);
    // A copied block becomes its own owner, so getOwner then returns just these bytes; in both
    // cases the shared owner keeps the bytes pointer valid.
    owner = inside ? source : std::make_shared<const std::vector<uint8_t>>(data, data + size);
    bytes = inside ? data : owner->data();
    length = size;
}

PrimitiveTypeValue::PrimitiveTypeValue(int code, uint64_t b, std::string t) : typeCode(code), bits(b), text(std::move(t)) {}

float PrimitiveTypeValue::getFloat() const
{
    float f;
    // The float occupies the low 32 bits, so 0x3F800000 reads back as 1.0.
    uint32_t b = uint32_t(bits);
    std::memcpy(&f, &b, sizeof f);
    return f;
}

double PrimitiveTypeValue::getDouble() const
{
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

String PrimitiveTypeValue::toString() const
{
    std::ostringstream out;
    switch (typeCode) {
    case IntType: out << getInt(); break;
    case LongType: out << getLong(); break;
    case FloatType: out << getFloat(); break;
    case DoubleType: out << getDouble(); break;
    case TextType: return String::fromStdString(text);
    // An unknown type code gives empty text.
    default: break;
    }
    return String::fromStdString(out.str());
}

JavaType LocalVariableInfo::getType() const
{
    // Stays the default type when there is no descriptor.
    JavaType type;
    if (!descriptor.isNull()) {
        int position = 0;
        JavaType::parseFieldDescriptor(descriptor.length(), position, type, descriptor);
    }
    return type;
}

String LocalVariableInfo::toString() const
{
    if (name.isNull())
        return getType().toString();
    return getType().toString() + String(" ") + name;
}

String InnerClassInfo::toString() const
{
    QString text = QString::fromStdString(accessFlagsText(accessFlags, 3));
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    // An entry without an outer class is shown as static even when flag 0x0008 is clear.
    if (outerClassName.isNull() && !(accessFlags & 0x0008))
        text += QLatin1String("static ");
    text += QLatin1String("class ");
    auto textOf = [](const String& s) { return s.isNull() ? QStringLiteral("(null)") : s.toCString(); };
    text += textOf(simpleName);
    text += QLatin1String(" { file name: ") + textOf(innerClassName) + QLatin1String(".class }");
    return String(text);
}
