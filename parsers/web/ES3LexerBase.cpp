/*
 * Supplies the input, position keeping, error reports and hand-written scans that the generated
 * ES3 rules build on. Characters come either from the scanner's buffer or, once useDirectInput()
 * has set a pointer, straight from memory; consume(), mark() and rewind() follow the same choice.
 * consume() keeps text, column and byte offset in step, and resetText() fixes where a token
 * starts, which makeToken() stamps on it. The restart methods clear the previous scan, including
 * the report sink, so a sink must be set after them.
 */
#include "parsers/web/ES3LexerBase.h"

#include "parsers/web/ES3ParserBase.h"

#include "parsers/java/JavaToken.h"

#include "foundation/ExactFirstCast.h"

#include "grammars/ES3LexerTokenTypes.hpp"

#include <antlr/RecognitionException.hpp>

#include <iostream>

namespace {

using T = ES3LexerTokenTypes;

bool isLineEnd(int c)
{
    return c == '\n' || c == '\r';
}

} // namespace

ES3LexerBase::ES3LexerBase(antlr::InputBuffer* cb, bool caseSensitive)
    : antlr::CharScanner(cb, caseSensitive)
{
    // makeToken() can stamp byte offsets only on JavaToken objects, so each constructor installs
    // their factory.
    setTokenObjectFactory(&JavaToken::factory);
}

ES3LexerBase::ES3LexerBase(antlr::InputBuffer& cb, bool caseSensitive)
    : antlr::CharScanner(cb, caseSensitive)
{
    setTokenObjectFactory(&JavaToken::factory);
}

ES3LexerBase::ES3LexerBase(const antlr::LexerSharedInputState& state, bool caseSensitive)
    : antlr::CharScanner(state, caseSensitive)
{
    setTokenObjectFactory(&JavaToken::factory);
}

ES3LexerBase::~ES3LexerBase() = default;

void ES3LexerBase::consume()
{
    antlr::LexerInputState* state = inputState.operator->();
    // While the lexer is guessing, only the input position moves. Text, column and offset stay
    // put, so a rewind() after the guess has nothing else to undo.
    if (state->guessing == 0) {
        const int c = LA(1);
        if (c != EOF_CHAR) {
            text += static_cast<char>(c);
            // A tab moves to the next tab stop, with columns counted from 1: with a tab size of 4,
            // column 3 goes to (2 / 4 + 1) * 4 + 1 = 5, and column 5 goes to 9.
            if (c == '\t')
                state->column = ((state->column - 1) / tabsize + 1) * tabsize + 1;
            else if (c < 0x80 || c > 0xBF) // a UTF-8 continuation byte is no new character
                state->column++;
            // The offset counts bytes where the column counts characters: a two-byte UTF-8 letter
            // adds 2 here and 1 to the column.
            ++offset;
        }
    }
    if (direct) {
        if (directPos < directSize)
            ++directPos;
    } else {
        state->getInput().consume();
    }
}

void ES3LexerBase::consumeWordRun(size_t count)
{
    antlr::LexerInputState* state = inputState.operator->();
    // The fast path needs memory input, no guessing and enough bytes left; otherwise the run goes
    // through consume() byte by byte. directPos does not pass directSize, so the subtraction
    // cannot wrap.
    if (!direct || state->guessing != 0 || count > directSize - directPos) {
        for (size_t i = 0; i < count; ++i)
            consume();
        return;
    }
    const unsigned char* run = direct + directPos;
    text.append(reinterpret_cast<const char*>(run), count);
    // A run of three bytes that spells "né" adds 2 columns. Tabs and line ends are not handled
    // here, which is why the caller must keep them out of the run.
    int characters = 0;
    for (size_t i = 0; i < count; ++i)
        if (run[i] < 0x80 || run[i] > 0xBF) // a UTF-8 continuation byte is no new character
            ++characters;
    state->column += characters;
    offset += int(count);
    directPos += count;
}

