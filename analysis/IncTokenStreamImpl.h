#pragma once

#include "analysis/IncBlockTable.h"
#include "analysis/IncTokenRuns.h"
#include "parsers/java/IncTokenStream.h"
#include "parsers/java/JavaParse.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class LexerContext;
class TextSnapshot;

// A pending change of a document: bytes [start, start + length) of the new text replaced
// [start, start + length - difference) of the text of the last parse. Start -1: no change.
struct IncEdit
{
    int start = -1;
    int length = 0;
    int difference = 0;

    bool isEmpty() const { return start < 0; }
    // One change covering this one followed by `next` (whose positions are in the text after this).
    IncEdit followedBy(const IncEdit& next) const;
};

// What the last token-list update changed.
struct TokensDelta
{
    int firstChanged = 0;     // index of the first replaced token
    int newCount = 0;         // tokens lexed in place of the replaced ones
    int countDelta = 0;       // newCount minus the number of replaced tokens
    int firstRealChange = 0;  // index of the first token whose text or type differs
    bool noRealChange = false;
};

// The token list an editor document keeps between parses. After an edit only a window around
// the change is lexed again, until the lexer meets an old token at its shifted place; the tail
// after it keeps its token objects (so reused subtrees stay valid) with shifted positions. The
// parser reads from it and takes over unchanged blocks of the previous tree; the block map is
// moved with the tokens after every change. One parse at a time (the model locks serialise them).
class IncTokenStreamImpl : public IncTokenStream
{
public:
    typedef std::function<void(IncTokenStreamImpl&)> ChangeHandler;
    typedef std::function<void(const std::string&)> TraceSink;

    IncTokenStreamImpl();
    ~IncTokenStreamImpl() override;

    // A fault the lexer reported (a character no token takes, a bad escape): kept with the
    // tokens, since a re-lex reads only the changed part of the text.
    struct LexerFault
    {
        int owner = 0;    // where the text it belongs to starts (its token's, or its own place)
        int position = 0; // byte position of the place reported
        std::string message;
    };

    IncTokenStreamImpl(const IncTokenStreamImpl&) = delete;
    IncTokenStreamImpl& operator=(const IncTokenStreamImpl&) = delete;

    // The incremental parse of a snapshot after a change: re-lexes, parses with block reuse and
    // keeps tokens and blocks for the next one. The first call, and a change that does not fit
    // the kept tokens, lex everything. The lexer's tab size is the snapshot's tab width. Run it
    // under the model locks. Throws KillThreadException when a stop flag is set (the stream
    // stays usable for the next parse).
    JavaParseResult reparse(const TextSnapshot& text, const IncEdit& edit, const JavaParseOptions& options = {});

    // The same for any language: `lexerContext` lexes the snapshot being parsed (its lexer makes
    // IncTokens), and `parse` parses this stream with block reuse and answers the result.
    template <class Parse> auto reparseWith(LexerContext& lexerContext, const IncEdit& edit, Parse&& parse) -> decltype(parse())
    {
        struct Detach
        {
            IncTokenStreamImpl* stream;
            ~Detach() { stream->setContext(nullptr); }
        } detach{this};
        bringUpToDate(lexerContext, edit);
        beginBlockReuse();
        try {
            auto result = parse();
            endBlockReuse();
            return result;
        } catch (...) {
            // Cancelled: the block map still has to follow the token list.
            endBlockReuse();
            throw;
        }
    }

    // Steps of the parse (public for tests).
    void setContext(LexerContext* lexerContext);
    void updateTokens(int start, int length, int difference);
    // The parser re-parses every block that produced errors (taking one over would drop its
    // records), so no error records need carrying over: the new list is a full parse's list.
    void beginBlockReuse();
    void endBlockReuse();

    // Forgets tokens and blocks: the next parse lexes everything.
    void clear();

    // Token source
    antlr::RefToken nextToken() override;
    void seekToken(int index);

