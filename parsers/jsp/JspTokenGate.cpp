/*
 * Passes the lexer's tokens to the parser and records them on the way; once a block's closing
 * token has gone by, it answers end of input until setBlockInput is called again.
 */
#include "parsers/jsp/JspTokenGate.h"

#include "parsers/java/JavaLexerBase.h"
#include "parsers/jsp/JspTokenTypes.h"

#include <antlr/CommonToken.hpp>

antlr::RefToken JspTokenGate::nextToken()
{
    int type = 0;
    return nextTokenWithType(type);
}

antlr::RefToken JspTokenGate::nextTokenWithType(int& type)
{
    if (blockEnd) {
        // The made-up end takes the block end's place, so an error on it points there; it is not
        // recorded.
        antlr::RefToken end(new antlr::CommonToken(antlr::Token::EOF_TYPE, ""));
        end->setLine(blockEnd->getLine());
        end->setColumn(blockEnd->getColumn());
        type = antlr::Token::EOF_TYPE;
        return end;
    }
    antlr::RefToken token = lexer.nextTokenWithType(type);
    // The look-ahead may ask past the end again: the end is recorded once.
    const bool repeatedEnd = type == antlr::Token::EOF_TYPE && record && !record->empty()
        && record->back()->getType() == antlr::Token::EOF_TYPE;
    if (record && !repeatedEnd)
        record->push_back(token);
    if (blockInput && type == JSPTokenTypes::JSP_CODE_END)
        blockEnd = token;
    return token;
}

void JspTokenGate::setBlockInput(bool on)
{
    blockInput = on;
    // Cleared on both switches, so no block starts at its predecessor's end.
    blockEnd = antlr::nullToken;
}
