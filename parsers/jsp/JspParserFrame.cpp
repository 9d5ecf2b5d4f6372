#include "parsers/jsp/JspParserFrame.h"

#include "parsers/java/TNode.h"
#include "parsers/jsp/JspElementIndex.h"
#include "parsers/jsp/JspLexerFrame.h"
#include "parsers/jsp/JspTokenGate.h"

#include <antlr/MismatchedTokenException.hpp>
#include <antlr/NoViableAltException.hpp>
#include <antlr/TokenBuffer.hpp>

#include <algorithm>

void JspParserFrame::initJspParserInput(JspLexerFrame* jspLexer, JspTokenGate* tokenGate, JspElementIndex* elementIndex)
{
    lexer = jspLexer;
    gate = tokenGate;
    index = elementIndex;
    lexer->setJspParser(this);
    pageInputState = inputState;
    // Its own guessing level: a block parsed while the scriptlet code is being guessed over is
    // parsed for real.
    blockInputState = antlr::ParserSharedInputState(new antlr::ParserInputState(new antlr::TokenBuffer(*lexer)));
}

bool JspParserFrame::isJspEndDelimiter(int type) const
{
    return type == JSPTokenTypes::VIRTUAL_JSP_CODE_END || type == JSPTokenTypes::JSP_CODE_END;
}

void JspParserFrame::statementEnded(const antlr::RefToken& end)
{
    JavaParserBase::statementEnded(end);
    if (placeholderEnds.empty() || !end)
        return;
    const auto found = placeholderEnds.find(end.get());
    if (found == placeholderEnds.end())
        return;
    const antlr::RefToken at = found->second.scriptletEnd;
    placeholderEnds.erase(found);
    reportMissingSemicolonAt(at);
}

namespace {

using Position = std::pair<int, int>;

Position placeOf(const antlr::RefToken& token)
{
    return {token->getLine(), token->getColumn()};
}

// A token that can end an operand, or a jump without its label or value: a statement that stops
// on it lacks only its ';' when the next token cannot go on with it.
bool endsStatementButItsSemicolon(int type)
{
    switch (type) {
    case JSPTokenTypes::LITERAL_break:
    case JSPTokenTypes::LITERAL_continue:
    case JSPTokenTypes::LITERAL_return:
    case JSPTokenTypes::IDENT:
    case JSPTokenTypes::NUM_INT:
    case JSPTokenTypes::NUM_LONG:
    case JSPTokenTypes::NUM_FLOAT:
    case JSPTokenTypes::NUM_DOUBLE:
    case JSPTokenTypes::CHAR_LITERAL:
    case JSPTokenTypes::STRING_LITERAL:
    case JSPTokenTypes::LITERAL_true:
    case JSPTokenTypes::LITERAL_false:
    case JSPTokenTypes::LITERAL_null:
    case JSPTokenTypes::LITERAL_this:
    case JSPTokenTypes::LITERAL_super:
    case JSPTokenTypes::LITERAL_class:
    case JSPTokenTypes::RPAREN:
    case JSPTokenTypes::RBRACK:
    case JSPTokenTypes::INC:
    case JSPTokenTypes::DEC:
        return true;
    default:
        return false;
    }
}

} // namespace

void JspParserFrame::reportMissingSemicolonAt(const antlr::RefToken& scriptletEnd)
{
    if (errorList)
        errorList->push_back({scriptletEnd,
            antlr::MismatchedTokenException(getTokenNames(), getNumTokens(), scriptletEnd, SEMI, false, getFilename()).getMessage()});
}

void JspParserFrame::reportError(const antlr::RecognitionException& ex)
{
    const antlr::RefToken at = cutOffStatementEnd(ex);
    if (at)
        reportMissingSemicolonAt(at);
    else
        JavaParserBase::reportError(ex);
}

