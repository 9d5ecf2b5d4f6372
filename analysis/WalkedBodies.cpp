#include "analysis/WalkedBodies.h"

#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <algorithm>

namespace {

// Where the member's first token stands now. The member's tokens are the ones the last walk
// read, and an edit before them moves them all alike: when the first has not moved, none has.
// (A node's own range may keep the numbers it was given; a source token's position follows it.)
// The member's first token: where it stands tells where the member's tokens stand. They are
// the ones the last walk read, and an edit before them moves them all alike: when the first
// has not moved, none has. (A node's own range may keep the numbers it was given; a source
// token's position follows it.)
const TNode* firstTokenNode(const TNode* member)
{
    // In the order of the tree, within the member, without a stack: down first, else along,
    // else up and along.
    for (const TNode* n = member; n;) {
        if (n->getSourceToken())
            return n;
        if (const TNode* child = n->firstChildNode()) {
            n = child;
            continue;
        }
        while (n && n != member && !n->nextSiblingNode())
            n = n->getParent();
        n = n && n != member ? n->nextSiblingNode() : nullptr;
    }
    return nullptr;
}

void placeOf(const TNode* first, int& line, int& column)
{
    line = first ? first->getLine() : -1;
    column = first ? first->getColumn() : -1;
}

bool isRecordedMember(int type)
{
    return type == JavaTokenTypes::METHOD_DEF || type == JavaTokenTypes::CTOR_DEF;
}

} // namespace

bool WalkedBodies::isClassMember(const TNode* t, const std::vector<const antlr::AST*>* roots)
{
    if (!t || !isRecordedMember(t->getType()))
        return false;
    // Only classes and class bodies lie between the member and the top of the tree: a member of
    // a local or anonymous class is walked with the member around it.
    const TNode* top = t;
    for (const TNode* n = t->getParent(); n; top = n, n = n->getParent()) {
        switch (n->getType()) {
        case JavaTokenTypes::OBJBLOCK:
        case JavaTokenTypes::CLASS_DEF:
        case JavaTokenTypes::INTERFACE_DEF:
        case JavaTokenTypes::ENUM_DEF:
        case JavaTokenTypes::ANNOTATION_DEF:
        case JavaTokenTypes::ENUM_CONSTANT_DEF:
            break;
        default:
            return false;
        }
    }
    return !roots || std::find(roots->begin(), roots->end(), top) != roots->end();
}

bool WalkedBodies::movedByLines(const Member& member, int& lines)
{
    int line, column;
    placeOf(member.first, line, column);
    lines = line - member.startLine;
    // Lines inserted or deleted before the member's first line move its text as a whole; an
    // edit on that line moves its first token along the line.
    return line >= 0 && column == member.startColumn;
}

WalkedBodies::MemberMap::iterator WalkedBodies::dropMember(MemberMap::iterator it)
{
    Member& member = it->second;
    leaving.push_back(std::move(member.record));
    for (int parity = 0; parity < 2; ++parity) {
        const size_t at = member.order[parity];
        if (at < orders[parity].size() && orders[parity][at] == &member)
            orders[parity][at] = nullptr;
    }
    if (answered == &member)
        answered = nullptr;
    return members.erase(it);
}

void WalkedBodies::flushLeaving(const Maps& maps, const std::unordered_set<const void*>* stillIndexed)
{
    if (leaving.empty())
        return;
    std::vector<NodeIndexRecord*> records;
    records.reserve(leaving.size());
    for (NodeIndexRecord& record : leaving)
        records.push_back(&record);
    NodeIndexRecord::removeAll(records.data(), records.size(), maps, stillIndexed);
    leaving.clear();
}

