/*
 * Walks a class file front to back, stepping over everything before its attributes, and collects
 * the packages that its first Module attribute exports without naming target modules. The constant
 * pool is read on the way because attribute and package names are indexes into it. Names gather in
 * a local set and reach the caller's set only after the whole file has parsed, so a failure leaves
 * that set as it was.
 */
#include "codemodel/ModuleExports.h"

#include "codemodel/BytesReader.h"
#include "codemodel/ClassFileParser.h"
#include "codemodel/ConstPool.h"

namespace {

// Fields and methods share this layout, so one routine passes over either table; the reader must
// stand at its count.
void skipMembers(BytesReader& in)
{
    const uint16_t count = in.readU2();
    for (uint16_t i = 0; i < count; ++i) {
        in.readU2(); // access flags
        in.readU2(); // name
        in.readU2(); // descriptor
        const uint16_t attributes = in.readU2();
        for (uint16_t a = 0; a < attributes; ++a) {
            in.readU2();
            in.skip(in.readU4());
        }
    }
}

// An index to an entry of another kind gives an empty name, which the caller drops; java/util
// becomes java.util.
QString packageName(const ConstPool& pool, uint16_t index)
{
    const ConstPoolEntry& package = pool.get(index);
    if (package.tag != ConstPoolEntry::Package)
        return QString();
    QString name = pool.get(package.firstIndex).getString().toCString();
    name.replace(QLatin1Char('/'), QLatin1Char('.'));
    return name;
}

} // namespace

bool readModuleExports(const uint8_t* data, size_t size, QSet<QString>& exported)
{
    QSet<QString> found;
    try {
        BytesReader in(data, size);
        if (in.readU4() != 0xCAFEBABEu)
            return false;
        in.readU2(); // minor version
        in.readU2(); // major version
        ConstPool pool;
        pool.read(in);
        in.readU2(); // access flags
        in.readU2(); // this class
        in.readU2(); // super class
        in.skip(uint32_t(in.readU2()) * 2); // interfaces
        skipMembers(in); // fields
        skipMembers(in); // methods
        // Every attribute is framed: the descriptor must be whole to count.
        bool module = false;
        const uint16_t attributes = in.readU2();
        for (uint16_t a = 0; a < attributes; ++a) {
            const uint16_t nameIndex = in.readU2();
            const uint32_t length = in.readU4();
            const uint8_t* body = in.current();
            // Skipped before the name is examined, so the outer reader reaches the next attribute
            // whatever the body holds.
            in.skip(length);
            if (module || !pool.get(nameIndex).utf8Equals("Module"))
                continue;
            module = true;
            BytesReader attribute(body, length);
            attribute.readU2(); // module name
            attribute.readU2(); // module flags
            attribute.readU2(); // module version
            const uint16_t required = attribute.readU2();
            // Each required module takes three 2-byte values, so 4 of them skip 24 bytes.
            attribute.skip(uint32_t(required) * 6);
            const uint16_t exports = attribute.readU2();
            for (uint16_t e = 0; e < exports; ++e) {
                const uint16_t package = attribute.readU2();
                attribute.readU2(); // flags
                const uint16_t targets = attribute.readU2();
                attribute.skip(uint32_t(targets) * 2);
                if (targets == 0) {
                    const QString name = packageName(pool, package);
                    if (!name.isEmpty())
                        found.insert(name);
                }
            }
        }
        // Bytes left after the last attribute also make the result false.
        if (module && in.current() == data + size) {
            exported.unite(found);
            return true;
        }
    } catch (...) {
        // Any malformed descriptor: no exports known (the error object is freed there).
        describeClassFileError(std::current_exception());
    }
    return false;
}
