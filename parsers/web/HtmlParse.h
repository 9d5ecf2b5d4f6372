#pragma once

// One parse of an HTML page (or of the HTML layer of a JSP page): the tags go into a tag index,
// script bodies and event attributes are parsed by the ES3 parser from the same input.

#include "parsers/web/HTMLParserBase.h"

#include "parsers/java/JavaParserBase.h"

#include <antlr/AST.hpp>
#include <antlr/LexerSharedInputState.hpp>
#include <antlr/Token.hpp>

#include <string>
#include <vector>

class HtmlTagIndex;

struct HtmlParseOptions
{
    std::string fileName;
    int tabSize = 8;
    HtmlTagIndex* index = nullptr;           // where the tags go; none when null
    bool parseScripts = true;                // off: no script body or handler is parsed
    bool pageExpressions = false;            // a JSP page: "${...}" and "#{...}" are no markup
    ScriptStartTagHandler scriptStartTag;    // called at each script start tag
    std::vector<antlr::RefToken>* tokens = nullptr; // receives the HTML lexer's tokens
    // Receives the line and column where each script element's body starts.
    std::vector<std::pair<int, int>>* scriptBodies = nullptr;
};

struct HtmlParseResult
{
    antlr::RefAST scripts;        // chain of the script bodies' statements, in page order
    antlr::RefAST eventHandlers;  // chain of the event attributes, each wrapped as a function
    std::vector<ParseErrorRecord> errors; // the lexer's records and the scripts' syntax errors
    int scriptCount = 0;
    int handlerCount = 0;
};

// A parse of a page text (UTF-8).
HtmlParseResult parseHtmlText(const std::string& text, const HtmlParseOptions& options = {});
// A parse over an input state that the page's other lexers share (from its current place).
HtmlParseResult parseHtmlShared(const antlr::LexerSharedInputState& state, const HtmlParseOptions& options = {});

// The name of an HTML token type ("GENERIC_TAG", ...).
std::string htmlTokenName(int type);
