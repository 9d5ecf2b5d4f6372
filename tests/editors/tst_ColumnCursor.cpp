// The column cursor answers what the edit control's column search answers, for every line and
// column, whether the columns come in order or not.
#include "editors/ColumnCursor.h"

#include <Qsci/qsciscintillabase.h>

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

struct Text {
    const char* name;
    QByteArray bytes;
    int tabWidth;
};

const Text kTexts[] = {
    { "plain", "class A {\n    int x;\n}\n", 8 },
    { "tabs", "\tint\tx;\n\t\t y\n a\tb\t\tc\n", 4 },
    { "tabs eight", "\tint\tx;\n1234567\tz\n", 8 },
    { "several bytes", "String s = \"\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\";\n\xc3\xa9\t\xe4\xb8\xad x\n", 4 },
    { "invalid bytes", "a\xff\xfe b\n\xc3 c\xe4\xb8 d\n", 8 },
    { "line ends", "one\r\ntwo\rthree\n\r\n\nlast", 8 },
    { "empty", "", 8 },
};

long findColumn(QsciScintillaBase& editor, int line, int column)
{
    return editor.SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, line, column);
}

} // namespace

TEST(ColumnCursor, AnswersAsTheColumnSearchInOrderAndOutOfOrder)
{
    for (const Text& text : kTexts) {
        SCOPED_TRACE(text.name);
        QsciScintillaBase editor;
        editor.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
        editor.SendScintilla(QsciScintillaBase::SCI_SETTABWIDTH, text.tabWidth);
        editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, text.bytes.constData());
        const int lines = int(editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
        const int widest = text.bytes.size() * text.tabWidth + 3;

        // Every line, its columns in order, then the lines before the first and after the last.
        ColumnCursor inOrder(editor);
        for (int line = -1; line <= lines; ++line)
            for (int column = 0; column <= widest; ++column)
                ASSERT_EQ(inOrder.position(line, column), findColumn(editor, line, column)) << "line " << line << " column " << column;

        // Backwards, and jumping from line to line.
        ColumnCursor jumping(editor);
        for (int column = widest; column >= 0; --column)
            for (int line = lines - 1; line >= 0; --line)
                ASSERT_EQ(jumping.position(line, column), findColumn(editor, line, column)) << "line " << line << " column " << column;
    }
}
