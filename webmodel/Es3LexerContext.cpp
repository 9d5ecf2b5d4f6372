/*
 * Lets a token stream re-lex a script from any position of a text snapshot. Each reparse builds
 * its own lexer and context, and the stream drives them through reset, seek and nextToken before
 * the parser runs as a callback. reset records the text length that seek clamps to, so it has to
 * come first.
 */
#include "webmodel/Es3LexerContext.h"

#include "analysis/IncToken.h"
#include "analysis/TextSnapshot.h"
#include "parsers/web/ES3Lexer.h"

#include "grammars/ES3LexerTokenTypes.hpp"

#include <antlr/CharInputBuffer.hpp>

#include <algorithm>

Es3LexerContext::Es3LexerContext(ES3Lexer& lexer, const TextSnapshot& text)
    : LexerContext(text)
    , lexer(lexer)
{
}

void Es3LexerContext::reset()
{
    docLength = static_cast<int>(text.length());
    lexer.resumeAt(text.bytes().data(), text.bytes().size(), 0, 1, 1, antlr::RefToken());
}

void Es3LexerContext::seek(int position, const antlr::RefToken& previous)
{
    position = std::max(0, std::min(position, docLength));
    // The snapshot counts lines and columns from 0 and the lexer from 1. At position 0 no token
    // comes before, so the one passed in is dropped.
    lexer.resumeAt(text.bytes().data() + position, text.bytes().size() - static_cast<size_t>(position), position,
        text.lineFromPosition(position) + 1, text.columnAt(position) + 1, position == 0 ? antlr::RefToken() : previous);
    if (position == 0)
        lexer.leadingSkip();
}

int Es3LexerContext::position() const
{
    return lexer.getOffset();
}

antlr::RefToken Es3LexerContext::nextToken()
{
    return lexer.nextToken();
}

int Es3LexerContext::openBraceType() const
{
    return ES3LexerTokenTypes::LBRACE;
}

int Es3LexerContext::closeBraceType() const
{
    return ES3LexerTokenTypes::RBRACE;
}

Es3ParseResult Es3LexerContext::reparse(IncTokenStreamImpl& stream, const TextSnapshot& text, const IncEdit& edit,
    const Es3ParseOptions& options)
{
    antlr::CharInputBuffer unread(nullptr, 0, false); // the text is read from memory
    ES3Lexer lexer(unread);
    lexer.setFilename(options.fileName);
    lexer.setTabsize(text.tabWidth());
    lexer.setTokenObjectFactory(&IncToken::factory);
    if (options.lexerSinkSet)
        lexer.setDiagnosticSink(options.lexerSink);
    Es3LexerContext context(lexer, text);
    // The lexer and the context are locals, so the stream may use them only until this call
    // returns.
    return stream.reparseWith(context, edit, [&] { return parseEs3Incremental(stream, options); });
}
