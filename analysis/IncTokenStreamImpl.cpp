#include "analysis/IncTokenStreamImpl.h"

#include "analysis/IncToken.h"
#include "analysis/JavaLexerContext.h"
#include "analysis/TextSnapshot.h"
#include "foundation/Log.h"
#include "parsers/java/JavaToken.h"
#include "parsers/java/TNode.h"

#include "grammars/JavaLexer.hpp"

#include <antlr/CharInputBuffer.hpp>

#include <algorithm>
#include <climits>
#include <mutex>

namespace {

void traceToLog(const std::string& line)
{
    QLOG_DEBUG(ParseJavaCode) << line;
}

std::mutex traceMutex;
IncTokenStreamImpl::TraceSink& traceSink()
{
    static IncTokenStreamImpl::TraceSink sink = traceToLog;
    return sink;
}

IncToken* inc(const antlr::RefToken& token)
{
    return static_cast<IncToken*>(token.get());
}

int tokenEnd(const antlr::RefToken& token)
{
    return inc(token)->getOffset() + static_cast<int>(token->getText().size());
}

bool sameToken(const antlr::RefToken& a, const antlr::RefToken& b)
{
    return a->getType() == b->getType() && a->getText() == b->getText();
}

bool bracesBalanced(const std::vector<antlr::RefToken>& list, int open, int close)
{
    int depth = 0;
    for (const antlr::RefToken& t : list) {
        if (t->getType() == open) {
            ++depth;
        } else if (t->getType() == close) {
            if (--depth < 0)
                return false;
        }
    }
    return depth == 0;
}

// Gives tokens of increasing offsets the line and column of their offset in the text. The lexer
// counts them itself, but it loses count of line ends in some broken code (the skipped rest of a
// broken exponent), and tokens kept across edits would carry such a miscount on for good.
class PositionWalker
{
public:
    explicit PositionWalker(const TextSnapshot& text) : text(text) {}

    void place(IncToken* token)
    {
        const int at = token->getOffset();
        if (line < 0 || at < position || at >= nextLineStart) {
            line = text.lineFromPosition(at);
            const std::vector<int>& starts = text.lineStarts();
            position = starts[static_cast<size_t>(line)];
            nextLineStart = static_cast<size_t>(line) + 1 < starts.size() ? starts[static_cast<size_t>(line) + 1] : INT_MAX;
            column = 0;
        }
        column = text.advanceColumn(column, position, at);
        position = at;
        if (token->getLine() != line + 1 || token->getColumn() != column + 1) {
            token->setLine(line + 1);
            token->setColumn(column + 1);
            IncToken::notePlacementChange();
        }
    }

private:
    const TextSnapshot& text;
    int line = -1;
    int position = 0;
    int nextLineStart = 0;
    int column = 0;
};

// Lets the lexer's reports of one re-lex go to a list (not to standard error) while it lasts.
class LexerFaultCapture
{
public:
    LexerFaultCapture(LexerContext& lexer, std::vector<ParseErrorRecord>& list, std::vector<IncTokenStreamImpl::LexerFault>& taken)
        : lexer(lexer)
    {
        list.clear();
        taken.clear();
        lexer.setErrorList(&list);
    }
    ~LexerFaultCapture() { lexer.setErrorList(nullptr); }
    LexerFaultCapture(const LexerFaultCapture&) = delete;
    LexerFaultCapture& operator=(const LexerFaultCapture&) = delete;

private:
    LexerContext& lexer;
};

} // namespace

IncEdit IncEdit::followedBy(const IncEdit& next) const
{
    if (isEmpty())
        return next;
    if (next.isEmpty())
        return *this;
    // This change's end as a position of the text after `next`.
    int end = start + length;
    const int nextOldEnd = next.start + next.length - next.difference;
    if (end >= nextOldEnd)
        end += next.difference;
    else if (end > next.start)
        end = next.start + next.length;
    IncEdit out;
    out.start = std::min(start, next.start);
    out.length = std::max(end, next.start + next.length) - out.start;
    out.difference = difference + next.difference;
    return out;
}

IncTokenStreamImpl::IncTokenStreamImpl()
{
    // Nodes made from the document's tokens follow their positions when a re-lex shifts them.
    TNode::setSourceTokenTest([](const antlr::Token* token) { return dynamic_cast<const IncToken*>(token) != nullptr; });
}

IncTokenStreamImpl::~IncTokenStreamImpl()
{
    // Trees of earlier parses may hold the tokens on: they keep their places on their own.
    runs.release(tokens);
}

void IncTokenStreamImpl::setTraceSink(TraceSink sink)
{
    std::lock_guard<std::mutex> lock(traceMutex);
    traceSink() = std::move(sink);
}

