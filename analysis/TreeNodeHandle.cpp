#include "analysis/TreeNodeHandle.h"

#include "parsers/java/NodeBlockPool.h"

#include <new>
#include <typeinfo>

void* TreeNodeHandle::operator new(std::size_t size)
{
    void* pooled = size <= NodeBlockPool::BlockSize ? NodeBlockPool::allocate(NodeBlockPool::Kind::Node) : nullptr;
    return pooled ? pooled : ::operator new(size);
}

void TreeNodeHandle::operator delete(void* p, std::size_t size) noexcept
{
    if (NodeBlockPool::owns(p))
        NodeBlockPool::release(p);
    else
        ::operator delete(p, size);
}

TreeNodeHandle::TreeNodeHandle(const antlr::RefAST& n) : node(n) {}

TreeNodeHandle::~TreeNodeHandle()
{
    TNode* t = getTNode();
    if (t && t->getCodeUnit() == &link)
        t->setCodeUnit(nullptr);
}

bool TreeNodeHandle::getStart(int& line, int& column) const
{
    TNode* t = getTNode();
    if (!t || !t->hasTokenRange())
        return false;
    line = t->getStartLine();
    column = t->getStartColumn();
    return true;
}

bool TreeNodeHandle::getEnd(int& line, int& column) const
{
    TNode* t = getTNode();
    if (!t || !t->hasTokenRange())
        return false;
    line = t->getEndLine();
    column = t->getEndColumn(true);
    return true;
}

void TreeNodeHandle::setCodeUnit(CodeUnit* unit)
{
    link.unit = unit;
    TNode* t = getTNode();
    if (!t)
        return;
    // A node that a later parse took over unchanged is linked to that parse's unit through
    // that parse's handle: a unit of the older model that goes leaves the link alone.
    if (unit)
        t->setCodeUnit(&link);
    else if (t->getCodeUnit() == &link)
        t->setCodeUnit(nullptr);
}

CodeUnit* TreeNodeHandle::codeUnitOf(TNode* node)
{
    if (!node)
        return nullptr;
    // A link has no subclasses: comparing the type is enough, and cheaper than a cast.
    TreeCodeUnit* linked = node->getCodeUnit();
    return linked && typeid(*linked) == typeid(Link) ? static_cast<Link*>(linked)->unit : nullptr;
}

CodeUnit* TreeNodeHandle::enclosingCodeUnitOf(TNode* node)
{
    for (TNode* n = node; n; n = n->getParent())
        if (CodeUnit* unit = codeUnitOf(n))
            return unit;
    return nullptr;
}

TreeNodeHandleRef makeNodeHandle(const antlr::RefAST& node)
{
    if (!node)
        return TreeNodeHandleRef();
    return TreeNodeHandleRef(new TreeNodeHandle(node));
}