void WalkedBodies::beginWalk(const antlr::RefAST& tree, const Maps& maps, int lineCount, EditLines edit)
{
    editLines = edit;
    open = nullptr;
    answered = nullptr;
    nested = 0;
    ++walkNumber;
    walkedNow.clear();
    orders[walkNumber & 1].clear();
    cursor = 0;
    outside.removeFrom(maps);
    const bool sameLines = lineCount == lastLineCount;
    lastLineCount = lineCount;
    // No member moved by lines: each is looked at when the walk comes to it, and those it
    // neither keeps nor walks leave at its end.
    checkedBefore = !sameLines;
    if (sameLines)
        return;
    std::vector<const antlr::AST*> roots;
    for (antlr::RefAST n = tree; n; n = n->getNextSibling())
        roots.push_back(n.get());
    for (auto it = members.begin(); it != members.end();) {
        Member& member = it->second;
        member.candidate = member.record.isKeepable() && member.declared && isClassMember(member.tnode, &roots)
            && movedByLines(member, member.lineShift);
        it = member.candidate ? std::next(it) : dropMember(it);
    }
    flushLeaving(maps, nullptr);
    if (!shiftMovedMembers(maps)) {
        for (auto it = members.begin(); it != members.end();)
            it = it->second.lineShift != 0 ? dropMember(it) : std::next(it);
        flushLeaving(maps, nullptr);
    }
}

bool WalkedBodies::shiftMovedMembers(const Maps& maps)
{
    // One edit moves everything behind it by the same number of lines; what lay on its lines
    // has left the indexes by now (it was walked again or is gone).
    int delta = 0;
    int firstMoved = 0;
    for (const auto& entry : members) {
        const Member& member = entry.second;
        if (member.lineShift == 0)
            continue;
        if (delta != 0 && member.lineShift != delta)
            return false;
        delta = member.lineShift;
        firstMoved = firstMoved == 0 ? member.startLine : std::min(firstMoved, member.startLine);
    }
    if (delta == 0)
        return true;
    int lastStaying = 0;
    for (const auto& entry : members)
        if (entry.second.lineShift == 0)
            lastStaying = std::max(lastStaying, entry.second.record.lastLine());
    if (lastStaying >= firstMoved || firstMoved + delta <= lastStaying)
        return false;
    // All three maps move, or none.
    for (int map = 0; map < NodeIndexRecord::MapCount; ++map)
        if (!maps.map[map]->canShiftLines(firstMoved, delta))
            return false;
    for (int map = 0; map < NodeIndexRecord::MapCount; ++map)
        maps.map[map]->shiftLines(firstMoved, delta);
    for (auto& entry : members) {
        Member& member = entry.second;
        if (member.lineShift == 0)
            continue;
        member.record.shiftLines(delta);
        member.startLine += delta;
    }
    return true;
}

void WalkedBodies::endWalk(const Maps& maps)
{
    // A walk that stopped inside a member left it half walked.
    if (open)
        open->record.spoil();
    open = nullptr;
    answered = nullptr;
    nested = 0;
    // The members the last walk met and this one did not.
    const std::vector<Member*>& last = orders[(walkNumber - 1) & 1];
    for (size_t i = 0; i < last.size(); ++i)
        if (last[i] && !visited(*last[i]))
            dropMember(members.find(last[i]->node.get())); // leaves a null at i
    if (!leaving.empty()) {
        // The parts that leave go together, each line's list filtered once. A member walked again
        // (under its node or a new one that took over nodes of the old) indexed such nodes again
        // already: the reference index and the sets list a node once, for the new part now; the
        // lists by line drop the older entry of a node.
        std::unordered_set<const void*> indexedAgain;
        outside.collectIndexedNodes(indexedAgain);
        for (const antlr::AST* node : walkedNow) {
            const auto it = members.find(node);
            if (it != members.end())
                it->second.record.collectIndexedNodes(indexedAgain);
        }
        flushLeaving(maps, &indexedAgain);
    }
    walkedNow.clear();
    checkedBefore = false;
}

void WalkedBodies::beginMember(const antlr::RefAST& node, int depth)
{
    if (open || !node) {
        ++nested;
        return;
    }
    const auto it = members.find(node.get());
    if (it != members.end())
        dropMember(it); // walked again: its old entries leave with the others at the end of the walk
    Member& member = members[node.get()];
    member.node = node;
    member.lineShift = 0;
    member.tnode = asTNode(node);
    member.depth = depth;
    walkedNow.push_back(node.get());
    addToOrder(member);
    member.first = firstTokenNode(member.tnode);
    placeOf(member.first, member.startLine, member.startColumn);
    open = &member;
}

