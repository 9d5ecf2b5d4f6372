#pragma once

#include "parsers/java/TokenRange.h"

#include "grammars/ES3TokenTypes.hpp"

#include <antlr/ASTPair.hpp>
#include <antlr/BitSet.hpp>
#include <antlr/LLkParser.hpp>
#include <antlr/TokenStream.hpp>

#include <string>
#include <vector>

class ES3LexerBase;
class IncTokenStream;

// One syntax error of an ES3 parse, where the parser stood.
struct Es3ParseError
{
    int line = 0;
    int column = 0;
    std::string message;
};

// The hand-written half of the ES3 parser: a token queue whose look-ahead hides line ends (a rule
// that must see one asks for a virtual EOL_SP token), the end of input that a page script's end
// tag queues, recovery with its error counter and recovery nodes, the assignment and for-in
// predicates, the binary-expression builder and token ranges.
class ES3ParserBase : public antlr::LLkParser, public ES3TokenTypes
{
public:
    static constexpr int EOF_TYPE = antlr::Token::EOF_TYPE;

    ES3ParserBase(antlr::TokenBuffer& tokenBuf, int k);
    ES3ParserBase(antlr::TokenStream& lexer, int k);
    ES3ParserBase(const antlr::ParserSharedInputState& state, int k);
    ~ES3ParserBase() override;

    // Look-ahead over the tokens that are not line ends.
    int LA(unsigned int i) final
    {
        if (i == 1 && firstVisibleHead == head)
            return queue[firstVisible].type;
        return queue[visibleIndex(i)].type;
    }
    antlr::RefToken LT(unsigned int i) final
    {
        if (i == 1 && firstVisibleHead == head)
            return queue[firstVisible].token;
        return queue[visibleIndex(i)].token;
    }
    void consume() final;
    unsigned int mark() override;
    void rewind(unsigned int pos) override;

    // The next token as the lexer gave it (a line end included).
    antlr::RefToken rawLT1();
    antlr::RefToken previousToken() const;
    // Before a block taken over from the previous parse: drops the look-ahead, and puts back the
    // block's last token as the previous one.
    void discardLookahead();
    void reinsertToken(const antlr::RefToken& token);

    // Makes a line end right ahead visible as an EOL_SP token.
    void insertEolSp();
    // Appends an end-of-input token behind every token fetched (a page script's end tag).
    void queueEofToken(const antlr::RefToken& eof);

    // Before another text is read with this parser (over the same token source): forgets the
    // tokens, the tree, the markers, the guess and nesting levels, the error count and the error
    // list of the text before, so that the next parse starts as a new parser would.
    void restartReading();

    // Set-up
    void setLexer(ES3LexerBase* lexer) { _lexer = lexer; }
    void setErrorList(std::vector<Es3ParseError>* errors) { _errors = errors; }
    void setIncrementalStream(IncTokenStream* stream) { _incTokenStream = stream; }
    IncTokenStream* getIncrementalStream() const { return _incTokenStream; }
    size_t errorRecordCount() const { return _errors ? _errors->size() : 0; }
    int errorCount() const { return _errorCount; }

    void reportError(const antlr::RecognitionException& ex) override;
    void reportError(const std::string& s) override;
    void reportWarning(const std::string& s) override;
    void recover(const antlr::RecognitionException& ex, const antlr::BitSet& followSet) override;
    void skipToMatchingBrace();

    // Predicates of the assignment and for-in decisions
    static bool isLeftHandSide(const antlr::RefAST& tree);
    bool isAssignment(const antlr::RefAST& tree, int& cache);
    bool isForIn(const antlr::RefAST& tree, int& cache);

    // Binary expressions
    static int binaryOperatorPrecedence(int type);
    static antlr::RefAST buildBinaryExpression(antlr::RefAST first);
    static void reduceOperatorStack(std::vector<antlr::RefAST>& operands, std::vector<antlr::RefAST>& operators);

    // Token sets of the grammar
    static bool isStatementStart(int t);
    static bool isExpressionStart(int t);
    static bool isStatementSecond(int t);
    static bool isStatementFollow(int t);
    static bool isStatementFollowOrEol(int t) { return t == EOL_SP || isStatementFollow(t); }
    static bool isMemberFollowNoDot(int t);
    static bool isPropertyNameStart(int t);
    static bool isAssignmentOperator(int t);
    // A token that starts a member expression: the unary rule takes it straight to the postfix one.
    static bool isMemberExpressionStart(int t);
    // A token after which every rule from the conditional expression down to the postfix
    // expression takes its empty alternative, whatever token follows (one of the grammar's).
    static bool endsEveryOperatorChain(int t);
    static bool isGrammarTokenType(int t) { return t == EOF_TYPE || (t > NULL_TREE_LOOKAHEAD && t <= MultiLineComment); }

    // Token ranges
    void markTokenRangeStart(TokenRange& range);
    void closeTokenRange(TokenRange& range, const antlr::RefAST& node);

