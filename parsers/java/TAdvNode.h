#pragma once

#include "parsers/java/TNode.h"

// A node whose source section (start and end token) is set explicitly: blocks, compound
// statements, calls and assignments.
class TAdvNode : public TNode
{
public:
    TAdvNode() = default;
    TAdvNode(const TAdvNode& other) = default;
    explicit TAdvNode(const TNode& other)
        : TNode(other)
    {
    }

    antlr::RefAST clone() const override;
    const char* typeName() const override { return "TAdvNode"; }
    void setSectionStart(antlr::RefToken token) override;
    void setSectionStop(antlr::RefToken token) override;

    // Makes the end token a bare line and column (for nodes whose end is known only as a position).
    void setSectionStopLineAndColumn(int line, int column);

    static antlr::RefAST factory();
};

// Calls the section operations of a node (effective on TAdvNode and TSpNode only).
void setNodeSection(antlr::RefAST node, antlr::RefToken start, antlr::RefToken stop);
