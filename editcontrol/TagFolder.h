#pragma once

class LexerStyler;

// Fold labels of the markup lexers (hypertext in markup mode, xml in XML mode): the lexer folds
// by itself; this pass records label positions, label kinds and block ends from the styles of
// tags, comments, CDATA, server blocks and script blocks. With "fold.at.else" a line that closes
// one element and opens another becomes a header at the lower level.
class TagFolder
{
public:
    static void fold(LexerStyler& styler, int start, int length, bool xmlMode);
    // The label values of a line folder (the JSP modules): no labels at all.
    static void clearLabels(LexerStyler& styler, int start, int length);
};
