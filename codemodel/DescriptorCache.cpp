#include "codemodel/DescriptorCache.h"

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
constexpr size_t MaxEntries = 16384;

struct QStringHash
{
    size_t operator()(const QString& text) const noexcept { return size_t(qHash(text)); }
};

using Cache = std::unordered_map<QString, Parsed, QStringHash>;

Cache& cacheOf(bool method)
{
    thread_local Cache methods, fields;
    Cache& cache = method ? methods : fields;
    if (cache.size() >= MaxEntries)
        cache.clear();
    return cache;
}
}

bool DescriptorCache::parseMethod(const String& descriptor, std::vector<JavaType>& parameters, JavaType& result, bool& isMethod)
{
    Cache& cache = cacheOf(true);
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
    Cache& cache = cacheOf(false);
    QString key = descriptor.toCString();
    auto it = cache.find(key);
    if (it == cache.end()) {
        Parsed parsed;
        parsed.result = JavaType::fromDescriptor(descriptor);
        it = cache.emplace(std::move(key), std::move(parsed)).first;
    }
    return it->second.result;
}