void IncTokenStreamImpl::setTraceToLog()
{
    setTraceSink(traceToLog);
}

void IncTokenStreamImpl::trace(const std::string& line)
{
    std::lock_guard<std::mutex> lock(traceMutex);
    if (traceSink())
        traceSink()(line);
}

void IncTokenStreamImpl::clear()
{
    runs.release(tokens);
    tokens.clear();
    newTokens.clear();
    replacedTokens.clear();
    readCursor = 0;
    delivered = 0;
    tokensDelta = TokensDelta();
    blocks.clear();
    newBlocks.clear();
    reusedSubtrees.clear();
    lexerFaults.clear();
}

// ---------------------------------------------------------------------------------------------
// The parse

JavaParseResult IncTokenStreamImpl::reparse(const TextSnapshot& text, const IncEdit& edit, const JavaParseOptions& options)
{
    const std::string& bytes = text.bytes();
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())), bytes.size(), false);
    JavaLexer lexer(input);
    lexer.setFilename(options.fileName);
    lexer.setTabsize(text.tabWidth());
    lexer.setTokenObjectFactory(&IncToken::factory);
    JavaLexerContext lexerContext(lexer, text);
    JavaParseResult result = reparseWith(lexerContext, edit, [&] { return parseJavaIncremental(*this, options); });
    result.lexerErrors = lexerErrors(text);
    return result;
}

void IncTokenStreamImpl::setContext(LexerContext* lexerContext)
{
    context = lexerContext;
    if (context) {
        openBrace = context->openBraceType();
        closeBrace = context->closeBraceType();
    }
}

void IncTokenStreamImpl::bringUpToDate(LexerContext& lexerContext, const IncEdit& edit)
{
    const TextSnapshot& text = lexerContext.text;
    setContext(&lexerContext);
    lexerContext.reset();
    relexMargin = 4;

    // A change that does not fit the kept tokens (the document was replaced, or changes were
    // lost) is no base for a re-lex: everything is lexed again.
    if (!tokens.empty()) {
        const int oldLength = inc(tokens.back())->getOffset();
        const int newLength = static_cast<int>(text.length());
        const bool fits = edit.isEmpty() ? oldLength == newLength
                                         : edit.start <= newLength && edit.length >= 0
                && edit.start + edit.length <= newLength && oldLength + edit.difference == newLength
                && edit.length - edit.difference >= 0;
        if (!fits)
            clear();
    }
    if (tokens.empty()) {
        updateTokens(0, static_cast<int>(text.length()), static_cast<int>(text.length()));
    } else if (edit.isEmpty()) {
        const int count = static_cast<int>(tokens.size());
        tokensDelta = TokensDelta{count, 0, 0, count, true};
        readCursor = 0;
    } else {
        updateTokens(edit.start, edit.length, edit.difference);
    }
    delivered = 0;
}

// ---------------------------------------------------------------------------------------------
// Re-lexing

void IncTokenStreamImpl::updateTokens(int start, int length, int difference)
{
    if (!context)
        return;
    if (tokens.empty()) {
        relexAll();
        return;
    }
    relexRange(start, start + length, difference);
    readCursor = 0;
}

void IncTokenStreamImpl::relexAll()
{
    blocks.clear();
    newBlocks.clear();
    LexerFaultCapture capture(*context, lexedFaults, newFaults);
    lexerFaults.clear();
    context->seek(0, antlr::RefToken());
    PositionWalker positions(context->text);
    int index = 0;
    for (;;) {
        antlr::RefToken t = lexNext();
        inc(t)->setIndex(index++);
        positions.place(inc(t));
        tokens.push_back(t);
        if (t->getType() == antlr::Token::EOF_TYPE)
            break;
    }
    runs.rebuild(tokens);
    takeLexerFaults(0, INT_MAX, INT_MAX, 0);
    readCursor = 0;
    const int count = static_cast<int>(tokens.size());
    tokensDelta = TokensDelta{0, count, count, 0, false};
    if (onTokensChanged)
        onTokensChanged(*this);
}

