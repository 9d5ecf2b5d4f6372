#pragma once

#include "parsers/web/ES3LexerBase.h"
#include "parsers/web/ES3ParserBase.h"

#include <antlr/AST.hpp>
#include <antlr/CharInputBuffer.hpp>
#include <antlr/LexerSharedInputState.hpp>

#include <memory>
#include <string>
#include <vector>

class ES3Lexer;
class ES3Parser;
class IncTokenStream;

// Per-parse set-up: the shared AST factory (made once under its mutex), file names, the error
// list, the lexer's tab size and page-script flag, and the link between lexer and parser.
void initES3Parser(ES3Parser& parser, ES3Lexer& lexer, std::vector<Es3ParseError>* errors,
    const std::string& fileName, int tabSize, bool embedScript);

struct Es3ParseOptions
{
    std::string fileName;
    int tabSize = 8;
    // A page script: ends at "</script>" (embeddedScript) instead of at the end of the input.
    bool embedded = false;
    // Where the lexer's reports go; unset, to the standard error stream.
    Es3DiagnosticSink lexerSink;
    bool lexerSinkSet = false;
    // Where a text parsed on its own starts on its page (an event attribute's value).
    int firstLine = 1;
    int firstColumn = 1;
};

struct Es3ParseResult
{
    antlr::RefAST tree;                // first element of the program's list
    std::vector<Es3ParseError> errors;
    antlr::RefToken scriptEnd;         // embedded: the end tag's token, null when the input ended
    std::string abortMessage;          // set when the token stream failed
};

// Parses many texts one after another (a page's event handlers and script bodies) with one
// lexer and one parser, which a parse of each on its own would build anew, the lexer's literal
// table and all; each text is read as a new lexer and parser would read it. One object serves
// one thread.
class Es3TextParser
{
public:
    Es3TextParser();
    ~Es3TextParser();
    Es3TextParser(const Es3TextParser&) = delete;
    Es3TextParser& operator=(const Es3TextParser&) = delete;

    // What parseEs3Text answers for the text.
    Es3ParseResult parse(const std::string& text, const Es3ParseOptions& options);
    // What parseEs3Shared answers for the input state, which it leaves where that would.
    Es3ParseResult parseShared(const antlr::LexerSharedInputState& state, const Es3ParseOptions& options);

private:
    // Runs the kept parser over the lexer's input as set up for the text.
    void runKeptParser(const Es3ParseOptions& options, Es3ParseResult& result);

    antlr::CharInputBuffer unread; // the input state's buffer: the text is read from memory
    std::unique_ptr<ES3Lexer> lexer;
    antlr::LexerSharedInputState ownInput; // the lexer's state over `unread`
    std::unique_ptr<ES3Parser> parser;     // reads from `lexer`; made at the first text
};

// A parse of a script text (UTF-8).
Es3ParseResult parseEs3Text(const std::string& text, const Es3ParseOptions& options = {});

// A parse over an input state shared with a page's other lexers; with `embedded` set it reads up
// to the script's end tag and leaves the state right after it.
Es3ParseResult parseEs3Shared(const antlr::LexerSharedInputState& state, const Es3ParseOptions& options = {});

// A parse over a token source that keeps the previous parse's tokens and blocks.
Es3ParseResult parseEs3Incremental(IncTokenStream& stream, const Es3ParseOptions& options = {});
