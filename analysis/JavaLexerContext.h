#pragma once

#include "analysis/LexerContext.h"

class JavaLexer;

// The Java lexer as the token list's re-lexer. The Java lexer reads the same tokens from any
// token boundary, whatever came before.
class JavaLexerContext : public LexerContext
{
public:
    // The lexer must read the snapshot's bytes (it is repositioned on them).
    JavaLexerContext(JavaLexer& lexer, const TextSnapshot& text);

    void reset() override;
    void seek(int position, const antlr::RefToken& previous) override;
    int position() const override;
    antlr::RefToken nextToken() override;
    int openBraceType() const override;
    int closeBraceType() const override;
    void setErrorList(std::vector<ParseErrorRecord>* list) override;

    JavaLexer& lexer;
};
