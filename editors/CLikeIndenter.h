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

    CLikeIndenter(CScintillaCtrl& control, CommentTest isCommentAt) : m_control(control), m_isCommentAt(std::move(isCommentAt)) {}

    // Re-indents lines first..last like the lines before them; answers last + 1.
    int reindentLines(int first, int last);
    void comment();
    void uncomment();

private:
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    int indentWidth() const;
    int lineIndentation(int line) const;
    bool lineBlank(int line) const;
    int styleAt(int position) const;
    int charAt(int position) const;
    // Removes a "//" at the line's start or at its indentation; true when one was removed.
    bool uncommentLine(int line);

    CScintillaCtrl& m_control;
    CommentTest m_isCommentAt;
};
