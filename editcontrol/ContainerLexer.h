#pragma once

class LexerStyler;

// A lexer module that the edit control runs itself (Scintilla sees the container lexer):
// a colouriser and a folder over one pass of the document.
class ContainerLexer
{
public:
    virtual ~ContainerLexer() = default;
    virtual int id() const = 0;
    virtual const char* name() const = 0;
    virtual int styleBits() const = 0;
    // Descriptions of the keyword lists the module reads, one a line (SCI_DESCRIBEKEYWORDSETS).
    virtual const char* wordListDescriptions() const = 0;
    virtual void colourise(LexerStyler& styler, int start, int length, int initStyle) = 0;
    virtual void fold(LexerStyler& styler, int start, int length, int initStyle) = 0;
};
