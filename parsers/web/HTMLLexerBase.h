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
    // A record at the current place for one of the lexer's own messages.
    void reportHere(const std::string& message);
    std::string currentCharText();

private:
    std::vector<ParseErrorRecord>* errors = nullptr;
    long consumed = 0;
    MemoryInputBuffer* memory = nullptr;
    const unsigned char* memoryText = nullptr;
    size_t memorySize = 0;
    size_t place = 0;
};
