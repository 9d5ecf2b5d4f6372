#pragma once

#include "parsers/java/JavaParserBase.h"

#include <antlr/AST.hpp>
#include <antlr/LexerSharedInputState.hpp>
#include <antlr/Token.hpp>

#include <string>
#include <vector>

class JSPParser;
class JSPLexer;
class JspElementIndex;

// Parse set-up: the JSP parser's shared AST factory, file names, the error list and the tab size.
void initJspParser(JSPParser& parser, JSPLexer& lexer, std::vector<ParseErrorRecord>* errors,
    const std::string& fileName, int tabSize);

struct JspParseOptions
{
    std::string fileName;
    int tabSize = 8;
    const JavaParserBase::StopFlags* stopFlags = nullptr;
    JspElementIndex* index = nullptr;  // the page's element index; none when null
    // When set, receives every token the parser reads (openers, block tokens, directive texts,
    // virtual ends), in page order.
    std::vector<antlr::RefToken>* tokens = nullptr;
};

// The result of one parse of a JSP page.
struct JspParseResult
{
    antlr::RefAST tree;                         // the SLIST of scriptlet statements and expressions
    std::vector<antlr::RefAST> declarations;    // one OBJBLOCK per "<%!" block
    std::vector<antlr::RefToken> directives;    // one token per "<%@" block
    std::vector<ParseErrorRecord> errors;
    std::vector<ParseErrorRecord> lexerErrors;  // characters no token takes
    std::string abortMessage;                   // set when the parse could not go on
};

// A full parse of the page `text` (UTF-8). Throws KillThreadException when a stop flag is set.
JspParseResult parseJspText(const std::string& text, const JspParseOptions& options = {});
// The same over an input state that the page's other lexers share (read from its current
// place to the end; the caller sets it back for the next recogniser). A MemoryInputBuffer's
// text is read straight from memory.
JspParseResult parseJspShared(const antlr::LexerSharedInputState& state, const JspParseOptions& options = {});

// The name of a JSP token type as trees and dumps show it.
std::string jspTokenSymbol(int type);
