#pragma once

#include "editcontrol/ContainerLexer.h"

// The hypertext lexer (4) as the JSP editor runs it: the control's hypertext colouriser with
// the hypertext lexer's keyword lists (tags and attributes 0, scripts and server code 1, SGML
// 5), page expressions that are no markup, Java strings in server code and a page comment that
// ends only at its "--%>"; the tag folder writes the labels.
class JspPageLexer : public ContainerLexer
{
public:
    int id() const override;
    const char* name() const override { return "hypertext"; }
    int styleBits() const override { return 8; }
    const char* wordListDescriptions() const override;
    void colourise(LexerStyler& styler, int start, int length, int initStyle) override;
    void fold(LexerStyler& styler, int start, int length, int initStyle) override;
};
