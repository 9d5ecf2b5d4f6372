/*
 * Hands the hypertext colouriser its page options and word list numbers, and leaves the line
 * labels to the tag folder. The class adds no fields, so a pass gets its context from the styler
 * and the start style.
 */
#include "editcontrol/JspPageLexer.h"

#include "editcontrol/EditControlIds.h"
#include "editcontrol/HypertextColouriser.h"
#include "editcontrol/LexerStyler.h"
#include "editcontrol/TagFolder.h"

namespace {
// Positions, counted from 0, in the newline-separated text of wordListDescriptions(): JavaScript
// is 1, SGML is 5.
constexpr int ScriptWordList = 1;
constexpr int SgmlWordList = 5;
} // namespace

int JspPageLexer::id() const
{
    return EditMsg::SCLEX_HTML;
}

const char* JspPageLexer::wordListDescriptions() const
{
    return "HTML elements and attributes\nJavaScript keywords\nVBScript keywords\nPython keywords\nPHP keywords\nSGML and DTD keywords";
}

void JspPageLexer::colourise(LexerStyler& styler, int start, int length, int initStyle)
{
    HypertextColouriser::Options options;
    options.scriptWords = ScriptWordList;
    options.sgmlWords = SgmlWordList;
    options.pageExpressions = true;
    options.javaStrings = true;
    options.directiveRuns = true;
    HypertextColouriser::colourise(styler, start, length, initStyle, options);
}

void JspPageLexer::fold(LexerStyler& styler, int start, int length, int)
{
    TagFolder::fold(styler, start, length, false);
}
