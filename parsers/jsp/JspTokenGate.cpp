#include "parsers/jsp/JspTokenGate.h"

#include "parsers/jsp/JspTokenTypes.h"

#include <antlr/CommonToken.hpp>

antlr::RefToken JspTokenGate::nextToken()
{
    if (blockEnd) {
        antlr::RefToken end(new antlr::CommonToken(antlr::Token::EOF_TYPE, ""));
        end->setLine(blockEnd->getLine());
        end->setColumn(blockEnd->getColumn());
        return end;
    }
    antlr::RefToken token = lexer.nextToken();
    // The look-ahead may ask past the end again: the end is recorded once.
    const bool repeatedEnd = token->getType() == antlr::Token::EOF_TYPE && record && !record->empty()
        && record->back()->getType() == antlr::Token::EOF_TYPE;
    if (record && !repeatedEnd)
        record->push_back(token);
    if (blockInput && token->getType() == JSPTokenTypes::JSP_CODE_END)
        blockEnd = token;
    return token;
}

void JspTokenGate::setBlockInput(bool on)
{
    blockInput = on;
    blockEnd = antlr::nullToken;
}
