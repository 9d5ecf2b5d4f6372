#pragma once

#include "analysis/LineNodeIndex.h"
#include "codemodel/ClassInfo.h"

#include <antlr/AST.hpp>

#include <functional>
#include <unordered_set>
#include <vector>

// What one part of a tree walk put into a source file's indexes: the node index by line, the
// identifiers of the reference index and the constructor-call sets of the classes. A part is
// the walk of one method or constructor body, or everything the walk did outside such bodies.
// A part leaves the indexes again entry by entry, so that the parts a later walk keeps stay
// where they are.
class NodeIndexRecord
{
public:
    enum MapKind { Identifiers, Calls, Assignments, MapCount };
    // The three node maps of the file, by kind, and what takes identifier nodes out of the
    // reference index (called while the nodes are still alive).
    struct Maps
    {
        LineNodeIndex* map[MapCount];
        std::function<void(const std::vector<const antlr::AST*>&)> unindex;
    };

    void addNode(MapKind map, int line, const antlr::RefAST& node);
    void addConstructorCall(ClassInfo* cls, int set, const void* node);
    // The walk of the part declared a class or reported an error: it is walked again every time.
    void spoil() { keepable = false; }
    bool isKeepable() const { return keepable; }
    // How many entries of the part the map holds at the line.
    size_t countOnLine(MapKind map, int line) const;
    // The last line the part holds entries at (0 when none).
    int lastLine() const { return maxLine; }
    // The part's lines moved with its text (the maps were moved alike).
    void shiftLines(int delta);

    // Takes every entry out of the maps, the reference index and the sets. The record is empty then.
    // Nodes in `stillIndexed` stay in the reference index and the sets: another part indexed
    // them again (the index and the sets hold a node once).
    void removeFrom(const Maps& maps, const std::unordered_set<const void*>* stillIndexed = nullptr);
    // The same for many parts at once: each line's list is filtered once for all of them.
    static void removeAll(NodeIndexRecord* const* records, size_t count, const Maps& maps,
        const std::unordered_set<const void*>* stillIndexed = nullptr);
    // The nodes the part put into the reference index and the sets.
    void collectIndexedNodes(std::unordered_set<const void*>& nodes) const;
    // Drops the entries of the nodes `gone` answers for, without touching the maps (their
    // owner took those nodes out itself).
    void forgetNodes(const std::function<bool(const void*)>& gone);
    void clear();

private:
    struct Entry
    {
        antlr::RefAST node;
        int line; // plus lineShift
        MapKind map;
    };
    struct ConstructorCall
    {
        ClassInfoRef cls;
        int set;
        const void* node;
    };
    std::vector<Entry> entries;
    std::vector<ConstructorCall> constructorCalls;
    int maxLine = 0;   // the greatest line of the entries
    int lineShift = 0; // lines all entries moved by since they were added
    bool keepable = true;
};
