#pragma once

#include "parsers/java/JavaParserBase.h"

#include <antlr/AST.hpp>

#include <functional>
#include <string>
#include <vector>

class JavaLexer;
class JavaParser;
class IncTokenStream;

// Parse set-up: the shared AST factory, file names, the error list and the lexer's tab size.
void initJavaParser(JavaParser& parser, JavaLexer& lexer, std::vector<ParseErrorRecord>* errors,
    const std::string& fileName, int tabSize);

// The result of one parse of a Java text.
struct JavaParseResult
{
    antlr::RefAST tree;                      // first node of the compilation unit's list
    std::vector<ParseErrorRecord> errors;
    std::vector<ParseErrorRecord> lexerErrors;  // characters no token takes
    std::string abortMessage;                // set when the parse could not go on
};

struct JavaParseOptions
{
    std::string fileName;
    int tabSize = 8;
    const JavaParserBase::StopFlags* stopFlags = nullptr;
};

// The largest source file that is parsed: a parse needs about forty times a file's size in
// memory. A larger file gives no tree and one error record that says so.
constexpr size_t MaxJavaSourceBytes = size_t(16) * 1024 * 1024;

// A text above the limit gets no parse: answers the reason (empty when the text may be parsed).
std::string oversizedSourceMessage(size_t bytes);

// Runs a parse's entry rule; a recognition or token-stream error or an abort that leaves it ends
// the parse with its message in `abortMessage` (KillThreadException passes through).
void runGuardedParse(const std::function<void()>& entryRule, std::string& abortMessage);

// A full parse of `text` (UTF-8). Throws KillThreadException when a stop flag is set.
JavaParseResult parseJavaText(const std::string& text, const JavaParseOptions& options = {});

// A parse over a token source that keeps the previous parse's tokens and blocks.
JavaParseResult parseJavaIncremental(IncTokenStream& stream, const JavaParseOptions& options = {});
