#pragma once

#include "parsers/java/JavaParserASTFactory.h"
#include "parsers/java/TokenRange.h"

#include "grammars/JavaTokenTypes.hpp"

#include <antlr/ASTPair.hpp>
#include <antlr/LLkParser.hpp>
#include <antlr/TokenStream.hpp>

#include <atomic>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class IncMemberRuns;
class IncTokenStream;
class TypedTokenSource;
class TNode;

// One syntax error of a parse: the look-ahead token where the parser stood, and the message.
struct ParseErrorRecord
{
    antlr::RefToken token;
    std::string message;
};

// Thrown when a body cannot be closed (neither "}" nor the end of input where one belongs); ends
// the parse.
class ParseAbortException : public std::runtime_error
{
public:
    ParseAbortException()
        : std::runtime_error("Could not continue parsing...")
    {
    }

protected:
    explicit ParseAbortException(const char* message)
        : std::runtime_error(message)
    {
    }
};

// Thrown where the recursive rules reach their nesting bound; ends the parse, whose error list
// then holds a record at the token where the bound was reached.
class NestingTooDeepException : public ParseAbortException
{
public:
    static constexpr const char* Message = "nesting too deep";
    NestingTooDeepException()
        : ParseAbortException(Message)
    {
    }
};

// The hand-written half of the Java parser and of the parsers generated from grammars that extend
// it: the token queue with previous-token and insert operations, error records, stop flags,
// pending-node frames of the error recovery, skip loops and look-ahead tests, token ranges and the
// binary-expression builder.
class JavaParserBase : public antlr::LLkParser, public JavaTokenTypes
{
public:
    typedef std::vector<const std::atomic<bool>*> StopFlags;
    static constexpr int EOF_TYPE = antlr::Token::EOF_TYPE;
    // The two "%>" types of the JSP vocabulary, which extends this one: they end an expression
    // as the end of input does (no Java token has these numbers).
    static constexpr int JspVirtualCodeEndType = 179;
    static constexpr int JspCodeEndType = 180;

    JavaParserBase(antlr::TokenBuffer& tokenBuf, int k);
    JavaParserBase(antlr::TokenStream& lexer, int k);
    JavaParserBase(const antlr::ParserSharedInputState& state, int k);
    ~JavaParserBase() override;

    // Token access (our own queue, so that the previous token stays reachable and a token can be
    // put back in front of the look-ahead).
    [[gnu::always_inline]] int LA(unsigned int i) final
    {
        if (queue.size() < head + i)
            fill(i);
        return queue[head + i - 1].type;
    }
    antlr::RefToken LT(unsigned int i) final
    {
        if (queue.size() < head + i)
            fill(i);
        return queue[head + i - 1].token;
    }
    void consume() final
    {
        if (queue.size() < head + 1)
            fill(1);
        ++head;
        if (markers == 0 && head >= CompactThreshold)
            compactQueue();
    }
    // The runtime's matches with the queue's look-ahead inlined (without the runtime's debug trace,
    // which these parsers never turn on).
    using antlr::LLkParser::match;
    void match(int t) final
    {
        if (LA(1) != t)
            throwMismatch(t, false);
        consume();
    }
    void matchNot(int t) final
    {
        if (LA(1) == t)
            throwMismatch(t, true);
        consume();
    }
    unsigned int mark() override;
    void rewind(unsigned int pos) override;

    antlr::RefToken previousToken();
    void insertToken(const antlr::RefToken& token);
    void reinsertToken(const antlr::RefToken& token);
    // Drops the look-ahead and any markers (before the token source is moved).
    void discardLookahead();

    // A token of the queue with its type, read once as it arrives: the look-ahead tests read the
    // type many times over, and the token's type is a virtual call.
    struct QueuedToken
    {
        antlr::RefToken token;
        int type;
        explicit QueuedToken(const antlr::RefToken& t)
            : token(t)
            , type(t->getType())
        {
        }
        QueuedToken(const antlr::RefToken& t, int type)
            : token(t)
            , type(type)
        {
        }
    };