antlr::RefToken JspParserFrame::cutOffStatementEnd(const antlr::RecognitionException& ex)
{
    if (joinedEnds.empty() || onBlockInput)
        return antlr::nullToken;
    const auto* mismatch = dynamic_cast<const antlr::MismatchedTokenException*>(&ex);
    const bool noViableAlt = dynamic_cast<const antlr::NoViableAltException*>(&ex) != nullptr;
    if (!mismatch && !noViableAlt)
        return antlr::nullToken;
    // The look-ahead is read first: reading it may run the page's block loop, which adds ends.
    const antlr::RefToken previous = previousToken();
    const antlr::RefToken next = LT(1);
    const antlr::RefToken after = noViableAlt ? LT(2) : antlr::nullToken;
    if (!next)
        return antlr::nullToken;
    // The first scriptlet end behind `token`, when `behind` stands behind it too.
    const size_t none = joinedEnds.size();
    const auto endBetween = [this, none](const antlr::RefToken& token, const antlr::RefToken& behind) {
        const auto end = std::upper_bound(joinedEnds.begin(), joinedEnds.end(), placeOf(token),
            [](const Position& p, const antlr::RefToken& e) { return p < placeOf(e); });
        return end != joinedEnds.end() && !(placeOf(behind) < placeOf(*end)) ? size_t(end - joinedEnds.begin()) : none;
    };
    size_t end = none;
    if (mismatch) {
        // The parse stopped on the first token behind a scriptlet's end, where a ';' was due.
        if (previous && mismatch->expecting == SEMI && mismatch->mismatchType == antlr::MismatchedTokenException::TOKEN)
            end = endBetween(previous, next);
    } else {
        // The statement stopped on a token that ends it but for its ';', and the token behind
        // the scriptlet's end cannot go on with it: the parse stopped on that token, or on the
        // last one before the end when the token behind decided.
        const bool previousEnds = previous && endsStatementButItsSemicolon(previous->getType());
        if (previousEnds)
            end = endBetween(previous, next);
        else if (after && endsStatementButItsSemicolon(next->getType()))
            end = endBetween(next, after);
    }
    if (end == none)
        return antlr::nullToken;
    const antlr::RefToken found = joinedEnds[end];
    joinedEnds.erase(joinedEnds.begin() + std::ptrdiff_t(end));
    return found;
}

void JspParserFrame::appendPlaceholder(const antlr::RefToken& placeholder)
{
    if (scriptletEnd) {
        placeholderEnds[placeholder.get()] = {placeholder, scriptletEnd};
        scriptletEnd = antlr::nullToken;
    }
    appendToken(placeholder);
    placeholdersMade = true;
}

void JspParserFrame::useBlockInput()
{
    swapTokenQueue(otherQueue);
    inputState = blockInputState;
    onBlockInput = true;
    gate->setBlockInput(true);
}

void JspParserFrame::usePageInput()
{
    if (!onBlockInput)
        return;
    swapTokenQueue(otherQueue);
    // The gate's end-of-input look-ahead goes with the block; the storage stays for the next one.
    otherQueue.queue.clear();
    otherQueue.head = 0;
    otherQueue.base = 0;
    otherQueue.markers = 0;
    inputState = pageInputState;
    onBlockInput = false;
    gate->setBlockInput(false);
}

namespace {

// The texts of the ';' tokens that stand for page elements in the scriptlet code.
constexpr const char* ExpressionPlaceholder = "<%=";
constexpr const char* TextPlaceholder = "%>";

} // namespace

void JspParserFrame::nextJspBlock()
{
    for (;;) {
        scriptletOpen = false;
        inExpressionBlock = false;
        const int textLine = lexer->getLine();
        const int textColumn = lexer->getColumn();
        bool sawText = false;
        lexer->skipTemplateText(codeSeen ? &sawText : nullptr);
        // No page text stands behind the scriptlet that ended last: the next scriptlet or the
        // page's end goes on with its code, which must have ended its last statement there.
        if (scriptletEnd && !sawText && (!blockOpener || blockOpener->getText().size() < 3)) {
            joinedEnds.push_back(scriptletEnd);
            scriptletEnd = antlr::nullToken;
        }
        if (sawText) {
            // Page text is a statement of the servlet method: a braceless if or loop before it
            // takes it as its body.
            appendPlaceholder(lexer->makeStatementPlaceholder(textLine, textColumn, TextPlaceholder));
        }
        if (!blockOpener || blockOpener->getType() != JSPTokenTypes::JSP_CODE_BEGIN)
            return;
        if (tokenRecord)
            tokenRecord->push_back(blockOpener);
        antlr::RefAST element = index ? index->registerOpener(blockOpener) : antlr::nullAST;
        checkKillThread(); // each block is a cancellation point, a long page of small blocks too
        const std::string text = blockOpener->getText();
        if (text.size() < 3) {
            // Scriptlets that follow one another make one code: nothing stands between them.
            scriptletEnd = antlr::nullToken;
            scriptletOpen = true;
            codeSeen = true;
            return;
        }
        useBlockInput();
        bool expressionRead = false;
        try {
            returnASTRef() = antlr::nullAST;
            switch (text[2]) {
            case '!':
                inDeclarationBlock = true;
                jspDeclarationBlock();
                inDeclarationBlock = false;
                declarationTrees.push_back(returnASTRef());
                break;
            case '=':
                inExpressionBlock = true;
                jspExpressionBlock();
                inExpressionBlock = false;
                expressionRead = true;
                break;
            case '@':
                readDirectiveBlock();
                break;
            default:
                break;
            }
        } catch (...) {
            inDeclarationBlock = false;
            usePageInput();
            throw;
        }
        if (element && returnASTRef())
            element->addChild(returnASTRef());
        usePageInput();
        if (expressionRead)
            placeExpression(returnASTRef(), blockOpener);
    }
}

