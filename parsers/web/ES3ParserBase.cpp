/*
 * Feeds the parser through a token queue that can be looked ahead, rewound and edited, and turns
 * syntax errors into records and error nodes so that the parse goes on. Tokens enter through
 * fillRaw, LA and LT find the next one that is no line end through visibleIndex, and consume moves
 * `head` past it. A mark is an absolute position, base plus head, and the front of the queue is
 * trimmed only while no marker is open. recover raises `_errorCount`; wrapCount and wrapTree turn
 * a positive count into an error node and clear it.
 */
#include "parsers/web/ES3ParserBase.h"

#include "parsers/web/ES3LexerBase.h"

#include "parsers/java/TNode.h"

#include <antlr/CommonToken.hpp>
#include <antlr/MismatchedTokenException.hpp>
#include <antlr/NoViableAltException.hpp>
#include <antlr/RecognitionException.hpp>
#include <antlr/TokenBuffer.hpp>

#include <initializer_list>

namespace {

// A token-type set as a plain table, for the look-ahead tests.
struct TypeTable
{
    // The constructors index the table unchecked, so a listed type must lie within it.
    bool member[ES3ParserBase::MultiLineComment + 2] = {};

    TypeTable(std::initializer_list<int> types)
    {
        for (int t : types)
            member[t] = true;
    }
    TypeTable(const TypeTable& other, std::initializer_list<int> more, std::initializer_list<int> less = {})
    {
        for (size_t i = 0; i < sizeof member; ++i)
            member[i] = other.member[i];
        for (int t : more)
            member[t] = true;
        for (int t : less)
            member[t] = false;
    }
    // The range test comes first, so a negative or too large type answers false instead of reading
    // outside the table.
    bool has(int t) const { return t >= 0 && t <= ES3ParserBase::MultiLineComment && member[t]; }

    antlr::BitSet bitSet() const
    {
        antlr::BitSet s(ES3ParserBase::MultiLineComment + 1);
        for (int t = 0; t <= ES3ParserBase::MultiLineComment; ++t)
            if (member[t])
                s.add(t);
        return s;
    }
};

using P = ES3ParserBase;

const TypeTable& expressionStart()
{
    static const TypeTable set{P::LITERAL_null, P::LITERAL_true, P::LITERAL_false, P::LITERAL_delete, P::LITERAL_function, P::LITERAL_new, P::LITERAL_this, P::LITERAL_typeof,
        P::LITERAL_void, P::OctalIntegerLiteral, P::Identifier, P::StringLiteral, P::LBRACE, P::LPAREN, P::LBRACK, P::ADD,
        P::SUB, P::INC, P::DEC, P::NOT, P::INV, P::RegularExpressionLiteral, P::DecimalLiteral, P::HexIntegerLiteral};
    return set;
}

const TypeTable& memberExpressionStart()
{
    static const TypeTable set{P::LITERAL_null, P::LITERAL_true, P::LITERAL_false, P::LITERAL_function, P::LITERAL_new, P::LITERAL_this, P::OctalIntegerLiteral,
        P::Identifier, P::StringLiteral, P::LBRACE, P::LPAREN, P::LBRACK, P::RegularExpressionLiteral, P::DecimalLiteral, P::HexIntegerLiteral};
    return set;
}

const TypeTable& operatorChainEnd()
{
    static const TypeTable set{P::EOF_TYPE, P::RPAREN, P::COMMA, P::SEMIC, P::RBRACK, P::RBRACE, P::COLON};
    return set;
}

const TypeTable& statementStart()
{
    static const TypeTable set(expressionStart(), {P::LITERAL_break, P::LITERAL_continue, P::LITERAL_do, P::LITERAL_for, P::LITERAL_if, P::LITERAL_return, P::LITERAL_switch,
                                                      P::LITERAL_throw, P::LITERAL_try, P::LITERAL_var, P::LITERAL_while, P::LITERAL_with, P::SEMIC});
    return set;
}

const TypeTable& statementFollow()
{
    static const TypeTable set(statementStart(), {P::EOF_TYPE, P::RBRACE, P::LITERAL_case, P::LITERAL_default, P::LITERAL_else});
    return set;
}

// Every type but the JSP types, the reserved words, the imaginary and error types, the line ends
// and the script ends.
TypeTable allBut(std::initializer_list<int> extra)
{
    // There is no default constructor: the empty braces pick the list constructor with no types,
    // which leaves every entry false.
    TypeTable set{};
    for (int t = 1; t <= P::MultiLineComment; ++t)
        set.member[t] = true;
    // This loop and the next rely on the numbering of the generated token types: a token added
    // between the two ends drops out of the set as well.
    for (int t = P::LITERAL_abstract; t <= P::LITERAL_volatile; ++t)
        set.member[t] = false;
    for (int t = P::ARGS; t <= P::ERROR_TOKEN; ++t)
        set.member[t] = false;
    for (int t : {P::JSP_CODE_BEGIN, P::COMMENT_DATA_JSP, P::LITERAL_catch, P::LITERAL_finally, P::SCRIPT_END1, P::EOL, P::SCRIPT_END2})
        set.member[t] = false;
    for (int t : extra)
        set.member[t] = false;
    return set;
}

const TypeTable& statementSecond()
{
    static const TypeTable set = allBut({P::RPAREN, P::MultiLineComment});
    return set;
}

const TypeTable& memberFollowNoDot()
{
    static const TypeTable set = allBut({P::NULL_TREE_LOOKAHEAD, P::DOT});
    return set;
}

} // namespace

