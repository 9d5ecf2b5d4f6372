#include "parsers/java/TSpNode.h"

// With its 16-byte reference slot, a node takes a 128-byte heap chunk and a partner node a 144-byte
// one; a few bytes more would take the next size.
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
    return bornReference(new TSpNode);
}

void linkSpNode(antlr::RefAST first, antlr::RefAST second)
{
    if (!second)
        return;
    if (TSpNode* sp = dynamic_cast<TSpNode*>(first.get()))
        sp->setPartner(second);
}
