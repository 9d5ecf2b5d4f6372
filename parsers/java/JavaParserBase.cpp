/*
 * Feeds Java tokens to the grammar rules, answers their look-ahead questions and builds the trees
 * and error records they leave. Tokens come from a lexer or token buffer through fill into a
 * queue, where head parts the consumed tokens from the unread ones, and mark and rewind bring head
 * back after a trial. Subtrees are also noted in a stack of pending frames, so that after a syntax
 * error buildSplitErrorExpr can still put the parts into the tree. buildBinaryExpression turns a
 * flat list of operands and operators into a nested tree.
 */
#include "parsers/java/JavaParserBase.h"

#include "parsers/java/TNode.h"
#include "parsers/java/TypedTokenSource.h"

#include "foundation/KillThreadException.h"
#include "foundation/Log.h"

#include <antlr/MismatchedTokenException.hpp>
#include <antlr/NoViableAltException.hpp>
#include <antlr/SemanticException.hpp>
#include <antlr/TokenBuffer.hpp>

#include <algorithm>
#include <sstream>

namespace {

// A node the parser built: its factory makes TNodes only, so no dynamic type test is needed.
inline TNode* parserNode(const antlr::RefAST& node)
{
    return static_cast<TNode*>(node.get());
}

} // namespace

JavaParserBase::JavaParserBase(antlr::TokenBuffer& tokenBuf, int k)
    : antlr::LLkParser(tokenBuf, k)
    , buffer(&tokenBuf)
{
    // The frame lists start with one entry each, so frames.back() is valid from the beginning;
    // popPendingFrame leaves this bottom entry in place.
    frames.emplace_back();
    frameClears.push_back(0);
}

// typedSource stays null when the lexer is no TypedTokenSource, and fill then falls back to plain
// nextToken.
JavaParserBase::JavaParserBase(antlr::TokenStream& lexer, int k)
    : antlr::LLkParser(lexer, k)
    , source(&lexer)
    , typedSource(dynamic_cast<TypedTokenSource*>(&lexer))
{
    frames.emplace_back();
    frameClears.push_back(0);
}

JavaParserBase::JavaParserBase(const antlr::ParserSharedInputState& state, int k)
    : antlr::LLkParser(state, k)
    , buffer(&state->getInput())
{
    frames.emplace_back();
    frameClears.push_back(0);
}

JavaParserBase::~JavaParserBase() = default;

// The four members change places together, because head, base and markers mean something only for
// the queue they were counted on. The lexer or buffer behind the queue is not swapped.
void JavaParserBase::swapTokenQueue(TokenQueue& other)
{
    std::swap(queue, other.queue);
    std::swap(head, other.head);
    std::swap(base, other.base);
    std::swap(markers, other.markers);
}

// ---------------------------------------------------------------------------------------------
// Token queue

void JavaParserBase::fill(size_t n)
{
    // Reads until n unread tokens stand from head on; tokens already queued are not read again. A
    // typed source delivers the type along with the token. The token buffer is consumed at once,
    // as the queue does the remembering.
    while (queue.size() < head + n) {
        if (typedSource) {
            int type = 0;
            const antlr::RefToken token = typedSource->nextTokenWithType(type);
            queue.emplace_back(token, type);
        } else if (source) {
            queue.emplace_back(source->nextToken());
        } else {
            queue.emplace_back(buffer->LT(1));
            buffer->consume();
        }
    }
}

void JavaParserBase::throwMismatch(int t, bool inverted)
{
    throw antlr::MismatchedTokenException(getTokenNames(), getNumTokens(), LT(1), t, inverted, getFilename());
}

void JavaParserBase::compactQueue()
{
    // Keep the last consumed token: it is the previous token of token ranges.
    if (markers != 0 || head < CompactThreshold)
        return;
    // With head at 1000 and base at 0, 999 tokens go, head becomes 1 and base 999. The sum of base
    // and head stays 1000, so positions as mark counts them keep their meaning. An open mark
    // forbids the cut, since its rewind may need the dropped tokens.
    const size_t drop = head - 1;
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(drop));
    head -= drop;
    base += drop;
}