    bool isGuessing() const { return inputState->guessing > 0; }

    // Bounds the nesting of the recursive rules (statements in statements, expressions in
    // expressions), so that deeply nested input ends in an error record instead of exhausting
    // the stack. The first rule that would go beyond the bound records one error for the whole
    // too-deep region, skips what it would have read (up to the closing bracket of the construct
    // that holds it, or the ';' that ends its statement) and fails with a
    // NestingTooDeepException, which the handlers take without a further error or recovery. The
    // region lasts until the parse is back at half the bound: the rules after the first that meet
    // the bound there (the next statements of a body deep in the nest) are skipped silently, so
    // a nest of any depth costs one error, not one or more per level. While guessing, the rule
    // just fails.
    class NestingTooDeepException : public antlr::RecognitionException
    {
    public:
        NestingTooDeepException(const std::string& file, int line, int column)
            : antlr::RecognitionException(Message, file, line, column)
        {
        }
        static constexpr const char* Message = "nesting too deep";
    };
    class NestingGuard
    {
    public:
        explicit NestingGuard(ES3ParserBase* parser);
        ~NestingGuard()
        {
            if (--parser->nestingDepth < RegionEndDepth)
                parser->tooDeepRecorded = false; // out of the region
        }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        ES3ParserBase* parser;
    };
    static constexpr int MaxNestingDepth = 400;
    static constexpr int RegionEndDepth = MaxNestingDepth / 2;

    // The tree of the rule that returned last (declared by the generated class).
    virtual antlr::RefAST& returnASTRef() = 0;

protected:
    void leadingSkip();
    // The end of a statement other than a line end: ';' is taken; a '}' or the end of a page script
    // stays in the input; the real end of input is taken; anything else is no statement end.
    void takeStatementEnd();
    antlr::RefAST errorNode(const char* text, const antlr::RefAST& children);
    // Wraps the rule's tree so far when a handler ran since the last check.
    void wrapCount(antlr::ASTPair& currentAST, const char* text);
    void wrapBadStat(antlr::ASTPair& currentAST) { wrapCount(currentAST, "BAD_STAT"); }
    antlr::RefAST wrapTree(const antlr::RefAST& tree, const char* text);
    // The recovery of an element whose own decision failed: a NOT_A_STAT node.
    antlr::RefAST notAStatement(const antlr::RecognitionException& ex, const antlr::BitSet& followSet);
    static antlr::RefAST makeOperatorTree(const antlr::RefAST& op, const antlr::RefAST& left, const antlr::RefAST& right);

    // Past the bound: the error, the skip and the throw described at NestingGuard.
    [[noreturn]] void nestingTooDeep();
    void skipTooDeepRegion();

    // Whether a rule may nest one level deeper.
    bool nestingRoom() const { return nestingDepth < MaxNestingDepth; }
    // An operand read ahead of the operator chain that goes on after it: the next left-hand side
    // expression rule hands it up instead of reading one.
    void keepOperandReadAhead(const antlr::RefAST& tree) { operandReadAhead = tree; readAhead = true; }
    bool hasOperandReadAhead() const { return readAhead; }
    antlr::RefAST takeOperandReadAhead()
    {
        readAhead = false;
        return std::move(operandReadAhead);
    }

    static const antlr::BitSet& statementFollow();
    static const antlr::BitSet& sourceElementRecovery();
    static const antlr::BitSet& bodyElementRecovery();

    IncTokenStream* _incTokenStream = nullptr;
    int _errorCount = 0;
    ES3LexerBase* _lexer = nullptr;
    std::vector<Es3ParseError>* _errors = nullptr;

private:
    // Consumed tokens that no marker needs any more are dropped in batches.
    static constexpr size_t CompactThreshold = 1024;

    void fillRaw(size_t n);
    // Queue index of the i-th token ahead that is not a line end.
    size_t visibleIndex(unsigned int i);
    void compactQueue();

    // A token with its type, read once as it arrives (asking the token is a virtual call).
    struct QueuedToken
    {
        antlr::RefToken token;
        int type = 0;
    };
    static constexpr size_t NoHead = ~size_t(0);

    antlr::TokenStream* source = nullptr;
    antlr::TokenBuffer* buffer = nullptr;
    std::vector<QueuedToken> queue;
    size_t head = 0;  // queue index of the next raw token
    size_t base = 0;  // absolute index of queue[0]
    // The queue index of the first token at or after firstVisibleHead that is no line end: the
    // rules ask for LA(1) many times before each consume. Forgotten when tokens are put in or
    // taken out in front of it.
    size_t firstVisibleHead = NoHead;
    size_t firstVisible = 0;
    unsigned int markers = 0;
    int nestingDepth = 0;
    // The error of the too-deep region the parse is in is recorded: the next rule there that
    // meets the bound is skipped silently.
    bool tooDeepRecorded = false;
    antlr::RefAST operandReadAhead;
    bool readAhead = false;
};