ES3ParserBase::ES3ParserBase(antlr::TokenBuffer& tokenBuf, int k)
    : antlr::LLkParser(tokenBuf, k)
    , buffer(&tokenBuf)
{
}

// With `source` set, fillRaw asks the token stream directly and bypasses the antlr token buffer
// that the other two constructors read from.
ES3ParserBase::ES3ParserBase(antlr::TokenStream& lexer, int k)
    : antlr::LLkParser(lexer, k)
    , source(&lexer)
{
    // Room for the tokens of a short text (an event handler) without growing the queue.
    queue.reserve(32);
}

ES3ParserBase::ES3ParserBase(const antlr::ParserSharedInputState& state, int k)
    : antlr::LLkParser(state, k)
    , buffer(&state->getInput())
{
}

ES3ParserBase::~ES3ParserBase() = default;

// Resets the queue indexes together with the cache keyed on them. `source`, `buffer`, `_lexer` and
// the incremental stream stay as they are.
void ES3ParserBase::restartReading()
{
    queue.clear();
    head = 0;
    base = 0;
    firstVisibleHead = NoHead;
    firstVisible = 0;
    markers = 0;
    nestingDepth = 0;
    tooDeepRecorded = false;
    operandReadAhead = antlr::nullAST;
    readAhead = false;
    _errorCount = 0;
    // The list belongs to the caller. Until setErrorList is called again, reportError records
    // nothing.
    _errors = nullptr;
    // A token stream failure may have left a guess open.
    inputState->guessing = 0;
    returnASTRef() = antlr::nullAST;
}

// ---------------------------------------------------------------------------------------------
// Token queue

void ES3ParserBase::fillRaw(size_t n)
{
    // Makes at least n raw tokens available from `head` on. Tokens already queued are not read
    // again, which is what lets a rewind replay them.
    while (queue.size() < head + n) {
        antlr::RefToken t;
        if (source) {
            t = source->nextToken();
        } else {
            t = buffer->LT(1);
            buffer->consume();
        }
        // Read before the token is moved into the queue, after which `t` must not be asked.
        const int type = t->getType();
        queue.push_back(QueuedToken{std::move(t), type});
    }
}