    // A token queue with its look-ahead and markers; a parser that reads two interleaved token
    // streams from one lexer (the JSP parser's page and block queues) swaps them in and out.
    struct TokenQueue
    {
        std::vector<QueuedToken> queue;
        size_t head = 0;
        size_t base = 0;
        unsigned int markers = 0;
    };
    void swapTokenQueue(TokenQueue& other);
    // Puts a token behind the tokens already read ahead.
    void appendToken(const antlr::RefToken& token) { queue.emplace_back(token); }

    // Parse set-up and results
    // The factory must be a JavaParserASTFactory (std::invalid_argument otherwise).
    void setASTFactory(antlr::ASTFactory* factory) override;
    void setASTNodeFactory(antlr::ASTFactory* factory) override { setASTFactory(factory); }
    void setErrorList(std::vector<ParseErrorRecord>* list) { errorList = list; }
    void setStopFlags(const StopFlags* flags) { stopFlags = flags; }
    void setIncrementalStream(IncTokenStream* stream) { incrementalStream = stream; }
    IncTokenStream* getIncrementalStream() const { return incrementalStream; }
    // Error records made so far in this parse (0 without an error list).
    size_t errorCount() const { return errorList ? errorList->size() : 0; }

    // Errors
    void reportError(const antlr::RecognitionException& ex) override;
    void reportError(const std::string& s) override;
    void addErrorRecord(const std::string& text);
    void recover(const antlr::RecognitionException&, const antlr::BitSet&) override {}
    void checkKillThread();

    // Rule trace lines, written to the program log at its debug level (never the standard output).
    void traceIn(const char* rname) override;
    void traceOut(const char* rname) override;

    // The JSP parser recognises the tokens that end an embedded Java section.
    virtual bool isJspEndDelimiter(int type) const;
    // The ';' that ended a statement (a declaration, an expression, a jump, a do loop). The JSP
    // parser checks that it is one of the page's own.
    virtual void statementEnded(const antlr::RefToken& end) { lastStatementEnd = end; }

    // The tree of the rule that returned last (declared by the generated class).
    virtual antlr::RefAST& returnASTRef() = 0;

    // Pending-node frames
    void pushPendingFrame();
    void popPendingFrame();
    void pushPendingNode(const antlr::RefAST& node);
    void replacePendingNode(const antlr::RefAST& node);
    void truncatePendingNodes(int savedSize);
    int pendingFrameSize() const;
    void markFrameFresh() { frameFresh = true; }
    bool isFrameFresh() const { return frameFresh; }
    void clearCurrentPendingFrame();
    const std::vector<antlr::RefAST>& currentPendingFrame() const { return frames.back(); }
    // The current frame as a reusable block sees it at its start and end, so that taking the
    // block over can leave the frame as parsing it would have.
    struct PendingFrameMark
    {
        size_t depth = 0;
        size_t size = 0;
        unsigned clears = 0;  // changes whenever this frame is emptied
        bool fresh = true;
        antlr::RefAST back;
    };
    PendingFrameMark pendingFrameMark() const;
    // What a taken-over block did to the frame: emptied it first (then `nodes` is all of it) or
    // appended `nodes`; `fresh` as the block left it.
    void replayPendingNodes(bool cleared, const std::vector<antlr::RefAST>& nodes, bool fresh);
    antlr::RefAST buildSplitErrorExpr();
    void flushPendingNodes(antlr::ASTPair& currentAST);
    void pushSavedFields();
    void popSavedFields();

    // Skipping
    int getDelimiterType(int type) const;
    static bool isValidDelimiter(int delimiterType) { return delimiterType != 0; }
    void skipToDelimiter();
    void skipBalancedBlock();

    // Look-ahead tests
    bool isDeclarationAhead();
    bool isArrayTypedDeclarationAhead();
    bool isTypeArgumentAhead(unsigned int i);
    bool isQualifiedTypeDeclarationAhead();

