#pragma once

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/LexerContext.h"
#include "parsers/web/ES3Parse.h"

class ES3Lexer;

// The ES3 lexer as the token list's re-lexer of a script document. It resumes after a kept
// token in the state that token leaves (a '/' after a name or ')' divides, elsewhere it starts
// a regular expression); strings continued over lines and comments are whole tokens or skipped
// material between tokens, so a re-lex from the end of the token before the change reads them
// anew. At the start of the text it skips the leading blanks and "<!--" line as a full parse does.
class Es3LexerContext : public LexerContext
{
public:
    // The lexer must make IncTokens; it is repositioned on the snapshot's bytes.
    Es3LexerContext(ES3Lexer& lexer, const TextSnapshot& text);

    void reset() override;
    void seek(int position, const antlr::RefToken& previous) override;
    int position() const override;
    antlr::RefToken nextToken() override;
    int openBraceType() const override;
    int closeBraceType() const override;

    // The incremental parse of a script document: the stream's tokens are brought up to the
    // snapshot by re-lexing around `edit` (everything at the first call), and the parser takes
    // over the blocks the change left alone. Run it under the model locks.
    static Es3ParseResult reparse(IncTokenStreamImpl& stream, const TextSnapshot& text, const IncEdit& edit,
        const Es3ParseOptions& options = {});

private:
    ES3Lexer& lexer;
};
