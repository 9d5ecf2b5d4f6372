/*
 * Drives a JavaLexer over a text snapshot, from the start or from a given position, so that a
 * token list can be lexed again in part. Call reset first: it records docLength, the limit to
 * which seek clamps.
 */
#include "analysis/JavaLexerContext.h"

#include "analysis/TextSnapshot.h"

#include "grammars/JavaLexer.hpp"

#include <algorithm>

JavaLexerContext::JavaLexerContext(JavaLexer& lexer, const TextSnapshot& text)
    : LexerContext(text)
    , lexer(lexer)
{
}

void JavaLexerContext::reset()
{
    docLength = static_cast<int>(text.length());
    lexer.useDirectInput(text.bytes().data(), text.bytes().size());
    lexer.setOffset(0);
    lexer.setLine(1);
    lexer.setColumn(1);
    lexer.resetText();
}

void JavaLexerContext::seek(int position, const antlr::RefToken&)
{
    if (position == lexer.getOffset())
        return;
    position = std::max(0, std::min(position, docLength));
    lexer.useDirectInput(text.bytes().data() + position, text.bytes().size() - static_cast<size_t>(position));
    lexer.setOffset(position);
    lexer.setLine(text.lineFromPosition(position) + 1);
    lexer.setColumn(text.columnAt(position) + 1);
    lexer.resetText();
}

int JavaLexerContext::position() const
{
    return lexer.getOffset();
}

antlr::RefToken JavaLexerContext::nextToken()
{
    return lexer.nextToken();
}

int JavaLexerContext::openBraceType() const
{
    return JavaTokenTypes::LCURLY;
}

int JavaLexerContext::closeBraceType() const
{
    return JavaTokenTypes::RCURLY;
}

void JavaLexerContext::setErrorList(std::vector<ParseErrorRecord>* list)
{
    lexer.setErrorList(list);
}