    // Token ranges
    void markTokenRangeStart(TokenRange& range, bool atPrevious);
    void beginTokenRange(TokenRange& range, bool atPrevious);
    void setTokenRangeEnd(TokenRange& range);
    void closeTokenRange(TokenRange& range, const antlr::RefAST& node, bool atNext);
    static void applyTokenRange(antlr::RefAST node, const TokenRange& range);
    static void setNodeTokenRange(antlr::RefAST node, antlr::RefToken start, antlr::RefToken end);

    // The tree (root children...) with a new root of `type`, linked as the runtime's tree
    // constructor links it (null children left out, each child's siblings kept), without the
    // heap array that constructor takes.
    antlr::RefAST makeTree(int type, const char* text, std::initializer_list<antlr::RefAST> children);

    // Binary expressions
    static int binaryOperatorPrecedence(int type);
    static antlr::RefAST buildBinaryExpression(antlr::RefAST first);

    bool isGuessing() const { return inputState->guessing > 0; }

    // Every rule that can reach itself again through other rules (expressions, statements,
    // blocks, initializers, type arguments, annotations, class bodies) holds one level while it
    // runs. The bound keeps the recursion far inside the stack of a parse thread
    // (ParseThreadStack), also for input made to be deep; real code stays far below it.
    static constexpr int MaxNestingDepth = 2000;
    class NestingGuard
    {
    public:
        explicit NestingGuard(JavaParserBase* parser)
            : parser(parser)
        {
            if (++parser->nestingDepth > MaxNestingDepth)
                parser->nestingTooDeep();
            if (parser->nestingDepth > parser->nestingHighWater)
                parser->nestingHighWater = parser->nestingDepth;
        }
        ~NestingGuard() { --parser->nestingDepth; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        JavaParserBase* parser;
    };
    int currentNestingDepth() const { return nestingDepth; }
    // A chain of binary operators is parsed in a loop but becomes a tree one level deeper per
    // operator, which the tree walks descend: its length is bounded like a nesting.
    static constexpr int MaxBinaryOperators = 10000;
    void countBinaryOperator(int& operators)
    {
        if (++operators > MaxBinaryOperators) {
            ++nestingDepth;
            nestingTooDeep();
        }
    }

    // The links of a member, call, index or array-dimension chain ("a.b().c[0]", "int[][]",
    // "p.q.R") are parsed in a loop but make the tree one level deeper each, like a nesting. Each
    // link holds the levels the chain's tree has reached: one more than the deeper of the chain so
    // far and what was parsed since the last link (the primary, a call's arguments, an index), as
    // the deepest nesting reached meanwhile tells. A chain inside the arguments of another chain
    // thus adds to the outer one, as it does in the tree.
    class ChainLinks
    {
    public:
        explicit ChainLinks(JavaParserBase* parser)
            : parser(parser)
            , base(parser->nestingDepth)
            , savedHighWater(parser->nestingHighWater)
        {
            parser->nestingHighWater = base;
        }
        ~ChainLinks()
        {
            parser->nestingDepth = base;
            if (savedHighWater > parser->nestingHighWater)
                parser->nestingHighWater = savedHighWater;
        }
        void add()
        {
            const int sinceLastLink = parser->nestingHighWater - (base + held);
            held = (sinceLastLink > held ? sinceLastLink : held) + 1;
            parser->nestingDepth = base + held;
            if (parser->nestingDepth > MaxNestingDepth)
                parser->nestingTooDeep();
            parser->nestingHighWater = parser->nestingDepth;
        }
        ChainLinks(const ChainLinks&) = delete;
        ChainLinks& operator=(const ChainLinks&) = delete;

    private:
        JavaParserBase* parser;
        int base;
        int savedHighWater;
        int held = 0;
    };

