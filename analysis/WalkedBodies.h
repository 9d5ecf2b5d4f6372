#pragma once

#include "analysis/NodeIndexRecord.h"

#include <antlr/AST.hpp>

#include <unordered_map>
#include <vector>

// The parts of the last walk of a source file's tree, as the indexes hold them: what the walk
// put there outside the method and constructor bodies, and per body (by its block node) what
// the walk of that body put there. A re-parse takes over the blocks an edit left alone, and a
// body whose block it took over, at the same place and in the same method, needs no walk: its
// statements, locals and entries stay. Every other part leaves the indexes before the walk
// adds its own, so that the indexes end as a walk of the whole tree leaves them.
class WalkedBodies
{
public:
    using Maps = NodeIndexRecord::Maps;

    // Before a walk of the tree: the part outside the bodies leaves the indexes, and so does
    // every body that the walk cannot keep (its block is gone from the tree or moved).
    void beginWalk(const antlr::RefAST& tree, const Maps& maps);
    // After the walk, also one that stopped early: the bodies it neither kept nor walked leave.
    void endWalk(const Maps& maps);

    // The part that the entries of the walk go to now.
    NodeIndexRecord& current() { return open ? open->record : outside; }
    // The walk of a method or constructor body starts (a body inside a body belongs to the
    // outer one). A body of the same block that the last walk left leaves the indexes first.
    void beginBody(const antlr::RefAST& slist, int depth, const Maps& maps);
    void endBody();
    // Whether the last walk's part of this block stands as it is: the block was taken over at
    // the same place and depth, and its walk declared no class and reported nothing. The
    // caller has checked that the block is its method's body.
    bool keepBody(const antlr::RefAST& slist, int depth);

    // Forgets every part (the caller empties the indexes).
    void clear();
    // Drops the entries of nodes that their owner took out of the indexes itself; a body whose
    // block went is forgotten.
    void forgetNodes(const std::function<bool(const void*)>& gone);

private:
    struct Body
    {
        NodeIndexRecord record;
        antlr::RefAST slist;
        int startLine = 0;
        int startColumn = 0;
        int endLine = 0;
        int endColumn = 0;
        int depth = 0;
        bool candidate = false; // may be kept by the walk under way
        bool visited = false;   // kept or walked again by it
    };
    static bool isTopLevelBody(const antlr::AST* slist, const std::vector<const antlr::AST*>& roots);
    static bool samePlace(const Body& body);

    NodeIndexRecord outside;
    std::unordered_map<const antlr::AST*, Body> bodies;
    Body* open = nullptr;
    int nested = 0;
};