void ES3LexerBase::useDirectInput(const char* data, size_t size)
{
    // Read as unsigned, a byte such as 0xFF stays 255 and cannot be mistaken for the negative
    // EOF_CHAR. A null pointer means reading through the buffer again.
    direct = reinterpret_cast<const unsigned char*>(data);
    directSize = size;
    directPos = 0;
}

void ES3LexerBase::restartOn(const char* data, size_t size, int line, int column)
{
    // The reset puts line and column back to their start values, so the caller's position has to
    // be set after it.
    inputState->reset();
    useDirectInput(data, size);
    setLine(line);
    setColumn(column);
    forgetScan();
}

void ES3LexerBase::restartOver(const antlr::LexerSharedInputState& state)
{
    inputState = state;
    // Without the pointer, LA() reads through the new state's buffer. Line and column are left
    // alone, as they belong to that state.
    direct = nullptr;
    directSize = 0;
    directPos = 0;
    forgetScan();
}

void ES3LexerBase::forgetScan()
{
    offset = 0;
    tokenStartOffset = 0;
    badNumberSeen = false;
    sink = Es3DiagnosticSink();
    sinkSet = false;
    _lastToken = antlr::RefToken();
    _returnToken = antlr::RefToken();
    text.clear();
}

void ES3LexerBase::resumeAt(const char* data, size_t size, int at, int line, int column, const antlr::RefToken& previous)
{
    useDirectInput(data, size);
    setLine(line);
    setColumn(column);
    // directPos starts at 0 in the rest of the text while offset starts at the given byte, so new
    // tokens carry offsets within the whole text.
    offset = at;
    tokenStartOffset = at;
    badNumberSeen = false;
    _lastToken = previous;
    // A token left here would be moved to _lastToken by the next resetText() and replace the
    // previous token just set.
    _returnToken = antlr::RefToken();
    text.clear();
}

unsigned int ES3LexerBase::mark()
{
    if (!direct)
        return antlr::CharScanner::mark();
    return static_cast<unsigned int>(directPos);
}

void ES3LexerBase::rewind(unsigned int pos)
{
    if (!direct) {
        antlr::CharScanner::rewind(pos);
        return;
    }
    // Only the position goes back. A caller that consumed outside a guess must restore line,
    // column, offset and text itself, as restoreScanPoint() does.
    directPos = pos;
}

void ES3LexerBase::resetText()
{
    text.clear();
    // Fixes the start of the next token; characters consumed from here on belong to it.
    inputState->tokenStartColumn = inputState->column;
    inputState->tokenStartLine = inputState->line;
    tokenStartOffset = offset;
}

antlr::RefToken ES3LexerBase::makeToken(int t)
{
    antlr::RefToken tok = antlr::CharScanner::makeToken(t);
    // The factory's tokens are pool tokens: their exact type spares them the cast.
    antlr::Token* made = tok.get();
    if (auto* jt = exactFirstCast<JavaToken>(made))
        jt->setOffset(tokenStartOffset);
    return tok;
}

antlr::RefToken ES3LexerBase::makePendingToken(int type)
{
    antlr::RefToken tok = makeToken(type);
    tok->setText(text);
    return tok;
}

// ---------------------------------------------------------------------------------------------
// Reports

void ES3LexerBase::setDiagnosticSink(Es3DiagnosticSink s)
{
    sink = std::move(s);
    sinkSet = true;
}

void ES3LexerBase::report(const std::string& line)
{
    // sinkSet tells an empty sink, which drops the report, from no sink at all, which sends it to
    // the error stream.
    if (!sinkSet)
        std::cerr << line << std::endl;
    else if (sink)
        sink(line);
}

void ES3LexerBase::reportError(const antlr::RecognitionException& ex)
{
    report(ex.toString());
}

void ES3LexerBase::reportError(const std::string& s)
{
    report(getFilename().empty() ? "error: " + s : getFilename() + ": error: " + s);
}

void ES3LexerBase::reportWarning(const std::string& s)
{
    report(getFilename().empty() ? "warning: " + s : getFilename() + ": warning: " + s);
}

