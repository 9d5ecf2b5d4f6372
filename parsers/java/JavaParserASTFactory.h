#pragma once

#include <antlr/ASTFactory.hpp>

#include <mutex>

// The AST factory of the Java recognisers: TAdvNode for blocks, statements and assignments whose
// sections the editor needs, TSpNode for the nodes with a closing partner, TNode otherwise.
class JavaParserASTFactory : public antlr::ASTFactory
{
public:
    JavaParserASTFactory();
};

// Guards the one-time creation and sizing of the Java parser's shared factory.
std::mutex& javaParserSetupMutex();

// The shared factory of all Java parses, made on first use and sized to the Java vocabulary.
JavaParserASTFactory* sharedJavaParserASTFactory();
