#include "parsers/java/IncMemberRuns.h"

#include "parsers/java/JavaParserBase.h"
#include "parsers/java/RecoveryHandle.h"
#include "parsers/java/TNode.h"

#include <algorithm>
#include <utility>

IncMemberRuns::IncMemberRuns(JavaParserBase* parser, const RecoveryHandle* handle, antlr::ASTPair* items, int bodySite, int bodyStart)
    : parser(parser)
    , handle(handle)
    , items(items)
    , outer(parser->memberRuns)
    , site(-bodySite)
    , bodyStart(bodyStart)
{
    parser->memberRuns = this;
    if (parser->isGuessing() || bodyStart < 0)
        return;
    stream = parser->getIncrementalStream();
    if (!stream)
        return;
    active = true;
    const IncBlockRecord* kept = stream->findPreviousBlock(bodyStart - stream->currentShift(), site);
    if (kept && kept->members) {
        // Used up here: the members taken over move on into this parse's list.
        IncMemberList& list = *kept->members;
        members = std::move(list.members);
        list.members.clear();
        previousDelta = kept->startIndex - list.bodyStart;
    }
}

IncMemberRuns::~IncMemberRuns()
{
    parser->memberRuns = outer;
}

bool IncMemberRuns::chained(size_t before, size_t next) const
{
    // The members of one body follow each other in one sibling chain; a link cut since (a member
    // taken over on its own elsewhere) ends the run.
    const IncBlockRecord& a = members[before];
    const IncBlockRecord& b = members[next];
    if (b.startIndex != a.endIndex || !a.lastSibling || !b.root)
        return false;
    const TNode* tail = asTNode(a.lastSibling);
    return tail && tail->nextSiblingNode() == b.root.get();
}

size_t IncMemberRuns::runLength(size_t at, int shift, bool afterEdit) const
{
    const int regionStart = stream->editRegionStart();
    const int regionEnd = regionStart + stream->editRegionLength();
    int ltCounter = parser->ltCounter;
    size_t k = at;
    for (; k < members.size(); ++k) {
        const IncBlockRecord& m = members[k];
        if (!m.root || (k > at && !chained(k - 1, k)))
            break;
        const int oldStart = m.startIndex + previousDelta;
        const int oldReach = m.endIndex + m.lookaheadCount + previousDelta;
        // On the same side of the edit as the run's first member: the index shift holds for all.
        if (afterEdit ? oldStart + shift < regionEnd : oldReach > regionStart)
            break;
        if (stream->hasRelexedToken(oldStart + shift, oldReach + shift))
            break;
        // The state it was parsed in: the item loop empties the pending-node frame before each
        // member, so a member that found it empty and fresh (or emptied it itself) fits.
        if (m.ltCounterAtStart != ltCounter || m.recoveryDepth != parser->recoveryDepth)
            break;
        if (!m.pendingCleared && !(m.pendingFreshAtStart && m.pendingEmptyAtStart))
            break;
        ltCounter = m.ltCounterAtEnd;
    }
    return k - at;
}

bool IncMemberRuns::beginItem(RecoveryHandle& loop, antlr::RefAST& first)
{
    hasCandidate = false;
    itemStart = -1;
    if (!active || &loop != handle || parser->isGuessing())
        return false;
    itemStart = stream->tokenIndex(parser->LT(1));
    if (itemStart < 0 || cursor >= members.size())
        return false;
    stream->enterBlock(itemStart);
    if (stream->isInsideEditRegion())
        return false;
    const int shift = stream->currentShift();
    const int oldStart = itemStart - shift;
    // The loop goes through the body in order: so does the cursor.
    while (cursor < members.size() && members[cursor].startIndex + previousDelta < oldStart)
        ++cursor;
    if (cursor >= members.size() || members[cursor].startIndex + previousDelta != oldStart)
        return false;
    const int regionEnd = stream->editRegionStart() + stream->editRegionLength();
    const size_t count = runLength(cursor, shift, itemStart >= regionEnd);
    if (count == 0)
        return false;
    takeRun(loop, count, shift, first);
    return true;
}

