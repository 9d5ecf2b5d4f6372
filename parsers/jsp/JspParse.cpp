/*
 * Runs one parse of a JSP page and gathers its tree, declarations, directives and errors in a
 * result. Both entry points build a lexer, give it the page's bytes directly where they can, and
 * share runJspParse, which puts a token gate between lexer and parser. The AST factory is common
 * to all parses and is set up under a mutex; lexer, gate and parser belong to a single parse.
 */
#include "parsers/jsp/JspParse.h"

#include "parsers/java/JavaParse.h"
#include "parsers/java/JavaParserASTFactory.h"
#include "parsers/java/JavaTreeDump.h"
#include "parsers/java/MemoryInputBuffer.h"
#include "parsers/jsp/JspTokenGate.h"

#include "grammars/JSPLexer.hpp"
#include "grammars/JSPParser.hpp"

#include <antlr/CharInputBuffer.hpp>

#include <algorithm>
#include <mutex>

namespace {

std::mutex& jspParserSetupMutex()
{
    // A local static is initialised once, on first use, even when several threads arrive together.
    static std::mutex mutex;
    return mutex;
}

} // namespace

void initJspParser(JSPParser& parser, JSPLexer& lexer, std::vector<ParseErrorRecord>* errors,
    const std::string& fileName, int tabSize)
{
    {
        // Covers both the creation of the factory and the write to it, which every parse repeats.
        // The lock ends with this block, as the rest touches only the caller's parser and lexer.
        std::lock_guard<std::mutex> lock(jspParserSetupMutex());
        static JavaParserASTFactory* factory = nullptr;
        if (!factory)
            factory = new JavaParserASTFactory; // lives until exit, like the trees it made
        factory->setMaxNodeType(JSPTokenTypes::HighestJspTokenType);
        parser.setASTFactory(factory);
    }
    parser.setIncrementalStream(nullptr);
    parser.ltCounter = 0;
    parser.setFilename(fileName);
    parser.setErrorList(errors);
    lexer.setFilename(fileName);
    lexer.setTabsize(tabSize);
}

namespace {

void runJspParse(JSPLexer& lexer, const JspParseOptions& options, JspParseResult& result)
{
    JspTokenGate gate(lexer);
    JSPParser parser(gate);
    initJspParser(parser, lexer, &result.errors, options.fileName, options.tabSize);
    parser.initJspParserInput(&lexer, &gate, options.index);
    // Kept apart from the parser's list, which initJspParser has just set to result.errors.
    lexer.setErrorList(&result.lexerErrors);
    parser.setStopFlags(options.stopFlags);
    parser.setTokenRecord(options.tokens);
    gate.setRecord(options.tokens);
    // What the parser has built is still collected below when this returns with an abort message.
    runGuardedParse([&parser]() { parser.jspCompilationUnit(); }, result.abortMessage);
    if (options.tokens) {
        // Recorded as the parser met them: a block opened from the lexer's "%>" comes first.
        std::stable_sort(options.tokens->begin(), options.tokens->end(), [](const antlr::RefToken& a, const antlr::RefToken& b) {
            // Line decides first, column only within a line: (2,20) comes before (3,4), and that
            // before (3,10). Tokens at the same place keep the order they were recorded in.
            return a->getLine() != b->getLine() ? a->getLine() < b->getLine() : a->getColumn() < b->getColumn();
        });
    }
    result.tree = parser.getAST();
    parser.placeExpressionsInBlocks(result.tree);
    result.declarations = parser.declarations();
    result.directives = parser.directives();
}

} // namespace

JspParseResult parseJspText(const std::string& text, const JspParseOptions& options)
{
    JspParseResult result;
    result.abortMessage = oversizedSourceMessage(text.size());
    if (!result.abortMessage.empty()) {
        // The message is stored twice, as abortMessage and as an error with a null token, so
        // readers of the list must expect errors without a position. The tree stays null.
        result.errors.push_back({antlr::RefToken(), result.abortMessage});
        return result;
    }
    // The cast only satisfies the constructor's type; false leaves the bytes owned by the caller's
    // string.
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
    JSPLexer lexer(input);
    lexer.useDirectInput(text.data(), text.size());
    runJspParse(lexer, options, result);
    return result;
}

JspParseResult parseJspShared(const antlr::LexerSharedInputState& state, const JspParseOptions& options)
{
    JspParseResult result;
    JSPLexer lexer(state);
    // The page is read to its end: from memory when the input is there.
    auto* memory = dynamic_cast<MemoryInputBuffer*>(&state->getInput());
    const char* rest = nullptr;
    size_t restSize = 0;
    // Any of these cases leaves the lexer reading through the shared state; clearing memory also
    // skips the consumeAll below.
    if (!memory || state->guessing != 0 || !memory->unreadRest(rest, restSize))
        memory = nullptr;
    else
        lexer.useDirectInput(rest, restSize);
    runJspParse(lexer, options, result);
    // The lexer took the bytes straight from memory, so the buffer is moved to its end separately.
    // An exception from the parse skips this step.
    if (memory)
        memory->consumeAll();
    return result;
}

std::string jspTokenSymbol(int type)
{
    switch (type) {
    case JSPTokenTypes::VIRTUAL_JSP_CODE_END:
        return "VIRTUAL_JSP_CODE_END";
    case JSPTokenTypes::JSP_CODE_END:
        return "JSP_CODE_END";
    case JSPTokenTypes::VIRTUAL_JSP_CODE_BEGIN:
        return "VIRTUAL_JSP_CODE_BEGIN";
    case JSPTokenTypes::ReadJspDirective:
        return "ReadJspDirective";
    default:
        return javaTokenSymbol(type);
    }
}
