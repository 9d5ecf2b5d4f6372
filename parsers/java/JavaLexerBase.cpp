#include "parsers/java/JavaLexerBase.h"

#include "parsers/java/JavaToken.h"

#include <antlr/NoViableAltForCharException.hpp>

#include <algorithm>
#include <cstring>
#include <iterator>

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

antlr::RefToken JavaLexerBase::newJavaToken(int t)
{
    auto* jt = new JavaToken;
    antlr::RefToken tok(jt);
    jt->JavaToken::setType(t);
    jt->JavaToken::setColumn(inputState->tokenStartColumn);
    jt->JavaToken::setLine(inputState->tokenStartLine);
    jt->JavaToken::setOffset(tokenStartOffset);
    return tok;
}

antlr::RefToken JavaLexerBase::makeToken(int t)
{
    // The usual factory: made here without its call and the type test of the general path.
    if (tokenFactory == &JavaToken::factory)
        return newJavaToken(t);
    antlr::RefToken tok = antlr::CharScanner::makeToken(t);
    if (auto* jt = dynamic_cast<JavaToken*>(tok.get()))
        jt->setOffset(tokenStartOffset);
    return tok;
}

namespace {

// The second byte of an escape that the direct read takes (the rest go to the rules).
bool isSimpleEscape(int c)
{
    switch (c) {
    case 'n':
    case 'r':
    case 't':
    case 'b':
    case 'f':
    case '"':
    case '\'':
    case '\\':
        return true;
    default:
        return false;
    }
}

bool isIdentifierByte(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
           || c >= 0x80;
}

// Control characters that a name may hold without them being part of its spelling.
bool isIgnorableInName(int c)
{
    return (c >= 0 && c <= 8) || (c >= 0x0E && c <= 0x1B) || c == 0x7F;
}

// The operators and separators that the direct read takes, the longest first among those that
// begin with the same byte, as the rules choose them ("//", "/*" and "%>" never reach the table).
struct OperatorSpelling
{
    const char* text;
    int type;
};

constexpr OperatorSpelling operatorSpellings[] = {
    {"(", JavaTokenTypes::LPAREN},
    {")", JavaTokenTypes::RPAREN},
    {"[", JavaTokenTypes::LBRACK},
    {"]", JavaTokenTypes::RBRACK},
    {"{", JavaTokenTypes::LCURLY},
    {"}", JavaTokenTypes::RCURLY},
    {",", JavaTokenTypes::COMMA},
    {":", JavaTokenTypes::COLON},
    {";", JavaTokenTypes::SEMI},
    {"?", JavaTokenTypes::QUESTION},
    {"@", JavaTokenTypes::AT},
    {"~", JavaTokenTypes::BNOT},
    {"==", JavaTokenTypes::EQUAL},
    {"=", JavaTokenTypes::ASSIGN},
    {"!=", JavaTokenTypes::NOT_EQUAL},
    {"!", JavaTokenTypes::LNOT},
    {"/=", JavaTokenTypes::DIV_ASSIGN},
    {"/", JavaTokenTypes::DIV},
    {"+=", JavaTokenTypes::PLUS_ASSIGN},
    {"++", JavaTokenTypes::INC},
    {"+", JavaTokenTypes::PLUS},
    {"-=", JavaTokenTypes::MINUS_ASSIGN},
    {"--", JavaTokenTypes::DEC},
    {"-", JavaTokenTypes::MINUS},
    {"*=", JavaTokenTypes::STAR_ASSIGN},
    {"*", JavaTokenTypes::STAR},
    {"%=", JavaTokenTypes::MOD_ASSIGN},
    {"%", JavaTokenTypes::MOD},
    {"^=", JavaTokenTypes::BXOR_ASSIGN},
    {"^", JavaTokenTypes::BXOR},
    {"|=", JavaTokenTypes::BOR_ASSIGN},
    {"||", JavaTokenTypes::LOR},
    {"|", JavaTokenTypes::BOR},
    {"&=", JavaTokenTypes::BAND_ASSIGN},
    {"&&", JavaTokenTypes::LAND},
    {"&", JavaTokenTypes::BAND},
    {"<<=", JavaTokenTypes::SL_ASSIGN},
    {"<<", JavaTokenTypes::SL},
    {"<=", JavaTokenTypes::LE},
    {"<", JavaTokenTypes::LT_},
    {">>>=", JavaTokenTypes::BSR_ASSIGN},
    {">>=", JavaTokenTypes::SR_ASSIGN},
    {">>>", JavaTokenTypes::BSR},
    {">>", JavaTokenTypes::SR},
    {">=", JavaTokenTypes::GE},
    {">", JavaTokenTypes::GT},
};

// The table's spellings for each first byte: [begin, end) indexes, empty for bytes that begin none.
struct OperatorIndex
{
    unsigned char begin[256];
    unsigned char end[256];
};

constexpr OperatorIndex makeOperatorIndex()
{
    OperatorIndex result{};
    for (size_t i = std::size(operatorSpellings); i-- > 0;) {
        const auto first = static_cast<unsigned char>(operatorSpellings[i].text[0]);
        result.begin[first] = static_cast<unsigned char>(i);
        if (result.end[first] == 0)
            result.end[first] = static_cast<unsigned char>(i + 1);
    }
    return result;
}

constexpr OperatorIndex operatorIndex = makeOperatorIndex();

// The length of the operator or separator at s (0 when none begins there), and its type.
size_t matchOperator(const unsigned char* s, size_t available, int& type)
{
    for (size_t i = operatorIndex.begin[s[0]]; i < operatorIndex.end[s[0]]; ++i) {
        const char* text = operatorSpellings[i].text;
        size_t n = 0;
        while (text[n] != '\0' && n < available && s[n] == static_cast<unsigned char>(text[n]))
            ++n;
        if (text[n] == '\0') {
            type = operatorSpellings[i].type;
            return n;
        }
    }
    return 0;
}

// Counts lines and columns over bytes that are skipped, as consume() and the line-end rules count
// them: a line ends at a LF and at a CR that no LF follows, a tab moves to the next stop, and a
// UTF-8 continuation byte is no new character.
void countSkippedBytes(const unsigned char* p, size_t size, size_t from, size_t to, int tabsize, int& line, int& column)
{
    if (from < to && !std::memchr(p + from, '\r', to - from)) {
        // No carriage return (the common case): the lines are the line feeds, found by memchr
        // over long stretches of page text, and only the last line's bytes are counted.
        size_t lineStart = from;
        for (const void* hit = std::memchr(p + from, '\n', to - from); hit;) {
            ++line;
            lineStart = size_t(static_cast<const unsigned char*>(hit) - p) + 1;
            hit = lineStart < to ? std::memchr(p + lineStart, '\n', to - lineStart) : nullptr;
        }
        if (lineStart != from)
            column = 1;
        from = lineStart;
    }
    for (size_t pos = from; pos < to;) {
        const unsigned char c = p[pos++];
        if (c == '\n' || (c == '\r' && (pos >= size || p[pos] != '\n'))) {
            ++line;
            column = 1;
        } else if (c == '\t') {
            column = ((column - 1) / tabsize + 1) * tabsize + 1;
        } else if (c < 0x80 || c > 0xBF) {
            ++column;
        }
    }
}

// The end of the identifier bytes from pos on, counting their columns (a UTF-8 continuation
// byte is no new character).
size_t identifierEnd(const unsigned char* p, size_t size, size_t pos, int& column)
{
    for (; pos < size; ++pos) {
        const unsigned char c = p[pos];
        if (!isIdentifierByte(c))
            break;
        column += c < 0x80 || c > 0xBF;
    }
    return pos;
}

size_t literalGroup(size_t length, unsigned char first)
{
    return length * 256 + first;
}

} // namespace