void IncTokenStreamImpl::relexRange(int start, int end, int difference)
{
    const int docLength = context->docLength;
    end += std::min(relexMargin, std::max(0, docLength - end));
    int shift = 0;
    const int windowStart = start - shift - std::min(relexMargin, start);

    // The first old token reaching into the window; lexing resumes where the token before it
    // ended, so that a comment between the two is read again too.
    auto found = std::partition_point(tokens.begin(), tokens.end(),
        [windowStart](const antlr::RefToken& t) { return tokenEnd(t) <= windowStart; });
    if (found == tokens.end())
        --found;
    const size_t first = static_cast<size_t>(found - tokens.begin());
    const int lexStart = first == 0 ? 0 : tokenEnd(tokens[first - 1]);
    LexerFaultCapture capture(*context, lexedFaults, newFaults);
    // The lexer resumes in the state the token before left it in (after a name a '/' divides,
    // after an operator it starts a regular expression).
    if (first == 0)
        context->seek(0, antlr::RefToken());
    else
        context->seek(lexStart, tokens[first - 1]);
    newTokens.clear();
    int index = inc(tokens[first])->index();

    while (context->position() < end) {
        antlr::RefToken t = lexNext();
        inc(t)->setIndex(index++);
        newTokens.push_back(t);
        if (t->getType() == antlr::Token::EOF_TYPE)
            break;
    }
    if (!newTokens.empty() && newTokens.back()->getType() == antlr::Token::EOF_TYPE) {
        newTokens.pop_back();
        --index;
    }
    shift += difference;

    // Lex on until a new token starts where an old one started (shifted) and reads as it did:
    // from there on both lexers read the same text in the same state.
    size_t oldCursor = first;
    for (;;) {
        const int lexed = context->position();
        while (oldCursor < tokens.size() && inc(tokens[oldCursor])->getOffset() < lexed - shift)
            IncTokenRuns::drop(inc(tokens[oldCursor++]));
        antlr::RefToken t = lexNext();
        inc(t)->setIndex(index++);
        newTokens.push_back(t);
        if (oldCursor < tokens.size() && inc(tokens[oldCursor])->getOffset() == inc(t)->getOffset() - shift
            && sameToken(tokens[oldCursor], t)) {
            newTokens.pop_back();
            --index;
            break;
        }
        if (t->getType() == antlr::Token::EOF_TYPE) {
            while (oldCursor < tokens.size())
                IncTokenRuns::drop(inc(tokens[oldCursor++]));
            break;
        }
    }

    // The old text from the first kept token on is the new text from its shifted place on.
    const int keptFrom = oldCursor < tokens.size() ? inc(tokens[oldCursor])->getOffset() : INT_MAX;
    takeLexerFaults(lexStart, keptFrom, keptFrom == INT_MAX ? INT_MAX : keptFrom + shift, shift);

    PositionWalker positions(context->text);
    for (const antlr::RefToken& t : newTokens)
        positions.place(inc(t));
    const int lineShift = placeHeadLineOfTail(oldCursor, shift);

    const int replaced = static_cast<int>(oldCursor - first);
    tokensDelta.firstChanged = static_cast<int>(first);
    tokensDelta.newCount = static_cast<int>(newTokens.size());
    tokensDelta.countDelta = tokensDelta.newCount - replaced;
    trace("tokensDelta is " + std::to_string(tokensDelta.firstChanged) + ", " + std::to_string(tokensDelta.newCount)
        + ", " + std::to_string(tokensDelta.countDelta));

    replacedTokens.assign(tokens.begin() + static_cast<std::ptrdiff_t>(first),
        tokens.begin() + static_cast<std::ptrdiff_t>(oldCursor));
    runs.replace(tokens, first, oldCursor, newTokens, shift, lineShift);

    trimUnchanged();
    if (onTokensChanged)
        onTokensChanged(*this);
    newTokens.clear();
    replacedTokens.clear();
}

antlr::RefToken IncTokenStreamImpl::lexNext()
{
    antlr::RefToken t = context->nextToken();
    // What the lexer reported inside the token belongs to it and goes when the token is lexed
    // again; the place it gives may lie past the token's start (even at the next character).
    // A report of a character skipped before the token belongs to that character.
    const int start = inc(t)->getOffset();
    const TextSnapshot& text = context->text;
    for (const ParseErrorRecord& record : lexedFaults) {
        const int position = record.token ? text.positionAt(record.token->getLine() - 1, record.token->getColumn() - 1) : start;
        newFaults.push_back({std::min(position, start), position, record.message});
    }
    lexedFaults.clear();
    return t;
}

void IncTokenStreamImpl::takeLexerFaults(int from, int oldTo, int to, int shift)
{
    std::vector<LexerFault> faults;
    faults.reserve(lexerFaults.size() + newFaults.size());
    for (LexerFault& fault : lexerFaults) {
        if (fault.owner < from)
            faults.push_back(std::move(fault));
        else if (fault.owner >= oldTo)
            faults.push_back({fault.owner + shift, fault.position + shift, std::move(fault.message)});
    }
    // The reports of the token that met a kept one are kept already.
    for (LexerFault& fault : newFaults)
        if (fault.owner < to)
            faults.push_back(std::move(fault));
    newFaults.clear();
    std::stable_sort(faults.begin(), faults.end(), [](const LexerFault& a, const LexerFault& b) { return a.owner < b.owner; });
    lexerFaults = std::move(faults);
}

