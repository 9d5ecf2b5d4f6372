#pragma once

#include "parsers/java/JavaLexerBase.h"
#include "parsers/jsp/JspTokenTypes.h"

class JspParserFrame;

// The hand-written half of the JSP lexer: the template-text skipper and the directive reader
// that the parser's block loop calls, and the action of the "%>" rule.
class JspLexerFrame : public JavaLexerBase
{
public:
    using JavaLexerBase::JavaLexerBase;

    void setJspParser(JspParserFrame* parser)
    {
        jspParser = parser;
        codeEndsAtPercentGreater = true;
    }

    static constexpr const char* UnclosedCommentMessage = "unclosed JSP comment: '--%>' expected";
    static constexpr const char* UnclosedDirectiveMessage = "unclosed JSP directive: '%>' expected";

    // Moves over page text and JSP comments to the next block opener, lexes it and hands it to
    // the parser (a null opener at the end of the page). `sawText`, when given, is set when the
    // page text skipped holds more than blanks and line ends (JSP comments aside).
    void skipTemplateText(bool* sawText = nullptr);
    // The directive text up to its "%>", as one token positioned where the text begins.
    antlr::RefToken readJspDirective();

    // The virtual end of an expression block: a token of that type with the "%>" just matched,
    // at the position where it began.
    antlr::RefToken makeVirtualCodeEnd();
    // A ';' token that the page's text does not hold, at a given place: it stands for the
    // statement that a page element between scriptlets is in the page's servlet method.
    antlr::RefToken makeStatementPlaceholder(int line, int column, const char* text);

    // The generated rules the frame calls.
    virtual void mVIRTUAL_JSP_CODE_BEGIN(bool createToken) = 0;
    virtual void mReadJspDirective(bool createToken) = 0;

protected:
    bool isGuessing() const { return inputState->guessing > 0; }
    // The action of "%>": closes the element in the page index and asks the parser's end hook;
    // true when the token is to be dropped.
    bool jspCodeEnd();
    // Makes the token being built start at the current position.
    void moveTokenStartHere();
    // The body of the directive rule: its text up to "%>", kept as token text with line ends
    // counted, then the "%>" rule (its text not kept). A directive left open takes the rest of the
    // page and is reported at its opener.
    void readDirectiveText();
    virtual void mJSP_CODE_END(bool createToken) = 0;

private:
    JspParserFrame* jspParser = nullptr;
};
