#pragma once

class CScintillaCtrl;

// Comment and uncomment with a language's block comment delimiters ("/*" "*/", "<!--" "-->").
struct BlockCommentSyntax {
    const char* opening;
    const char* closing;
    bool markup;            // the delimiters are "<!--" and "-->"
    int commentStyle;       // no commenting of a range that holds this style (-1: none)
    bool groupedUncomment;  // the two removals are one undo step
};

namespace BlockComment {

struct Range {
    long start;
    long end;
};

// The end of a selection from start to end for the comment commands: a selection that ends at
// the start of a line, as Shift+Down leaves it, ends at the end of the line before (whatever
// its line end), unless nothing of that line is selected.
long SelectionEnd(CScintillaCtrl& control, long start, long end);
// The range the comment commands work on: the selection (its end as above), or without one
// the caret line from its first non-blank character to its end.
Range CommentRange(CScintillaCtrl& control);
// Whether a character of the range has the style.
bool HoldsStyle(CScintillaCtrl& control, const Range& range, int style);

// The position of the key character of a comment delimiter touching p ("/" or "<" of an
// opening one, "/" or ">" of a closing one); -1 when none. Markup delimiters are "<!--" and
// "-->" unless others are given ("<%--" and "--%>").
long FindCommentDelimiter(CScintillaCtrl& control, long p, bool opening, bool markup, const char* openingText = "<!--",
                          const char* closingText = "-->");
// Wraps the selection (or the caret line from its first non-blank character) in the
// delimiters as one undo action; the text that was wrapped stays selected.
void Comment(CScintillaCtrl& control, const BlockCommentSyntax& syntax);
// Removes the delimiters touching the ends of that range; the text between stays selected.
void Uncomment(CScintillaCtrl& control, const BlockCommentSyntax& syntax);

} // namespace BlockComment
