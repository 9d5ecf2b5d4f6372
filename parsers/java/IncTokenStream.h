#pragma once

#include <antlr/AST.hpp>
#include <antlr/TokenStream.hpp>

#include <memory>
#include <vector>

struct IncMemberList;

// What the previous parse recorded about one reusable block.
struct IncBlockRecord
{
    int startIndex = 0;      // stream index of the block's first token
    int endIndex = -1;       // stream index one past its last token
    int siteId = 0;          // block site of the rule that parsed it
    int lookaheadCount = 0;  // tokens past endIndex the parse had looked at
    antlr::RefAST root;
    antlr::RefAST lastSibling;
    antlr::RefToken savedStatementEnd;
    antlr::RefToken lastToken;
    // Parser state the block's parse depended on and left behind: the block is taken over only
    // where the parser stands in the same state, and then leaves the state its parse left.
    int ltCounterAtStart = 0;
    int ltCounterAtEnd = 0;
    int recoveryDepth = 0;
    bool pendingFreshAtStart = true;
    bool pendingEmptyAtStart = true;
    bool pendingFreshAtEnd = true;
    bool pendingCleared = false;              // the block emptied the pending-node frame first
    std::vector<antlr::RefAST> pendingAdded;  // partial nodes it left in the frame
    // Of a class body: its members in order, for taking over runs of them at once.
    std::shared_ptr<IncMemberList> members;
};

// The member blocks of one class body as the parse that recorded the body left them. Their token
// indexes are those of that parse; `bodyStart` is the body's own first index in that numbering,
// so that a body moved by later edits still finds its members relative to its start.
struct IncMemberList
{
    int bodyStart = 0;
    std::vector<IncBlockRecord> members;
};

// The token source of an incremental re-parse: it keeps the tokens that an edit did not touch,
// knows which indices lie before, inside and after the edited region, and keeps the blocks of the
// previous parse. The source analysis implements it; a full parse has none.
class IncTokenStream : public antlr::TokenStream
{
public:
    ~IncTokenStream() override = default;

    // Index of a token delivered by this stream.
    virtual int tokenIndex(const antlr::RefToken& token) const = 0;
    // Edit-region state for a block starting at `startIndex` (before, inside or after the region).
    virtual void enterBlock(int startIndex) = 0;
    virtual bool isInsideEditRegion() const = 0;
    // New index minus old index of the tokens after the region once it was passed, else 0.
    virtual int currentShift() const = 0;
    virtual int editRegionStart() const = 0;
    virtual int editRegionLength() const = 0;
    // The previous parse's block at (old start index, site), or null.
    virtual const IncBlockRecord* findPreviousBlock(int oldStartIndex, int siteId) const = 0;
    // Whether a re-lexed token lies at an index in [fromIndex, toIndex).
    virtual bool hasRelexedToken(int fromIndex, int toIndex) = 0;
    // Number of tokens delivered so far.
    virtual int deliveredCount() const = 0;
    // The next token delivered will be the one at `index`.
    virtual void seekToIndex(int index) = 0;
    virtual void noteReusedRoot(const antlr::RefAST& root) = 0;
    // A block taken over as part of a run (not looked up on its own), at its new indexes.
    virtual void noteReusedBlock(int newStartIndex, int newEndIndex, const antlr::RefAST& root)
    {
        (void)newStartIndex;
        (void)newEndIndex;
        noteReusedRoot(root);
    }
    // Whether a block's root still spans the tokens [startIndex, endIndex) as they are numbered
    // now; a stream that cannot tell answers false, and such blocks are only taken over one by one.
    virtual bool rootSpans(const antlr::AST* root, int startIndex, int endIndex) const
    {
        (void)root;
        (void)startIndex;
        (void)endIndex;
        return false;
    }
    // Records a block of this parse for the next one.
    virtual void rememberBlock(const IncBlockRecord& record) = 0;
};
