#pragma once

#include <antlr/Token.hpp>

#include <vector>

class TextSnapshot;
struct ParseErrorRecord;

// What the token list's re-lex needs for one parse: a lexer that can start again at any token
// boundary of the text it reads. Made by the parse on its stack; the stream only points to it
// while the parse runs. JavaLexerContext and Es3LexerContext are the two languages' lexers.
class LexerContext
{
public:
    explicit LexerContext(const TextSnapshot& text);
    virtual ~LexerContext();

    LexerContext(const LexerContext&) = delete;
    LexerContext& operator=(const LexerContext&) = delete;

    // Back to the start of the text with a fresh lexer state.
    virtual void reset() = 0;
    // Lexing continues at a byte position, with the line and column the position has.
    // `previous` is the token that ended there (null at the start of the text): a lexer whose
    // reading depends on what came before takes its state from it.
    virtual void seek(int position, const antlr::RefToken& previous) = 0;
    // Where the lexer stands: the text length at its end.
    virtual int position() const = 0;
    virtual antlr::RefToken nextToken() = 0;
    // The token types of the braces that open and close a block.
    virtual int openBraceType() const = 0;
    virtual int closeBraceType() const = 0;
    // Where the lexer writes the faults it reports itself (characters no token takes, bad
    // escapes); null stops it. A lexer whose faults all reach the parse keeps none.
    virtual void setErrorList(std::vector<ParseErrorRecord>* list) { (void)list; }

    const TextSnapshot& text;
    int docLength = 0;
};
