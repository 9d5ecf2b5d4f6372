#pragma once

#include "parsers/java/IncTokenStream.h"
#include "parsers/java/TokenRange.h"

class JavaParserBase;

// One activation of a reusable block (import, type definition, class body, member, statement
// list, statement, expression): takes over the previous parse's subtree when the edit cannot
// have touched it, or records the new one for the next parse. Opens the block's token range.
class IncBlockScope
{
public:
    IncBlockScope(int siteId, JavaParserBase* parser);
    ~IncBlockScope() = default;

    IncBlockScope(const IncBlockScope&) = delete;
    IncBlockScope& operator=(const IncBlockScope&) = delete;

    bool tryReuse(antlr::RefAST& out);
    void remember(antlr::RefAST root);

    TokenRange range;

private:
    IncBlockRecord block;
    JavaParserBase* parser;
    IncTokenStream* stream;
    antlr::RefToken statementEndAtStart;
    antlr::RefToken tokenBefore;
    size_t errorsAtStart = 0;
};