void ES3LexerBase::reportHere(const std::string& message)
{
    // The form of the scanner's own reports.
    const std::string where = getFilename().empty() ? "line " : getFilename() + ":";
    report(where + std::to_string(getLine()) + ":" + std::to_string(getColumn()) + ": " + message);
}

void ES3LexerBase::reportMissingTagEnd()
{
    reportHere("missing '>' of the script end tag");
}

// ---------------------------------------------------------------------------------------------
// Previous token and page-script tests

bool ES3LexerBase::areRegularExpressionsEnabled() const
{
    // At the start of the input there is no operand to divide.
    if (!_lastToken)
        return true;
    // The listed tokens can end an operand, so the '/' in "f(x) / 2" divides, while after '=' or
    // ',' it may start a regular expression.
    switch (_lastToken->getType()) {
    case T::LITERAL_null:
    case T::LITERAL_true:
    case T::LITERAL_false:
    case T::LITERAL_this:
    case T::OctalIntegerLiteral:
    case T::Identifier:
    case T::StringLiteral:
    case T::RPAREN:
    case T::RBRACK:
    case T::DecimalLiteral:
    case T::HexIntegerLiteral:
    // After "++" or "--" an operand has ended, so a '/' divides.
    case T::INC:
    case T::DEC:
        return false;
    default:
        return true;
    }
}

// Tests the eight characters "</script" from position i, without consuming them or looking at what
// follows; that is why isScriptEndAhead() finds the '>' at LA(9).
bool ES3LexerBase::isScriptEndNameAt(unsigned int i)
{
    static const char name[] = "script";
    if (LA(i) != '<' || LA(i + 1) != '/')
        return false;
    for (unsigned int k = 0; k < 6; ++k) {
        const int c = LA(i + 2 + k);
        if (c != name[k] && c != name[k] - ('a' - 'A'))
            return false;
    }
    return true;
}

bool ES3LexerBase::isScriptEndAhead()
{
    return _embedScript && isScriptEndNameAt(1) && LA(9) == '>';
}

bool ES3LexerBase::scriptEndNameAfterLess()
{
    // The '<' is matched already: "/script" must follow, and the name must end there. A missing
    // '>' still ends the script (reported by the rule).
    static const char name[] = "/script";
    for (unsigned int k = 0; k < 7; ++k) {
        const int c = LA(1 + k);
        // Subtracting 32 gives the capital letter, as 's' (115) gives 'S' (83). The '/' at k == 0
        // has no capital and must match exactly.
        if (c != name[k] && (k == 0 || c != name[k] - ('a' - 'A')))
            return false;
    }
    // The character after the name is checked so that a longer name such as "/scripts" does not
    // count as the end tag.
    const int c = LA(8);
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || c == '<' || c == EOF_CHAR;
}

void ES3LexerBase::leadingSkip()
{
    for (;;) {
        const int c = LA(1);
        if (c == '\t' || c == '\v' || c == '\f' || c == ' ') {
            consume();
        } else if (c == '\r') {
            consume();
            if (LA(1) == '\n')
                consume();
            newline();
        } else if (c == '\n') {
            consume();
            newline();
        } else {
            break;
        }
    }
    if (LA(1) == '<' && LA(2) == '!' && LA(3) == '-' && LA(4) == '-') {
        for (int i = 0; i < 4; ++i)
            consume();
        // The line end itself stays unread, so it is scanned as an ordinary line end afterwards.
        skipToLineEnd();
    }
    // Skipped characters must not become part of the first token's text; line, column and offset
    // keep their advance.
    text.clear();
}

// The character c must have been consumed already, because LA(1) is taken as the one after it. A
// CR without an LF counts as a line end of its own.
void ES3LexerBase::newlineAfter(int c)
{
    // CR LF counts once, at the LF.
    if (c == '\n' || (c == '\r' && LA(1) != '\n'))
        newline();
}

// ---------------------------------------------------------------------------------------------
// Comments, regular expressions, JSP material

void ES3LexerBase::skipToLineEnd()
{
    for (;;) {
        const int c = LA(1);
        // Stops before the line end or end tag without consuming it, so "// x </script>" in a page
        // script leaves the tag to be scanned.
        if (c == EOF_CHAR || isLineEnd(c) || isScriptEndAhead())
            return;
        consume();
    }
}