void WalkedBodies::setDeclared(const LSymbolRef& symbol)
{
    if (open && nested == 0)
        open->declared = symbol;
}

void WalkedBodies::endMember()
{
    if (nested > 0) {
        --nested;
        return;
    }
    if (!open)
        return;
    for (int map = 0; map < NodeIndexRecord::MapCount; ++map)
        open->onFirstLine[map] = open->record.countOnLine(NodeIndexRecord::MapKind(map), open->startLine);
    open = nullptr;
}

bool WalkedBodies::visited(const Member& member) const
{
    const std::vector<Member*>& order = orders[walkNumber & 1];
    const size_t at = member.order[walkNumber & 1];
    return at < order.size() && order[at] == &member;
}

void WalkedBodies::addToOrder(Member& member)
{
    std::vector<Member*>& order = orders[walkNumber & 1];
    member.order[walkNumber & 1] = order.size();
    order.push_back(&member);
}

WalkedBodies::Member* WalkedBodies::findMember(const antlr::AST* node)
{
    const std::vector<Member*>& last = orders[(walkNumber - 1) & 1];
    while (cursor < last.size() && !last[cursor])
        ++cursor;
    if (cursor < last.size() && last[cursor]->node.get() == node)
        return last[cursor++];
    const auto it = members.find(node);
    if (it == members.end())
        return nullptr;
    Member* member = &it->second;
    const size_t at = member->order[(walkNumber - 1) & 1];
    if (at < last.size() && last[at] == member)
        cursor = at + 1;
    return member;
}

LSymbol* WalkedBodies::keptMember(const antlr::RefAST& node, int depth, const Maps& maps, int& lineShift)
{
    lineShift = 0;
    answered = nullptr;
    if (open || !node)
        return nullptr;
    Member* found = findMember(node.get());
    if (!found)
        return nullptr;
    Member& member = *found;
    if (visited(member) || member.depth != depth)
        return nullptr;
    if (checkedBefore) {
        if (!member.candidate)
            return nullptr;
    } else {
        // The walk reached the node, so it is in the tree; it must still be a member of a class
        // there and stand where it stood. The re-parse took it over, so all its text lies before
        // or after the edit, and with as many lines as before only one that starts on the
        // edit's lines can have moved (along its first line).
        const bool onEditLines = editLines.first > editLines.last
            || (member.startLine >= editLines.first && member.startLine <= editLines.last);
        int lines = 0;
        if (!member.record.isKeepable() || !member.declared || !isClassMember(member.tnode, nullptr)
            || (onEditLines && (!movedByLines(member, lines) || lines != 0)))
            return nullptr;
    }
    // What the walk put on the member's first line before it would stand behind the kept entries.
    for (int map = 0; map < NodeIndexRecord::MapCount; ++map)
        if (maps.map[map]->countAt(member.startLine) != member.onFirstLine[map])
            return nullptr;
    lineShift = member.lineShift;
    answered = &member;
    return member.declared.get();
}

void WalkedBodies::keep(const antlr::RefAST& node)
{
    Member* member = answered && answered->node.get() == node.get() ? answered : nullptr;
    if (!member) {
        const auto it = members.find(node.get());
        member = it != members.end() ? &it->second : nullptr;
    }
    if (member && !visited(*member)) {
        member->lineShift = 0;
        addToOrder(*member);
    }
    answered = nullptr;
}

void WalkedBodies::clear()
{
    outside.clear();
    members.clear();
    walkedNow.clear();
    leaving.clear();
    orders[0].clear();
    orders[1].clear();
    cursor = 0;
    lastLineCount = -1;
    checkedBefore = false;
    answered = nullptr;
    open = nullptr;
    nested = 0;
}

void WalkedBodies::forgetNodes(const std::function<bool(const void*)>& gone)
{
    outside.forgetNodes(gone);
    // A member whose body went is walked again by the next walk.
    for (auto& entry : members) {
        entry.second.record.forgetNodes(gone);
        entry.second.record.spoil();
    }
}
