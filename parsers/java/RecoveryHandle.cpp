/*
 * Ties one error-recovery scope of the parser to an object's lifetime: construction pushes a
 * pending-node frame and destruction pops it, so the parser must outlive the handle. In between,
 * recover reports an error, resynchronises and flushes pending nodes into the caller's AST pair.
 */
#include "parsers/java/RecoveryHandle.h"

#include "parsers/java/JavaParserBase.h"

RecoveryHandle::RecoveryHandle(antlr::ASTPair* currentAST, const char* label, JavaParserBase* parser,
    ResyncOperation resync, bool keepSemicolon)
    : parser(parser)
    , currentAST(currentAST)
    , label(label)
    , resync(std::move(resync))
    , keepSemicolon(keepSemicolon)
{
    parser->pushPendingFrame();
}

RecoveryHandle::~RecoveryHandle()
{
    parser->popPendingFrame();
}

void RecoveryHandle::recover(const antlr::RecognitionException& ex)
{
    parser->reportError(ex);
    parser->recoveryDepth++;
    try {
        // A retry that failed at the same place without finishing an item must move on, but never
        // over the "}" that closes the enclosing body.
        if (progress == progressAtLastError && noProgress) {
            const int t = parser->LA(1);
            if (t != JavaTokenTypes::RCURLY && t != antlr::Token::EOF_TYPE && !parser->isJspEndDelimiter(t))
                parser->consume();
        }
        progressAtLastError = progress;
        noProgress = false;
        bool goOn = true;
        if (resync) {
            // Cleared first, so that a null result after resync means it built no tree, which arms
            // the forced consume for the next failure.
            parser->returnASTRef() = antlr::nullAST;
            goOn = resync();
            if (!parser->returnASTRef())
                noProgress = true;
        }
        if (!goOn) {
            stop = true;
        } else if (!keepSemicolon && parser->LA(1) == JavaTokenTypes::SEMI) {
            parser->consume();
            // Eating the semicolon moved the input on, so the next failure need not skip a token.
            noProgress = false;
        }
    } catch (...) {
        // Keeps the depth balanced when resync throws; the pending nodes are then not flushed
        // here.
        parser->recoveryDepth--;
        throw;
    }
    parser->recoveryDepth--;
    flushPendingNodes();
}

void RecoveryHandle::flushPendingNodes()
{
    parser->flushPendingNodes(*currentAST);
}

void RecoveryHandle::clearPendingNodes()
{
    if (!parser->isGuessing())
        parser->clearCurrentPendingFrame();
}