void IncMemberRuns::takeRun(RecoveryHandle& loop, size_t count, int shift, antlr::RefAST& first)
{
    const size_t begin = cursor;
    const size_t end = cursor + count;
    IncBlockRecord& last = members[end - 1];
    const antlr::RefToken tokenBefore = parser->previousToken();

    // The run stays linked as it was; the old siblings behind it are cut off (each is taken over
    // on its own or dropped with the old tree).
    if (TNode* tail = asTNode(last.lastSibling))
        tail->detachNextSibling();
    else if (last.lastSibling)
        last.lastSibling->setNextSibling(antlr::nullAST);
    // Joined to the loop's tree as its tree building would join it, without walking the run: the
    // body's node gives the members their parent when it takes them as its children.
    const antlr::RefAST& head = members[begin].root;
    if (!items->root)
        items->root = head;
    else if (TNode* tail = items->child ? asTNode(items->child) : nullptr)
        tail->linkNextSiblingChain(head);
    else if (!items->child)
        items->root->setFirstChild(head);
    else
        items->child->setNextSibling(head);
    items->child = last.lastSibling;
    first = antlr::nullAST;

    for (size_t k = end; k > begin; --k) {
        if (members[k - 1].savedStatementEnd) {
            parser->lastStatementEnd = members[k - 1].savedStatementEnd;
            break;
        }
    }
    parser->ltCounter = last.ltCounterAtEnd;
    loop.clearPendingNodes();
    parser->replayPendingNodes(last.pendingCleared, last.pendingAdded, last.pendingFreshAtEnd);

    const int move = previousDelta + shift;
    int reach = parser->reusedLookaheadEnd;
    for (size_t k = begin; k < end; ++k) {
        IncBlockRecord& m = members[k];
        m.startIndex += move;
        m.endIndex += move;
        reach = std::max(reach, m.endIndex + m.lookaheadCount);
        stream->noteReusedBlock(m.startIndex, m.endIndex, m.root);
        if (written != k)
            members[written] = std::move(m);
        ++written;
    }
    parser->reusedLookaheadEnd = reach;
    const IncBlockRecord& moved = members[written - 1];
    const antlr::RefToken reinserted = moved.lastToken ? moved.lastToken : tokenBefore;
    parser->discardLookahead();
    stream->seekToIndex(moved.endIndex);
    if (reinserted)
        parser->reinsertToken(reinserted);
    loop.progress += static_cast<int>(count);
    cursor = end;
}

void IncMemberRuns::noteBlock(const IncBlockRecord& record, int shift, bool taken)
{
    if (!active || record.startIndex + shift != itemStart)
        return;
    candidate = record;
    candidate.startIndex += shift;
    candidate.endIndex += shift;
    candidate.members.reset();
    hasCandidate = true;
    candidateChecked = taken;
}

void IncMemberRuns::endItem(const RecoveryHandle& loop)
{
    if (!active || &loop != handle || !hasCandidate || parser->isGuessing())
        return;
    hasCandidate = false;
    if (candidate.endIndex != stream->tokenIndex(parser->LT(1)))
        return;
    // A rule around the member may have given its root another token range after the member's
    // block was recorded; such a member is not taken over in a run.
    if (!candidateChecked && !stream->rootSpans(candidate.root.get(), candidate.startIndex, candidate.endIndex))
        return;
    put(std::move(candidate));
    candidate = IncBlockRecord();
}

void IncMemberRuns::put(IncBlockRecord&& record)
{
    // Over a record of the previous list already passed; else over the next one not passed yet,
    // which is then given up (it would only have been taken over).
    if (written == members.size())
        members.push_back(std::move(record));
    else
        members[written] = std::move(record);
    ++written;
    cursor = std::max(cursor, written);
}

void IncMemberRuns::finish()
{
    if (!active || parser->isGuessing())
        return;
    IncBlockRecord list;
    list.siteId = site;
    list.startIndex = bodyStart;
    list.endIndex = stream->tokenIndex(parser->LT(1));
    if (list.endIndex <= bodyStart)
        return;
    list.lookaheadCount = std::max(stream->deliveredCount(), parser->reusedLookaheadEnd) - list.endIndex;
    members.resize(written);
    list.members = std::make_shared<IncMemberList>();
    list.members->bodyStart = bodyStart;
    list.members->members = std::move(members);
    stream->rememberBlock(list);
    active = false;
}