// Never moves `head`. The count i starts at 1: with a, a line end and b queued and `head` at a, i
// = 1 gives a's index and i = 2 gives b's, two further on. The answer for i = 1 is cached under
// the `head` it was found for, so a moved `head` makes the cache miss without a reset.
size_t ES3ParserBase::visibleIndex(unsigned int i)
{
    auto skipLineEnds = [this](size_t p) {
        for (;; ++p) {
            if (p >= queue.size())
                fillRaw(p - head + 1);
            if (queue[p].type != EOL)
                return p;
        }
    };
    size_t p;
    if (firstVisibleHead == head) {
        p = firstVisible;
    } else {
        p = skipLineEnds(head);
        firstVisibleHead = head;
        firstVisible = p;
    }
    while (--i > 0)
        p = skipLineEnds(p + 1);
    return p;
}

antlr::RefToken ES3ParserBase::rawLT1()
{
    fillRaw(1);
    return queue[head].token;
}

// Takes the next visible token along with the line ends in front of it. Consumed tokens stay
// queued for previousToken and rewind until compactQueue drops them.
void ES3ParserBase::consume()
{
    head = visibleIndex(1) + 1;
    // An open marker blocks compaction, since a rewind may need the consumed tokens.
    if (markers == 0 && head >= CompactThreshold)
        compactQueue();
}

// With `head` at 1024, queue[1023] a line end and queue[1022] a source token, `keep` ends at 1022:
// that many entries go, `head` becomes 2 and `base` grows by 1022, so base + head still gives the
// same absolute position.
void ES3ParserBase::compactQueue()
{
    // Keep the last consumed source token (line ends after it aside): it is the previous token
    // of token ranges.
    size_t keep = head - 1;
    while (keep > 0 && (queue[keep].type == EOL || queue[keep].type == EOL_SP || queue[keep].type == EOF_TYPE))
        --keep;
    const size_t drop = keep;
    if (drop == 0)
        return;
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(drop));
    head -= drop;
    base += drop;
    // The queue indexes have shifted, so the cached one is stale.
    firstVisibleHead = NoHead;
}

// Until the matching rewind lowers the count again, consume drops nothing from the queue.
unsigned int ES3ParserBase::mark()
{
    ++markers;
    return static_cast<unsigned int>(base + head);
}

// Tokens read since the mark stay queued, so the next pass reads them from there and the token
// source is not asked twice.
void ES3ParserBase::rewind(unsigned int pos)
{
    head = pos - base;
    if (markers > 0)
        --markers;
}

// Walks back from `head` and returns a null token when the queue holds no source token before it.
antlr::RefToken ES3ParserBase::previousToken() const
{
    // Line ends, the virtual statement ends and the end of input are no source tokens of a construct.
    for (size_t p = head; p > 0; --p) {
        const int t = queue[p - 1].type;
        if (t != EOL && t != EOL_SP && t != EOF_TYPE)
            return queue[p - 1].token;
    }
    return antlr::RefToken();
}

// Tokens before `head` remain, so previousToken still answers. With the marker count at zero
// compaction is free again, so no earlier mark may still be waiting for its rewind.
void ES3ParserBase::discardLookahead()
{
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(head), queue.end());
    markers = 0;
    firstVisibleHead = NoHead;
}

// The token goes in at `head` and counts as consumed at once: the rules do not read it, but
// previousToken finds it as the end of a range.
void ES3ParserBase::reinsertToken(const antlr::RefToken& token)
{
    queue.insert(queue.begin() + static_cast<std::ptrdiff_t>(head), QueuedToken{token, token->getType()});
    ++head;
    firstVisibleHead = NoHead;
}

