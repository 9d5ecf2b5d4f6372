/*
 * Creates the process-wide AST factory on demand and sizes it under one mutex, so parsers set up
 * on several threads get the same object.
 */
#include "parsers/web/ES3ParserASTFactory.h"

#include "parsers/java/TAdvNode.h"

#include "grammars/ES3TokenTypes.hpp"

ES3ParserASTFactory::ES3ParserASTFactory()
    : antlr::ASTFactory("TNode", &TNode::factory)
{
    registerFactory(ES3TokenTypes::LBRACE, "TAdvNode", &TAdvNode::factory);
}

std::mutex& es3ParserSetupMutex()
{
    static std::mutex mutex;
    return mutex;
}

ES3ParserASTFactory* sharedES3ParserASTFactory()
{
    static ES3ParserASTFactory* factory = nullptr;
    std::lock_guard<std::mutex> lock(es3ParserSetupMutex());
    if (!factory)
        factory = new ES3ParserASTFactory; // lives until exit, like the trees it made
    // Repeated on each call, still under the lock.
    factory->setMaxNodeType(ES3TokenTypes::MultiLineComment);
    return factory;
}
