#pragma once

class CScintillaCtrl;

// The two comment styles of a view's lexer (block and documentation comments); -1 when the
// lexer has none, and then only the first pass of a re-indentation runs.
struct CommentStyles {
    int block = -1;
    int doc = -1;
    bool both() const { return block >= 0 && doc >= 0; }
};

// Re-indentation from the fold levels the edit control's folders compute, not from a parser.
// One unit of indentation is a tab, or tab-width blanks when the control indents with spaces.

// Re-indents lines first..last (-1: the last line of the text) in one undo action. The lines
// keep their place relative to the line above the range (skipping blank lines above when
// skipBlankReference); blank lines are left alone with keepBlank. A second pass keeps comment
// blocks and import blocks at the indentation of their first line, and the lines of a
// documentation comment one blank deeper.
void ReindentRange(CScintillaCtrl& control, int firstLine, int lastLine, bool skipBlankReference, bool keepBlank,
                   CommentStyles styles);

// Indentation of a reference line in tab-width units minus its block level.
int GetIndentOffset(int line, CScintillaCtrl& control, CommentStyles styles, bool skipBlankLines);
// The indentation level of a line; a line inside a comment or import block takes the level of
// the block's first line.
int GetBlockIndentLevel(int line, CScintillaCtrl& control, CommentStyles styles);
// The level at which a line starts, less the fold base.
int GetLineStartLevel(int line, CScintillaCtrl& control);
// The smaller of the levels at which a line starts and ends, less the fold base.
int GetIndentLevel(int line, CScintillaCtrl& control);
