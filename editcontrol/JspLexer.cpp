#include "editcontrol/JspLexer.h"

#include "editcontrol/HypertextColouriser.h"
#include "editcontrol/LexerStyler.h"
#include "editcontrol/TagFolder.h"

void JspLexer::colourise(LexerStyler& styler, int start, int length, int initStyle)
{
    HypertextColouriser::colourise(styler, start, length, initStyle);
}

void JspLexer::fold(LexerStyler& styler, int start, int length, int)
{
    // A pass to the document's end covers its last line, also when that line is empty.
    const bool toEnd = start + length >= styler.documentLength();
    TagFolder::clearLabels(styler, start, toEnd ? length + 1 : length);
}