    int ltCounter = 0;
    int recoveryDepth = 0;
    antlr::ASTPair* currentStatementList = nullptr;
    std::vector<int> recoveryStateStack;
    antlr::RefToken lastStatementEnd;
    antlr::RefToken lastBlockEnd;
    antlr::RefToken lastClosingBrace;
    // Stream index up to which the blocks taken over in this parse had looked ahead when they
    // were parsed: a block around them depends on those tokens too.
    int reusedLookaheadEnd = 0;
    // The members of the innermost class body being parsed incrementally, or null.
    IncMemberRuns* memberRuns = nullptr;

protected:
    // Helpers of the grammar's predicates and actions
    bool noViableAlt();
    bool failDelimiter();
    void addSkippedToken(antlr::ASTPair& skipped);
    void trailingDotRecovery(antlr::ASTPair& currentAST);
    antlr::RefAST copyTree(const antlr::RefAST& t);
    antlr::RefAST copyList(const antlr::RefAST& t);
    static void markTrees(const antlr::RefAST& mods, const antlr::RefAST& type);
    static int startLineOf(const antlr::RefAST& node);

    // Token tests of the grammar's predicates; the hot ones are defined here, so that the
    // generated rules, which test them at nearly every decision, have them inline.
    static bool isModifierToken(int t)
    {
        switch (t) {
        case LITERAL_final: case LITERAL_abstract: case LITERAL_strictfp: case LITERAL_static:
        case LITERAL_private: case LITERAL_public: case LITERAL_protected: case LITERAL_transient:
        case LITERAL_native: case LITERAL_threadsafe: case LITERAL_synchronized: case LITERAL_volatile:
            return true;
        default:
            return false;
        }
    }
    static bool isBuiltInTypeToken(int t)
    {
        return t >= LITERAL_void && t <= LITERAL_double;
    }
    static bool isStatementKeyword(int t)
    {
        switch (t) {
        case LITERAL_if: case LITERAL_while: case LITERAL_do: case LITERAL_break: case LITERAL_continue:
        case LITERAL_return: case LITERAL_switch: case LITERAL_throw: case LITERAL_assert: case LITERAL_for:
        case LITERAL_try:
            return true;
        default:
            return false;
        }
    }
    static bool isExpressionStart(int t)
    {
        switch (t) {
        case IDENT: case LITERAL_super: case LT_: case LPAREN: case LITERAL_this: case PLUS: case MINUS:
        case INC: case DEC: case BNOT: case LNOT: case LITERAL_new: case LITERAL_true: case LITERAL_false:
        case LITERAL_null: case NUM_INT: case CHAR_LITERAL: case STRING_LITERAL: case NUM_FLOAT:
        case NUM_LONG: case NUM_DOUBLE:
            return true;
        default:
            return isBuiltInTypeToken(t);
        }
    }
    // The first token of a unary expression's operand: an expression start but a prefix + - ++ --.
    static bool isUnaryOperandStart(int t)
    {
        return isExpressionStart(t) && t != PLUS && t != MINUS && t != INC && t != DEC;
    }
    static bool isStatementStart(int t);
    static bool isLoopToken(int t) { return t >= 4 && t <= 178 && t != RCURLY; }
    static bool isTypeParametersFollow(int t);
    static bool isAssignmentOperator(int t)
    {
        return t == ASSIGN || (t >= PLUS_ASSIGN && t <= BOR_ASSIGN);
    }
    static bool isAssignmentEnd(int t)
    {
        switch (t) {
        case antlr::Token::EOF_TYPE: case SEMI: case RBRACK: case COMMA: case RPAREN: case LCURLY:
        case RCURLY: case COLON: case JspVirtualCodeEndType: case JspCodeEndType:
            return true;
        default:
            return false;
        }
    }
    static bool isConditionalFollow(int t)
    {
        return isAssignmentEnd(t) || isAssignmentOperator(t);
    }
    static bool isBinaryOperator(int t)
    {
        switch (t) {
        case LOR: case LAND: case BOR: case BXOR: case BAND: case NOT_EQUAL: case EQUAL: case LT_: case GT:
        case LE: case GE: case SL: case SR: case BSR: case PLUS: case MINUS: case STAR: case DIV: case MOD:
            return true;
        default:
            return false;
        }
    }
    static bool isBinaryEnd(int t)
    {
        return isConditionalFollow(t) || t == QUESTION;
    }
    static bool isSelectorEnd(int t)
    {
        return isBinaryEnd(t) || isBinaryOperator(t) || t == LITERAL_instanceof;
    }
    static bool isPrimaryEnd(int t)
    {
        return isSelectorEnd(t) || t == DOT || t == LBRACK || t == INC || t == DEC;
    }
    // An operand that is a whole primary on its own, and a token after it that no rule between
    // assignmentExpression and primaryExpression takes further (the ends all of them accept).
    static bool isLoneOperandStart(int t)
    {
        switch (t) {
        case IDENT: case LITERAL_this: case LITERAL_true: case LITERAL_false: case LITERAL_null:
        case NUM_INT: case CHAR_LITERAL: case STRING_LITERAL: case NUM_FLOAT: case NUM_LONG: case NUM_DOUBLE:
            return true;
        default:
            return false;
        }
    }
    static bool isLoneOperandEnd(int t)
    {
        return isAssignmentEnd(t) && t != JspCodeEndType;
    }
    static bool isPostfixSecondToken(int t)
    {
        switch (t) {
        case LITERAL_package: case LITERAL_import: case LITERAL_static: case AT: case LITERAL_extends:
        case LITERAL_private: case LITERAL_public: case LITERAL_protected: case LITERAL_transient:
        case LITERAL_native: case LITERAL_threadsafe: case LITERAL_synchronized: case LITERAL_volatile:
        case LITERAL_class: case LITERAL_interface: case LITERAL_enum: case LITERAL_default:
        case LITERAL_implements: case LITERAL_throws: case TRIPLE_DOT: case LITERAL_case: case LITERAL_catch:
        case LITERAL_finally: case LITERAL_else:
            return false;
        default:
            return !isStatementKeyword(t);
        }
    }
    static bool isKeywordStatementStart(int t);
    static bool isCaseRestartToken(int t);
    bool isTypeDefinitionStart();
    bool isAnnotationArgumentsAhead();
    bool isExplicitConstructorInvocationAhead();
    bool isLocalDeclarationStart();
    bool isForInitDeclarationStart();
    bool isForEachStart();
    // A for header's init that the trial parse of init and ";" surely accepts.
    bool isPlainForInitAhead();
    bool isCaseLabelAhead();

