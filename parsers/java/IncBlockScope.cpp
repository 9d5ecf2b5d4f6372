#include "parsers/java/IncBlockScope.h"

#include "parsers/java/TNode.h"

#include <algorithm>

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
        block.ltCounterAtStart = parser->ltCounter;
        block.recoveryDepth = parser->recoveryDepth;
        frameAtStart = parser->pendingFrameMark();
    }
    if (!parser->isGuessing()) {
        if (stream)
            tokenBefore = parser->previousToken(); // only a reuse needs it
        parser->markTokenRangeStart(range, false);
    }
}

bool IncBlockScope::startsInRecordedState(const IncBlockRecord& stored) const
{
    if (parser->ltCounter != stored.ltCounterAtStart || parser->recoveryDepth != stored.recoveryDepth)
        return false;
    if (stored.pendingCleared)
        return true;
    return frameAtStart.fresh == stored.pendingFreshAtStart && (frameAtStart.size == 0) == stored.pendingEmptyAtStart;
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
    if (stream->hasRelexedToken(block.startIndex, stored->endIndex + stored->lookaheadCount + shift))
        return false;
    if (!startsInRecordedState(*stored))
        return false;

    const antlr::RefToken reinserted = stored->lastToken ? stored->lastToken : tokenBefore;
    // Cut off the old siblings that followed the block; each is taken over (and linked) on its
    // own or dropped with the old tree, so their links are left as they are.
    if (TNode* last = asTNode(stored->lastSibling))
        last->detachNextSibling();
    else if (stored->lastSibling)
        stored->lastSibling->setNextSibling(antlr::nullAST);
    out = stored->root;
    if (stored->savedStatementEnd)
        parser->lastStatementEnd = stored->savedStatementEnd;
    parser->ltCounter = stored->ltCounterAtEnd;
    parser->replayPendingNodes(stored->pendingCleared, stored->pendingAdded, stored->pendingFreshAtEnd);
    stream->noteReusedRoot(out);
    if (parser->memberRuns)
        parser->memberRuns->noteBlock(*stored, shift, true);
    const int newEnd = stored->endIndex + shift;
    parser->reusedLookaheadEnd = std::max(parser->reusedLookaheadEnd, newEnd + stored->lookaheadCount);
    parser->discardLookahead();
    stream->seekToIndex(newEnd);
    if (reinserted)
        parser->reinsertToken(reinserted);
    return true;
}

bool IncBlockScope::recordParserState()
{
    const JavaParserBase::PendingFrameMark end = parser->pendingFrameMark();
    // A block that leaves the recovery state or the frame stack other than it found them cannot
    // be replayed.
    if (end.depth != frameAtStart.depth || parser->recoveryDepth != block.recoveryDepth)
        return false;
    block.ltCounterAtEnd = parser->ltCounter;
    block.pendingFreshAtStart = frameAtStart.fresh;
    block.pendingEmptyAtStart = frameAtStart.size == 0;
    block.pendingFreshAtEnd = end.fresh;
    block.pendingCleared = end.clears != frameAtStart.clears;
    size_t kept = 0;
    if (!block.pendingCleared) {
        // Without emptying the frame, the block can only have appended to it or replaced its last
        // node; the latter depends on the node there, so such a block is not replayed.
        if (end.size < frameAtStart.size)
            return false;
        if (frameAtStart.size > 0 && parser->currentPendingFrame()[frameAtStart.size - 1] != frameAtStart.back)
            return false;
        kept = frameAtStart.size;
    }
    const std::vector<antlr::RefAST>& frame = parser->currentPendingFrame();
    block.pendingAdded.assign(frame.begin() + static_cast<std::ptrdiff_t>(kept), frame.end());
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
    if (!recordParserState())
        return;
    block.root = root;
    // Blocks taken over inside this one had looked further ahead when they were parsed.
    block.lookaheadCount = std::max(stream->deliveredCount(), parser->reusedLookaheadEnd) - block.endIndex;
    block.lastSibling = getLastSibling(root);
    if (parser->lastStatementEnd != statementEndAtStart)
        block.savedStatementEnd = parser->lastStatementEnd;
    const antlr::RefToken prev = parser->previousToken();
    if (prev != tokenBefore)
        block.lastToken = prev;
    if (parser->memberRuns)
        parser->memberRuns->noteBlock(block, 0, false);
    stream->rememberBlock(block);
}