// Other factories are refused because parserNode casts nodes to TNode without a test. A null
// factory is accepted and leaves astFactory null.
void JavaParserBase::setASTFactory(antlr::ASTFactory* factory)
{
    auto* javaFactory = dynamic_cast<JavaParserASTFactory*>(factory);
    if (factory && !javaFactory)
        throw std::invalid_argument("the Java recognisers build their trees with a JavaParserASTFactory");
    antlr::LLkParser::setASTFactory(factory);
    astFactory = javaFactory;
}

// The position is counted from the first token ever queued, not from the start of the present
// queue: with base 100 and head 5 it is 105. Until the matching rewind the raised count keeps
// compactQueue from removing tokens.
unsigned int JavaParserBase::mark()
{
    ++markers;
    return static_cast<unsigned int>(base + head);
}

void JavaParserBase::rewind(unsigned int pos)
{
    head = pos - base;
    // The count can already be 0 here, as discardLookahead resets it while marks are open.
    if (markers > 0)
        --markers;
}

antlr::RefToken JavaParserBase::previousToken()
{
    return head > 0 ? queue[head - 1].token : antlr::RefToken();
}

// The token goes in at head and so becomes the next one to read; the unread tokens move back by
// one.
void JavaParserBase::insertToken(const antlr::RefToken& token)
{
    queue.emplace(queue.begin() + static_cast<std::ptrdiff_t>(head), token);
}

// Stepping over the inserted token makes it count as consumed: previousToken returns it, and the
// next token to read stays the same.
void JavaParserBase::reinsertToken(const antlr::RefToken& token)
{
    insertToken(token);
    ++head;
}

// Drops the unread tokens, so the next look-ahead reads from the source again. Consumed tokens
// stay, which keeps previousToken valid. Open marks lose their hold on the queue.
void JavaParserBase::discardLookahead()
{
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(head), queue.end());
    markers = 0;
}

// ---------------------------------------------------------------------------------------------
// Errors, cancellation, trace

void JavaParserBase::reportError(const antlr::RecognitionException& ex)
{
    addErrorRecord(ex.getMessage());
}

void JavaParserBase::reportError(const std::string& s)
{
    addErrorRecord(s);
}

void JavaParserBase::addErrorRecord(const std::string& text)
{
    // The record is placed at the next unread token, so the caller must report before it skips
    // anything. Without an error list the text is dropped.
    if (errorList)
        errorList->push_back({LT(1), text});
}

void JavaParserBase::nestingTooDeep()
{
    --nestingDepth;  // the guard that throws is never destroyed
    addErrorRecord(NestingTooDeepException::Message);
    throw NestingTooDeepException();
}

void JavaParserBase::checkKillThread()
{
    if (!stopFlags)
        return;
    // Goes from the flag added last to the first and passes over null entries. Relaxed order is
    // enough, because only the flag's own value is used and no other data is read on the strength
    // of it.
    for (auto it = stopFlags->rbegin(); it != stopFlags->rend(); ++it) {
        if (*it && (*it)->load(std::memory_order_relaxed))
            throw KillThreadException();
    }
}

void JavaParserBase::writeTraceLine(const char* prefix, const char* rname)
{
    if (!LogDebugEnabled())
        return;
    std::ostringstream line;
    line << std::string(size_t(std::max(traceDepth, 0)), ' ');
    line << prefix << rname << (isGuessing() ? "; [guessing]" : "; ");
    // Looking at a token can run the lexer, which may throw. The error is swallowed or printed
    // here so that tracing does not change the course of the parse.
    try {
        antlr::RefToken t = LT(1);
        line << t->getLine() << ":" << t->getColumn() << ": ";
    } catch (const antlr::ANTLRException&) {
    }
    for (int i = 1; i <= k; ++i) {
        if (i != 1)
            line << ", ";
        line << "LA(" << i << ")==";
        try {
            line << LT(i)->getText();
        } catch (const antlr::ANTLRException& e) {
            line << "[error: " << e.toString() << "]";
        }
    }
    QLOG_DEBUG(ParseJavaCode) << line.str();
}

void JavaParserBase::traceIn(const char* rname)
{
    traceDepth++;
    writeTraceLine("> ", rname);
}

void JavaParserBase::traceOut(const char* rname)
{
    writeTraceLine("< ", rname);
    traceDepth--;
}

bool JavaParserBase::isJspEndDelimiter(int) const
{
    return false;
}

// ---------------------------------------------------------------------------------------------
// Pending nodes

