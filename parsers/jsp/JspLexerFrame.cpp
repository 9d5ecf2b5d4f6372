/*
 * Carries the lexer over the parts of a JSP page outside its code blocks and tells the parser what
 * it met. The skipper hands over each block opener, or null at the end of the page; the "%>"
 * action closes the last opened index entry and then asks the parser. The parser must be set
 * before either runs. Both closing and directives rely on the token start held in the input state.
 */
#include "parsers/jsp/JspLexerFrame.h"

#include "parsers/jsp/JspElementIndex.h"
#include "parsers/jsp/JspParserFrame.h"

#include <antlr/RecognitionException.hpp>

void JspLexerFrame::skipTemplateText(bool* sawText)
{
    for (;;) {
        // Template text and comments make no token: their bytes are counted, not kept as text.
        if (!skipBytesBefore("<%", false, sawText)) {
            _returnToken = antlr::nullToken;
            jspParser->setBlockOpener(antlr::nullToken);
            return;
        }
        if (LA(3) == '-' && LA(4) == '-') {
            // A JSP comment: skipped whole, openers inside it open nothing. One left open takes
            // the rest of the page, which is said at its opening.
            const int line = getLine();
            const int column = getColumn();
            // The opener's four bytes go first so that its dashes cannot count as the closing
            // ones: in "<%--%>" the search begins at "%>".
            for (int i = 0; i < 4; ++i)
                consumeByte(false);
            if (skipBytesBefore("--%>")) {
                for (int i = 0; i < 4; ++i)
                    consumeByte(false);
            } else {
                reportError(antlr::RecognitionException(UnclosedCommentMessage, getFilename(), line, column));
            }
            continue;
        }
        resetText();
        mVIRTUAL_JSP_CODE_BEGIN(true);
        jspParser->setBlockOpener(_returnToken);
        return;
    }
}

antlr::RefToken JspLexerFrame::readJspDirective()
{
    resetText();
    // Saved before the rule runs, because readDirectiveText moves the token start on to the "%>".
    int line = inputState->line;
    int column = inputState->column;
    mReadJspDirective(true);
    antlr::RefToken token = _returnToken;
    token->setLine(line);
    token->setColumn(column);
    return token;
}

bool JspLexerFrame::jspCodeEnd()
{
    if (JspElementIndex* index = jspParser->elementIndex()) {
        std::deque<std::string>& open = index->openElementNames();
        if (!open.empty()) {
            // The name is passed as a reference into the deque, so the entry is popped only
            // afterwards, whatever closeElement answers.
            index->closeElement(open.back(), inputState->tokenStartLine, inputState->tokenStartColumn,
                JspElementEnd::Delimiter);
            open.pop_back();
        }
    }
    return jspParser->handleJspCodeEnd();
}

void JspLexerFrame::readDirectiveText()
{
    if (skipBytesBefore("%>", true)) {
        // jspCodeEnd closes the element at the token start, which must therefore be the "%>" and
        // not the directive's text.
        moveTokenStartHere();
        // With " page x " kept is 8; the "%>" makes it 10, and the erase brings it back to 8.
        const std::string::size_type kept = text.length();
        mJSP_CODE_END(false);
        text.erase(kept);
        return;
    }
    const antlr::RefToken opener = jspParser->getBlockOpener();
    const int line = opener ? opener->getLine() : getLine();
    const int column = opener ? opener->getColumn() : getColumn();
    reportError(antlr::RecognitionException(UnclosedDirectiveMessage, getFilename(), line, column));
}

void JspLexerFrame::moveTokenStartHere()
{
    inputState->tokenStartLine = inputState->line;
    inputState->tokenStartColumn = inputState->column;
}

antlr::RefToken JspLexerFrame::makeVirtualCodeEnd()
{
    antlr::RefToken end = makeToken(JSPTokenTypes::VIRTUAL_JSP_CODE_END);
    end->setText(getText());
    return end;
}

antlr::RefToken JspLexerFrame::makeStatementPlaceholder(int line, int column, const char* text)
{
    antlr::RefToken token = makeToken(JSPTokenTypes::SEMI);
    token->setText(text);
    token->setLine(line);
    token->setColumn(column);
    return token;
}
