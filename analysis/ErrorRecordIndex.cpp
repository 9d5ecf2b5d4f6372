/*
 * Answers quickly whether an error list already holds a message at a position, by keeping a hash
 * set of line, column and message beside the list. The list may also change elsewhere, so holds
 * and add first compare it with the remembered state and rebuild the set when they differ.
 */
#include "analysis/ErrorRecordIndex.h"

#include "analysis/IncToken.h"

#include <functional>

size_t ErrorRecordIndex::KeyHash::operator()(const Key& key) const
{
    const size_t place = (size_t(uint32_t(key.line)) << 32) ^ size_t(uint32_t(key.column));
    return std::hash<std::string>()(key.message) ^ (std::hash<size_t>()(place) * 0x9E3779B97F4A7C15ull);
}

bool ErrorRecordIndex::follows(const SourceErrorList& list) const
{
    // Changed token placements make the stored positions stale even if the list itself is
    // untouched.
    return list.data() == listData && list.size() == listSize
        && (list.empty() ? lastToken == nullptr : list.back().token.get() == lastToken)
        && IncToken::placementCount() == placements;
}

void ErrorRecordIndex::readAgain(const SourceErrorList& list)
{
    keys.clear();
    for (const SourceError& record : list)
        note(record);
    listData = list.data();
    listSize = list.size();
    lastToken = list.empty() ? nullptr : list.back().token.get();
    placements = IncToken::placementCount();
}

void ErrorRecordIndex::note(const SourceError& record)
{
    if (record.token)
        keys.insert(Key{record.token->getLine(), record.token->getColumn(), record.message});
}

bool ErrorRecordIndex::holds(const SourceErrorList& list, const antlr::RefToken& token, const std::string& message)
{
    if (!follows(list))
        readAgain(list);
    return keys.count(Key{token->getLine(), token->getColumn(), message}) != 0;
}

void ErrorRecordIndex::add(SourceErrorList& list, const antlr::RefToken& token, const std::string& message)
{
    // Must be asked before the append, which changes the size and may move the storage.
    const bool followed = follows(list);
    list.push_back({token, message});
    if (!followed) {
        readAgain(list);
        return;
    }
    note(list.back());
    listData = list.data();
    listSize = list.size();
    lastToken = token.get();
}
