#pragma once

#include "analysis/SourceErrorLists.h"

#include <cstdint>
#include <string>
#include <unordered_set>

// Which records an error list holds, by place (line, column) and message, for the checks that
// add records one at a time and report a place and text only once: the question costs the
// same however long the list grows. The index follows the list through the records added by
// `add`; a list changed by other hands (emptied, records dropped or added) or tokens of the
// editor's stream placed anew since (their places move with the text) make it read the list
// again. Used under the lock that guards the list.
class ErrorRecordIndex
{
public:
    // Whether the list holds a record of the message at the token's place.
    bool holds(const SourceErrorList& list, const antlr::RefToken& token, const std::string& message);
    // Adds a record to the list, and to the index.
    void add(SourceErrorList& list, const antlr::RefToken& token, const std::string& message);

private:
    struct Key
    {
        int line;
        int column;
        std::string message;
        bool operator==(const Key& other) const = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key& key) const;
    };

    bool follows(const SourceErrorList& list) const;
    void readAgain(const SourceErrorList& list);
    void note(const SourceError& record);

    std::unordered_set<Key, KeyHash> keys;
    const SourceError* listData = nullptr;
    size_t listSize = 0;
    const antlr::Token* lastToken = nullptr;
    uint64_t placements = 0;
};
