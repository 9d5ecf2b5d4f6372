/*
 * Builds the Java parser's tree nodes: the constructor maps token types to node classes, the
 * create functions pick the class by type and fill the node, and addASTChild and makeASTRoot hang
 * it into the tree under construction. An ASTPair carries the root and its last child from call to
 * call, so a new child is linked without a walk from the first one. One factory is shared and
 * handed out under a mutex.
 */
#include "parsers/java/JavaParserASTFactory.h"

#include "parsers/java/TSpNode.h"

#include <antlr/Token.hpp>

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

namespace {

// Moves the pair's child to the last of its siblings, as ASTPair::advanceChildToEnd does; the
// reference is copied from the link of the node before the last.
void advanceChildToEnd(antlr::ASTPair& pair)
{
    TNode* before = static_cast<TNode*>(pair.child.get());
    if (!before)
        return;
    TNode* last = before->nextSiblingNode();
    if (!last)
        return;
    while (TNode* next = last->nextSiblingNode()) {
        before = last;
        last = next;
    }
    pair.child = before->TNode::getNextSibling();
}

} // namespace

antlr::RefAST JavaParserASTFactory::create(antlr::RefToken token)
{
    // The table is indexed with no range check, so setMaxNodeType must have covered the type
    // before.
    antlr::RefAST node = nodeFactories[token->getType()]->second();
    static_cast<TNode*>(node.get())->initializeFromToken(token);
    return node;
}

antlr::RefAST JavaParserASTFactory::create(int type, const char* text)
{
    antlr::RefAST node = nodeFactories[type]->second();
    static_cast<TNode*>(node.get())->initializeAs(type, text);
    return node;
}

void JavaParserASTFactory::addASTChild(antlr::ASTPair& currentAST, const antlr::RefAST& child)
{
    if (!child)
        return;
    if (!currentAST.root)
        currentAST.root = child;
    else if (!currentAST.child)
        static_cast<TNode*>(currentAST.root.get())->linkFirstChild(child);
    else
        static_cast<TNode*>(currentAST.child.get())->linkNextSibling(child);
    // The child may head a sibling chain. Adding b with its sibling c behind a leaves the pair at
    // c, where the next child is linked.
    currentAST.child = child;
    advanceChildToEnd(currentAST);
}

void JavaParserASTFactory::makeASTRoot(antlr::ASTPair& currentAST, const antlr::RefAST& root)
{
    if (!root)
        return;
    // The current tree becomes the children of the new root.
    root->addChild(currentAST.root);
    // The old root is now a child; the pair moves to its last sibling so that the next addASTChild
    // appends there.
    currentAST.child = currentAST.root;
    advanceChildToEnd(currentAST);
    currentAST.root = root;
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