void JavaLexerBase::groupLiterals() const
{
    for (const auto& entry : literals)
        longestLiteral = std::max(longestLiteral, entry.first.size());
    literalSlots.clear();
    for (const auto& [text, type] : literals) {
        if (!text.empty())
            literalSlots.push_back({&text, type});
    }
    std::stable_sort(literalSlots.begin(), literalSlots.end(), [](const LiteralSlot& a, const LiteralSlot& b) {
        return literalGroup(a.text->size(), static_cast<unsigned char>((*a.text)[0]))
               < literalGroup(b.text->size(), static_cast<unsigned char>((*b.text)[0]));
    });
    literalGroupEnds.assign(literalGroup(longestLiteral + 1, 0), 0);
    size_t at = 0;
    for (size_t group = 0; group < literalGroupEnds.size(); ++group) {
        while (at < literalSlots.size()
               && literalGroup(literalSlots[at].text->size(), static_cast<unsigned char>((*literalSlots[at].text)[0])) == group)
            ++at;
        literalGroupEnds[group] = static_cast<unsigned short>(at);
    }
}

int JavaLexerBase::lookUpLiteral(const char* s, size_t n, int ttype) const
{
    if (!getCaseSensitiveLiterals()) {
        const auto i = literals.find(std::string(s, n));
        return i != literals.end() ? i->second : ttype;
    }
    if (literalGroupEnds.empty())
        groupLiterals();
    if (n == 0 || n > longestLiteral)
        return ttype;
    const size_t group = literalGroup(n, static_cast<unsigned char>(s[0]));
    for (size_t at = literalGroupEnds[group - 1]; at < literalGroupEnds[group]; ++at) {
        if (std::memcmp(literalSlots[at].text->data(), s, n) == 0)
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
    const size_t start = directPos;
    size_t pos = start;
    while (pos < directSize && !(direct[pos] == '*' && pos + 1 < directSize && direct[pos + 1] == '/'))
        ++pos;
    const bool closed = pos < directSize && direct[pos] == '*';
    if (closed)
        pos += 2;
    else
        text.append(reinterpret_cast<const char*>(direct + start), pos - start);
    countSkippedBytes(direct, directSize, start, pos, tabsize, inputState->line, inputState->column);
    offset += static_cast<int>(pos - start);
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
        } else if (c == EOF_CHAR) {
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
    for (int c = LA(1); c != EOF_CHAR && c != '\n' && c != '\r'; c = LA(1)) {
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
    const size_t start = directPos;
    const size_t pos = identifierEnd(direct, directSize, start, inputState->column);
    text.append(reinterpret_cast<const char*>(direct + start), pos - start);
    offset += static_cast<int>(pos - start);
    directPos = pos;
}

antlr::RefToken JavaLexerBase::nextTokenWithType(int& type)
{
    const auto byRules = [this, &type]() {
        antlr::RefToken token = nextToken();
        type = token->getType();
        return token;
    };
    if (!direct || inputState->guessing != 0 || tokenFactory != &JavaToken::factory)
        return byRules();
    antlr::LexerInputState* state = inputState.operator->();
    const unsigned char* const p = direct;
    const size_t size = directSize;

    // Whitespace, counted as the whitespace rule counts it.
    size_t pos = directPos;
    int line = state->line;
    int column = state->column;
    for (; pos < size; ++pos) {
        const unsigned char c = p[pos];
        if (c == ' ' || c == '\f') {
            ++column;
        } else if (c == '\t') {
            column = ((column - 1) / tabsize + 1) * tabsize + 1;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && pos + 1 < size && p[pos + 1] == '\n')
                ++pos;
            ++line;
            column = 1;
        } else {
            break;
        }
    }
    offset += static_cast<int>(pos - directPos);
    directPos = pos;
    state->line = line;
    state->column = column;
    if (pos >= size)
        return byRules();

    const auto at = [p, size, pos](size_t i) -> int { return pos + i < size ? p[pos + i] : EOF_CHAR; };
    const int c1 = at(1);
    const unsigned char first = p[pos];
    if ((first == '/' && (c1 == '/' || c1 == '*')) || (first == '%' && c1 == '>'))
        return byRules(); // comments, and the end of a JSP block in the JSP lexer
    size_t n = matchOperator(p + pos, size - pos, type);
    int endColumn = 0; // set where the token is not all single-column ASCII
    if (n == 0) {
        n = 1;
        switch (first) {
        case '.':
            if (c1 == '.' || (c1 >= '0' && c1 <= '9'))
                return byRules(); // "..." and fractions
            type = DOT;
            break;
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9': {
            // Decimal integers without suffix; octal, hexadecimal, long and floating literals go to
            // the rules.
            if (p[pos] == '0') {
                if ((c1 >= '0' && c1 <= '9') || c1 == 'x' || c1 == 'X')
                    return byRules();
            } else {
                while (pos + n < size && p[pos + n] >= '0' && p[pos + n] <= '9')
                    ++n;
            }
            switch (at(n)) {
            case 'l':
            case 'L':
            case '.':
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'd':
            case 'D':
                return byRules();
            default:
                break;
            }
            type = NUM_INT;
            break;
        }
        case '"': {
            // Up to the closing quote on the same line, with the escapes of one character after the
            // backslash; anything else (a line end, octal or Unicode escapes) goes to the rules.
            endColumn = column + 1;
            for (;;) {
                const int c = at(n);
                if (c == '"') {
                    ++n;
                    ++endColumn;
                    break;
                }
                if (c == '\\') {
                    if (!isSimpleEscape(at(n + 1)))
                        return byRules();
                    n += 2;
                    endColumn += 2;
                    continue;
                }
                if (c == EOF_CHAR || c == '\n' || c == '\r')
                    return byRules();
                if (c == '\t')
                    endColumn = ((endColumn - 1) / tabsize + 1) * tabsize + 1;
                else if (c < 0x80 || c > 0xBF)
                    ++endColumn;
                ++n;
            }
            type = STRING_LITERAL;
            break;
        }
        case '\'':
            if (c1 == '\\' && isSimpleEscape(at(2)) && at(3) == '\'')
                n = 4;
            else if (c1 >= 0x20 && c1 < 0x7F && c1 != '\'' && c1 != '\\' && at(2) == '\'')
                n = 3;
            else
                return byRules();
            type = CHAR_LITERAL;
            break;
        default: {
            // Digits took their own case above: what is left here begins an identifier or no plain token.
            if (!isIdentifierByte(first))
                return byRules();
            endColumn = column;
            n = identifierEnd(p, size, pos, endColumn) - pos;
            if (isIgnorableInName(at(n)))
                return byRules(); // the rule leaves them out of the name
            type = lookUpLiteral(reinterpret_cast<const char*>(p + pos), n, IDENT);
            break;
        }
        }
    }

    // The token's start, as resetText() sets it, then the bytes consumed.
    text.clear();
    state->tokenStartLine = line;
    state->tokenStartColumn = column;
    tokenStartOffset = offset;
    antlr::RefToken token = newJavaToken(type);
    static_cast<JavaToken*>(token.get())->setTextInPlace(reinterpret_cast<const char*>(p + pos), n);
    offset += static_cast<int>(n);
    directPos = pos + n;
    state->column = endColumn != 0 ? endColumn : column + static_cast<int>(n);
    return token;
}

