#include "analysis/LexerContext.h"

#include "analysis/TextSnapshot.h"

#include "grammars/JavaLexer.hpp"

#include <algorithm>

LexerContext::LexerContext(JavaLexer& lexer, const TextSnapshot& text)
    : lexer(lexer)
    , text(text)
    , docLength(static_cast<int>(text.length()))
{
}

void LexerContext::reset()
{
    docLength = static_cast<int>(text.length());
    lexer.useDirectInput(text.bytes().data(), text.bytes().size());
    lexer.setOffset(0);
    lexer.setLine(1);
    lexer.setColumn(1);
    lexer.resetText();
}

void LexerContext::seek(int position)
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

int LexerContext::position() const
{
    return lexer.getOffset();
}

antlr::RefToken LexerContext::nextToken()
{
    return lexer.nextToken();
}
