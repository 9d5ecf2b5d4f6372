#include "parsers/java/JavaLexerBase.h"

#include "parsers/java/JavaToken.h"

#include <antlr/NoViableAltForCharException.hpp>

#include <cstring>

JavaLexerBase::JavaLexerBase(antlr::InputBuffer* cb, bool caseSensitive)
    : antlr::CharScanner(cb, caseSensitive)
{
    setTokenObjectFactory(&JavaToken::factory);
}

JavaLexerBase::JavaLexerBase(antlr::InputBuffer& cb, bool caseSensitive)
    : antlr::CharScanner(cb, caseSensitive)
{
    setTokenObjectFactory(&JavaToken::factory);
}

JavaLexerBase::JavaLexerBase(const antlr::LexerSharedInputState& state, bool caseSensitive)
    : antlr::CharScanner(state, caseSensitive)
{
    setTokenObjectFactory(&JavaToken::factory);
}

void JavaLexerBase::useDirectInput(const char* data, size_t size)
{
    direct = reinterpret_cast<const unsigned char*>(data);
    directSize = size;
    directPos = 0;
}

unsigned int JavaLexerBase::mark()
{
    if (!direct)
        return antlr::CharScanner::mark();
    return static_cast<unsigned int>(directPos);
}

void JavaLexerBase::rewind(unsigned int pos)
{
    if (!direct) {
        antlr::CharScanner::rewind(pos);
        return;
    }
    directPos = pos;
}

void JavaLexerBase::resetText()
{
    text.clear();
    inputState->tokenStartColumn = inputState->column;
    inputState->tokenStartLine = inputState->line;
    tokenStartOffset = offset;
}

antlr::RefToken JavaLexerBase::makeToken(int t)
{
    if (tokenFactory == &JavaToken::factory) {
        // The usual factory: made here without its call and the type test of the general path.
        auto* jt = new JavaToken;
        antlr::RefToken tok(jt);
        jt->JavaToken::setType(t);
        jt->JavaToken::setColumn(inputState->tokenStartColumn);
        jt->JavaToken::setLine(inputState->tokenStartLine);
        jt->JavaToken::setOffset(tokenStartOffset);
        return tok;
    }
    antlr::RefToken tok = antlr::CharScanner::makeToken(t);
    if (auto* jt = dynamic_cast<JavaToken*>(tok.get()))
        jt->setOffset(tokenStartOffset);
    return tok;
}

namespace {

size_t literalHash(const char* s, size_t n)
{
    size_t h = n * 0x9E3779B1u;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ static_cast<unsigned char>(s[i])) * 0x01000193u;
    return h;
}

} // namespace

int JavaLexerBase::lookUpLiteral(const char* s, size_t n, int ttype) const
{
    if (!getCaseSensitiveLiterals()) {
        const auto i = literals.find(std::string(s, n));
        return i != literals.end() ? i->second : ttype;
    }
    if (literalSlots.empty()) {
        size_t size = 16;
        while (size < literals.size() * 4)
            size *= 2;
        literalSlots.resize(size);
        for (const auto& [text, type] : literals) {
            size_t at = literalHash(text.data(), text.size()) & (size - 1);
            while (literalSlots[at].text)
                at = (at + 1) & (size - 1);
            literalSlots[at] = {&text, type};
        }
    }
    const size_t mask = literalSlots.size() - 1;
    for (size_t at = literalHash(s, n) & mask; literalSlots[at].text; at = (at + 1) & mask) {
        const std::string& text = *literalSlots[at].text;
        if (text.size() == n && std::memcmp(text.data(), s, n) == 0)
            return literalSlots[at].type;
    }
    return ttype;
}

int JavaLexerBase::testLiteralsTable(int ttype) const
{
    return lookUpLiteral(text.data(), text.size(), ttype);
}

int JavaLexerBase::testLiteralsTable(const std::string& s, int ttype) const
{
    return lookUpLiteral(s.data(), s.size(), ttype);
}

void JavaLexerBase::literalByteError()
{
    literalByteReport();
    const int c = LA(1);
    if (c == EOF_CHAR)
        return;
    consume();
    // A line end taken into the broken literal still ends its line, or every later token
    // would report a line too few (a CR followed by LF leaves the count to that LF).
    if (c == '\n' || (c == '\r' && LA(1) != '\n'))
        newline();
}

void JavaLexerBase::reportError(const antlr::RecognitionException& ex)
{
    if (!errorList) {
        antlr::CharScanner::reportError(ex);
        return;
    }
    addErrorRecord(ex.getMessage(), ex.getLine(), ex.getColumn());
}

void JavaLexerBase::reportError(const std::string& s)
{
    if (!errorList) {
        antlr::CharScanner::reportError(s);
        return;
    }
    addErrorRecord(s, getLine(), getColumn());
}

void JavaLexerBase::addErrorRecord(const std::string& message, int line, int column)
{
    antlr::RefToken at = makeToken(antlr::Token::INVALID_TYPE);
    at->setLine(line);
    at->setColumn(column);
    errorList->push_back({at, message});
}

void JavaLexerBase::literalByteReport()
{
    reportError(antlr::NoViableAltForCharException(LA(1), getFilename(), getLine(), getColumn()));
}