void JavaParserBase::pushPendingFrame()
{
    // frameClears runs parallel to frames and must grow and shrink with it. A fresh frame makes
    // the next replacePendingNode append.
    if (spareFrames.empty()) {
        frames.emplace_back();
    } else {
        frames.push_back(std::move(spareFrames.back()));
        spareFrames.pop_back();
    }
    frameClears.push_back(0);
    frameFresh = true;
}

void JavaParserBase::popPendingFrame()
{
    if (frames.size() > 1) {
        // The emptied frame keeps its storage for the next one: frames come and go with every
        // statement.
        frames.back().clear();
        spareFrames.push_back(std::move(frames.back()));
        frames.pop_back();
        frameClears.pop_back();
    }
    frameFresh = true;
}

void JavaParserBase::pushPendingNode(const antlr::RefAST& node)
{
    // While recoveryDepth is above 0, tokens are only being skipped, and nodes met there must not
    // enter the frame.
    if (recoveryDepth != 0 || !node)
        return;
    frames.back().push_back(node);
    frameFresh = false;
}

// Puts the node in place of the last pending one, as a growing construct takes over its earlier
// part, unless the frame is fresh: then the last node belongs to something finished and must stay.
// After truncation to [a], replacing with c gives [a, c], and replacing with d then gives [a, d].
void JavaParserBase::replacePendingNode(const antlr::RefAST& node)
{
    if (recoveryDepth != 0 || !node)
        return;
    auto& frame = frames.back();
    if (frameFresh || frame.empty()) {
        frame.push_back(node);
        frameFresh = false;
    } else {
        frame.back() = node;
    }
}

// Cuts the frame back to a size taken earlier with pendingFrameSize; a negative size means no cut.
// The nodes left are protected from the next replacement by the fresh flag.
void JavaParserBase::truncatePendingNodes(int savedSize)
{
    if (recoveryDepth != 0 || savedSize < 0)
        return;
    auto& frame = frames.back();
    if (frame.size() > static_cast<size_t>(savedSize))
        frame.resize(static_cast<size_t>(savedSize));
    frameFresh = true;
}

int JavaParserBase::pendingFrameSize() const
{
    return static_cast<int>(frames.back().size());
}

void JavaParserBase::clearCurrentPendingFrame()
{
    frames.back().clear();
    // Each clear gets a new stamp, so a frame that was emptied and filled again to the same size
    // can still be told from an untouched one.
    frameClears.back() = ++clearStamp;
    frameFresh = true;
}

// Records the state of the top frame for later comparison. Size alone would miss a replaced last
// node, so that node is kept too, and the stamp shows a clear in between. For an empty frame
// mark.back stays null.
JavaParserBase::PendingFrameMark JavaParserBase::pendingFrameMark() const
{
    PendingFrameMark mark;
    mark.depth = frames.size();
    mark.size = frames.back().size();
    mark.clears = frameClears.back();
    mark.fresh = frameFresh;
    if (!frames.back().empty())
        mark.back = frames.back().back();
    return mark;
}

// Repeats on the top frame a change noted before: an optional clear, the nodes appended, and the
// fresh flag as it was then. It writes to the frame directly, so recoveryDepth does not hold it
// back.
void JavaParserBase::replayPendingNodes(bool cleared, const std::vector<antlr::RefAST>& nodes, bool fresh)
{
    auto& frame = frames.back();
    if (cleared) {
        frame.clear();
        frameClears.back() = ++clearStamp;
    }
    frame.insert(frame.end(), nodes.begin(), nodes.end());
    frameFresh = fresh;
}

// Wraps every node of the top frame in its own SPLIT_ERROR_EXPR and chains the wrappers: [a, b]
// gives wrapper(a) followed by its sibling wrapper(b). An empty frame gives null. The frame itself
// is not emptied.
antlr::RefAST JavaParserBase::buildSplitErrorExpr()
{
    antlr::RefAST first;
    antlr::RefAST last;
    for (const antlr::RefAST& pending : frames.back()) {
        antlr::RefAST wrapper = astFactory->create(SPLIT_ERROR_EXPR, "SPLIT_ERROR_EXPR");
        // A partial subtree that already hangs in a tree (a finished part of the construct) is kept
        // as a copy: linking the same node a second time would give it two parents and can close a
        // cycle of counted references.
        TNode* t = asTNode(pending);
        antlr::RefAST node = (t && (t->getParent() || t->hasPreviousSibling())) ? astFactory->dupTree(pending) : pending;
        // The wrapper stands for this one node, so a sibling link left from an earlier list must
        // not bring further nodes in with it.
        node->setNextSibling(antlr::nullAST);
        wrapper->setFirstChild(node);
        if (last)
            last->setNextSibling(wrapper);
        else
            first = wrapper;
        last = wrapper;
    }
    return first;
}

