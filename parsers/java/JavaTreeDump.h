#pragma once

#include "parsers/java/JavaParserBase.h"

#include <antlr/AST.hpp>

#include <string>
#include <vector>

// Text forms of trees, tokens and error records for the dump tool and the golden tests.
std::string javaTokenSymbol(int type);
// LISP form, one node per line: (TYPE "text" [startLine:startColumn..endLine:endColumn] children).
std::string dumpJavaTree(const antlr::RefAST& first);
std::string dumpJavaErrors(const std::vector<ParseErrorRecord>& errors);
std::string dumpJavaToken(const antlr::RefToken& token);

// The pieces every recogniser's dump shares: a tree's LISP form under the language's own
// token symbols, token positions and quoted node text.
using TokenSymbol = std::string (*)(int type);
enum class TabInDump { Kept, Escaped };
std::string dumpTree(const antlr::RefAST& first, TokenSymbol symbolOf, TabInDump tabs);
void appendTokenPosition(std::string& out, const antlr::RefToken& token);
void appendPosition(std::string& out, int line, int column);
void appendQuotedDumpText(std::string& out, const std::string& text, TabInDump tabs);
