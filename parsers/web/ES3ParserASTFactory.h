#pragma once

#include <antlr/ASTFactory.hpp>

#include <mutex>

// The AST factory of the ES3 parser: TAdvNode for '{' (blocks and object literals keep their
// brace pair as section), TNode otherwise.
class ES3ParserASTFactory : public antlr::ASTFactory
{
public:
    ES3ParserASTFactory();
};

// Guards the one-time creation and sizing of the ES3 parser's shared factory.
std::mutex& es3ParserSetupMutex();

// The shared factory of all ES3 parses, made on first use and sized to the ES3 vocabulary.
ES3ParserASTFactory* sharedES3ParserASTFactory();
