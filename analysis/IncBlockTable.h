#pragma once

#include "parsers/java/IncTokenStream.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

// The blocks a parse recorded for the next one, by (first token index, site), in one sorted
// array of small entries: a look-up searches a few hundred kilobytes of places rather than
// a tree of records spread over the heap, and the sweeps after an edit read the entries
// without touching the records. The records keep their own index fields up to date only as
// they are handed out (an edit moves the entries behind it, not the records).
class IncBlockTable
{
public:
    typedef std::map<std::pair<int, int>, IncBlockRecord> NewBlocks; // (first token index, site)

    // A block taken over by a parse, by its new token indexes.
    struct Taken
    {
        int startIndex;
        int endIndex;
        const antlr::AST* root;
    };

    IncBlockTable() = default;
    ~IncBlockTable();
    IncBlockTable(const IncBlockTable&) = delete;
    IncBlockTable& operator=(const IncBlockTable&) = delete;

    size_t size() const { return entries.size(); }
    void clear();

    // The block at (start, site), or null.
    const IncBlockRecord* find(int start, int site) const;

    // After the tokens [first, oldEnd) were replaced by tokens up to first + oldEnd - first +
    // countDelta: the blocks that start in the change, or that read or looked at a token of it,
    // go; those behind it move by countDelta.
    void followTokenChange(int first, int oldEnd, int countDelta);
    // Forgets every block that holds a block taken over and is not that block itself (`taken`
    // is sorted by start and the blocks in it lie apart).
    void dropHoldersOf(const std::vector<Taken>& taken);
    // Adds the blocks of a parse; they win over those at the same place.
    void merge(NewBlocks& added);

    // Every record, in order, with its index fields up to date (for tests).
    std::vector<const IncBlockRecord*> records() const;

private:
    struct Entry
    {
        int start;
        int site;
        int end;
        int reach; // end plus the tokens looked at past it
        IncBlockRecord* record;
    };

    static bool before(const Entry& e, std::pair<int, int> key) { return e.start < key.first || (e.start == key.first && e.site < key.second); }
    size_t lowerBound(size_t from, std::pair<int, int> key) const;
    // Removes the entries marked by a null record.
    void compact();

    std::vector<Entry> entries;
    mutable size_t lastAnswer = 0; // where the last look-up ended (any place is a valid start)
};
