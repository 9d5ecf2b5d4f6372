#pragma once

class CScintillaCtrl;

// Comment and uncomment with a language's block comment delimiters ("/*" "*/", "<!--" "-->").
struct BlockCommentSyntax {
    const char* opening;
    const char* closing;
    bool markup;            // the delimiters are "<!--" and "-->"
    int commentStyle;       // no commenting when either end lies in this style
    bool groupedUncomment;  // the two removals are one undo step
    bool pullBackUncomment; // the uncomment range stops before a line end that ends the selection
};

namespace BlockComment {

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
