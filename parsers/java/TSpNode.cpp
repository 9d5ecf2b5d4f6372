#include "parsers/java/TSpNode.h"

// Every node class fits a block of the node caches (a larger one would bypass the caches).
static_assert(sizeof(TNode) <= 104 && sizeof(TAdvNode) <= 104 && sizeof(TSpNode) <= 112);

antlr::RefAST TSpNode::clone() const
{
    // Copies like TNode's copy constructor, without the token range, sharing the partner.
    TSpNode* copy = new TSpNode(static_cast<const TNode&>(*this));
    copy->partner = partner;
    return antlr::RefAST(copy);
}

void TSpNode::setPartner(antlr::RefAST node)
{
    if (node != partner)
        partner = node;
}

antlr::RefAST TSpNode::factory()
{
    return antlr::RefAST(new TSpNode);
}

void linkSpNode(antlr::RefAST first, antlr::RefAST second)
{
    if (!second)
        return;
    if (TSpNode* sp = dynamic_cast<TSpNode*>(first.get()))
        sp->setPartner(second);
}