    // Hides the runtime's member of the same name, so that the tree building the generated rules
    // call through it is the Java factory's.
    JavaParserASTFactory* astFactory = nullptr;
    IncTokenStream* incrementalStream = nullptr;
    const StopFlags* stopFlags = nullptr;
    std::vector<ParseErrorRecord>* errorList = nullptr;

private:
    // Tokens of a queue that no marker needs any more are dropped in batches.
    static constexpr size_t CompactThreshold = 1024;

    void fill(size_t n);
    [[noreturn]] void throwMismatch(int t, bool inverted);
    void compactQueue();
    [[noreturn]] void nestingTooDeep();
    void writeTraceLine(const char* prefix, const char* rname);

    antlr::TokenStream* source = nullptr;
    TypedTokenSource* typedSource = nullptr; // the source, when it tells the types itself
    antlr::TokenBuffer* buffer = nullptr;
    std::vector<QueuedToken> queue;
    size_t head = 0;       // queue index of LT(1)
    size_t base = 0;       // absolute index of queue[0]
    unsigned int markers = 0;
    int nestingDepth = 0;
    // The deepest nesting reached since the innermost open chain's last link (ChainLinks).
    int nestingHighWater = 0;

    std::vector<std::vector<antlr::RefAST>> frames;
    std::vector<std::vector<antlr::RefAST>> spareFrames;  // emptied frames, for their storage
    std::vector<unsigned> frameClears;  // per frame, a new stamp each time it is emptied
    unsigned clearStamp = 0;
    bool frameFresh = true;
};
