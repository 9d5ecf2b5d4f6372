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