ES3LexerBase::ScanPoint ES3LexerBase::scanPoint()
{
    ScanPoint p;
    p.mark = mark();
    p.line = getLine();
    p.column = getColumn();
    p.offset = offset;
    p.textLength = text.length();
    return p;
}

void ES3LexerBase::restoreScanPoint(const ScanPoint& p)
{
    // Rewinding restores the input position alone; the other values were changed by consume() and
    // are put back by hand.
    rewind(p.mark);
    setLine(p.line);
    setColumn(p.column);
    offset = p.offset;
    text.erase(p.textLength);
}

void ES3LexerBase::releaseScanPoint(const ScanPoint& p)
{
    if (direct)
        return;
    // The buffer keeps characters while a marker is set: drop ours, staying where we are.
    const unsigned int here = mark();
    // The first rewind() undoes the mark() just made, the second the one made by scanPoint(); both
    // name the current position, so nothing is read again.
    rewind(here);
    rewind(here);
    (void)p;
}

// Returns the token type for the comment: EOL when it spans a line end, so that it still separates
// lines, SKIP when it does not, and ERROR_TOKEN when it is unclosed.
int ES3LexerBase::blockCommentBody()
{
    bool lineEnd = false;
    bool endTagSeen = false;
    ScanPoint beforeEndTag;
    for (;;) {
        const int c = LA(1);
        if (c == EOF_CHAR)
            break;
        if (c == '*' && LA(2) == '/') {
            consume();
            consume();
            if (endTagSeen)
                releaseScanPoint(beforeEndTag);
            return lineEnd ? T::EOL : antlr::Token::SKIP;
        }
        if (c == '<' && _embedScript && !endTagSeen && isScriptEndNameAt(1)) {
            beforeEndTag = scanPoint();
            endTagSeen = true;
        }
        consume();
        if (isLineEnd(c)) {
            newlineAfter(c);
            lineEnd = true;
        }
    }
    // Unclosed: in a page script the comment ends before the end tag, so the page goes on.
    if (endTagSeen)
        restoreScanPoint(beforeEndTag);
    return T::ERROR_TOKEN;
}

void ES3LexerBase::skipBrokenRegularExpression()
{
    for (;;) {
        const int c = LA(1);
        // Stops before "<%" too, so that a JSP block is not swallowed with the broken expression.
        if (c == EOF_CHAR || isLineEnd(c) || (c == '<' && LA(2) == '%'))
            return;
        consume();
    }
}

void ES3LexerBase::skipJspBody()
{
    // A body that starts with "--" is a JSP comment, which only "--%>" closes: in "-- a %> b --%>"
    // the first "%>" is plain content. The opening dashes are consumed first and cannot serve as
    // part of the closing.
    const bool comment = LA(1) == '-' && LA(2) == '-' && LA(3) != EOF_CHAR;
    if (comment) {
        consume();
        consume();
    }
    for (;;) {
        const int c = LA(1);
        if (c == EOF_CHAR) {
            reportHere(comment ? "missing '--%>'" : "missing '%>'");
            return;
        }
        if (comment ? (c == '-' && LA(2) == '-' && LA(3) == '%' && LA(4) == '>') : (c == '%' && LA(2) == '>')) {
            for (int i = comment ? 4 : 2; i > 0; --i)
                consume();
            return;
        }
        consume();
        if (isLineEnd(c))
            newlineAfter(c);
    }
}

void ES3LexerBase::blankText(std::string::size_type start)
{
    // Overwrites in place, so the text keeps its length in bytes.
    for (std::string::size_type i = start; i < text.length(); ++i)
        text[i] = ' ';
}

void ES3LexerBase::queueEofToken()
{
    // A guess may be scanned again, so nothing is queued during one; without a parser attached
    // there is nowhere to queue it.
    if (_parser && inputState->guessing == 0)
        _parser->queueEofToken(makePendingToken(antlr::Token::EOF_TYPE));
}