// Must run before a rule tests for the line end, as LA and LT pass over EOL. Only the raw next
// token is checked, so a second call finds EOL_SP there and adds nothing.
void ES3ParserBase::insertEolSp()
{
    fillRaw(1);
    if (queue[head].type != EOL)
        return;
    antlr::RefToken eolSp(new antlr::CommonToken(EOL_SP, ""));
    // Where the line end stands, so that a report about it points there.
    eolSp->setLine(queue[head].token->getLine());
    eolSp->setColumn(queue[head].token->getColumn());
    queue.insert(queue.begin() + static_cast<std::ptrdiff_t>(head), QueuedToken{eolSp, EOL_SP});
    // `head` is the same but a new token stands there, which the cached index would skip.
    firstVisibleHead = NoHead;
}

// Appending shifts no index, so the cached one stays valid. Tokens the lexer delivers later come
// behind this one.
void ES3ParserBase::queueEofToken(const antlr::RefToken& eof)
{
    queue.push_back(QueuedToken{eof, eof->getType()});
}

void ES3ParserBase::leadingSkip()
{
    // Only before the first token is read: the skip works on the lexer's input.
    if (_lexer && queue.empty())
        _lexer->leadingSkip();
}

void ES3ParserBase::takeStatementEnd()
{
    // An EOL_SP ahead ends in the exception below, so a rule that accepts a line end has to handle
    // it before coming here.
    const int la = LA(1);
    if (la == SEMIC) {
        consume();
    } else if (la == RBRACE || (la == EOF_TYPE && LA(2) == SCRIPT_END2)) {
        // left for the enclosing rule
    } else if (la == EOF_TYPE && isStatementFollow(LA(2))) {
        consume();
    } else {
        throw antlr::NoViableAltException(LT(1), getFilename());
    }
}

ES3ParserBase::NestingGuard::NestingGuard(ES3ParserBase* p)
    : parser(p)
{
    // A depth of 400 is still allowed; the guard that would make it 401 throws.
    if (++parser->nestingDepth > MaxNestingDepth) {
        --parser->nestingDepth; // the guard that throws is never destroyed
        parser->nestingTooDeep();
    }
}

void ES3ParserBase::nestingTooDeep()
{
    // Fetched before the skip, so that the record and the exception both point to where the region
    // starts.
    const antlr::RefToken t = LT(1);
    // A failed guess must leave no record and skip no input, so it gets a plain exception.
    if (isGuessing())
        throw antlr::RecognitionException(NestingTooDeepException::Message, getFilename(), t->getLine(), t->getColumn());
    if (_errors && !tooDeepRecorded)
        _errors->push_back({t->getLine(), t->getColumn(), NestingTooDeepException::Message});
    tooDeepRecorded = true;
    NestingTooDeepException ex(getFilename(), t->getLine(), t->getColumn());
    skipTooDeepRegion();
    throw ex;
}

void ES3ParserBase::skipTooDeepRegion()
{
    // Everything nested in the region goes with it; the closing bracket of the construct that
    // holds the region, a ';' outside any bracket and the end of input stay.
    int depth = 0;
    // In `[1; 2] ; x` the first ';' is passed at depth 1, the ']' brings the depth back to 0, and
    // the loop stops in front of the second ';'.
    for (;;) {
        const int t = LA(1);
        if (t == EOF_TYPE)
            return;
        if (depth == 0 && (t == RPAREN || t == RBRACK || t == RBRACE || t == SEMIC))
            return;
        if (t == LPAREN || t == LBRACK || t == LBRACE)
            ++depth;
        else if (t == RPAREN || t == RBRACK || t == RBRACE)
            --depth;
        consume();
    }
}

// ---------------------------------------------------------------------------------------------
// Errors and recovery

void ES3ParserBase::reportError(const antlr::RecognitionException& ex)
{
    // Recorded once, where the region began.
    if (!_errors || dynamic_cast<const NestingTooDeepException*>(&ex))
        return;
    Es3ParseError e;
    e.line = ex.getLine();
    e.column = ex.getColumn();
    // An exception without a position gets that of the token the parser stands at.
    if (e.line <= 0) {
        antlr::RefToken t = LT(1);
        e.line = t->getLine();
        e.column = t->getColumn();
    }
    e.message = ex.getMessage();
    _errors->push_back(std::move(e));
}