void JavaParserBase::flushPendingNodes(antlr::ASTPair& currentAST)
{
    antlr::RefAST chain = buildSplitErrorExpr();
    if (chain)
        astFactory->addASTChild(currentAST, chain);
}

// Starts a nested construct with its own counter, recovery state and pending frame. The fresh flag
// is saved before pushPendingFrame, which overwrites it. Each call needs one popSavedFields, which
// takes the three values back in reverse order.
void JavaParserBase::pushSavedFields()
{
    recoveryStateStack.push_back(ltCounter);
    ltCounter = 0;
    recoveryStateStack.push_back(recoveryDepth);
    recoveryDepth = 0;
    recoveryStateStack.push_back(frameFresh ? 1 : 0);
    pushPendingFrame();
}

void JavaParserBase::popSavedFields()
{
    if (recoveryStateStack.size() < 3)
        return;
    popPendingFrame();
    // Must follow popPendingFrame, which sets the flag to true.
    frameFresh = recoveryStateStack.back() != 0;
    recoveryStateStack.pop_back();
    recoveryDepth = recoveryStateStack.back();
    recoveryStateStack.pop_back();
    ltCounter = recoveryStateStack.back();
    recoveryStateStack.pop_back();
}

// ---------------------------------------------------------------------------------------------
// Skipping

int JavaParserBase::getDelimiterType(int type) const
{
    // The codes steer the skipping loops: 0 is skipped, -1 opens a block, 2 closes one, 1 is a
    // comma, and 3 and 4 end the skip at any depth.
    switch (type) {
    case antlr::Token::EOF_TYPE: return 4;
    case COMMA: return 1;
    case LCURLY: return -1;
    case RCURLY: return 2;
    default: return isJspEndDelimiter(type) ? 3 : 0;
    }
}

// Stops in front of the delimiter without consuming it. An opening brace counts as one too, and
// end of input ends the loop.
void JavaParserBase::skipToDelimiter()
{
    while (getDelimiterType(LA(1)) == 0)
        consume();
}

