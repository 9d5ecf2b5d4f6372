/*
 * Turns Java source into a syntax tree plus error lists, either from a whole text or from an
 * incremental token stream. Both entry points build a parser for the one call, give it the shared
 * AST factory and point it at the error list of the result they return. They then meet in one
 * guarded run of the compilation unit rule, where a caught abort becomes a message in the result.
 * Only the text path checks the size and creates a lexer.
 */
#include "parsers/java/JavaParse.h"

#include "parsers/java/IncTokenStream.h"
#include "parsers/java/TNode.h"
#include "parsers/java/JavaParserASTFactory.h"

#include "grammars/JavaLexer.hpp"
#include "grammars/JavaParser.hpp"

#include <antlr/CharInputBuffer.hpp>
#include <antlr/TokenStreamException.hpp>

void initJavaParser(JavaParser& parser, JavaLexer& lexer, std::vector<ParseErrorRecord>* errors,
    const std::string& fileName, int tabSize)
{
    parser.setASTFactory(sharedJavaParserASTFactory());
    parser.setFilename(fileName);
    parser.setIncrementalStream(nullptr);
    parser.ltCounter = 0;
    parser.setErrorList(errors);
    lexer.setFilename(fileName);
    lexer.setTabsize(tabSize);
}

std::string oversizedSourceMessage(size_t bytes)
{
    // The limit itself still passes: 16777216 bytes give an empty string, 16777217 give a message
    // ending in "(the limit is 16 MB)".
    if (bytes <= MaxJavaSourceBytes)
        return {};
    return "file too large to parse: " + std::to_string(bytes) + " bytes (the limit is "
           + std::to_string(MaxJavaSourceBytes / (1024 * 1024)) + " MB)";
}

void runGuardedParse(const std::function<void()>& entryRule, std::string& abortMessage)
{
    // `abortMessage` is written only in a handler, so a completed parse leaves it as the caller
    // passed it.
    try {
        entryRule();
    } catch (const ParseAbortException& e) {
        abortMessage = e.what();
    } catch (const antlr::RecognitionException& e) {
        abortMessage = e.getMessage();
    } catch (const antlr::TokenStreamException& e) {
        abortMessage = e.getMessage();
    }
}

namespace {

void runParse(JavaParser& parser, JavaParseResult& result)
{
    runGuardedParse([&parser]() { parser.compilationUnit(); }, result.abortMessage);
    // Also reached after a caught abort, since the guard then returns normally.
    result.tree = parser.getAST();
}

} // namespace

JavaParseResult parseJavaText(const std::string& text, const JavaParseOptions& options)
{
    JavaParseResult result;
    result.abortMessage = oversizedSourceMessage(text.size());
    if (!result.abortMessage.empty()) {
        // The record has a null token, so readers of `errors` must not expect a position from it.
        result.errors.push_back({antlr::RefToken(), result.abortMessage});
        return result;
    }
    // The cast only satisfies the constructor's signature; `false` leaves ownership of the bytes
    // with `text`.
    antlr::CharInputBuffer input(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())), text.size(), false);
    JavaLexer lexer(input);
    lexer.useDirectInput(text.data(), text.size());
    JavaParser parser(lexer);
    initJavaParser(parser, lexer, &result.errors, options.fileName, options.tabSize);
    // Set separately because initJavaParser gives its list to the parser alone; without this,
    // lexical errors would go to standard error.
    lexer.setErrorList(&result.lexerErrors);
    parser.setStopFlags(options.stopFlags);
    runParse(parser, result);
    return result;
}

JavaParseResult parseJavaIncremental(IncTokenStream& stream, const JavaParseOptions& options)
{
    // With no lexer made here, `lexerErrors` stays empty and `options.tabSize` is not used.
    JavaParseResult result;
    JavaParser parser(stream);
    parser.setASTFactory(sharedJavaParserASTFactory());
    parser.setFilename(options.fileName);
    parser.setErrorList(&result.errors);
    parser.setStopFlags(options.stopFlags);
    parser.setIncrementalStream(&stream);
    // Declared before the run so that its scope spans the whole parse, also when an exception
    // leaves it.
    TNode::SectionTokensKept keptTokens;
    runParse(parser, result);
    return result;
}
