#pragma once

#include "grammars/JavaTokenTypes.hpp"

#include "parsers/java/JavaParserBase.h"
#include "parsers/java/TypedTokenSource.h"

#include <antlr/CharScanner.hpp>
#include <antlr/MismatchedCharException.hpp>

#include <vector>

// The hand-written half of the Java lexer (and of the lexers of grammars that extend it): columns
// count UTF-8 characters with tabs to the next tab stop, every token carries the byte offset of
// its first byte, and the literal rules' error reports.
class JavaLexerBase : public antlr::CharScanner, public JavaTokenTypes, public TypedTokenSource
{
public:
    JavaLexerBase(antlr::InputBuffer* cb, bool caseSensitive);
    JavaLexerBase(antlr::InputBuffer& cb, bool caseSensitive);
    JavaLexerBase(const antlr::LexerSharedInputState& state, bool caseSensitive);

    // Forced inline: the generated rules call these per byte and the compiler keeps them out of
    // line in the large rule functions otherwise.
    [[gnu::always_inline]] int LA(unsigned int i) final
    {
        if (!direct)
            return antlr::CharScanner::LA(i);
        const size_t at = directPos + i - 1;
        return at < directSize ? direct[at] : EOF_CHAR;
    }
    [[gnu::always_inline]] void consume() final
    {
        consumeByte(true);
    }

    [[gnu::always_inline]] void consumeByte(bool keepText)
    {
        antlr::LexerInputState* state = inputState.operator->();
        if (state->guessing == 0) {
            const int c = LA(1);
            if (c != EOF_CHAR) {
                if (keepText)
                    text += static_cast<char>(c);
                if (c == '\t')
                    state->column = ((state->column - 1) / tabsize + 1) * tabsize + 1;
                else if (c < 0x80 || c > 0xBF) // a UTF-8 continuation byte is no new character
                    state->column++;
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

    // The scanner's matches, with the look-ahead and consume above inlined.
    void match(int c) final
    {
        const int la = LA(1);
        if (la != c)
            throw antlr::MismatchedCharException(la, c, false, this);
        consume();
    }
    void match(const char* s) final
    {
        while (*s != '\0') {
            const int la = LA(1);
            const int c = (*s++ & 0xFF);
            if (la != c)
                throw antlr::MismatchedCharException(la, c, false, this);
            consume();
        }
    }
    void match(const antlr::BitSet& b) final
    {
        const int la = LA(1);
        if (!b.member(la))
            throw antlr::MismatchedCharException(la, b, false, this);
        consume();
    }
    void matchNot(int c) final
    {
        const int la = LA(1);
        if (la == c)
            throw antlr::MismatchedCharException(la, c, true, this);
        consume();
    }
    void matchRange(int c1, int c2) final
    {
        const int la = LA(1);
        if (la < c1 || la > c2)
            throw antlr::MismatchedCharException(la, c1, c2, false, this);
        consume();
    }
    unsigned int mark() override;
    void rewind(unsigned int pos) override;
    void resetText() override;

    // Reads the text straight from memory instead of through the scanner's character queue (which
    // costs several calls per character). The memory must outlive the lexer.
    void useDirectInput(const char* data, size_t size);

    // The next token, as nextToken() gives it, and its type. With the input in memory, the plain
    // tokens (identifiers and keywords, operators and separators, decimal integers, string and
    // character literals with simple escapes) and the whitespace before them are read straight
    // from the bytes, with one copy of the token's text; every other token comes from the
    // generated rules.
    antlr::RefToken nextTokenWithType(int& type) final;

    int getOffset() const { return offset; }
    void setOffset(int value) { offset = value; }

    // Lexical errors go to the list when one is set (a record at the character's position);
    // without one, to the standard error stream.
    void setErrorList(std::vector<ParseErrorRecord>* list) { errorList = list; }
    void reportError(const antlr::RecognitionException& ex) override;
    void reportError(const std::string& s) override;

protected:
    antlr::RefToken makeToken(int t) override;
    // A token of the usual factory at the token start, its text not set.
    antlr::RefToken newJavaToken(int t);
    // The keyword lookup of identifiers: the literals of the identifier's length and first byte
    // instead of the ordered map of strings.
    int testLiteralsTable(int ttype) const override;
    int testLiteralsTable(const std::string& text, int ttype) const override;

    static bool isHexDigit(int c)
    {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    }
    // Reports the byte ahead as one that starts nothing here and consumes it (as a column, never as
    // a line end).
    void literalByteError();
    // Reports the byte ahead without consuming it.
    void literalByteReport();
    // After a broken exponent: skips to the next float suffix or the end of input.
    void recoverToFloatSuffix();
    // Set by the JSP lexer: error recovery and "//" comments leave a "%>" in the input (a JSP
    // page's block ends there, also inside a line comment).
    bool codeEndsAtPercentGreater = false;
    // The last line comment stopped at such a "%>" (its line has not ended).
    bool lineCommentCut = false;
    static int floatType(const antlr::RefToken& suffix);
    // After "0x": the hex digits and, for a hexadecimal floating literal, the fraction, the
    // binary exponent and the suffix. Answers NUM_INT, NUM_FLOAT, NUM_DOUBLE, or ERROR_TOKEN
    // (reported) when digits or exponent digits are missing.
    int lexHexLiteralRest();
    // The bytes of a comment after its opening: counted like consumed bytes but not kept as token
    // text, since comments make no token. Answers whether a block comment was closed (then "*/" is
    // consumed too); an unclosed one keeps its whole text for its error token.
    bool skipBlockCommentBody();
    void skipLineCommentBody();
    // Bytes up to the delimiter or the end of the input, counted like consumed bytes and kept as
    // token text only when asked (text that makes no token is not). Answers whether the delimiter
    // was found; it is not consumed. `sawNonBlank`, when given, is set when a skipped byte is
    // other than a blank, tab or line end (and left as it is otherwise).
    bool skipBytesBefore(const char* delimiter, bool keepText = false, bool* sawNonBlank = nullptr);
    // The bytes of an identifier after its first, read straight from memory when the input is
    // there (counted like consumed bytes and kept as token text); otherwise left to the rule.
    void consumeIdentifierTail();
    bool skipBlockCommentSlowly();

private:
    int offset = 0;
    int tokenStartOffset = 0;
    std::vector<ParseErrorRecord>* errorList = nullptr;
    void addErrorRecord(const std::string& message, int line, int column);
    const unsigned char* direct = nullptr;
    size_t directSize = 0;
    size_t directPos = 0;

    // `literals` by length and first byte, made on first use (the table is filled by the
    // generated constructor and never changes afterwards): an identifier is compared with the few
    // literals of its length and first letter, most with none.
    struct LiteralSlot
    {
        const std::string* text = nullptr;
        int type = 0;
    };
    mutable std::vector<LiteralSlot> literalSlots;        // grouped by length and first byte
    mutable std::vector<unsigned short> literalGroupEnds; // per length * 256 + first byte
    mutable size_t longestLiteral = 0;
    void groupLiterals() const;
    int lookUpLiteral(const char* s, size_t n, int ttype) const;
};