void ES3ParserBase::reportError(const std::string& s)
{
    if (!_errors)
        return;
    antlr::RefToken t = LT(1);
    _errors->push_back({t->getLine(), t->getColumn(), s});
}

void ES3ParserBase::reportWarning(const std::string&)
{
}

void ES3ParserBase::recover(const antlr::RecognitionException& ex, const antlr::BitSet& followSet)
{
    // Counted before the early returns, so that wrapCount and wrapTree learn of the error even
    // when nothing is skipped.
    ++_errorCount;
    // The too-deep region is skipped already, up to a token its holder takes.
    if (LA(1) == EOF_TYPE || dynamic_cast<const NestingTooDeepException*>(&ex))
        return;
    // A missing '}' belongs to a block that is already open, so the skip runs past the end of that
    // block, inner blocks included.
    if (const auto* m = dynamic_cast<const antlr::MismatchedTokenException*>(&ex)) {
        if (m->mismatchType == antlr::MismatchedTokenException::TOKEN && m->expecting == RBRACE) {
            skipToMatchingBrace();
            return;
        }
    }
    // These three stay in the input whether or not the follow set holds them, as they bound blocks
    // and statements for the rules above.
    int la = LA(1);
    if (la == LBRACE || la == RBRACE || la == SEMIC)
        return;
    // Dropped even when the follow set holds it, so that the parse does not meet the same token
    // again.
    consume();
    for (;;) {
        la = LA(1);
        if (followSet.member(la) || la == EOF_TYPE || la == LBRACE || la == RBRACE || la == SEMIC)
            return;
        consume();
    }
}

// The depth starts at 1 for the block already entered. Over `a { b } }` it rises to 2 at the '{',
// falls to 1 and reaches 0 at the last '}', which is consumed too.
void ES3ParserBase::skipToMatchingBrace()
{
    int depth = 1;
    do {
        const int t = LA(1);
        if (t == EOF_TYPE)
            return;
        consume();
        if (t == LBRACE)
            ++depth;
        else if (t == RBRACE)
            --depth;
    } while (depth > 0 && LA(1) != EOF_TYPE);
}

antlr::RefAST ES3ParserBase::errorNode(const char* text, const antlr::RefAST& children)
{
    antlr::RefAST node = astFactory->create(ERROR_, text);
    if (children)
        node->setFirstChild(children);
    return node;
}

// The nodes built so far become children of an error node that takes over as root. Clearing the
// count keeps an outer rule from wrapping the same error again.
void ES3ParserBase::wrapCount(antlr::ASTPair& currentAST, const char* text)
{
    if (_errorCount <= 0)
        return;
    _errorCount = 0;
    currentAST.root = errorNode(text, currentAST.root);
    // With no tree so far the error node has no children and serves as the child itself. The next
    // call moves on to the last sibling, where further nodes are attached.
    currentAST.child = currentAST.root->getFirstChild() ? currentAST.root->getFirstChild() : currentAST.root;
    currentAST.advanceChildToEnd();
}

antlr::RefAST ES3ParserBase::wrapTree(const antlr::RefAST& tree, const char* text)
{
    if (_errorCount <= 0)
        return tree;
    _errorCount = 0;
    return errorNode(text, tree);
}

