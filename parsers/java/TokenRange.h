#pragma once

#include <antlr/TokenRefCount.hpp>
#include <antlr/Token.hpp>

// First and last token of a construct. While open, `second` holds the token consumed just before
// the start (null when the start is a token already consumed); once closed, the end token.
struct TokenRange
{
    antlr::RefToken start;
    antlr::RefToken second;

    void clear()
    {
        start = antlr::RefToken();
        second = antlr::RefToken();
    }
};

// The end token of an empty range: a node whose end is such a token reports its start position as
// its end (it keeps only that mark, never the token). Token reference counts are not atomic, so
// each thread shares its own marker object, never one across the parse threads;
// `isEmptyRangeToken` recognises them.
antlr::RefToken emptyRangeToken();
bool isEmptyRangeToken(const antlr::RefToken& token);