// Skips to the comma or closing brace that belongs to the surrounding construct and leaves it
// unread. In "a { b, c } , d" the first comma is at depth 1 and is skipped; the second is at depth
// 0 and ends the skip. A closing brace without an opening one takes depth to -1 and ends it as
// well.
void JavaParserBase::skipBalancedBlock()
{
    int depth = 0;
    for (;;) {
        switch (getDelimiterType(LA(1))) {
        case 0:
            consume();
            break;
        case -1:
            ++depth;
            consume();
            break;
        case 2:
            if (--depth < 0)
                return;
            consume();
            break;
        case 1:
            if (depth == 0)
                return;
            consume();
            break;
        default: // end of input, JSP end delimiter
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Look-ahead tests

bool JavaParserBase::isStatementStart(int t)
{
    return isExpressionStart(t) || isModifierToken(t) || isStatementKeyword(t) || t == SEMI || t == AT
        || t == LCURLY || t == LITERAL_class;
}

bool JavaParserBase::isTypeParametersFollow(int t)
{
    return t == IDENT || t == LITERAL_extends || isBuiltInTypeToken(t) || t == LCURLY
        || t == LITERAL_implements;
}

bool JavaParserBase::isKeywordStatementStart(int t)
{
    return t == SEMI || t == LITERAL_synchronized || t == LCURLY || isStatementKeyword(t);
}

bool JavaParserBase::isCaseRestartToken(int t)
{
    if (t == LITERAL_synchronized)
        return true;
    return isModifierToken(t) || t == SEMI || t == AT || t == LCURLY || t == LITERAL_class
        || t == LITERAL_default || t == LITERAL_case || isStatementKeyword(t);
}

// The second token separates "@interface" and "class Name" from other uses of the first. An
// annotation such as "@Name" passes as well, while a definition led by a modifier does not.
bool JavaParserBase::isTypeDefinitionStart()
{
    const int t = LA(1);
    if (t != AT && t != LITERAL_class && t != LITERAL_interface && t != LITERAL_enum)
        return false;
    const int t2 = LA(2);
    return t2 == IDENT || t2 == LITERAL_interface;
}

bool JavaParserBase::isAnnotationArgumentsAhead()
{
    if (LA(1) != LPAREN)
        return false;
    const int t = LA(2);
    return isExpressionStart(t) || t == AT || t == LCURLY || t == RPAREN;
}

// "super(" and "this(" are calls, "super.x" and "this.x" are not. After a leading "<" only the
// first type argument is checked, not the call behind it.
bool JavaParserBase::isExplicitConstructorInvocationAhead()
{
    const int t = LA(1);
    if (t != LITERAL_super && t != LT_ && t != LITERAL_this)
        return false;
    const int t2 = LA(2);
    if (t == LT_)
        return t2 == IDENT || t2 == QUESTION || isBuiltInTypeToken(t2);
    return t2 == LPAREN;
}

// Looks at two tokens only, so true means that a declaration is possible: "a.b c" passes, but so
// do "a.b()" and "a < b". False does rule one out.
bool JavaParserBase::isLocalDeclarationStart()
{
    const int t = LA(1);
    if (!(isModifierToken(t) || t == IDENT || t == AT || isBuiltInTypeToken(t) || t == LITERAL_class))
        return false;
    const int t2 = LA(2);
    return isModifierToken(t2) || t2 == IDENT || t2 == AT || isBuiltInTypeToken(t2) || t2 == LITERAL_class
        || t2 == DOT || t2 == LBRACK || t2 == LT_;
}

bool JavaParserBase::isForInitDeclarationStart()
{
    const int t = LA(1);
    if (!(isModifierToken(t) || t == IDENT || t == AT || isBuiltInTypeToken(t)))
        return false;
    const int t2 = LA(2);
    return isModifierToken(t2) || t2 == IDENT || t2 == AT || isBuiltInTypeToken(t2) || t2 == DOT
        || t2 == LBRACK || t2 == LT_;
}

// Here final is the only modifier accepted, and only as the first token. The colon of the loop is
// not looked for, so a true answer still needs the full parse.
bool JavaParserBase::isForEachStart()
{
    const int t = LA(1);
    if (!(t == LITERAL_final || t == IDENT || t == AT || isBuiltInTypeToken(t)))
        return false;
    const int t2 = LA(2);
    return t2 == IDENT || t2 == DOT || t2 == AT || t2 == LBRACK || t2 == LT_ || isBuiltInTypeToken(t2);
}

bool JavaParserBase::isPlainForInitAhead()
{
    // "for (;", "for (int i = 0;" and "for (i = n;" are most loops: they go without the trial,
    // which would accept them. Near the nesting bound the trial decides, as it fails there.
    if (LA(1) == SEMI)
        return true;
    if (nestingDepth > MaxNestingDepth - 64)
        return false;
    unsigned int i = 1;
    if (isBuiltInTypeToken(LA(1)) && LA(2) == IDENT)
        i = 2;
    else if (LA(1) != IDENT)
        return false;
    // In "int i = 0;" the name is at 2, so the assignment is at 3, the value at 4 and the
    // semicolon at 5. In "i = n;" each stands one place earlier. Requiring the semicolon right
    // behind the value keeps out longer initialisers such as "i = n + 1", which return false and
    // are left to the trial.
    const int value = LA(i + 2);
    return LA(i + 1) == ASSIGN && (value == NUM_INT || value == IDENT) && LA(i + 3) == SEMI;
}

bool JavaParserBase::isCaseLabelAhead()
{
    const int t = LA(1);
    if (t != LITERAL_case && t != LITERAL_default)
        return false;
    const int t2 = LA(2);
    return t2 == COLON || isExpressionStart(t2);
}

bool JavaParserBase::isDeclarationAhead()
{
    const int t = LA(1);
    switch (t) {
    case LITERAL_final: case LITERAL_abstract: case LITERAL_strictfp: case AT: case LITERAL_private:
    case LITERAL_public: case LITERAL_protected: case LITERAL_transient: case LITERAL_native:
    case LITERAL_threadsafe: case LITERAL_volatile: case LITERAL_class:
        return true;
    // "static {" opens an initialiser block and "synchronized (" a statement, so these two words
    // need the token behind them.
    case LITERAL_static:
        return LA(2) != LCURLY;
    case LITERAL_synchronized:
        return LA(2) != LPAREN;
    case IDENT:
        return isQualifiedTypeDeclarationAhead();
    default:
        return isArrayTypedDeclarationAhead();
    }
}

// Checks from the second token on for pairs of brackets and then a name; the first token is not
// tested. For "int[][] x" the index goes 2, 4, 6 and finds the name at 6; for "int x" it finds it
// at 2 at once.
bool JavaParserBase::isArrayTypedDeclarationAhead()
{
    unsigned int i = 2;
    while (LA(i) == LBRACK && LA(i + 1) == RBRACK)
        i += 2;
    return LA(i) == IDENT;
}

// Tells a type argument from the right side of a comparison, with i at the token behind "<". In
// "List<String> x" the name is followed by ">" and passes; in "a < b + c" the plus fails it. SR
// and BSR count as closers because the ends of nested argument lists are read as one shift token.
bool JavaParserBase::isTypeArgumentAhead(unsigned int i)
{
    const int t = LA(i);
    if (t == QUESTION)
        return true;
    if (t == IDENT) {
        ++i;
        while (LA(i) == DOT && LA(i + 1) == IDENT)
            i += 2;
        if (LA(i) == LBRACK && LA(i + 1) == RBRACK)
            i += 2;
        const int n = LA(i);
        return n == LT_ || n == COMMA || n == GT || n == SR || n == BSR;
    }
    return isBuiltInTypeToken(t);
}

// Walks over a dotted name and then wants a type argument, or a name after optional brackets.
// "a.b.C[] x" goes past the dots to the bracket at 6 and finds x at 8; "a.b = 1" meets the
// assignment at 4 and fails.
bool JavaParserBase::isQualifiedTypeDeclarationAhead()
{
    if (LA(1) != IDENT)
        return false;
    unsigned int i = 1;
    for (;;) {
        ++i;
        const int t = LA(i);
        if (t == LT_)
            return isTypeArgumentAhead(i + 1);
        if (t == DOT) {
            ++i;
            if (LA(i) == IDENT)
                continue;
            return false;
        }
        while (LA(i) == LBRACK && LA(i + 1) == RBRACK)
            i += 2;
        return LA(i) == IDENT;
    }
}

// ---------------------------------------------------------------------------------------------
// Grammar helpers

bool JavaParserBase::noViableAlt()
{
    // Does not return: the bool result only lets the call stand inside a condition.
    throw antlr::NoViableAltException(LT(1), getFilename());
}

bool JavaParserBase::failDelimiter()
{
    throw antlr::SemanticException("handle->isValidDelimiter(handle->getDelimiterType(this, LA(1)))");
}

void JavaParserBase::addSkippedToken(antlr::ASTPair& skipped)
{
    // The node is made before matchNot, which consumes the token it is made from. While guessing,
    // no tree is built, but the token must be consumed all the same. End of input is refused with
    // an exception, so a skipping loop cannot run past it.
    if (!isGuessing())
        astFactory->addASTChild(skipped, astFactory->create(LT(1)));
    matchNot(antlr::Token::EOF_TYPE);
}

void JavaParserBase::trailingDotRecovery(antlr::ASTPair& currentAST)
{
    // A name ends in a dot: report the missing identifier, skip the dots and keep the name read
    // so far as the type's tree.
    reportError(antlr::MismatchedTokenException(getTokenNames(), getNumTokens(), LT(1), IDENT, false,
        getFilename()));
    // Keeps nodes out of the pending frame while the dots are skipped, as the frame is turned into
    // the tree right after.
    recoveryDepth++;
    while (LA(1) == DOT)
        consume();
    recoveryDepth--;
    antlr::RefAST chain = buildSplitErrorExpr();
    if (chain)
        chain->setNextSibling(antlr::nullAST);
    currentAST.root = chain;
    currentAST.child = chain;
}

// A trial parse builds no trees, so there is nothing to copy and null is returned. The same holds
// for copyList, which also copies the siblings that follow.
antlr::RefAST JavaParserBase::copyTree(const antlr::RefAST& t)
{
    if (isGuessing())
        return antlr::RefAST();
    return astFactory->dupTree(t);
}

antlr::RefAST JavaParserBase::copyList(const antlr::RefAST& t)
{
    if (isGuessing())
        return antlr::RefAST();
    return astFactory->dupList(t);
}

void JavaParserBase::markTrees(const antlr::RefAST& mods, const antlr::RefAST& type)
{
    if (TNode* m = parserNode(mods))
        m->markSubtree(true);
    if (TNode* t = parserNode(type))
        t->markSubtree(true);
}

int JavaParserBase::startLineOf(const antlr::RefAST& node)
{
    TNode* n = parserNode(node);
    return n ? n->getStartLine() : 0;
}

// ---------------------------------------------------------------------------------------------
// Token ranges

void JavaParserBase::markTokenRangeStart(TokenRange& range, bool atPrevious)
{
    // Made at every statement and expression: the queue's tokens are taken as they are, without
    // the copies LT and previousToken return.
    static const antlr::RefToken none;
    if (atPrevious) {
        range.start = head > 0 ? queue[head - 1].token : none;
        range.second = none;
    } else {
        // The next token may not have been read yet. Until the range is closed, second holds the
        // token before the start, which later shows whether anything was consumed.
        if (queue.size() < head + 1)
            fill(1);
        range.start = queue[head].token;
        range.second = head > 0 ? queue[head - 1].token : none;
    }
}

void JavaParserBase::beginTokenRange(TokenRange& range, bool atPrevious)
{
    range.clear();
    markTokenRangeStart(range, atPrevious);
}

// Turns second from the token before the start into the end token. If the last consumed token is
// still the same, nothing was read since the start and the range gets the empty marker. For "; b"
// started at b, the end is b once it is consumed, and the empty marker before that.
void JavaParserBase::setTokenRangeEnd(TokenRange& range)
{
    antlr::RefToken prev = previousToken();
    range.second = (prev == range.second || !prev) ? emptyRangeToken() : prev;
}

// Sets the range on the node and leaves the range object unchanged, so one start can serve several
// nodes. With atNext the end is the next unread token, and the test for an empty range does not
// apply.
void JavaParserBase::closeTokenRange(TokenRange& range, const antlr::RefAST& node, bool atNext)
{
    antlr::RefToken end = atNext ? LT(1) : previousToken();
    if (!atNext && (end == range.second || !end))
        end = emptyRangeToken();
    if (TNode* n = parserNode(node))
        n->setTokenRange(range.start, end);
}

void JavaParserBase::applyTokenRange(antlr::RefAST node, const TokenRange& range)
{
    if (TNode* n = parserNode(node))
        n->setTokenRange(range.start, range.second);
}

void JavaParserBase::setNodeTokenRange(antlr::RefAST node, antlr::RefToken start, antlr::RefToken end)
{
    if (TNode* n = parserNode(node))
        n->setTokenRange(start, end);
}

// ---------------------------------------------------------------------------------------------
// Trees

antlr::RefAST JavaParserBase::makeTree(int type, const char* text, std::initializer_list<antlr::RefAST> children)
{
    antlr::RefAST root = astFactory->create(type, text);
    TNode* tail = nullptr;
    // Null children are passed over, and a child may bring a chain of siblings: a, null, b with
    // sibling c, and d become the children a, b, c, d.
    for (const antlr::RefAST& child : children) {
        if (!child)
            continue;
        if (!tail) {
            parserNode(root)->linkFirstChild(child);
        } else {
            // Behind the last sibling of the child before (the chase is left out after the last
            // child, where nothing follows).
            while (TNode* next = tail->nextSiblingNode())
                tail = next;
            tail->linkNextSibling(child);
        }
        tail = parserNode(child);
    }
    return root;
}

// ---------------------------------------------------------------------------------------------
// Binary expressions

int JavaParserBase::binaryOperatorPrecedence(int type)
{
    // A smaller number binds tighter. 0 marks a token that is no binary operator.
    switch (type) {
    case STAR: case DIV: case MOD: return 2;
    case PLUS: case MINUS: return 3;
    case SL: case SR: case BSR: return 4;
    case LT_: case GT: case LE: case GE: case LITERAL_instanceof: return 5;
    case EQUAL: case NOT_EQUAL: return 6;
    case BAND: return 7;
    case BXOR: return 8;
    case BOR: return 9;
    case LAND: return 10;
    case LOR: return 11;
    default: return 0;
    }
}

namespace {

// Needs two operands and one operator. The right operand was pushed last, so it comes off first.
// The finished operator goes back as an operand for the next reduction.
void reduceOperatorStack(std::vector<antlr::RefAST>& operands, std::vector<antlr::RefAST>& operators)
{
    antlr::RefAST right = operands.back();
    operands.pop_back();
    antlr::RefAST left = operands.back();
    operands.pop_back();
    antlr::RefAST op = operators.back();
    operators.pop_back();
    op->setFirstChild(left);
    left->setNextSibling(right);
    operands.push_back(op);
}

} // namespace

namespace {

// The lists of the expression builder, kept per thread and reused: most expressions are short and
// were paying for three growing vectors each. Emptied when a build ends, so they keep no node alive.
struct BinaryExpressionLists
{
    std::vector<antlr::RefAST> list;
    std::vector<antlr::RefAST> operands;
    std::vector<antlr::RefAST> operators;
    bool busy = false;
};

thread_local BinaryExpressionLists binaryExpressionLists;

class BinaryExpressionListsLease
{
public:
    // A build that starts while another one on the same thread holds the shared lists gets its
    // own, so the two do not mix.
    BinaryExpressionListsLease()
        : shared(!binaryExpressionLists.busy)
        , lists(shared ? binaryExpressionLists : own)
    {
        lists.busy = true;
    }
    ~BinaryExpressionListsLease()
    {
        lists.list.clear();
        lists.operands.clear();
        lists.operators.clear();
        lists.busy = false;
    }
    BinaryExpressionListsLease(const BinaryExpressionListsLease&) = delete;
    BinaryExpressionListsLease& operator=(const BinaryExpressionListsLease&) = delete;

private:
    BinaryExpressionLists own;
    // Must stay declared before lists: members are initialised in order of declaration, and lists
    // is bound according to shared.
    bool shared;

public:
    BinaryExpressionLists& lists;
};

} // namespace

// Expects operands at even places and operators at odd ones, linked as siblings. For "a + b * c"
// the tighter "*" does not reduce the waiting "+", so at the end "*" takes b and c first, and then
// "+" takes a and that product. A null or single node is returned as it is.
antlr::RefAST JavaParserBase::buildBinaryExpression(antlr::RefAST first)
{
    if (!first || !first->getNextSibling())
        return first;
    BinaryExpressionListsLease lease;
    // Cut the list from its end, so that each cut meets a one-node tail.
    std::vector<antlr::RefAST>& list = lease.lists.list;
    for (antlr::RefAST node = first; node; node = node->getNextSibling())
        list.push_back(node);
    // The list holds a counted reference to each node, so cutting the links frees none. The links
    // have to go because the nodes get new siblings in the tree.
    for (size_t i = list.size(); i-- > 0;)
        list[i]->setNextSibling(antlr::nullAST);
    std::vector<antlr::RefAST>& operands = lease.lists.operands;
    std::vector<antlr::RefAST>& operators = lease.lists.operators;
    for (size_t i = 0; i < list.size(); ++i) {
        const antlr::RefAST& node = list[i];
        if (i % 2 == 0) {
            operands.push_back(node);
        } else {
            const int c = binaryOperatorPrecedence(node->getType());
            // Equal precedence reduces as well, which groups to the left: at the second minus of
            // "a - b - c" the first has 3 <= 3 and becomes the left operand.
            while (!operators.empty() && operands.size() >= 2
                && binaryOperatorPrecedence(operators.back()->getType()) <= c)
                reduceOperatorStack(operands, operators);
            operators.push_back(node);
        }
    }
    // A list broken by an error may end with an operator; keep it as an operand so nothing is lost.
    while (operands.size() <= operators.size() && !operators.empty()) {
        operands.push_back(operators.back());
        operators.pop_back();
    }
    while (!operators.empty() && operands.size() >= 2)
        reduceOperatorStack(operands, operators);
    // The top of the stack is the result. For the broken input "a +" the operands end as a and
    // "+", so "+" is returned with a as its sibling.
    antlr::RefAST result = operands.back();
    // Leftover operands (two operands in a row after an error) stay as siblings of the result.
    for (size_t i = operands.size() - 1; i-- > 0;) {
        operands[i]->setNextSibling(antlr::nullAST);
    }
    if (operands.size() > 1) {
        antlr::RefAST last = result;
        for (size_t i = 0; i + 1 < operands.size(); ++i) {
            last->setNextSibling(operands[i]);
            last = operands[i];
        }
    }
    return result;
}
