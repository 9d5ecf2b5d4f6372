#pragma once

#include "parsers/java/TAdvNode.h"

// A node with a closing partner: "(" and casts keep their ")", "?" keeps its ":", "new" keeps
// the "(" of its arguments.
class TSpNode : public TAdvNode
{
public:
    TSpNode() = default;
    explicit TSpNode(const TNode& other)
        : TAdvNode(other)
    {
    }

    antlr::RefAST clone() const override;
    const char* typeName() const override { return "TSpNode"; }

    void setPartner(antlr::RefAST node);
    antlr::RefAST getPartner() const { return partner; }

    static antlr::RefAST factory();

private:
    antlr::RefAST partner;
};

// Stores `second` as the partner of `first` when `first` is a TSpNode and `second` is not null.
void linkSpNode(antlr::RefAST first, antlr::RefAST second);