namespace {

bool isBlankByte(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

} // namespace

bool JavaLexerBase::skipBytesBefore(const char* delimiter, bool keepText, bool* sawNonBlank)
{
    const size_t length = std::strlen(delimiter);
    if (!direct || inputState->guessing != 0) {
        for (;;) {
            bool found = true;
            for (size_t i = 0; i < length && found; ++i)
                found = LA(static_cast<unsigned int>(i + 1)) == static_cast<unsigned char>(delimiter[i]);
            if (found)
                return true;
            const int c = LA(1);
            if (c == EOF_CHAR)
                return false;
            const int next = LA(2);
            if (sawNonBlank && !isBlankByte(c))
                *sawNonBlank = true;
            consumeByte(keepText);
            if (c == '\n' || (c == '\r' && next != '\n'))
                newline();
        }
    }
    const size_t start = directPos;
    size_t pos = start;
    // From one byte like the delimiter's first to the next.
    for (;;) {
        const void* hit = pos < directSize ? std::memchr(direct + pos, delimiter[0], directSize - pos) : nullptr;
        if (!hit) {
            pos = directSize;
            break;
        }
        pos = size_t(static_cast<const unsigned char*>(hit) - direct);
        if (directSize - pos >= length && std::memcmp(direct + pos, delimiter, length) == 0)
            break;
        ++pos;
    }
    if (sawNonBlank && !*sawNonBlank)
        *sawNonBlank = std::any_of(direct + start, direct + pos, [](unsigned char c) { return !isBlankByte(c); });
    countSkippedBytes(direct, directSize, start, pos, tabsize, inputState->line, inputState->column);
    if (keepText)
        text.append(reinterpret_cast<const char*>(direct) + start, pos - start);
    offset += static_cast<int>(pos - start);
    directPos = pos;
    return pos < directSize;
}
