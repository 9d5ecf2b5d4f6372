#pragma once

#include "parsers/java/JavaParserBase.h"

#include <antlr/CharScanner.hpp>

#include <cstddef>

#include <string>
#include <vector>

// The hand-written half of the HTML lexer rules: columns counting UTF-8 characters with tabs to
// the next tab stop (as the ES3 and JSP lexers of the same page count them), a byte count of the
// input read, and the error records that go into the page's error list.
class MemoryInputBuffer;
struct ByteStops;

class HTMLLexerBase : public antlr::CharScanner
{
public:
    HTMLLexerBase(antlr::InputBuffer* cb, bool caseSensitive);
    HTMLLexerBase(antlr::InputBuffer& cb, bool caseSensitive);
    HTMLLexerBase(const antlr::LexerSharedInputState& state, bool caseSensitive);

    int LA(unsigned int i) final
    {
        if (!memory)
            return antlr::CharScanner::LA(i);
        const size_t at = place + i - 1;
        return at < memorySize ? memoryText[at] : EOF_CHAR;
    }
    void consume() override;
    // Consumes the characters of a run of page text up to the next '"', '<', '>', line end or
    // character outside the lexer's vocabulary (with page expressions on, also '$', '#' and
    // '\\', where an expression may start), as consume() would one by one.
    void consumeTextRun();

    // A JSP page's "${...}" and "#{...}" are expressions, no markup (off for HTML pages).
    void setPageExpressions(bool on) { pageExpressions = on; }
    bool hasPageExpressions() const { return pageExpressions; }
    // Consumes the characters of a JSP block up to the next "%>", line end or the end of the
    // input, as consume() would one by one.
    void consumeJspRun();
    // Consumes the characters before the next one of `stops` or the end of the input, as
    // consume() would one by one.
    void consumeRun(const ByteStops& stops);

    // While the shared input's buffer holds the text in memory, the lexer reads it there from the
    // buffer's place, and hands its place back before another recogniser reads the shared input
    // (handOver) and takes the buffer's place again after (takeBack).
    void readFromMemory();
    void handOver();
    void takeBack();

    // Where the lexer's records go; none drops them.
    void setErrorList(std::vector<ParseErrorRecord>* list) { errors = list; }
    std::vector<ParseErrorRecord>* errorList() const { return errors; }

    // A record at the exception's place whose token text is the current character.
    void reportError(const antlr::RecognitionException& ex) override;
    void reportError(const std::string& s) override;
    void reportWarning(const std::string& s) override;
    // A record with a token of type 0 with the given text, line and column.
    void addErrorRecord(int line, int column, const std::string& text, const std::string& message);

    // Bytes consumed since the lexer was made.
    long bytesRead() const { return consumed; }

protected:
    bool pageExpressions = false;
    // Whether consumed characters go into the token text (on by default). Material that makes
    // no token (page text, JSP blocks outside tags) need not keep them.
    void keepText(bool on) { keepingText = on; }
    // A record at the current place for one of the lexer's own messages.
    void reportHere(const std::string& message);
    std::string currentCharText();

private:
    bool expressionStop(int c) const { return pageExpressions && (c == '$' || c == '#' || c == '\\'); }
    void advanceColumn(antlr::LexerInputState& state, int c) const
    {
        if (c == '\t')
            state.column = ((state.column - 1) / tabsize + 1) * tabsize + 1;
        else if (c < 0x80 || c > 0xBF) // a UTF-8 continuation byte is no new character
            state.column++;
    }

    std::vector<ParseErrorRecord>* errors = nullptr;
    bool keepingText = true;
    long consumed = 0;
    MemoryInputBuffer* memory = nullptr;
    const unsigned char* memoryText = nullptr;
    size_t memorySize = 0;
    size_t place = 0;
};