void JspParserFrame::placeExpression(const antlr::RefAST& expression, const antlr::RefToken& opener)
{
    // On the page's own list for now (a block's list may yet be dropped by a recovery), and a
    // statement in the scriptlet code where the servlet has it; the parse's end puts it there.
    if (!unitAST || !expression)
        return;
    astFactory->addASTChild(*unitAST, expression);
    const std::pair<int, int> at{opener->getLine(), opener->getColumn()};
    placedExpressions.push_back({expression, at});
    appendPlaceholder(lexer->makeStatementPlaceholder(at.first, at.second, ExpressionPlaceholder));
}

namespace {

Position startOf(const TNode* node)
{
    return node->hasRangeStart() ? Position{node->getStartLine(), node->getStartColumn()}
                                 : Position{node->getLine(), node->getColumn()};
}

bool spans(const TNode* node, Position at)
{
    return node->hasTokenRange() && startOf(node) <= at && at <= Position{node->getEndLine(), node->getEndColumn()};
}

// The innermost statement list below `node` that holds `at`: a braced block by its range, the
// list of a switch's case group by the labels before and after.
TNode* innermostList(const TNode* node, Position at)
{
    const TNode* caseGroup = nullptr;
    for (TNode* c = node->firstChildNode(); c; c = c->nextSiblingNode()) {
        if (c->getType() == JSPTokenTypes::CASE_GROUP) {
            const TNode* label = c->firstChildNode();
            if (label && startOf(label) < at)
                caseGroup = c;
        } else if (spans(c, at)) {
            TNode* deeper = innermostList(c, at);
            return deeper || c->getType() != JSPTokenTypes::SLIST ? deeper : c;
        }
    }
    if (!caseGroup)
        return nullptr;
    TNode* list = caseGroup->firstChildNode();
    while (list && list->getType() != JSPTokenTypes::SLIST)
        list = list->nextSiblingNode();
    if (!list)
        return nullptr;
    TNode* deeper = innermostList(list, at);
    return deeper ? deeper : list;
}

std::vector<antlr::RefAST> childrenOf(const TNode* list)
{
    size_t count = 0;
    for (const TNode* c = list->firstChildNode(); c; c = c->nextSiblingNode())
        ++count;
    std::vector<antlr::RefAST> children;
    children.reserve(count);
    for (antlr::RefAST c = list->getFirstChild(); c; c = c->getNextSibling())
        children.push_back(c);
    return children;
}

void relink(TNode* list, const std::vector<antlr::RefAST>& children)
{
    // Cut without a walk, then joined from the front: each link then walks one node (a link sets
    // the parent of every node after it). Unlinking with a link would also clear the parents of
    // the nodes a child was followed by before: for a child taken from another list, those are
    // that list's nodes, which would lose their parent.
    for (const antlr::RefAST& c : children)
        static_cast<TNode*>(c.get())->detachNextSibling();
    for (size_t i = 0; i + 1 < children.size(); ++i)
        children[i]->setNextSibling(children[i + 1]);
    list->setFirstChild(children.empty() ? antlr::nullAST : children.front());
}

// Puts `expressions` (in page order) among the children of `list` by their places; children
// without a place keep theirs.
void mergeByPlace(TNode* list, const std::vector<antlr::RefAST>& expressions)
{
    if (expressions.empty())
        return;
    std::vector<antlr::RefAST> ordered;
    size_t m = 0;
    for (const antlr::RefAST& c : childrenOf(list)) {
        const Position at = startOf(static_cast<const TNode*>(c.get()));
        while (m < expressions.size() && at.first > 0 && startOf(static_cast<const TNode*>(expressions[m].get())) < at)
            ordered.push_back(expressions[m++]);
        ordered.push_back(c);
    }
    ordered.insert(ordered.end(), expressions.begin() + std::ptrdiff_t(m), expressions.end());
    relink(list, ordered);
}

} // namespace

