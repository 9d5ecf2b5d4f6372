#include "analysis/NodeIndexRecord.h"

#include "JavaTokenTypes.hpp"

#include <algorithm>
#include <unordered_map>

void NodeIndexRecord::addNode(MapKind map, int line, const antlr::RefAST& node)
{
    entries.push_back({node, line - lineShift, map});
    maxLine = std::max(maxLine, line);
}

void NodeIndexRecord::addConstructorCall(ClassInfo* cls, int set, const void* node)
{
    constructorCalls.push_back({ClassInfoRef(cls), set, node});
}

size_t NodeIndexRecord::countOnLine(MapKind map, int line) const
{
    return size_t(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.map == map && e.line + lineShift == line; }));
}

void NodeIndexRecord::shiftLines(int delta)
{
    // Every entry moves alike: the record keeps the lines as they were added and the shift apart.
    lineShift += delta;
    if (!entries.empty())
        maxLine += delta;
}

namespace {

// An entry whose node the reference index holds too.
bool isReference(NodeIndexRecord::MapKind map, const antlr::AST* node)
{
    return map == NodeIndexRecord::Identifiers && node->getType() == JavaTokenTypes::IDENT;
}

} // namespace

void NodeIndexRecord::collectIndexedNodes(std::unordered_set<const void*>& nodes) const
{
    for (const Entry& e : entries)
        if (isReference(e.map, e.node.get()))
            nodes.insert(e.node.get());
    for (const ConstructorCall& call : constructorCalls)
        nodes.insert(call.node);
}

void NodeIndexRecord::removeFrom(const Maps& maps, const std::unordered_set<const void*>* stillIndexed)
{
    NodeIndexRecord* self = this;
    removeAll(&self, 1, maps, stillIndexed);
}

void NodeIndexRecord::removeAll(NodeIndexRecord* const* records, size_t count, const Maps& maps,
    const std::unordered_set<const void*>* stillIndexed)
{
    const auto indexedAgain = [stillIndexed](const void* node) { return stillIndexed && stillIndexed->count(node); };
    struct Leaving
    {
        int map;
        int line;
        const antlr::AST* node;
    };
    std::vector<Leaving> leaving;
    size_t total = 0;
    for (size_t r = 0; r < count; ++r)
        total += records[r]->entries.size();
    leaving.reserve(total);
    for (size_t r = 0; r < count; ++r)
        for (const Entry& e : records[r]->entries)
            leaving.push_back({int(e.map), e.line + records[r]->lineShift, e.node.get()});
    // Line by line, each line's list is filtered once for all the parts that leave: a part may
    // hold many nodes of one line (a whole class on one line) and the list may hold as many of
    // other parts. The walk adds in the order of the lines, so the entries are mostly sorted.
    const auto before = [](const Leaving& a, const Leaving& b) { return a.map != b.map ? a.map < b.map : a.line < b.line; };
    if (!std::is_sorted(leaving.begin(), leaving.end(), before))
        std::stable_sort(leaving.begin(), leaving.end(), before);
    std::vector<const antlr::AST*> identifiers;
    std::vector<const antlr::AST*> group;
    std::unordered_map<const antlr::AST*, int> many;
    for (size_t first = 0; first < leaving.size();) {
        size_t last = first;
        group.clear();
        while (last < leaving.size() && leaving[last].map == leaving[first].map && leaving[last].line == leaving[first].line) {
            const antlr::AST* node = leaving[last].node;
            group.push_back(node);
            if (isReference(MapKind(leaving[last].map), node) && !indexedAgain(node))
                identifiers.push_back(node);
            ++last;
        }
        LineNodeIndex& map = *maps.map[leaving[first].map];
        const auto line = map.find(leaving[first].line);
        if (line != map.end()) {
            LineNodeIndex::Nodes& nodes = line->second;
            // The oldest entry of a node leaves first: a node indexed twice keeps its later place.
            // A few nodes are looked for in the group itself, many through a table.
            const bool hashed = group.size() > 16;
            if (hashed) {
                many.clear();
                for (const antlr::AST* node : group)
                    ++many[node];
            }
            size_t kept = 0;
            for (size_t i = 0; i < nodes.size(); ++i) {
                const antlr::AST* node = nodes[i].get();
                bool leaves = false;
                if (hashed) {
                    auto it = many.find(node);
                    if (it != many.end() && it->second > 0) {
                        --it->second;
                        leaves = true;
                    }
                } else {
                    auto it = std::find(group.begin(), group.end(), node);
                    if (it != group.end()) {
                        *it = nullptr;
                        leaves = true;
                    }
                }
                if (leaves)
                    continue;
                if (kept != i)
                    nodes[kept] = std::move(nodes[i]);
                ++kept;
            }
            nodes.resize(kept);
        }
        first = last;
    }
    if (!identifiers.empty() && maps.unindex)
        maps.unindex(identifiers);
    for (size_t r = 0; r < count; ++r) {
        for (const ConstructorCall& call : records[r]->constructorCalls)
            if (call.cls && call.set >= 0 && call.set < 2 && !indexedAgain(call.node))
                call.cls->nodeSets[call.set].erase(call.node);
        records[r]->clear();
    }
}

void NodeIndexRecord::forgetNodes(const std::function<bool(const void*)>& gone)
{
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return gone(e.node.get()); }),
                  entries.end());
    constructorCalls.erase(std::remove_if(constructorCalls.begin(), constructorCalls.end(),
                                          [&](const ConstructorCall& c) { return gone(c.node); }),
                           constructorCalls.end());
    maxLine = 0;
    for (const Entry& e : entries)
        maxLine = std::max(maxLine, e.line + lineShift);
}

void NodeIndexRecord::clear()
{
    entries.clear();
    constructorCalls.clear();
    maxLine = 0;
    lineShift = 0;
    keepable = true;
}
