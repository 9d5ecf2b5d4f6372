#pragma once

#include "parsers/java/IncMemberRuns.h"
#include "parsers/java/IncTokenStream.h"
#include "parsers/java/JavaParserBase.h"
#include "parsers/java/TokenRange.h"

// One activation of a reusable block (import, type definition, class body, member, statement
// list, statement, expression): takes over the previous parse's subtree when the edit cannot
// have touched it, or records the new one for the next parse. Opens the block's token range.
//
// A block is taken over only when parsing it again would give the same: the tokens it read and
// looked at are unchanged, and the parser stands in the state the block was parsed in (open "<"
// levels, recovery depth, pending-node frame); what the block's parse left in that state is
// replayed.
class IncBlockScope
{
public:
    IncBlockScope(int siteId, JavaParserBase* parser);
    ~IncBlockScope() = default;

    IncBlockScope(const IncBlockScope&) = delete;
    IncBlockScope& operator=(const IncBlockScope&) = delete;

    bool tryReuse(antlr::RefAST& out);
    void remember(antlr::RefAST root);

    // The index of the block's first token (-1 outside an incremental parse).
    int startIndex() const { return stream && !parser->isGuessing() ? block.startIndex : -1; }

    TokenRange range;

private:
    bool startsInRecordedState(const IncBlockRecord& stored) const;
    bool recordParserState();

    IncBlockRecord block;
    JavaParserBase* parser;
    IncTokenStream* stream;
    antlr::RefToken statementEndAtStart;
    antlr::RefToken tokenBefore;
    size_t errorsAtStart = 0;
    JavaParserBase::PendingFrameMark frameAtStart;
};