void JavaLexerBase::recoverToFloatSuffix()
{
    // Line ends skipped here still end lines, or every later token would report a wrong line.
    bool first = true;
    for (int c = LA(1); c != EOF_CHAR && (first || (c != 'd' && c != 'D' && c != 'f' && c != 'F')); c = LA(1)) {
        if (codeEndsAtPercentGreater && c == '%' && LA(2) == '>')
            break; // the "%>" that ends a JSP block is kept
        first = false;
        consume();
        if (c == '\r' && LA(1) == '\n')
            consume();
        if (c == '\r' || c == '\n')
            newline();
    }
}

int JavaLexerBase::floatType(const antlr::RefToken& suffix)
{
    if (suffix) {
        const std::string text = suffix->getText();
        if (text.find_first_of("fF") != std::string::npos)
            return NUM_FLOAT;
    }
    return NUM_DOUBLE;
}

int JavaLexerBase::lexHexLiteralRest()
{
    int digits = 0;
    while (isHexDigit(LA(1))) {
        consume();
        ++digits;
    }
    if (LA(1) != '.' && LA(1) != 'p' && LA(1) != 'P') {
        if (digits > 0)
            return NUM_INT;
        literalByteReport();
        return ERROR_TOKEN;
    }
    if (LA(1) == '.') {
        consume();
        while (isHexDigit(LA(1))) {
            consume();
            ++digits;
        }
    }
    // A hexadecimal floating literal needs a digit and the binary exponent with its digits.
    if (digits == 0 || (LA(1) != 'p' && LA(1) != 'P')) {
        literalByteReport();
        return ERROR_TOKEN;
    }
    consume();
    if (LA(1) == '+' || LA(1) == '-')
        consume();
    int exponentDigits = 0;
    while (LA(1) >= '0' && LA(1) <= '9') {
        consume();
        ++exponentDigits;
    }
    if (exponentDigits == 0) {
        literalByteReport();
        return ERROR_TOKEN;
    }
    const int suffix = LA(1);
    if (suffix == 'f' || suffix == 'F' || suffix == 'd' || suffix == 'D')
        consume();
    return suffix == 'f' || suffix == 'F' ? NUM_FLOAT : NUM_DOUBLE;
}

bool JavaLexerBase::skipBlockCommentBody()
{
    if (!direct || inputState->guessing != 0)
        return skipBlockCommentSlowly();
    // Straight over the bytes in memory, counting lines, columns and offsets as consume() would.
    antlr::LexerInputState* state = inputState.operator->();
    const size_t start = directPos;
    size_t pos = directPos;
    int column = state->column;
    bool closed = false;
    for (;;) {
        if (pos >= directSize || direct[pos] < 3) {
            text.append(reinterpret_cast<const char*>(direct + start), pos - start);
            break;
        }
        const unsigned char c = direct[pos];
        if (c == '*' && pos + 1 < directSize && direct[pos + 1] == '/') {
            pos += 2;
            column += 2;
            closed = true;
            break;
        }
        ++pos;
        if (c == '\r' || c == '\n') {
            if (c == '\r' && pos < directSize && direct[pos] == '\n')
                ++pos;
            ++state->line;
            column = 1;
        } else if (c == '\t') {
            column = ((column - 1) / tabsize + 1) * tabsize + 1;
        } else if (c < 0x80 || c > 0xBF) {
            ++column;
        }
    }
    offset += static_cast<int>(pos - start);
    state->column = column;
    directPos = pos;
    return closed;
}

bool JavaLexerBase::skipBlockCommentSlowly()
{
    for (;;) {
        const int c = LA(1);
        if (c == '*') {
            if (LA(2) == '/') {
                consume();
                consume();
                return true;
            }
            consume();
        } else if (c == '\r') {
            consume();
            if (LA(1) == '\n')
                consume();
            newline();
        } else if (c == '\n') {
            consume();
            newline();
        } else if (c == EOF_CHAR || c < 3) {
            return false;
        } else {
            consume();
        }
    }
}

void JavaLexerBase::skipLineCommentBody()
{
    const bool keep = direct == nullptr;
    lineCommentCut = false;
    for (int c = LA(1); c != EOF_CHAR && c >= 3 && c != '\n' && c != '\r'; c = LA(1)) {
        if (codeEndsAtPercentGreater && c == '%' && LA(2) == '>') {
            lineCommentCut = true;
            return;
        }
        consumeByte(keep);
    }
}

void JavaLexerBase::consumeIdentifierTail()
{
    if (!direct || inputState->guessing != 0)
        return;
    antlr::LexerInputState* state = inputState.operator->();
    const size_t start = directPos;
    size_t pos = directPos;
    int column = state->column;
    for (; pos < directSize; ++pos) {
        const unsigned char c = direct[pos];
        if (c >= 0x80) {
            if (c > 0xBF) // a UTF-8 continuation byte is no new character
                ++column;
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$') {
            ++column;
        } else {
            break;
        }
    }
    text.append(reinterpret_cast<const char*>(direct + start), pos - start);
    offset += static_cast<int>(pos - start);
    state->column = column;
    directPos = pos;
}
