#pragma once

#include "parsers/java/TypedTokenSource.h"

#include <antlr/TokenStream.hpp>

#include <vector>

class JavaLexerBase;

// The JSP parser's token source over the JSP lexer. While a declaration or expression block is
// read on the block queue, the look-ahead must not run past the block's "%>" (the lexer would read
// the page text behind it as Java): after that token the gate answers end of input until the
// block is done.
class JspTokenGate : public antlr::TokenStream, public TypedTokenSource
{
public:
    explicit JspTokenGate(JavaLexerBase& lexer)
        : lexer(lexer)
    {
    }

    antlr::RefToken nextToken() override;
    antlr::RefToken nextTokenWithType(int& type) override;

    // Set while a block is read on the block queue; clearing it opens the gate again.
    void setBlockInput(bool on);
    // Every token taken from the lexer is added to the record, when one is set.
    void setRecord(std::vector<antlr::RefToken>* tokens) { record = tokens; }

private:
    JavaLexerBase& lexer;
    bool blockInput = false;
    antlr::RefToken blockEnd;  // the block's "%>" once it has passed
    std::vector<antlr::RefToken>* record = nullptr;
};