namespace {

// The expressions still to be placed, by the places of their openers: a table in page order
// (expressions are read in page order) that placed ones leave by a mark.
class MovingExpressions
{
public:
    void add(Position at, const antlr::RefAST& tree) { entries.push_back({at, tree, false}); }
    // In order of place; of two at one place the first added stays.
    void seal()
    {
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.at < b.at; });
        entries.erase(std::unique(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.at == b.at; }),
            entries.end());
    }
    bool has(Position at) const { return find(at) != nullptr; }
    // Gives the expression of the place and takes it from the table; null when there is none.
    antlr::RefAST take(Position at)
    {
        Entry* e = const_cast<Entry*>(find(at));
        if (!e)
            return antlr::nullAST;
        e->taken = true;
        return e->tree;
    }

private:
    struct Entry
    {
        Position at;
        antlr::RefAST tree;
        bool taken;
    };
    const Entry* find(Position at) const
    {
        auto it = std::lower_bound(entries.begin(), entries.end(), at, [](const Entry& e, Position p) { return e.at < p; });
        return it != entries.end() && it->at == at && !it->taken ? &*it : nullptr;
    }
    std::vector<Entry> entries;
};

bool isPlaceholder(const TNode* node, const char* text)
{
    return node->getType() == JSPTokenTypes::EMPTY_STAT && node->getText() == text;
}

// Puts the expressions (by the places of their openers) in place of the statements that stand
// for them among the children of `node`, drops the statements that stand for page text in a
// statement list and makes those left (a body) plain empty statements. Placed expressions leave
// `expressions`. With dropCut the children marked as cut go too.
void replacePlaceholderChildren(TNode* node, MovingExpressions& expressions, bool dropCut)
{
    const bool isList = node->getType() == JSPTokenTypes::SLIST;
    const std::vector<antlr::RefAST> old = childrenOf(node);
    std::vector<antlr::RefAST> children;
    children.reserve(old.size());
    bool changed = false;
    for (const antlr::RefAST& c : old) {
        TNode* child = static_cast<TNode*>(c.get());
        if (dropCut && child->isCut()) {
            changed = true;
            continue;
        }
        if (isPlaceholder(child, ExpressionPlaceholder)) {
            if (antlr::RefAST e = expressions.take(Position{child->getLine(), child->getColumn()})) {
                children.push_back(std::move(e));
                changed = true;
                continue;
            }
        } else if (!isPlaceholder(child, TextPlaceholder)) {
            children.push_back(c);
            continue;
        }
        if (isList) {
            changed = true;
            continue;
        }
        child->setText(";");
        children.push_back(c);
    }
    if (changed)
        relink(node, children);
}

// Replaces the placeholders below root. The children of root marked as cut leave it in the same
// pass (root is the first node taken, before any expression moves) and are not looked into.
void replacePlaceholders(TNode* root, MovingExpressions& expressions)
{
    // Without recursion: expression trees nest deeply.
    std::vector<TNode*> pending{root};
    while (!pending.empty()) {
        TNode* node = pending.back();
        pending.pop_back();
        const bool atRoot = node == root;
        bool found = false;
        for (TNode* c = node->firstChildNode(); c; c = c->nextSiblingNode()) {
            if (atRoot && c->isCut()) {
                found = true;
                continue;
            }
            found = found || c->getType() == JSPTokenTypes::EMPTY_STAT;
            if (c->firstChildNode())
                pending.push_back(c);
        }
        if (found)
            replacePlaceholderChildren(node, expressions, atRoot);
    }
}

} // namespace

