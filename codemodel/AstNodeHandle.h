#pragma once

#include "foundation/Object.h"

class CodeUnit;

// What the model needs of the syntax node that declared a member. The parser's node
// class implements it, so the model does not depend on the parser.
class AstNodeHandle : public Object
{
public:
    // Start line and column of the node; false unless it has both a start and an end token.
    virtual bool getStart(int& line, int& column) const = 0;
    // End line and the end column with the end token's text length added; same rule.
    virtual bool getEnd(int& line, int& column) const = 0;
    // The node's back pointer to its code unit, cleared when that unit goes away.
    virtual CodeUnit* getCodeUnit() const = 0;
    virtual void setCodeUnit(CodeUnit* unit) = 0;
};