std::vector<ParseErrorRecord> IncTokenStreamImpl::lexerErrors(const TextSnapshot& text) const
{
    std::vector<ParseErrorRecord> records;
    records.reserve(lexerFaults.size());
    for (const LexerFault& fault : lexerFaults) {
        // A plain token, not one of the list: it is no part of the token list and no edit
        // drops it; the next parse gives a new one.
        antlr::RefToken at = JavaToken::factory();
        at->setType(antlr::Token::INVALID_TYPE);
        at->setLine(text.lineFromPosition(fault.position) + 1);
        at->setColumn(text.columnAt(fault.position) + 1);
        static_cast<JavaToken*>(at.get())->setOffset(fault.position);
        records.push_back({at, fault.message});
    }
    return records;
}

int IncTokenStreamImpl::placeHeadLineOfTail(size_t first, int shift)
{
    if (first >= tokens.size())
        return 0;
    const TextSnapshot& text = context->text;
    IncToken* head = inc(tokens[first]);
    const int headPosition = head->getOffset() + shift;
    const int headLine = head->getLine();
    const int lineShift = text.lineFromPosition(headPosition) + 1 - headLine;
    // Columns on the first kept token's line are counted again from the text: a tab between
    // two tokens can swallow a shift, so moving them all by the same amount would be wrong.
    // The lines and offsets of the whole tail move with their runs.
    int column = text.columnAt(headPosition);
    int columnPosition = headPosition;
    for (size_t i = first; i < tokens.size(); ++i) {
        IncToken* t = inc(tokens[i]);
        if (t->getLine() != headLine)
            break;
        const int position = t->getOffset() + shift;
        column = text.advanceColumn(column, columnPosition, position);
        columnPosition = position;
        t->setColumn(column + 1);
    }
    return lineShift;
}

void IncTokenStreamImpl::trimUnchanged()
{
    size_t lead = 0;
    while (lead < newTokens.size() && lead < replacedTokens.size() && sameToken(newTokens[lead], replacedTokens[lead]))
        ++lead;
    size_t trail = 0;
    while (trail < newTokens.size() - lead && trail < replacedTokens.size() - lead
        && sameToken(newTokens[newTokens.size() - 1 - trail], replacedTokens[replacedTokens.size() - 1 - trail]))
        ++trail;
    newTokens.erase(newTokens.end() - static_cast<std::ptrdiff_t>(trail), newTokens.end());
    newTokens.erase(newTokens.begin(), newTokens.begin() + static_cast<std::ptrdiff_t>(lead));
    replacedTokens.erase(replacedTokens.end() - static_cast<std::ptrdiff_t>(trail), replacedTokens.end());
    replacedTokens.erase(replacedTokens.begin(), replacedTokens.begin() + static_cast<std::ptrdiff_t>(lead));
    tokensDelta.firstRealChange = tokensDelta.firstChanged + static_cast<int>(lead);
    tokensDelta.noRealChange = newTokens.empty() && replacedTokens.empty();
}

IncEdit IncTokenStreamImpl::getChangedRange() const
{
    IncEdit range;
    if (tokensDelta.newCount <= 0)
        return range;
    const size_t first = static_cast<size_t>(tokensDelta.firstChanged);
    const size_t last = first + static_cast<size_t>(tokensDelta.newCount) - 1;
    if (last >= tokens.size())
        return range;
    range.start = inc(tokens[first])->getOffset();
    range.length = tokenEnd(tokens[last]) - range.start;
    return range;
}

bool IncTokenStreamImpl::isChangeBalanced() const
{
    if (newTokens.empty() && replacedTokens.empty())
        return true;
    return (newTokens.empty() || bracesBalanced(newTokens, openBrace, closeBrace))
        && (replacedTokens.empty() || bracesBalanced(replacedTokens, openBrace, closeBrace));
}

// ---------------------------------------------------------------------------------------------
// Token source

antlr::RefToken IncTokenStreamImpl::nextToken()
{
    if (tokens.empty())
        return antlr::nullToken;
    const size_t i = std::min(readCursor, tokens.size() - 1);
    ++readCursor;
    delivered = std::max(delivered, static_cast<int>(std::min(readCursor, tokens.size())));
    return tokens[i];
}

void IncTokenStreamImpl::seekToken(int index)
{
    if (tokens.empty())
        return;
    if (index >= 0 && static_cast<size_t>(index) < tokens.size())
        readCursor = static_cast<size_t>(index);
    else
        readCursor = tokens.size() - 1;
}

