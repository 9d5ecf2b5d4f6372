#pragma once

#include "parsers/java/IncTokenStream.h"

#include <antlr/AST.hpp>
#include <antlr/ASTPair.hpp>

#include <cstddef>
#include <memory>
#include <vector>

class JavaParserBase;
class RecoveryHandle;

// The members of one class body in an incremental re-parse. The previous parse left the body's
// member blocks in order; where the parser stands at the first of a run of consecutive members
// that all lie on one side of the edit and were parsed in the state the parser is in, the whole
// run is taken over in one step: the members stay linked as they were, the token source moves
// behind the last one, and what the last one's parse left (look-ahead state, pending nodes, the
// statement end) is replayed. That is what taking them over one by one would give, without a
// look-up per member. The members of this parse are listed for the next one as they go by.
//
// The list is kept with the blocks, under the body's first token and a site of its own (the
// negated site of the body's rule); it has no tree, so it is never taken over as a block, and an
// edit that touches the body drops it after the parse that used it. One lives in every class body
// rule; while it does, the parser's `memberRuns` names it.
class IncMemberRuns
{
public:
    // `bodySite`: the block site of the body's rule; `bodyStart`: the body's first token index (-1
    // outside an incremental parse); `handle`: the body's item loop.
    // `items`: the tree the loop builds, which a run joins directly.
    IncMemberRuns(JavaParserBase* parser, const RecoveryHandle* handle, antlr::ASTPair* items, int bodySite, int bodyStart);
    ~IncMemberRuns();

    IncMemberRuns(const IncMemberRuns&) = delete;
    IncMemberRuns& operator=(const IncMemberRuns&) = delete;

    // At the start of an item of the loop: takes over the longest run of members that starts
    // here (true: the run is linked into the loop's tree already, and `first` is null), or does
    // nothing and answers false.
    bool beginItem(RecoveryHandle& loop, antlr::RefAST& first);
    // A block of this parse that may be the current item's member (parsed now, or taken over one
    // by one: then `shift` turns its indexes into the current numbering and its root was checked).
    void noteBlock(const IncBlockRecord& record, int shift, bool taken);
    // At the end of an item that was parsed: its member, if it was one, joins the list.
    void endItem(const RecoveryHandle& loop);
    // At the end of the body: keeps the list of this parse's members for the next parse.
    void finish();

private:
    // The number of members from `at` on that form a run here; `shift` and the edit side given.
    size_t runLength(size_t at, int shift, bool afterEdit) const;
    bool chained(size_t before, size_t next) const;
    void takeRun(RecoveryHandle& loop, size_t count, int shift, antlr::RefAST& first);

    JavaParserBase* parser;
    IncTokenStream* stream = nullptr;
    const RecoveryHandle* handle;
    antlr::ASTPair* items;
    IncMemberRuns* outer;
    bool active = false;
    int site = 0;
    int bodyStart = -1;

    // One array holds both lists: this parse's members in [0, written), in its numbering, and
    // the previous parse's not yet passed in [cursor, end), in theirs. A run taken over where both
    // meet stays where it is (its records are neither copied nor let go).
    void put(IncBlockRecord&& record);

    std::vector<IncBlockRecord> members;
    int previousDelta = 0; // the previous parse's numbering minus the previous list's own
    size_t cursor = 0;
    size_t written = 0;
    int itemStart = -1;
    bool hasCandidate = false;
    bool candidateChecked = false;
    IncBlockRecord candidate;
};
