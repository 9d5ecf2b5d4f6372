#pragma once

#include <functional>

class CScintillaCtrl;

// Re-indentation and the comment commands for the C-like lexers (Java, JavaScript): a new
// line follows the braces, comments and string literals of the line before it.
class CLikeIndenter
{
public:
    // Whether a position lies in a block or line comment (the view's answer).
    using CommentTest = std::function<bool(int position)>;

    // The styles the indentation reads: those of the C-like lexer (Java, JavaScript), or the
    // server-side script styles of the hypertext lexer (the Java blocks of a page), so that
    // markup, client script and page comments never count as comments or braces.
    struct Styles
    {
        int mask;              // of the style byte
        int comments[4];       // comment styles (-1: unused)
        int lineComment;       // the one of them that ends at its line end (-1: none listed)
        int braceOperator;     // the style of a brace that counts
        int unterminatedString;
        int braceLookBack;     // how far back the previous line is searched for its last brace
        // Markup: a comment goes on only from a fold header with a label, and a line after a
        // comment's end takes no indentation of its own.
        bool markup;
        bool isComment(int style) const;
        bool isBlockComment(int style) const { return style != lineComment && isComment(style); }
    };
    static const Styles JavaStyles;
    static const Styles ServerScriptStyles;

    CLikeIndenter(CScintillaCtrl& control, CommentTest isCommentAt, const Styles& styles = JavaStyles)
        : m_control(control), m_isCommentAt(std::move(isCommentAt)), m_styles(styles)
    {
    }

    // Re-indents lines first..last like the lines before them; answers last + 1.
    int reindentLines(int first, int last);
    void comment();
    void uncomment();

private:
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    int indentWidth() const;
    int lineIndentation(int line) const;
    bool lineBlank(int line) const;
    // Whether a block comment is still open at the end of the line: its line end is comment.
    bool commentOpenAtEnd(int line) const;
    int styleAt(int position) const;
    int charAt(int position) const;
    // Removes a "//" at the line's start or at its indentation; true when one was removed.
    bool uncommentLine(int line);

    CScintillaCtrl& m_control;
    CommentTest m_isCommentAt;
    const Styles& m_styles;
};