void JspParserFrame::placeExpressionsInBlocks(const antlr::RefAST& tree)
{
    // An expression joins the statement list that is open when the lexer reaches it, and the
    // look-ahead reaches it early or late: inside a block that is not open yet, or still inside
    // one that has ended. Each is taken out and put in place of the statement that stood for it
    // in the scriptlet code, or, when a recovery took that one, into the innermost block that
    // holds its place, in page order among the statements there.
    std::vector<PlacedExpression> expressions;
    expressions.swap(placedExpressions);
    TNode* root = static_cast<TNode*>(tree.get());
    if (!root || root->getType() != JSPTokenTypes::SLIST || (expressions.empty() && !placeholdersMade))
        return;
    std::vector<TNode*> lists;
    for (const PlacedExpression& e : expressions) {
        TNode* node = static_cast<TNode*>(e.tree.get());
        node->setCut(true);
        TNode* parent = node->getParent();
        if (parent && parent->getType() == JSPTokenTypes::SLIST && std::find(lists.begin(), lists.end(), parent) == lists.end())
            lists.push_back(parent);
    }
    // Only the expressions that hang in a list of the tree move (one a failed statement took
    // with it stays where it is).
    MovingExpressions moving;
    for (const PlacedExpression& e : expressions) {
        const TNode* parent = static_cast<TNode*>(e.tree.get())->getParent();
        if (parent && std::find(lists.begin(), lists.end(), parent) != lists.end())
            moving.add(e.opener, e.tree);
    }
    moving.seal();
    for (TNode* list : lists) {
        // The page's list lets its expressions go while its placeholders are replaced.
        if (list == root && placeholdersMade)
            continue;
        std::vector<antlr::RefAST> kept;
        for (const antlr::RefAST& c : childrenOf(list))
            if (!static_cast<TNode*>(c.get())->isCut())
                kept.push_back(c);
        relink(list, kept);
    }
    if (placeholdersMade)
        replacePlaceholders(root, moving);
    for (const PlacedExpression& e : expressions)
        static_cast<TNode*>(e.tree.get())->setCut(false);

    // Most often every expression has found its statement by now.
    if (std::none_of(expressions.begin(), expressions.end(), [&moving](const PlacedExpression& e) { return moving.has(e.opener); }))
        return;
    const std::vector<antlr::RefAST> statements = childrenOf(root);
    std::vector<antlr::RefAST> atPageLevel;
    for (const PlacedExpression& placed : expressions) {
        if (!moving.has(placed.opener))
            continue;
        const antlr::RefAST& e = placed.tree;
        const Position at = startOf(static_cast<const TNode*>(e.get()));
        // The last page-level statement that starts before the place; its block may hold it.
        auto after = std::upper_bound(statements.begin(), statements.end(), at, [](Position p, const antlr::RefAST& c) {
            return p < startOf(static_cast<const TNode*>(c.get()));
        });
        TNode* target = nullptr;
        if (after != statements.begin()) {
            const TNode* statement = static_cast<const TNode*>((after - 1)->get());
            if (spans(statement, at))
                target = innermostList(statement, at);
        }
        if (target)
            mergeByPlace(target, {e});
        else
            atPageLevel.push_back(e);
    }
    mergeByPlace(root, atPageLevel);
}

bool JspParserFrame::handleJspCodeEnd()
{
    if (scriptletOpen) {
        // The page text or expression that follows stands for a statement of its own: the
        // scriptlet's last statement must have ended before it.
        scriptletEnd = lexer->makeVirtualCodeEnd();
        nextJspBlock();
        return true;
    }
    // The end of an expression or a declaration comes first as a token of the block (an
    // expression, an initializer, may stand before it), then as the block's end.
    if (inExpressionBlock || inDeclarationBlock) {
        antlr::RefToken end = lexer->makeVirtualCodeEnd();
        if (tokenRecord)
            tokenRecord->push_back(end);
        appendToken(end);
    }
    return false;
}

void JspParserFrame::reportStrayBrace()
{
    reportError(antlr::NoViableAltException(LT(1), getFilename()));
}

void JspParserFrame::reportMissingBlockEnd(int type)
{
    reportError(antlr::MismatchedTokenException(getTokenNames(), getNumTokens(), LT(1), type, false, getFilename()));
}

void JspParserFrame::skipToBlockEnd(int type)
{
    while (LA(1) != type && LA(1) != JSPTokenTypes::JSP_CODE_END && LA(1) != EOF_TYPE)
        consume();
    while (LA(1) != JSPTokenTypes::JSP_CODE_END && LA(1) != EOF_TYPE)
        consume();
    if (LA(1) == EOF_TYPE)
        reportMissingBlockEnd(type);
    else
        consume();
}

antlr::RefAST JspParserFrame::readDirectiveNode()
{
    antlr::RefToken directive = lexer->readJspDirective();
    directiveTokens.push_back(directive);
    if (tokenRecord)
        tokenRecord->push_back(directive);
    antlr::RefAST node(new TNode);
    node->initialize(directive);
    return node;
}
