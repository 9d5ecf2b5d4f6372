#pragma once

#include "editcontrol/ContainerLexer.h"

// The JSP lexer modules ("jsp" 91 and "php" 30): the control's hypertext colouriser and the
// line folder, which leaves every line without labels (the colouriser sets the fold levels).
class JspLexer : public ContainerLexer
{
public:
    JspLexer(int id, const char* name) : m_id(id), m_name(name) {}

    int id() const override { return m_id; }
    const char* name() const override { return m_name; }
    int styleBits() const override { return 8; }
    // One list serves tags, attributes and every script language.
    const char* wordListDescriptions() const override { return "Server-Side Programming keywords"; }
    void colourise(LexerStyler& styler, int start, int length, int initStyle) override;
    void fold(LexerStyler& styler, int start, int length, int initStyle) override;

private:
    int m_id;
    const char* m_name;
};
