#pragma once

#include <QByteArray>

// The text of the editor a refactoring works in, as the strategies read it: the selection,
// positions and columns, characters and their styles, indentation and the end-of-line mode
// (the editor window implements it; the engine never talks to the edit component itself).
// Positions are byte offsets into the document's UTF-8 text; lines and columns count from 0,
// a tab jumping to the next multiple of the tab width.
class EditText
{
public:
    enum EolMode { CrLf = 0, Cr = 1, Lf = 2 };

    virtual ~EditText() = default;

    virtual int selectionStart() const = 0;
    virtual int selectionEnd() const = 0;
    virtual int length() const = 0;
    virtual int lineFromPosition(int position) const = 0;
    virtual int column(int position) const = 0;
    // The position of a column on a line (the line's end when the line is shorter).
    virtual int findColumn(int line, int column) const = 0;
    virtual char charAt(int position) const = 0;
    virtual int styleAt(int position) const = 0;
    virtual QByteArray textRange(int start, int end) const = 0;
    // The indentation of a line in columns.
    virtual int lineIndentation(int line) const = 0;
    // The indent width; 0 means the tab width.
    virtual int indentWidth() const = 0;
    virtual int tabWidth() const = 0;
    virtual int eolMode() const = 0;

    // The indent width that indentation arithmetic may divide by: the tab width for 0.
    int effectiveIndentWidth() const;
    // "\r\n", "\r" or "\n" after the end-of-line mode.
    QByteArray lineEnd() const;
};

// The columns of a line's leading blanks and tabs (a tab jumps to the next multiple of the
// tab width); length receives how many bytes they take.
int measureIndent(const QByteArray& line, int tabWidth, int* length = nullptr);

// An edit text over plain bytes (a file that is not open, the tools, the tests): the selection
// and the modes are given; every character has style 0.
class BufferEditText : public EditText
{
public:
    BufferEditText(QByteArray text, int tabWidth, int indentWidth = 0);

    void select(int start, int end)
    {
        selStart = start;
        selEnd = end;
    }
    void setEolMode(int mode) { eol = mode; }

    int selectionStart() const override { return selStart; }
    int selectionEnd() const override { return selEnd; }
    int length() const override { return int(bytes.size()); }
    int lineFromPosition(int position) const override;
    int column(int position) const override;
    int findColumn(int line, int column) const override;
    char charAt(int position) const override;
    int styleAt(int) const override { return 0; }
    QByteArray textRange(int start, int end) const override;
    int lineIndentation(int line) const override;
    int indentWidth() const override { return indent; }
    int tabWidth() const override { return tabs; }
    int eolMode() const override { return eol; }

    int lineStart(int line) const;

private:
    QByteArray bytes;
    int tabs;
    int indent;
    int eol = Lf;
    int selStart = 0;
    int selEnd = 0;
};
