#include "codemodel/DescriptorCache.h"

#include "codemodel/ConstPool.h"
#include "codemodel/GenericSignature.h"
#include "codemodel/ViewKeyedHash.h"

#include <QHash>

#include <string>
#include <string_view>
#include <unordered_map>

namespace {
struct Parsed
{
    std::vector<JavaType> parameters;
    JavaType result{JavaType::NoType};
    bool valid = false;
    bool isMethod = false;
};

// Bounded: a cache that outgrows this starts over rather than holding every descriptor
// of every archive read. Large enough for the distinct descriptors of the largest module
// (java.base has about 12,300 method descriptors), which a smaller bound parsed again.
constexpr size_t MaxEntries = 16384;

struct QStringHash
{
    size_t operator()(const QString& text) const noexcept { return size_t(qHash(text)); }
};

using Cache = std::unordered_map<QString, Parsed, QStringHash>;

// Texts of class files keyed by their bytes as the file holds them (looked up by a view
// of those bytes). Kept apart from the caches of decoded texts: two byte forms may
// decode to one text, never one byte form to two.
using BytesCache = std::unordered_map<std::string, Parsed, ViewKeyedHash<std::string_view>, ViewKeyedEqual<std::string_view>>;

enum class Kind { Method, Field, GenericField, GenericResult, ClassName, Count };

template <class Table>
Table& boundedCache(Table* caches, Kind kind)
{
    Table& cache = caches[int(kind)];
    if (cache.size() >= MaxEntries)
        cache.clear();
    return cache;
}

Cache& cacheOf(Kind kind)
{
    thread_local Cache caches[int(Kind::Count)];
    return boundedCache(caches, kind);
}

// The parsed form of a pool entry's text, made by make from the decoded text when its
// bytes are new; null when the entry has no bytes of a class file.
template <class Make>
const Parsed* parsedEntry(Kind kind, const ConstPoolEntry& entry, Make make)
{
    std::string_view bytes;
    if (!entry.rawUtf8(bytes))
        return nullptr;
    thread_local BytesCache caches[int(Kind::Count)];
    BytesCache& cache = boundedCache(caches, kind);
    auto it = cache.find(bytes);
    if (it == cache.end())
        it = cache.emplace(std::string(bytes), make(entry.getString())).first;
    return &it->second;
}

Parsed parsedMethod(const String& descriptor)
{
    Parsed parsed;
    parsed.valid = JavaType::parseMethodDescriptor(descriptor, parsed.parameters, parsed.result, parsed.isMethod);
    return parsed;
}

bool handOut(const Parsed& parsed, std::vector<JavaType>& parameters, JavaType& result, bool& isMethod)
{
    parameters.insert(parameters.end(), parsed.parameters.begin(), parsed.parameters.end());
    if (parsed.valid)
        result = parsed.result;
    isMethod = parsed.isMethod;
    return parsed.valid;
}

template <class Read>
JavaType entryTypeOf(Kind kind, const ConstPoolEntry& entry, Read read)
{
    const Parsed* parsed = parsedEntry(kind, entry, [&](const String& text) {
        Parsed p;
        p.result = read(text);
        return p;
    });
    return parsed ? parsed->result : read(entry.getString());
}

JavaType readFieldDescriptor(const String& text)
{
    return JavaType::fromDescriptor(text);
}

JavaType readGenericField(const String& text)
{
    return GenericSignature::fieldType(text);
}

JavaType readGenericResult(const String& text)
{
    return GenericSignature::methodResultType(text);
}

template <class Read>
JavaType typeOf(Kind kind, const String& text, Read read)
{
    if (text.isNull())
        return read(text); // kept apart from the empty text, which may read otherwise
    Cache& cache = cacheOf(kind);
    QString key = text.toCString();
    auto it = cache.find(key);
    if (it == cache.end()) {
        Parsed parsed;
        parsed.result = read(text);
        it = cache.emplace(std::move(key), std::move(parsed)).first;
    }
    return it->second.result;
}
}

namespace {
const Parsed& parsedMethodText(const String& descriptor)
{
    Cache& cache = cacheOf(Kind::Method);
    QString key = descriptor.toCString();
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(std::move(key), parsedMethod(descriptor)).first;
    return it->second;
}
}

bool DescriptorCache::parseMethod(const String& descriptor, std::vector<JavaType>& parameters, JavaType& result, bool& isMethod)
{
    return handOut(parsedMethodText(descriptor), parameters, result, isMethod);
}

JavaType DescriptorCache::fieldType(const String& descriptor)
{
    return typeOf(Kind::Field, descriptor, readFieldDescriptor);
}

JavaType DescriptorCache::genericFieldType(const String& signature)
{
    return typeOf(Kind::GenericField, signature, readGenericField);
}

JavaType DescriptorCache::genericResultType(const String& signature)
{
    return typeOf(Kind::GenericResult, signature, readGenericResult);
}

bool DescriptorCache::parseMethod(const ConstPoolEntry& descriptor, std::vector<JavaType>& parameters, JavaType& result, bool& isMethod)
{
    const Parsed* parsed = parsedEntry(Kind::Method, descriptor, parsedMethod);
    return handOut(parsed ? *parsed : parsedMethodText(descriptor.getString()), parameters, result, isMethod);
}

const std::vector<JavaType>* DescriptorCache::methodTypes(const ConstPoolEntry& descriptor, JavaType& result)
{
    const Parsed* parsed = parsedEntry(Kind::Method, descriptor, parsedMethod);
    if (!parsed)
        parsed = &parsedMethodText(descriptor.getString());
    if (!parsed->valid || !parsed->isMethod)
        return nullptr;
    result = parsed->result;
    return &parsed->parameters;
}

JavaType DescriptorCache::fieldType(const ConstPoolEntry& descriptor)
{
    return entryTypeOf(Kind::Field, descriptor, readFieldDescriptor);
}

JavaType DescriptorCache::genericFieldType(const ConstPoolEntry& signature)
{
    return entryTypeOf(Kind::GenericField, signature, readGenericField);
}

JavaType DescriptorCache::genericResultType(const ConstPoolEntry& signature)
{
    return entryTypeOf(Kind::GenericResult, signature, readGenericResult);
}

QualifiedName DescriptorCache::className(const ConstPoolEntry& name)
{
    const Parsed* parsed = parsedEntry(Kind::ClassName, name, [](const String& text) {
        Parsed p;
        p.result.name = QualifiedName(text, true);
        return p;
    });
    return parsed ? parsed->result.name : QualifiedName(name.getString(), true);
}
