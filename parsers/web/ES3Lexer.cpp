/*
 * Turns ECMAScript 3 source into tokens by looking at the next few characters and calling the
 * generated rule that fits them. nextToken() clears _returnToken, dispatch() picks the rule, and
 * the token is left in _returnToken, where literalTest() gives a reserved word its own type.
 * resetText() then moves it to _lastToken, which decides in dispatchOther() between a regular
 * expression and a division. Identifiers without escapes bypass the generated rule through
 * plainIdentifier().
 */
#include "parsers/web/ES3Lexer.h"

#include "parsers/web/ScannedTokenLoop.h"

#include "parsers/java/JavaToken.h"

#include <antlr/CharStreamIOException.hpp>
#include <antlr/NoViableAltForCharException.hpp>
#include <antlr/TokenStreamIOException.hpp>
#include <antlr/TokenStreamRecognitionException.hpp>

#include <cstring>
#include <vector>

ES3Lexer::ES3Lexer(std::istream& in)
    : ES3LexerRules(in)
{
}

ES3Lexer::ES3Lexer(antlr::InputBuffer& ib)
    : ES3LexerRules(ib)
{
}

ES3Lexer::ES3Lexer(const antlr::LexerSharedInputState& state)
    : ES3LexerRules(state)
{
}

ES3Lexer::~ES3Lexer()
{
    _lastToken = antlr::RefToken();
}

void ES3Lexer::resetText()
{
    if (_returnToken)
        _lastToken = _returnToken;
    ES3LexerBase::resetText();
}

antlr::RefToken ES3Lexer::nextToken()
{
    return nextScannedToken(
        *this,
        [this]() {
            // Cleared first, so the token of an earlier scan is not taken for the result of this
            // one.
            _returnToken = antlr::RefToken();
            dispatch(LA(1));
            // The type is changed on the token itself, before it becomes _lastToken: after a
            // reserved word such as "return" a '/' can then start a regular expression, where
            // after a plain Identifier it would divide.
            if (_returnToken && _returnToken->getType() == Identifier)
                literalTest();
            return _returnToken;
        },
        [this]() {
            _returnToken = makeToken(antlr::Token::EOF_TYPE);
            return _returnToken;
        });
}

namespace {

// The reserved words that start with a lower-case letter, by that letter: a word is found with a
// few length and byte compares instead of a walk down the ordered literal table.
class ReservedWords
{
public:
    template <class Table>
    explicit ReservedWords(const Table& literals)
    {
        // An entry such as ">>>=" starts with no lower-case letter and gets no slot, so byStart is
        // not indexed outside its 26 vectors.
        for (const auto& [word, type] : literals)
            if (!word.empty() && word[0] >= 'a' && word[0] <= 'z')
                byStart[word[0] - 'a'].push_back({word, type});
    }

    // The word's token type, or 0 when it is no reserved word.
    int typeOf(const std::string& t) const
    {
        // The word must be non-empty and start with 'a' to 'z', which literalTest() tests before
        // the call; other text would index outside byStart. "in" is looked for in slot 8 ('i' -
        // 'a') alone, and the lengths are compared first so that memcmp stays within both words.
        for (const Entry& e : byStart[t[0] - 'a'])
            if (e.word.size() == t.size() && std::memcmp(e.word.data(), t.data(), t.size()) == 0)
                return e.type;
        return 0;
    }

private:
    struct Entry
    {
        std::string word;
        int type = 0;
    };
    std::vector<Entry> byStart['z' - 'a' + 1];
};

} // namespace

void ES3Lexer::literalTest()
{
    std::string copy;
    const std::string& t = tokenTextInPlace(*_returnToken, copy);
    // Every literal starts with a lower-case letter or is ">>>=".
    if (t.empty() || t[0] < 'a' || t[0] > 'z')
        return;
    // Every ES3 lexer has the grammar's one literal table.
    static const ReservedWords words(literals);
    if (const int type = words.typeOf(t))
        _returnToken->setType(type);
}

namespace {

// A byte that continues an identifier without an escape: an ASCII letter, digit, '$' or '_', or
// a byte of a UTF-8 sequence.
bool isPlainIdentifierByte(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '_'
           || (c >= 0x80 && c <= 0xFF);
}

} // namespace

// Most identifiers hold no escape: they are read here a byte after the other, as the Identifier
// rule reads them. One followed by a backslash is left to the rule (false).
bool ES3Lexer::plainIdentifier()
{
    // n ends as the position of the first byte that is not part of the name: for "foo(" it is 4,
    // and n - 1 = 3 bytes are consumed. The end of input is negative, outside the accepted ranges,
    // and stops the loop too.
    unsigned int n = 1;
    while (isPlainIdentifierByte(LA(n)))
        ++n;
    // Nothing is consumed yet, so the Identifier rule can still read the whole name from its first
    // byte.
    if (LA(n) == '\\')
        return false;
    // Only what is added to text from here on becomes the token's text, whatever text held before.
    const std::string::size_type begin = text.length();
    consumeWordRun(n - 1);
    _returnToken = makeToken(Identifier);
    _returnToken->setText(text.substr(begin));
    return true;
}