// ---------------------------------------------------------------------------------------------
// Block reuse

int IncTokenStreamImpl::tokenIndex(const antlr::RefToken& token) const
{
    const IncToken* t = asIncToken(token);
    return t ? t->index() : -1;
}

void IncTokenStreamImpl::enterBlock(int startIndex)
{
    if (startIndex < 0)
        return;
    const int regionEnd = tokensDelta.firstChanged + tokensDelta.newCount;
    if (startIndex >= regionEnd) {
        beforeChange = false;
        insideChange = false;
        tailIndexShift = tokensDelta.countDelta;
    } else if (startIndex >= tokensDelta.firstChanged) {
        beforeChange = false;
        insideChange = true;
    }
}

const IncBlockRecord* IncTokenStreamImpl::findPreviousBlock(int oldStartIndex, int siteId) const
{
    const IncBlockRecord* found = blocks.find(oldStartIndex, siteId);
    if (!found)
        return nullptr;
    // The parser may have changed the token range of a block's root after it remembered the
    // block (a rule around it took the node into its own range); such a subtree no longer
    // looks as the block parsed anew would, so the block is parsed again.
    const IncBlockRecord& block = *found;
    if (!rootSpans(block.root.get(), block.startIndex + tailIndexShift, block.endIndex + tailIndexShift))
        return nullptr;
    lastFound = &block;
    return &block;
}

bool IncTokenStreamImpl::rootSpans(const antlr::AST* root, int startIndex, int endIndex) const
{
    const TNode* node = asTNode(const_cast<antlr::AST*>(root));
    if (!node)
        return true;
    const IncToken* start = exactIncToken(node->getHeldStartToken());
    const IncToken* end = exactIncToken(node->getHeldEndToken());
    return !(start && start->index() != startIndex) && !(end && end->index() >= 0 && end->index() != endIndex - 1);
}

bool IncTokenStreamImpl::hasRelexedToken(int fromIndex, int toIndex)
{
    const int first = tokensDelta.firstChanged;
    return tokensDelta.newCount > 0 && fromIndex < first + tokensDelta.newCount && first < toIndex;
}

void IncTokenStreamImpl::noteReusedRoot(const antlr::RefAST& root)
{
    ++reuseCount;
    reusedSubtrees.push_back(root);
    if (lastFound && lastFound->root == root)
        reusedBlocks.push_back({lastFound->startIndex + tailIndexShift, lastFound->endIndex + tailIndexShift, root.get()});
    lastFound = nullptr;
}

void IncTokenStreamImpl::noteReusedBlock(int newStartIndex, int newEndIndex, const antlr::RefAST& root)
{
    ++reuseCount;
    reusedBlocks.push_back({newStartIndex, newEndIndex, root.get()});
}

void IncTokenStreamImpl::rememberBlock(const IncBlockRecord& record)
{
    newBlocks[{record.startIndex, record.siteId}] = record;
    // A class body's member list has no tree of its own: it is kept, but it is no block.
    if (record.root)
        ++addCount;
}

void IncTokenStreamImpl::beginBlockReuse()
{
    beforeChange = true;
    insideChange = false;
    tailIndexShift = 0;
    reusedSubtrees.clear();
    reusedBlocks.clear();
    lastFound = nullptr;
    reuseCount = 0;
    addCount = 0;
    trace("#last: " + std::to_string(blocks.size()));
}

void IncTokenStreamImpl::endBlockReuse()
{
    const int first = tokensDelta.firstChanged;
    blocks.followTokenChange(first, first + tokensDelta.newCount - tokensDelta.countDelta, tokensDelta.countDelta);
    // Taken over in the order of the text, so nearly always sorted already.
    const auto byStart = [](const IncBlockTable::Taken& a, const IncBlockTable::Taken& b) { return a.startIndex < b.startIndex; };
    if (!std::is_sorted(reusedBlocks.begin(), reusedBlocks.end(), byStart))
        std::sort(reusedBlocks.begin(), reusedBlocks.end(), byStart);
    blocks.dropHoldersOf(reusedBlocks);
    reusedBlocks.clear();

    const size_t n = blocks.size() - std::min(blocks.size(), static_cast<size_t>(addCount)) + newBlocks.size();
    const size_t added = newBlocks.size();
    blocks.merge(newBlocks);
    reusedSubtrees.clear();
    trace("#reuse: " + std::to_string(reuseCount) + "(" + std::to_string(n) + ");  #add: " + std::to_string(addCount) + "("
        + std::to_string(added) + ")");
}