antlr::RefAST ES3ParserBase::notAStatement(const antlr::RecognitionException& ex, const antlr::BitSet& followSet)
{
    antlr::RefAST node = errorNode("NOT_A_STAT", antlr::nullAST);
    // recover raises this to 0, so the wrap checks, which act on positive counts, put no further
    // error node around this one.
    _errorCount = -1;
    reportError(ex);
    const antlr::RefToken at = LT(1);
    recover(ex, followSet);
    // The element loops go on while tokens remain: an element that failed on a token that the
    // recovery keeps (a '{' whose block cannot start) must still make progress. A too-deep
    // region is past already: the '}' after it closes the holder's block, and a ';' after it
    // ends the statement that was the region (left there, the next element would meet the
    // bound on it again and again).
    if (dynamic_cast<const NestingTooDeepException*>(&ex)) {
        if (LA(1) == SEMIC)
            consume();
    } else if (LT(1).get() == at.get() && LA(1) != EOF_TYPE) {
        consume();
    }
    return node;
}

// A null `left` gives a unary node with `right` as its first child.
antlr::RefAST ES3ParserBase::makeOperatorTree(const antlr::RefAST& op, const antlr::RefAST& left, const antlr::RefAST& right)
{
    op->setFirstChild(antlr::nullAST);
    if (left) {
        op->setFirstChild(left);
        left->setNextSibling(right);
    } else {
        op->setFirstChild(right);
    }
    return op;
}

const antlr::BitSet& ES3ParserBase::statementFollow()
{
    // The qualified name is needed: inside the class, the plain one means this member, not the
    // table function above.
    static const antlr::BitSet set = ::statementFollow().bitSet();
    return set;
}

const antlr::BitSet& ES3ParserBase::sourceElementRecovery()
{
    static const antlr::BitSet set = TypeTable(statementStart(), {EOF_TYPE, RBRACE}).bitSet();
    return set;
}

const antlr::BitSet& ES3ParserBase::bodyElementRecovery()
{
    static const antlr::BitSet set = TypeTable(statementStart(), {RBRACE}).bitSet();
    return set;
}

// ---------------------------------------------------------------------------------------------
// Token sets and predicates

bool ES3ParserBase::isStatementStart(int t)
{
    return statementStart().has(t);
}

bool ES3ParserBase::isExpressionStart(int t)
{
    return expressionStart().has(t);
}

bool ES3ParserBase::isStatementSecond(int t)
{
    return statementSecond().has(t);
}

bool ES3ParserBase::isStatementFollow(int t)
{
    return ::statementFollow().has(t);
}

bool ES3ParserBase::isMemberExpressionStart(int t)
{
    return memberExpressionStart().has(t);
}

bool ES3ParserBase::endsEveryOperatorChain(int t)
{
    return operatorChainEnd().has(t);
}

bool ES3ParserBase::isMemberFollowNoDot(int t)
{
    return memberFollowNoDot().has(t);
}

bool ES3ParserBase::isPropertyNameStart(int t)
{
    return t == OctalIntegerLiteral || t == Identifier || t == StringLiteral || t == DecimalLiteral || t == HexIntegerLiteral;
}

bool ES3ParserBase::isAssignmentOperator(int t)
{
    // The middle test relies on the token numbering from ASSIGN to XORASS; the other two operators
    // are named on their own.
    return t == SHUASS || (t >= ASSIGN && t <= XORASS) || t == DIVASS;
}

bool ES3ParserBase::isLeftHandSide(const antlr::RefAST& tree)
{
    // While guessing no tree is built, so null passes and the next token alone decides.
    if (!tree)
        return true;
    switch (tree->getType()) {
    case LITERAL_null: case LITERAL_true: case LITERAL_false: case LITERAL_function: case LITERAL_new: case LITERAL_this:
    case ARRAY: case BYFIELD: case BYINDEX: case CALL: case OBJECT: case PAREXPR:
    case OctalIntegerLiteral: case Identifier: case StringLiteral: case RegularExpressionLiteral:
    case DecimalLiteral: case HexIntegerLiteral:
        return true;
    default:
        return false;
    }
}

// The caller starts `cache` at -1 for each decision. The first call stores the answer, so later
// calls still give it once the operator has been consumed and LA(1) has changed.
bool ES3ParserBase::isAssignment(const antlr::RefAST& tree, int& cache)
{
    if (cache == -1)
        cache = isLeftHandSide(tree) && isAssignmentOperator(LA(1)) ? 1 : 0;
    return cache == 1;
}

