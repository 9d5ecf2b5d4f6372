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
    if (blockInput && token->getType() == JSPTokenTypes::JSP_CODE_END)
        blockEnd = token;
    return token;
}

void JspTokenGate::setBlockInput(bool on)
{
    blockInput = on;
    blockEnd = antlr::nullToken;
}