    // The reuse side of the parser
    int tokenIndex(const antlr::RefToken& token) const override;
    void enterBlock(int startIndex) override;
    bool isInsideEditRegion() const override { return insideChange; }
    int currentShift() const override { return tailIndexShift; }
    int editRegionStart() const override { return tokensDelta.firstChanged; }
    int editRegionLength() const override { return tokensDelta.newCount; }
    const IncBlockRecord* findPreviousBlock(int oldStartIndex, int siteId) const override;
    bool hasRelexedToken(int fromIndex, int toIndex) override;
    int deliveredCount() const override { return delivered; }
    void seekToIndex(int index) override { seekToken(index); }
    void noteReusedRoot(const antlr::RefAST& root) override;
    void noteReusedBlock(int newStartIndex, int newEndIndex, const antlr::RefAST& root) override;
    bool rootSpans(const antlr::AST* root, int startIndex, int endIndex) const override;
    void rememberBlock(const IncBlockRecord& record) override;

    // For the document's change handler (called after every update).
    void setChangeHandler(ChangeHandler handler) { onTokensChanged = std::move(handler); }
    // Start, length and 0 of the re-lexed text; start -1 when nothing was lexed.
    IncEdit getChangedRange() const;
    // Whether the replaced and the new tokens each keep their braces balanced (inside the handler).
    bool isChangeBalanced() const;

    // What the lexer reported over the whole list (characters no token takes, bad escapes),
    // placed on the text the list was last lexed from, as a full lex reports them.
    std::vector<ParseErrorRecord> lexerErrors(const TextSnapshot& text) const;

    const std::vector<antlr::RefToken>& getTokens() const { return tokens; }
    const TokensDelta& getDelta() const { return tokensDelta; }
    // Every block kept for the next parse, in order of (first token index, site).
    std::vector<const IncBlockRecord*> getBlocks() const { return blocks.records(); }
    const std::vector<antlr::RefToken>& getNewTokens() const { return newTokens; }
    const std::vector<antlr::RefToken>& getReplacedTokens() const { return replacedTokens; }
    int getReuseCount() const { return reuseCount; }
    int getAddCount() const { return addCount; }

    // Where the trace lines ("tokensDelta is ", "#last: ", "#reuse: ") go: the program log at
    // its debug level by default (never the standard output); an empty sink switches them off.
    static void setTraceSink(TraceSink sink);
    static void setTraceToLog();

private:
    void bringUpToDate(LexerContext& lexerContext, const IncEdit& edit);
    void relexAll();
    void relexRange(int start, int end, int difference);
    // Counts the columns of the tail's first line again (at the tail's new place) and answers
    // how many lines the tail moves.
    int placeHeadLineOfTail(size_t first, int shift);
    void trimUnchanged();
    // The lexer's reports of one re-lex: those in [from, to) of the new text replace the kept
    // ones in [from, oldTo) of the old text; the kept ones behind move by shift.
    void takeLexerFaults(int from, int oldTo, int to, int shift);
    antlr::RefToken lexNext();
    static void trace(const std::string& line);

    LexerContext* context = nullptr;
    int openBrace = 0;
    int closeBrace = 0;
    int relexMargin = 4;
    std::vector<LexerFault> lexerFaults;
    std::vector<ParseErrorRecord> lexedFaults; // the lexer's reports not yet given an owner
    std::vector<LexerFault> newFaults;         // the reports of the re-lex under way
    std::vector<antlr::RefToken> tokens;
    IncTokenRuns runs;
    std::vector<antlr::RefToken> newTokens;
    size_t readCursor = 0;
    int delivered = 0;
    std::vector<antlr::RefToken> replacedTokens;
    ChangeHandler onTokensChanged;
    TokensDelta tokensDelta;
    IncBlockTable blocks;
    IncBlockTable::NewBlocks newBlocks;
    std::vector<antlr::RefAST> reusedSubtrees;
    // The blocks this parse took over, by their new token indexes; the last block found for it.
    std::vector<IncBlockTable::Taken> reusedBlocks;
    mutable const IncBlockRecord* lastFound = nullptr;
    int reuseCount = 0;
    int addCount = 0;
    bool beforeChange = true;
    bool insideChange = false;
    int tailIndexShift = 0;
};