bool ES3ParserBase::isForIn(const antlr::RefAST& tree, int& cache)
{
    if (cache == -1)
        cache = isLeftHandSide(tree) && LA(1) == LITERAL_in ? 1 : 0;
    return cache == 1;
}

// ---------------------------------------------------------------------------------------------
// Binary expressions

int ES3ParserBase::binaryOperatorPrecedence(int type)
{
    // Lower numbers bind tighter; 0 marks a type that is no binary operator.
    switch (type) {
    case MUL: case DIV: case MOD: return 2;
    case ADD: case SUB: return 3;
    case SHL: case SHR: case SHU: return 4;
    case LT_: case GT: case LTE: case GTE: case LITERAL_instanceof: case LITERAL_in: return 5;
    case EQ: case NEQ: case SAME: case NSAME: return 6;
    case AND: return 7;
    case XOR: return 8;
    case OR: return 9;
    case LAND: return 10;
    case LOR: return 11;
    default: return 0;
    }
}

// The right operand was pushed last, so it comes off first. The stacks must hold at least two
// operands and one operator.
void ES3ParserBase::reduceOperatorStack(std::vector<antlr::RefAST>& operands, std::vector<antlr::RefAST>& operators)
{
    antlr::RefAST right = operands.back();
    operands.pop_back();
    antlr::RefAST left = operands.back();
    operands.pop_back();
    antlr::RefAST op = operators.back();
    operators.pop_back();
    operands.push_back(makeOperatorTree(op, left, right));
}

// Expects operands and operators in turn, linked as siblings. In `a + b * c` the '*' (2) is not >=
// the '+' (3), so '+' waits and '*' is reduced first. In `a - b - c` the second '-' meets 3 >= 3
// and reduces `a - b` at once, so operators of equal rank group to the left. An empty list gives a
// null tree.
antlr::RefAST ES3ParserBase::buildBinaryExpression(antlr::RefAST first)
{
    // Cut the list from its end, so that each cut meets a one-node tail (a cut detaches every
    // node after it).
    std::vector<antlr::RefAST> list;
    for (antlr::RefAST node = first; node; node = node->getNextSibling())
        list.push_back(node);
    for (size_t i = list.size(); i-- > 0;)
        list[i]->setNextSibling(antlr::nullAST);
    std::vector<antlr::RefAST> operands;
    std::vector<antlr::RefAST> operators;
    for (size_t i = 0; i < list.size(); ++i) {
        const antlr::RefAST& node = list[i];
        if (i % 2 == 0) {
            operands.push_back(node);
        } else {
            const int p = binaryOperatorPrecedence(node->getType());
            while (!operators.empty() && p >= binaryOperatorPrecedence(operators.back()->getType()))
                reduceOperatorStack(operands, operators);
            operators.push_back(node);
        }
    }
    // The operand test keeps a reduction from popping an empty stack when the list ends in an
    // operator.
    while (!operators.empty() && operands.size() >= 2)
        reduceOperatorStack(operands, operators);
    return operands.empty() ? antlr::RefAST() : operands.back();
}

// ---------------------------------------------------------------------------------------------
// Token ranges

void ES3ParserBase::markTokenRangeStart(TokenRange& range)
{
    range.start = LT(1);
    range.second = previousToken();
}

void ES3ParserBase::closeTokenRange(TokenRange& range, const antlr::RefAST& node)
{
    antlr::RefToken end = previousToken();
    // The same previous token as at the start means that no source token was consumed in between.
    // Taken as the end, it would lie before the start, so emptyRangeToken marks the range as empty
    // instead.
    if (end == range.second || !end)
        end = emptyRangeToken();
    if (TNode* n = asTNode(node))
        n->setTokenRange(range.start, end);
}
