#pragma once

#include "parsers/java/IncTokenStream.h"
#include "parsers/java/TokenRange.h"

class ES3ParserBase;

// One activation of a reusable ES3 block (statement, function, function body, object literal,
// assignment expression): takes over the previous parse's subtree when the edit cannot have
// touched the tokens it read and looked at, or records the new one for the next parse. Opens the
// block's token range.
class Es3BlockScope
{
public:
    Es3BlockScope(int siteId, ES3ParserBase* parser);

    Es3BlockScope(const Es3BlockScope&) = delete;
    Es3BlockScope& operator=(const Es3BlockScope&) = delete;

    bool tryReuse(antlr::RefAST& out);
    void remember(const antlr::RefAST& root);

    TokenRange range;

private:
    IncBlockRecord block;
    ES3ParserBase* parser;
    IncTokenStream* stream;
    antlr::RefToken tokenBefore;
    size_t errorsAtStart = 0;
    bool usable = false;
};
