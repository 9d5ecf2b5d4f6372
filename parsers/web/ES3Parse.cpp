/*
 * Runs the ES3 lexer and parser over a text, a shared input state or an incremental token stream,
 * and gathers tree, errors and abort message in one result. Es3TextParser keeps its lexer and
 * parser between texts: each call first restarts the lexer on its input, then runKeptParser() sets
 * the sink, links the two and parses. The incremental entry takes its tokens from the given stream
 * and sets up no lexer.
 */
#include "parsers/web/ES3Parse.h"

#include "parsers/web/ES3Lexer.h"
#include "parsers/web/ES3ParserASTFactory.h"

#include "parsers/java/IncTokenStream.h"
#include "parsers/java/MemoryInputBuffer.h"
#include "parsers/java/TNode.h"

#include "grammars/ES3Parser.hpp"

#include <antlr/CharInputBuffer.hpp>
#include <antlr/TokenStreamException.hpp>

// The parser and the lexer hold plain pointers to each other and the parser one to the error list,
// so these must stay alive while a parse runs.
void initES3Parser(ES3Parser& parser, ES3Lexer& lexer, std::vector<Es3ParseError>* errors,
    const std::string& fileName, int tabSize, bool embedScript)
{
    parser.setASTFactory(sharedES3ParserASTFactory());
    parser.setFilename(fileName);
    parser.setErrorList(errors);
    parser.setIncrementalStream(nullptr);
    lexer.setFilename(fileName);
    lexer.setTabsize(tabSize);
    lexer.setEmbeddedScript(embedScript);
    parser.setLexer(&lexer);
    lexer.setParser(&parser);
}

namespace {

void runParse(ES3Parser& parser, bool embedded, Es3ParseResult& result)
{
    try {
        if (embedded)
            result.scriptEnd = parser.embeddedScript();
        else
            parser.program();
    } catch (const antlr::RecognitionException& e) {
        result.abortMessage = e.getMessage();
    } catch (const antlr::TokenStreamException& e) {
        result.abortMessage = e.getMessage();
    }
    // Taken after an exception as well, so a result with an abort message still holds whatever
    // tree the parser has.
    result.tree = parser.getAST();
}

void setUpLexer(ES3Lexer& lexer, const Es3ParseOptions& options)
{
    // Without a sink of the caller's, reports go to the standard error stream, as a restart has
    // cleared any earlier sink.
    if (options.lexerSinkSet)
        lexer.setDiagnosticSink(options.lexerSink);
}

} // namespace

// The lexer needs some buffer to be built on, so it gets an empty one. ownInput remembers the
// state made for it, which parse() returns to after parseShared() has switched the lexer to
// another.
Es3TextParser::Es3TextParser()
    : unread(nullptr, 0, false)
    , lexer(new ES3Lexer(unread))
    , ownInput(lexer->getInputState())
{
}

Es3TextParser::~Es3TextParser() = default;

void Es3TextParser::runKeptParser(const Es3ParseOptions& options, Es3ParseResult& result)
{
    // Must follow the restart done by the caller, which would clear the sink again.
    setUpLexer(*lexer, options);
    if (!parser)
        parser = std::make_unique<ES3Parser>(*lexer);
    parser->restartReading();
    initES3Parser(*parser, *lexer, &result.errors, options.fileName, options.tabSize, options.embedded);
    runParse(*parser, options.embedded, result);
    // The text's tokens and tree are the result's alone.
    parser->restartReading();
    lexer->setParser(nullptr);
}

Es3ParseResult Es3TextParser::parse(const std::string& text, const Es3ParseOptions& options)
{
    Es3ParseResult result;
    // Restarting on a text resets the current input state. Without this switch that would be the
    // state left by parseShared(), which belongs to the caller.
    if (lexer->getInputState() != ownInput)
        lexer->restartOver(ownInput);
    lexer->restartOn(text.data(), text.size(), options.firstLine, options.firstColumn);
    runKeptParser(options, result);
    return result;
}

Es3ParseResult Es3TextParser::parseShared(const antlr::LexerSharedInputState& state, const Es3ParseOptions& options)
{
    Es3ParseResult result;
    lexer->restartOver(state);
    // A text in memory is read there; the buffer then stands where the lexer stopped.
    auto* memory = state->guessing == 0 ? dynamic_cast<MemoryInputBuffer*>(&state->getInput()) : nullptr;
    const char* rest = nullptr;
    size_t restSize = 0;
    if (memory && memory->unreadRest(rest, restSize))
        lexer->useDirectInput(rest, restSize);
    else
        memory = nullptr;
    // The lexer counts from the start of the unread rest, the buffer from the start of the text.
    // With 1000 bytes, 400 of them unread, start is 600; after the lexer consumes 150, the buffer
    // is moved to 750.
    const size_t start = memory ? memory->size() - restSize : 0;
    runKeptParser(options, result);
    if (memory)
        memory->seek(start + lexer->directPosition());
    return result;
}

Es3ParseResult parseEs3Text(const std::string& text, const Es3ParseOptions& options)
{
    return Es3TextParser().parse(text, options);
}

Es3ParseResult parseEs3Shared(const antlr::LexerSharedInputState& state, const Es3ParseOptions& options)
{
    return Es3TextParser().parseShared(state, options);
}

Es3ParseResult parseEs3Incremental(IncTokenStream& stream, const Es3ParseOptions& options)
{
    Es3ParseResult result;
    ES3Parser parser(stream);
    parser.setASTFactory(sharedES3ParserASTFactory());
    parser.setFilename(options.fileName);
    parser.setErrorList(&result.errors);
    parser.setIncrementalStream(&stream);
    // Declared before the parse, so that it lives until the parse has finished.
    TNode::SectionTokensKept keptTokens;
    runParse(parser, false, result);
    return result;
}
