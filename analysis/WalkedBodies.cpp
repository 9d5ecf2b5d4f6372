#include "analysis/WalkedBodies.h"

#include "parsers/java/TNode.h"

#include "JavaTokenTypes.hpp"

#include <algorithm>

namespace {

void placeOf(const antlr::AST* node, int& startLine, int& startColumn, int& endLine, int& endColumn)
{
    const auto* t = dynamic_cast<const TNode*>(node);
    startLine = t ? t->getStartLine() : 0;
    startColumn = t ? t->getStartColumn() : 0;
    endLine = t ? t->getEndLine() : 0;
    endColumn = t ? t->getEndColumn() : 0;
}

} // namespace

bool WalkedBodies::isTopLevelBody(const antlr::AST* slist, const std::vector<const antlr::AST*>& roots)
{
    const auto* t = dynamic_cast<const TNode*>(slist);
    const TNode* member = t ? t->getParent() : nullptr;
    if (!member || (member->getType() != JavaTokenTypes::METHOD_DEF && member->getType() != JavaTokenTypes::CTOR_DEF))
        return false;
    // Only classes and class bodies lie between the member and the top of the tree: a method of
    // a local or anonymous class is walked with the body around it.
    const TNode* n = member->getParent();
    const TNode* top = member;
    for (; n; top = n, n = n->getParent()) {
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
    return std::find(roots.begin(), roots.end(), top) != roots.end();
}

bool WalkedBodies::samePlace(const Body& body)
{
    int startLine, startColumn, endLine, endColumn;
    placeOf(body.slist.get(), startLine, startColumn, endLine, endColumn);
    return startLine == body.startLine && startColumn == body.startColumn && endLine == body.endLine
        && endColumn == body.endColumn;
}

void WalkedBodies::beginWalk(const antlr::RefAST& tree, const Maps& maps)
{
    open = nullptr;
    nested = 0;
    outside.removeFrom(maps);
    std::vector<const antlr::AST*> roots;
    for (antlr::RefAST n = tree; n; n = n->getNextSibling())
        roots.push_back(n.get());
    for (auto it = bodies.begin(); it != bodies.end();) {
        Body& body = it->second;
        body.visited = false;
        body.candidate = body.record.isKeepable() && isTopLevelBody(body.slist.get(), roots) && samePlace(body);
        if (!body.candidate) {
            body.record.removeFrom(maps);
            it = bodies.erase(it);
        } else {
            ++it;
        }
    }
}

void WalkedBodies::endWalk(const Maps& maps)
{
    // A walk that stopped inside a body left it half walked.
    if (open)
        open->record.spoil();
    open = nullptr;
    nested = 0;
    for (auto it = bodies.begin(); it != bodies.end();) {
        if (!it->second.visited) {
            it->second.record.removeFrom(maps);
            it = bodies.erase(it);
        } else {
            it->second.candidate = false;
            ++it;
        }
    }
}

void WalkedBodies::beginBody(const antlr::RefAST& slist, int depth, const Maps& maps)
{
    if (open || !slist) {
        ++nested;
        return;
    }
    const auto it = bodies.find(slist.get());
    if (it != bodies.end()) {
        // Walked again (another method took the block over): its old entries go first, so
        // that no node is indexed twice.
        it->second.record.removeFrom(maps);
        bodies.erase(it);
    }
    Body& body = bodies[slist.get()];
    body.slist = slist;
    body.depth = depth;
    body.visited = true;
    placeOf(slist.get(), body.startLine, body.startColumn, body.endLine, body.endColumn);
    open = &body;
}

void WalkedBodies::endBody()
{
    if (nested > 0) {
        --nested;
        return;
    }
    if (!open)
        return;
    // A line that the body shares with what lies around it is filled by the walk in its order:
    // such a body is walked every time.
    if (open->record.hasNodeOnLine(open->startLine) || open->record.hasNodeOnLine(open->endLine))
        open->record.spoil();
    open = nullptr;
}

bool WalkedBodies::keepBody(const antlr::RefAST& slist, int depth)
{
    if (open || !slist)
        return false;
    const auto it = bodies.find(slist.get());
    if (it == bodies.end() || !it->second.candidate || it->second.visited || it->second.depth != depth)
        return false;
    it->second.visited = true;
    return true;
}

void WalkedBodies::clear()
{
    outside.clear();
    bodies.clear();
    open = nullptr;
    nested = 0;
}

void WalkedBodies::forgetNodes(const std::function<bool(const void*)>& gone)
{
    outside.forgetNodes(gone);
    for (auto it = bodies.begin(); it != bodies.end();) {
        if (gone(it->second.slist.get())) {
            it = bodies.erase(it);
        } else {
            it->second.record.forgetNodes(gone);
            ++it;
        }
    }
}
