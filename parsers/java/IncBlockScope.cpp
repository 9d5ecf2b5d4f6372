#include "parsers/java/IncBlockScope.h"

#include "parsers/java/JavaParserBase.h"
#include "parsers/java/TNode.h"

IncBlockScope::IncBlockScope(int siteId, JavaParserBase* parser)
    : parser(parser)
    , stream(parser->getIncrementalStream())
{
    block.siteId = siteId;
    if (stream && !parser->isGuessing()) {
        block.startIndex = stream->tokenIndex(parser->LT(1));
        block.endIndex = -1;
        stream->enterBlock(block.startIndex);
        statementEndAtStart = parser->lastStatementEnd;
        errorsAtStart = parser->errorCount();
    }
    if (!parser->isGuessing()) {
        tokenBefore = parser->previousToken();
        parser->markTokenRangeStart(range, false);
    }
}

bool IncBlockScope::tryReuse(antlr::RefAST& out)
{
    if (!stream || stream->isInsideEditRegion() || parser->isGuessing())
        return false;
    const int shift = stream->currentShift();
    const IncBlockRecord* stored = stream->findPreviousBlock(block.startIndex - shift, block.siteId);
    if (!stored || !stored->root)
        return false;
    const int regionStart = stream->editRegionStart();
    const int regionEnd = regionStart + stream->editRegionLength();
    const bool before = stored->endIndex + stored->lookaheadCount <= regionStart;
    const bool after = stored->startIndex + shift >= regionEnd;
    if (!before && !after)
        return false;
    if (stream->hasRelexedToken(block.startIndex, stored->endIndex + shift))
        return false;

    const antlr::RefToken reinserted = stored->lastToken ? stored->lastToken : tokenBefore;
    if (stored->lastSibling)
        stored->lastSibling->setNextSibling(antlr::nullAST);
    out = stored->root;
    if (stored->savedStatementEnd)
        parser->lastStatementEnd = stored->savedStatementEnd;
    for (antlr::RefAST n = out; n; n = n->getNextSibling()) {
        if (TNode* t = asTNode(n))
            t->resetSubtreeLinks();
    }
    stream->noteReusedRoot(out);
    const int newEnd = stored->endIndex + shift;
    parser->discardLookahead();
    stream->seekToIndex(newEnd);
    if (reinserted)
        parser->reinsertToken(reinserted);
    return true;
}

void IncBlockScope::remember(antlr::RefAST root)
{
    if (!stream || !root || parser->isGuessing())
        return;
    block.endIndex = stream->tokenIndex(parser->LT(1));
    if (block.endIndex == block.startIndex)
        return;
    // A block that produced error records is parsed again next time: taking over its
    // subtree would silently drop its errors from the new list.
    if (parser->errorCount() != errorsAtStart)
        return;
    block.root = root;
    block.lookaheadCount = stream->deliveredCount() - block.endIndex;
    block.lastSibling = getLastSibling(root);
    if (parser->lastStatementEnd != statementEndAtStart)
        block.savedStatementEnd = parser->lastStatementEnd;
    const antlr::RefToken prev = parser->previousToken();
    if (prev != tokenBefore)
        block.lastToken = prev;
    stream->rememberBlock(block);
}
