#pragma once

#include <antlr/ASTFactory.hpp>
#include <antlr/ASTPair.hpp>

#include <mutex>

// The AST factory of the Java recognisers: TAdvNode for blocks, statements and assignments whose
// sections the editor needs, TSpNode for the nodes with a closing partner, TNode otherwise.
//
// The generated rules call the runtime's tree building (create, addASTChild, makeASTRoot) for
// nearly every token and rule; the parsers reach these versions instead (JavaParserBase holds the
// factory with this type), which link the nodes as the runtime does but walk sibling chains over
// the raw links of TNode, the class of every node the Java recognisers build.
class JavaParserASTFactory : public antlr::ASTFactory
{
public:
    JavaParserASTFactory();

    using antlr::ASTFactory::create;
    antlr::RefAST create(antlr::RefToken token);
    // The node of a type with its text, as the runtime's create(type, text) makes it, without the
    // string the text would be copied into first (the parser's imaginary nodes: EXPR, ELIST...).
    antlr::RefAST create(int type, const char* text);
    void addASTChild(antlr::ASTPair& currentAST, const antlr::RefAST& child);
    void makeASTRoot(antlr::ASTPair& currentAST, const antlr::RefAST& root);
};

// Guards the one-time creation and sizing of the Java parser's shared factory.
std::mutex& javaParserSetupMutex();

// The shared factory of all Java parses, made on first use and sized to the Java vocabulary.
JavaParserASTFactory* sharedJavaParserASTFactory();
