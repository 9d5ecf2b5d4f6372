#include "parsers/java/JavaParserASTFactory.h"

#include "parsers/java/TSpNode.h"

#include "grammars/JavaTokenTypes.hpp"

JavaParserASTFactory::JavaParserASTFactory()
    : antlr::ASTFactory("TNode", &TNode::factory)
{
    using T = JavaTokenTypes;
    for (int type : {T::OBJBLOCK, T::SLIST, T::LCURLY, T::LITERAL_switch, T::METHOD_CALL, T::ASSIGN,
             T::PLUS_ASSIGN, T::LITERAL_if, T::LITERAL_for, T::LITERAL_while, T::LITERAL_do,
             T::LITERAL_synchronized, T::LITERAL_try, T::LITERAL_catch})
        registerFactory(type, "TAdvNode", &TAdvNode::factory);
    for (int type : {T::LPAREN, T::TYPECAST, T::LITERAL_new, T::QUESTION})
        registerFactory(type, "TSpNode", &TSpNode::factory);
}

std::mutex& javaParserSetupMutex()
{
    static std::mutex mutex;
    return mutex;
}

JavaParserASTFactory* sharedJavaParserASTFactory()
{
    static JavaParserASTFactory* factory = nullptr;
    std::lock_guard<std::mutex> lock(javaParserSetupMutex());
    if (!factory)
        factory = new JavaParserASTFactory; // lives until exit, like the trees it made
    factory->setMaxNodeType(178);
    return factory;
}
