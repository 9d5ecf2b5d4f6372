#pragma once

#include "analysis/NodeIndexRecord.h"
#include "codemodel/LSymbol.h"

#include <antlr/AST.hpp>

class TNode;

#include <unordered_map>
#include <vector>

// The parts of the last walk of a source file's tree, as the indexes hold them: what the walk
// put there outside the methods and constructors of the file's classes, and per method or
// constructor (by its node) what the walk of that member put there, with the member it
// declared. A re-parse takes over the members an edit left alone, and a member it took over,
// at the same place, in the same class, needs no walk: its declaration, statements, locals and
// entries stay. Every other part leaves the indexes, all together in one pass over each line,
// so that the indexes end as a walk of the whole tree leaves them, line by line in the walk's
// order: a line's list keeps the later entry of a node listed twice meanwhile.
class WalkedBodies
{
public:
    using Maps = NodeIndexRecord::Maps;
    // The lines (from 1) of the text the edit since the last walk replaced, in the text now;
    // none known when `first` > `last`.
    struct EditLines
    {
        int first = 0;
        int last = -1;
    };

    // Before a walk of the tree of a text of `lineCount` lines: the part outside the members
    // leaves the indexes. When the text has as many lines as the last walk's, no member that
    // the re-parse took over moved by lines (an edit moves what follows it by the lines it
    // added or took away), and each member is looked at only when the walk comes to it;
    // otherwise every member that the walk cannot keep (its node is gone from the tree or
    // moved) leaves now, and those moved by whole lines are moved. With the edit's lines known,
    // a member whose first line lies outside them stands where it stood.
    void beginWalk(const antlr::RefAST& tree, const Maps& maps, int lineCount, EditLines edit);
    // After the walk, also one that stopped early: the members it neither kept nor walked leave,
    // with the old parts of those it walked again.
    void endWalk(const Maps& maps);

    // The part that the entries of the walk go to now.
    NodeIndexRecord& current() { return open ? open->record : outside; }
    // The walk of a method or constructor starts (one inside a member, of a local or anonymous
    // class, belongs to the member around it). A part of the same node that the last walk left
    // leaves the indexes at the end of the walk.
    void beginMember(const antlr::RefAST& member, int depth);
    // The member the walk declared for the node.
    void setDeclared(const LSymbolRef& symbol);
    void endMember();
    // The member that the last walk declared for the node when its part stands as it is: the
    // node was taken over at the same depth, at the same place or moved by whole lines with
    // everything after the edit (`lineShift` tells by how many; the indexes moved already),
    // its walk declared no class and reported nothing, and its first line holds nothing else
    // (the walk fills a shared line in its order). Null otherwise. The caller checks that the
    // member is still its class's, moves the places the model keeps of it, and calls keep().
    LSymbol* keptMember(const antlr::RefAST& member, int depth, const Maps& maps, int& lineShift);
    void keep(const antlr::RefAST& member);

    // Forgets every part (the caller empties the indexes).
    void clear();
    // Drops the entries of nodes that their owner took out of the indexes itself; no member
    // stands for the next walk then.
    void forgetNodes(const std::function<bool(const void*)>& gone);

private:
    struct Member
    {
        NodeIndexRecord record;
        antlr::RefAST node;
        const TNode* tnode = nullptr; // the same node
        const TNode* first = nullptr; // the node of its first token, in its subtree
        LSymbolRef declared;
        int startLine = 0; // of its first token
        int startColumn = 0;
        int depth = 0;
        size_t onFirstLine[NodeIndexRecord::MapCount] = {0, 0, 0};
        int lineShift = 0; // lines its text moved by since its model places were set
        size_t order[2] = {size_t(-1), size_t(-1)}; // its place in `orders`, by the walk's parity
        bool candidate = false; // may be kept by the walk under way (checked before it)
    };
    using MemberMap = std::unordered_map<const antlr::AST*, Member>;
    // Only classes and class bodies lie between the member and the top of the tree, one of
    // `roots` (null: the tree the walk is under way in, which holds the member).
    static bool isClassMember(const TNode* member, const std::vector<const antlr::AST*>* roots);
    // How many lines the member's text moved by; false when it moved otherwise (within a line).
    static bool movedByLines(const Member& member, int& lines);
    // Moves the indexes and the members after an edit that inserted or deleted lines: false
    // when the members that moved do not all lie behind those that did not.
    bool shiftMovedMembers(const Maps& maps);
    // Kept or walked again by the walk under way: in its order.
    bool visited(const Member& member) const;
    // Its record goes; its entries leave the indexes with the next flushLeaving().
    MemberMap::iterator dropMember(MemberMap::iterator it);
    void flushLeaving(const Maps& maps, const std::unordered_set<const void*>* stillIndexed);

    NodeIndexRecord outside;
    MemberMap members;
    std::vector<const antlr::AST*> walkedNow; // the members the walk under way walked again
    std::vector<NodeIndexRecord> leaving;     // parts dropped whose entries are still indexed
    // The members in the order of the last walk and of the walk under way (by the parity of
    // walkNumber; a member dropped since leaves a null): a walk meets the members it keeps in
    // the order the last one did, so the next one is looked for there first. Every member
    // stands in one of the two: the last walk met it, or this one did.
    std::vector<Member*> orders[2];
    size_t cursor = 0; // in the last walk's order
    void addToOrder(Member& member);
    Member* findMember(const antlr::AST* node);
    uint32_t walkNumber = 0;
    int lastLineCount = -1; // of the text the last walk read
    EditLines editLines;    // of the walk under way
    bool checkedBefore = false; // the walk under way looked at every member before it began
    Member* answered = nullptr; // the last member keptMember() answered for
    Member* open = nullptr;
    int nested = 0;
};
