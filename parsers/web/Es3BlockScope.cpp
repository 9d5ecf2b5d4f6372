#include "parsers/web/Es3BlockScope.h"

#include "parsers/web/ES3ParserBase.h"

#include "parsers/java/TNode.h"

Es3BlockScope::Es3BlockScope(int siteId, ES3ParserBase* p)
    : parser(p)
    , stream(p->getIncrementalStream())
{
    block.siteId = siteId;
    if (parser->isGuessing())
        return;
    parser->markTokenRangeStart(range);
    tokenBefore = parser->previousToken();
    // A block that starts while a recovery is pending would be marked by the rule around it.
    if (stream && parser->errorCount() == 0) {
        block.startIndex = stream->tokenIndex(parser->LT(1));
        if (block.startIndex >= 0) {
            stream->enterBlock(block.startIndex);
            errorsAtStart = parser->errorRecordCount();
            usable = true;
        }
    }
}

bool Es3BlockScope::tryReuse(antlr::RefAST& out)
{
    if (!usable || stream->isInsideEditRegion())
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
    if (stream->hasRelexedToken(block.startIndex, stored->endIndex + stored->lookaheadCount + shift))
        return false;

    // The old siblings that followed the block are taken over (and linked) on their own.
    if (TNode* last = asTNode(stored->lastSibling))
        last->detachNextSibling();
    else if (stored->lastSibling)
        stored->lastSibling->setNextSibling(antlr::nullAST);
    out = stored->root;
    for (antlr::RefAST n = out; n; n = n->getNextSibling()) {
        if (TNode* t = asTNode(n))
            t->resetSubtreeLinks();
    }
    stream->noteReusedRoot(out);
    const antlr::RefToken reinserted = stored->lastToken ? stored->lastToken : tokenBefore;
    parser->discardLookahead();
    stream->seekToIndex(stored->endIndex + shift);
    if (reinserted)
        parser->reinsertToken(reinserted);
    return true;
}

void Es3BlockScope::remember(const antlr::RefAST& root)
{
    if (!usable || !root || parser->isGuessing())
        return;
    // A block whose parse reported errors is parsed again next time, so that its errors are
    // reported again; so is one that leaves a recovery pending.
    if (parser->errorRecordCount() != errorsAtStart || parser->errorCount() != 0)
        return;
    // The end is the raw next token: a line end right after the block stays in the input.
    block.endIndex = stream->tokenIndex(parser->rawLT1());
    if (block.endIndex <= block.startIndex)
        return;
    block.root = root;
    block.lookaheadCount = stream->deliveredCount() - block.endIndex;
    block.lastSibling = getLastSibling(root);
    block.lastToken = parser->previousToken();
    stream->rememberBlock(block);
}
