#pragma once

#include <antlr/CharScanner.hpp>
#include <antlr/MismatchedCharException.hpp>

#include <functional>
#include <string>

class ES3ParserBase;

// Where the ES3 lexer's reports go (one line each, without a line end). They never reach the
// parser's error list.
typedef std::function<void(const std::string&)> Es3DiagnosticSink;

// The hand-written half of the ES3 lexer rules: input read straight from memory when it can be,
// columns counting UTF-8 characters with tabs to the next tab stop, the previous token that
// decides between a regular expression and a division, the page-script end tests and the bodies
// of comments and JSP blocks.
class ES3LexerBase : public antlr::CharScanner
{
public:
    ES3LexerBase(antlr::InputBuffer* cb, bool caseSensitive);
    ES3LexerBase(antlr::InputBuffer& cb, bool caseSensitive);
    ES3LexerBase(const antlr::LexerSharedInputState& state, bool caseSensitive);
    ~ES3LexerBase() override;

    int LA(unsigned int i) final
    {
        if (!direct)
            return antlr::CharScanner::LA(i);
        const size_t at = directPos + i - 1;
        return at < directSize ? direct[at] : EOF_CHAR;
    }
    void consume() final;
    // Consumes that many bytes, none of them a tab, line end or end of input: at once when the
    // input is read from memory.
    void consumeWordRun(size_t count);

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

    // Reads the text straight from memory instead of through the scanner's character queue. The
    // memory must outlive the lexer; the input state is then this lexer's alone.
    void useDirectInput(const char* data, size_t size);
    // Bytes of the direct input consumed.
    size_t directPosition() const { return directPos; }
    // Starts over on another text read from memory, at line:column, as a lexer new on it would
    // (the reports go to the standard error stream again; the literal table stays).
    void restartOn(const char* data, size_t size, int line, int column);
    // Starts over on another input state (a page's shared one), where that state stands, as a
    // lexer new on it would; the literal table stays.
    void restartOver(const antlr::LexerSharedInputState& state);
    // Goes on lexing at a token boundary of a text read from memory: `data` is the rest of the
    // text from byte `offset`, at line:column, and `previous` the token that ended there (null at
    // the start). Tokens then read as in a lexing of the whole text (the token before decides
    // between a regular expression and a division); the reports' sink and file name stay.
    void resumeAt(const char* data, size_t size, int offset, int line, int column, const antlr::RefToken& previous);

    // Reports of lexical errors: to the standard error stream unless another sink is set; an
    // empty sink drops them.
    void setDiagnosticSink(Es3DiagnosticSink sink);
    void reportError(const antlr::RecognitionException& ex) override;
    void reportError(const std::string& s) override;
    void reportWarning(const std::string& s) override;

    // Set up by initES3Parser.
    void setEmbeddedScript(bool on) { _embedScript = on; }
    bool isEmbeddedScript() const { return _embedScript; }
    void setParser(ES3ParserBase* parser) { _parser = parser; }

    // Whether a '/' here may start a regular expression (by the last token returned).
    bool areRegularExpressionsEnabled() const;
    // "</script>" ahead in a page script (letters in any case).
    bool isScriptEndAhead();
    // Skips white space and a first "<!--" line before the first token (the program rule).
    void leadingSkip();

    // A token of the given type at the start of the token being scanned, with its text so far.
    antlr::RefToken makePendingToken(int type);

    int getOffset() const { return offset; }

protected:
    antlr::RefToken makeToken(int t) override;

    // Helpers of the rules
    bool scriptEndNameAfterLess();
    void noteBadNumber() { badNumberSeen = true; }
    // Answers whether the number being scanned had a broken exponent, and forgets it.
    bool badNumber()
    {
        const bool bad = badNumberSeen;
        badNumberSeen = false;
        return bad;
    }
    int blockCommentBody();
    void skipToLineEnd();
    void skipBrokenRegularExpression();
    void skipJspBody();
    void blankText(std::string::size_type start);
    void reportMissingTagEnd();
    void queueEofToken();
    void newlineAfter(int c);

    antlr::RefToken _lastToken;
    bool _embedScript = false;
    ES3ParserBase* _parser = nullptr;

private:
    // Where scanning stood, to go back to (an unclosed comment ends before a page's end tag).
    struct ScanPoint
    {
        unsigned int mark = 0;
        int line = 0;
        int column = 0;
        int offset = 0;
        std::string::size_type textLength = 0;
    };
    ScanPoint scanPoint();
    void restoreScanPoint(const ScanPoint& point);
    void releaseScanPoint(const ScanPoint& point);
    void report(const std::string& text);
    // Forgets the scan of the previous input: offsets, previous token, text and report sink.
    void forgetScan();
    void reportHere(const std::string& message);
    bool isScriptEndNameAt(unsigned int i);

    int offset = 0;
    int tokenStartOffset = 0;
    bool badNumberSeen = false;
    const unsigned char* direct = nullptr;
    size_t directSize = 0;
    size_t directPos = 0;
    Es3DiagnosticSink sink;
    bool sinkSet = false;

    friend class ES3Lexer;
};