void ES3Lexer::dispatch(int c)
{
    switch (c) {
    case '\t': case '\v': case '\f': case ' ':
        mWhiteSpace(true);
        return;
    case '\n': case '\r':
        mEOL(true);
        return;
    case '"': case '\'':
        mStringLiteral(true);
        return;
    case '(': mLPAREN(true); return;
    case ')': mRPAREN(true); return;
    case ',': mCOMMA(true); return;
    case '.': mDOT(true); return;
    case ':': mCOLON(true); return;
    case ';': mSEMIC(true); return;
    case '?': mQUE(true); return;
    case '[': mLBRACK(true); return;
    case ']': mRBRACK(true); return;
    case '{': mLBRACE(true); return;
    case '}': mRBRACE(true); return;
    case '~': mINV(true); return;
    default:
        dispatchOther(c);
    }
}

// The characters that several rules share, tested longest text first.
void ES3Lexer::dispatchOther(int c)
{
    const int c2 = LA(2);
    switch (c) {
    case '=':
        if (c2 == '=' && LA(3) == '=') mSAME(true);
        else if (c2 == '=') mEQ(true);
        else mASSIGN(true);
        return;
    case '!':
        if (c2 == '=' && LA(3) == '=') mNSAME(true);
        else if (c2 == '=') mNEQ(true);
        else mNOT(true);
        return;
    case '>':
        if (c2 == '>' && LA(3) == '>') mSHU(true);
        else if (c2 == '>' && LA(3) == '=') mSHRASS(true);
        else if (c2 == '=') mGTE(true);
        else if (c2 == '>') mSHR(true);
        else mGT(true);
        return;
    // "</" goes to the script end rule only in a page script; elsewhere the '<' is read as an
    // operator, as it is in "<!" without "--".
    case '<':
        if (c2 == '<' && LA(3) == '=') mSHLASS(true);
        else if (c2 == '=') mLTE(true);
        else if (c2 == '<') mSHL(true);
        else if (c2 == '!' && LA(3) == '-' && LA(4) == '-') mHtmlCommentLine(true);
        else if (c2 == '/' && _embedScript) mSCRIPT_END2(true);
        else if (c2 == '%') mJSP_CODE_BEGIN(true, false);
        else mLT_(true);
        return;
    case '/': {
        const int c3 = LA(3);
        // A regular expression needs two more characters on the same line, so "/x" at a line end
        // starts with a division. The test comes before "/=" because an expression may begin with
        // '=': "(/=a/" starts one, while in "x /= 2" the identifier before it leads to the
        // assignment.
        if (c2 != EOF_CHAR && c2 != '\n' && c2 != '\r' && c2 != '*' && c2 != '/' && c3 != EOF_CHAR && c3 != '\n'
            && c3 != '\r' && areRegularExpressionsEnabled())
            mRegularExpressionLiteral(true);
        else if (c2 == '=') mDIVASS(true);
        else if (c2 == '*') mMultiLineComment(true);
        else if (c2 == '/') mSingleLineComment(true);
        else mDIV(true);
        return;
    }
    case '+':
        if (c2 == '+') mINC(true);
        else if (c2 == '=') mADDASS(true);
        else mADD(true);
        return;
    case '-':
        if (c2 == '-') mDEC(true);
        else if (c2 == '=') mSUBASS(true);
        else mSUB(true);
        return;
    case '*':
        if (c2 == '=') mMULASS(true);
        else mMUL(true);
        return;
    case '%':
        if (c2 == '=') mMODASS(true);
        else mMOD(true);
        return;
    case '&':
        if (c2 == '&') mLAND(true);
        else if (c2 == '=') mANDASS(true);
        else mAND(true);
        return;
    case '|':
        if (c2 == '|') mLOR(true);
        else if (c2 == '=') mORASS(true);
        else mOR(true);
        return;
    case '^':
        if (c2 == '=') mXORASS(true);
        else mXOR(true);
        return;
    case '0':
        if (c2 == 'x' || c2 == 'X') mHexIntegerLiteral(true);
        else mDecimalLiteral(true);
        return;
    default:
        break;
    }
    if (c >= '1' && c <= '9') {
        mDecimalLiteral(true);
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '$' || c == '_' || c == '\\' || c >= 0x80) {
        // A leading backslash is an escape, which plainIdentifier() does not read. When that
        // answers false, the rule starts from the same position.
        if (c == '\\' || !plainIdentifier())
            mIdentifier(true);
    } else {
        // The end of input would land here too, so dispatch() must be called with a real
        // character.
        throw antlr::NoViableAltForCharException(c, getFilename(), getLine(), getColumn());
    }
}
