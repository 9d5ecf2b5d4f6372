/*
 * Sets up an HTML lexer and parser over one input state, runs the document rule and gathers trees,
 * errors and counts into a result. The text form wraps its string in an input buffer and takes the
 * same path.
 */
#include "parsers/web/HtmlParse.h"

#include "parsers/web/HTMLLexer.h"

#include "parsers/java/MemoryInputBuffer.h"

#include "grammars/HTMLParser.hpp"

#include <antlr/TokenStreamException.hpp>

#include <iostream>

HtmlParseResult parseHtmlShared(const antlr::LexerSharedInputState& state, const HtmlParseOptions& options)
{
    HtmlParseResult result;
    HTMLLexer lexer(state);
    lexer.setFilename(options.fileName);
    lexer.setTabsize(options.tabSize > 0 ? options.tabSize : 8);
    lexer.setErrorList(&result.errors);
    lexer.setTokenRecord(options.tokens);
    lexer.setPageExpressions(options.pageExpressions);
    HTMLParser parser(lexer);
    parser.setFilename(options.fileName);
    parser.setLexer(&lexer);
    parser.setTagIndex(options.index);
    // Lexer and parser append to the same list, so records stand in the order they were made.
    parser.setErrorList(&result.errors);
    parser.setTabWidth(options.tabSize);
    parser.setParseScripts(options.parseScripts);
    parser.setScriptStartTagHandler(options.scriptStartTag);
    parser.setScriptBodyRecord(options.scriptBodies);
    lexer.readFromMemory();
    try {
        parser.document();
    } catch (const antlr::TokenStreamException& e) {
        // A failure of the token stream ends the parse, but what was collected up to there is
        // still returned.
        std::cerr << options.fileName << ": " << e.getMessage() << std::endl;
    }
    lexer.handOver();
    result.scripts = parser.getScripts();
    result.eventHandlers = parser.getEventHandlers();
    result.scriptCount = parser.scriptCount();
    result.handlerCount = parser.handlerCount();
    return result;
}

HtmlParseResult parseHtmlText(const std::string& text, const HtmlParseOptions& options)
{
    MemoryInputBuffer input(text.data(), text.size());
    // The state refers to the buffer, which must outlive it.
    antlr::LexerSharedInputState state(new antlr::LexerInputState(input));
    return parseHtmlShared(state, options);
}

std::string htmlTokenName(int type)
{
    // A type without a name is answered as its number in decimal.
    const char* name = HTMLParser::nameOfType(type);
    return name ? name : std::to_string(type);
}
