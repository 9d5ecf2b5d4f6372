/*
 * Stores the text reference and caches its length as an int.
 */
#include "analysis/LexerContext.h"

#include "analysis/TextSnapshot.h"

LexerContext::LexerContext(const TextSnapshot& text)
    : text(text)
    , docLength(static_cast<int>(text.length()))
{
}

LexerContext::~LexerContext() = default;
