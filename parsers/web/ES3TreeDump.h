#pragma once

#include "parsers/web/ES3ParserBase.h"

#include <antlr/AST.hpp>

#include <string>
#include <vector>

// Text forms of ES3 trees, tokens and error records for the dump tool and the golden tests.
// A type's symbol is its names-table entry, literal words without their quotes.
std::string es3TokenSymbol(int type);
// LISP form, one node per line: (TYPE "text" [startLine:startColumn..endLine:endColumn] children);
// the text is left out where it equals the symbol.
std::string dumpEs3Tree(const antlr::RefAST& first);
// One "error LINE:COLUMN: MESSAGE" line per record.
std::string dumpEs3Errors(const std::vector<Es3ParseError>& errors);
// TYPE "text" LINE:COLUMN
std::string dumpEs3Token(const antlr::RefToken& token);
