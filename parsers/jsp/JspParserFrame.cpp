#include "parsers/jsp/JspParserFrame.h"

#include "parsers/java/TNode.h"
#include "parsers/jsp/JspElementIndex.h"
#include "parsers/jsp/JspLexerFrame.h"
#include "parsers/jsp/JspTokenGate.h"

#include <antlr/MismatchedTokenException.hpp>
#include <antlr/NoViableAltException.hpp>
#include <antlr/TokenBuffer.hpp>

void JspParserFrame::initJspParserInput(JspLexerFrame* jspLexer, JspTokenGate* tokenGate, JspElementIndex* elementIndex)
{
    lexer = jspLexer;
    gate = tokenGate;
    index = elementIndex;
    lexer->setJspParser(this);
    pageInputState = inputState;
    // Its own guessing level: a block parsed while the scriptlet code is being guessed over is
    // parsed for real.
    blockInputState = antlr::ParserSharedInputState(new antlr::ParserInputState(new antlr::TokenBuffer(*lexer)));
}

bool JspParserFrame::isJspEndDelimiter(int type) const
{
    return type == JSPTokenTypes::VIRTUAL_JSP_CODE_END || type == JSPTokenTypes::JSP_CODE_END;
}

void JspParserFrame::useBlockInput()
{
    swapTokenQueue(otherQueue);
    inputState = blockInputState;
    onBlockInput = true;
    gate->setBlockInput(true);
}

void JspParserFrame::usePageInput()
{
    if (!onBlockInput)
        return;
    swapTokenQueue(otherQueue);
    // The gate's end-of-input look-ahead goes with the block; the storage stays for the next one.
    otherQueue.queue.clear();
    otherQueue.head = 0;
    otherQueue.base = 0;
    otherQueue.markers = 0;
    inputState = pageInputState;
    onBlockInput = false;
    gate->setBlockInput(false);
}

void JspParserFrame::nextJspBlock()
{
    for (;;) {
        scriptletOpen = false;
        inExpressionBlock = false;
        lexer->skipTemplateText();
        if (!blockOpener || blockOpener->getType() != JSPTokenTypes::JSP_CODE_BEGIN)
            return;
        if (tokenRecord)
            tokenRecord->push_back(blockOpener);
        antlr::RefAST element = index ? index->registerOpener(blockOpener) : antlr::nullAST;
        checkKillThread(); // each block is a cancellation point, a long page of small blocks too
        const std::string text = blockOpener->getText();
        if (text.size() < 3) {
            scriptletOpen = true;
            return;
        }
        useBlockInput();
        try {
            returnASTRef() = antlr::nullAST;
            switch (text[2]) {
            case '!':
                jspDeclarationBlock();
                declarationTrees.push_back(returnASTRef());
                break;
            case '=':
                inExpressionBlock = true;
                jspExpressionBlock();
                inExpressionBlock = false;
                if (unitAST)
                    astFactory->addASTChild(*unitAST, returnASTRef());
                break;
            case '@':
                readDirectiveBlock();
                break;
            default:
                break;
            }
        } catch (...) {
            usePageInput();
            throw;
        }
        if (element && returnASTRef())
            element->addChild(returnASTRef());
        usePageInput();
    }
}

bool JspParserFrame::handleJspCodeEnd()
{
    if (scriptletOpen) {
        nextJspBlock();
        return true;
    }
    if (inExpressionBlock) {
        antlr::RefToken end = lexer->makeVirtualCodeEnd();
        if (tokenRecord)
            tokenRecord->push_back(end);
        appendToken(end);
    }
    return false;
}

void JspParserFrame::reportStrayBrace()
{
    reportError(antlr::NoViableAltException(LT(1), getFilename()));
}

void JspParserFrame::reportMissingBlockEnd(int type)
{
    reportError(antlr::MismatchedTokenException(getTokenNames(), getNumTokens(), LT(1), type, false, getFilename()));
}

void JspParserFrame::skipToBlockEnd(int type)
{
    while (LA(1) != type && LA(1) != JSPTokenTypes::JSP_CODE_END && LA(1) != EOF_TYPE)
        consume();
    while (LA(1) != JSPTokenTypes::JSP_CODE_END && LA(1) != EOF_TYPE)
        consume();
    if (LA(1) == EOF_TYPE)
        reportMissingBlockEnd(type);
    else
        consume();
}

antlr::RefAST JspParserFrame::readDirectiveNode()
{
    antlr::RefToken directive = lexer->readJspDirective();
    directiveTokens.push_back(directive);
    if (tokenRecord)
        tokenRecord->push_back(directive);
    antlr::RefAST node(new TNode);
    node->initialize(directive);
    return node;
}
