#include "parsers/java/TSpNode.h"

// Every node class fits one block of the node cache (a larger one would bypass the cache).
static_assert(sizeof(TSpNode) <= 136 && sizeof(TAdvNode) <= 136 && sizeof(TNode) <= 136);

static_assert(sizeof(TSpNode) <= 192, "node block size of the node cache");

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
