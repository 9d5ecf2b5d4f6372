#include "parsers/java/TAdvNode.h"

antlr::RefAST TAdvNode::clone() const
{
    // Copies like TNode's copy constructor; the section is not copied.
    TAdvNode* copy = new TAdvNode(*this);
    return antlr::RefAST(copy);
}

void TAdvNode::setSectionStart(antlr::RefToken token)
{
    setRangeStart(token);
}

void TAdvNode::setSectionStop(antlr::RefToken token)
{
    setRangeEnd(token);
}

void TAdvNode::setSectionStopLineAndColumn(int l, int c)
{
    setRangeEndAt(l, c);
}

antlr::RefAST TAdvNode::factory()
{
    return bornReference(new TAdvNode);
}

void setNodeSection(antlr::RefAST node, antlr::RefToken start, antlr::RefToken stop)
{
    // Called by the grammars' actions on their own nodes, which are TNodes (no dynamic type test).
    if (TNode* n = static_cast<TNode*>(node.get())) {
        n->setSectionStart(start);
        n->setSectionStop(stop);
    }
}
