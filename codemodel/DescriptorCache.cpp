#include "codemodel/DescriptorCache.h"

#include "codemodel/GenericSignature.h"

#include <QHash>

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
// of every archive read.
constexpr size_t MaxEntries = 4096;

struct QStringHash
{
    size_t operator()(const QString& text) const noexcept { return size_t(qHash(text)); }
};

using Cache = std::unordered_map<QString, Parsed, QStringHash>;

enum class Kind { Method, Field, GenericField, GenericResult };

Cache& cacheOf(Kind kind)
{
    thread_local Cache caches[4];
    Cache& cache = caches[int(kind)];
    if (cache.size() >= MaxEntries)
        cache.clear();
    return cache;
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

bool DescriptorCache::parseMethod(const String& descriptor, std::vector<JavaType>& parameters, JavaType& result, bool& isMethod)
{
    Cache& cache = cacheOf(Kind::Method);
    QString key = descriptor.toCString();
    auto it = cache.find(key);
    if (it == cache.end()) {
        Parsed parsed;
        parsed.valid = JavaType::parseMethodDescriptor(descriptor, parsed.parameters, parsed.result, parsed.isMethod);
        it = cache.emplace(std::move(key), std::move(parsed)).first;
    }
    const Parsed& parsed = it->second;
    parameters.insert(parameters.end(), parsed.parameters.begin(), parsed.parameters.end());
    if (parsed.valid)
        result = parsed.result;
    isMethod = parsed.isMethod;
    return parsed.valid;
}

JavaType DescriptorCache::fieldType(const String& descriptor)
{
    return typeOf(Kind::Field, descriptor, [](const String& text) { return JavaType::fromDescriptor(text); });
}

JavaType DescriptorCache::genericFieldType(const String& signature)
{
    return typeOf(Kind::GenericField, signature, [](const String& text) { return GenericSignature::fieldType(text); });
}

JavaType DescriptorCache::genericResultType(const String& signature)
{
    return typeOf(Kind::GenericResult, signature, [](const String& text) { return GenericSignature::methodResultType(text); });
}
