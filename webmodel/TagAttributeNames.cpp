/*
 * Splits a comma-separated list into a set of lower-case names and looks names up in it.
 */
#include "webmodel/TagAttributeNames.h"

#include "webmodel/PageElementIndex.h"

void TagAttributeNames::assign(const std::string& list)
{
    names.clear();
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        // Empty pieces are skipped: "a,,B" stores a and b.
        if (end > start) {
            std::string name = list.substr(start, end - start);
            names.insert(PageElementIndex::toLowerInPlace(name));
        }
        start = end + 1;
    }
}

bool TagAttributeNames::has(const std::string& name) const
{
    if (name.empty())
        return false;
    // The lowering changes its argument, so it gets a copy.
    std::string key = name;
    return names.count(PageElementIndex::toLowerInPlace(key)) != 0;
}
