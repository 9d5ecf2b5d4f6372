#include "parsers/java/TAdvNode.h"

namespace {

// An end token that only knows where something ends.
class LineColumnOnlyToken : public antlr::Token
{
public:
    LineColumnOnlyToken(int l, int c)
        : antlr::Token(0)
        , tokenLine(l)
        , tokenColumn(c)
    {
    }
    int getLine() const override { return tokenLine; }
    int getColumn() const override { return tokenColumn; }
    void setLine(int) override {}
    void setColumn(int) override {}
    void setText(const std::string&) override {}
    void setType(int) override {}

private:
    int tokenLine;
    int tokenColumn;
};

} // namespace

antlr::RefAST TAdvNode::clone() const
{
    // Copies like TNode's copy constructor; the section is not copied.
    TAdvNode* copy = new TAdvNode(*this);
    copy->startToken = antlr::RefToken();
    copy->endToken = antlr::RefToken();
    return antlr::RefAST(copy);
}

void TAdvNode::setSectionStart(antlr::RefToken token)
{
    startToken = token;
}

void TAdvNode::setSectionStop(antlr::RefToken token)
{
    endToken = token;
}

void TAdvNode::setSectionStopLineAndColumn(int l, int c)
{
    static const antlr::RefToken unknown(new LineColumnOnlyToken(-1, -1));
    static const antlr::RefToken none(new LineColumnOnlyToken(0, 0));
    if (l == -1 && c == -1)
        endToken = unknown;
    else if (l == 0 && c == 0)
        endToken = none;
    else
        endToken = antlr::RefToken(new LineColumnOnlyToken(l, c));
}

antlr::RefAST TAdvNode::factory()
{
    return antlr::RefAST(new TAdvNode);
}

void setNodeSection(antlr::RefAST node, antlr::RefToken start, antlr::RefToken stop)
{
    if (TNode* n = asTNode(node)) {
        n->setSectionStart(start);
        n->setSectionStop(stop);
    }
}
