#pragma once

#include <antlr/Token.hpp>

class JavaLexer;
class TextSnapshot;

// What the token list's re-lex needs for one parse: the lexer and the text it reads. Made by the
// parse on its stack; the stream only points to it while the parse runs.
class LexerContext
{
public:
    // The lexer must read the snapshot's bytes (it is repositioned on them).
    LexerContext(JavaLexer& lexer, const TextSnapshot& text);

    // Back to the start of the text with a fresh lexer state.
    void reset();
    // Lexing continues at a byte position, with the line and column the position has.
    void seek(int position);
    // Where the lexer stands: the text length at its end.
    int position() const;
    antlr::RefToken nextToken();

    JavaLexer& lexer;
    const TextSnapshot& text;
    int docLength = 0;
};
