#pragma once

// The names of a comma-separated attribute list of the tag tables, as a set asked with case
// ignored: a page repeats the same tags, so a tag's list is split once for all of them instead
// of once per attribute.

#include <string>
#include <unordered_set>

class TagAttributeNames
{
public:
    TagAttributeNames() = default;
    explicit TagAttributeNames(const std::string& list) { assign(list); }

    void assign(const std::string& list);
    // Whether `name` is one of the list's names (whole names, case ignored).
    bool has(const std::string& name) const;

private:
    std::unordered_set<std::string> names; // lower case
};
