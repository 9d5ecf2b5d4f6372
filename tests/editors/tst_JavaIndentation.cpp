// Re-indentation on Enter and '}' and the comment commands of the Java editor.
#include "editors/CJavaEditorDoc.h"
#include "editors/CJavaEditorView.h"
#include "editors/EditorHost.h"

#include <QTest>

#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

namespace {
using Sci = QsciScintillaBase;

// Googletest builds a new fixture for each test, so no text, caret or style carries over between
// tests. Within a test, setText and marked use the same notation, which lets the expected strings
// show both the text and the caret.
class JavaIndentationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = static_cast<CJavaEditorView*>(doc.GetView());
        view->OnInitialUpdate();
        view->SendMessage(Sci::SCI_SETINDENT, 4);
        view->SendMessage(Sci::SCI_SETUSETABS, 0);
    }
    // The text with '|' as the caret.
    void setText(const char* marked)
    {
        // The first '|' gives the caret's byte offset and is then cut out, so "class A {|" becomes
        // nine bytes with the caret at 9. Each text therefore needs a '|', and a second one would
        // stay in the source.
        QByteArray text(marked);
        const qsizetype caret = text.indexOf('|');
        text.remove(caret, 1);
        view->SendMessage(Sci::SCI_SETTEXT, 0, text.constData());
        // Scintilla otherwise styles text lazily, so the whole text is styled here before a key
        // arrives.
        view->SendMessage(Sci::SCI_COLOURISE, 0, -1);
        view->SendMessage(Sci::SCI_GOTOPOS, caret);
    }
    // The text with '|' at the caret.
    QByteArray marked() const
    {
        QByteArray text = view->GetText();
        // Scintilla positions are byte offsets, as are QByteArray indexes, so the caret needs no
        // conversion.
        text.insert(view->SendMessage(Sci::SCI_GETCURRENTPOS), '|');
        return text;
    }
    // The keys as the keyboard sends them: press and release.
    void typeEnter() { QTest::keyClick(view, Qt::Key_Return); }
    void typeChar(char c) { QTest::keyClick(view, c); }

    CJavaEditorDoc doc{ nullptr, EditorHost::quiet() };
    CJavaEditorView* view = nullptr;
};
} // namespace

// Each row gives the text before and after one Enter. Braces set the depth, a split string is
// closed and joined with '+', and an unfinished character literal gets its quote.
TEST_F(JavaIndentationTest, EnterFollowsBracesCommentsAndStrings)
{
    struct Case
    {
        const char* before;
        const char* after;
    };
    // In the last row the comment opens at column 11 (four spaces and "int a; "), so the new '*'
    // stands at column 12, under the star of the opening bracket.
    const Case cases[] = {
        { "class A {|", "class A {\n    |" },
        { "class A {\n    void f() {|\n    }\n}", "class A {\n    void f() {\n        |\n    }\n}" },
        { "class A {\n    int x;|", "class A {\n    int x;\n    |" },
        { "class A {\n    void f() {\n        int x;|}\n}", "class A {\n    void f() {\n        int x;\n    |}\n}" },
        { "class A {\n    /**|\n}", "class A {\n    /**\n     *|\n}" },
        { "class A {\n    String s = \"ab|cd\";\n}", "class A {\n    String s = \"ab\" +\n    \"|cd\";\n}" },
        { "class A {\n    char c = 'a|\n}", "class A {\n    char c = 'a'\n    |\n}" },
        // A comment closed on the line goes on with nothing.
        { "class A {\n    int a = 1; /* note */|\n}", "class A {\n    int a = 1; /* note */\n    |\n}" },
        { "class A {\n    /** doc */|\n}", "class A {\n    /** doc */\n    |\n}" },
        { "class A {\n    /**\n     * doc\n     */|\n}", "class A {\n    /**\n     * doc\n     */\n    |\n}" },
        { "class A {\n    /* a */ int b; /* c */|\n}", "class A {\n    /* a */ int b; /* c */\n    |\n}" },
        { "class A {\n    void f() { /* open */ {|\n}", "class A {\n    void f() { /* open */ {\n        |\n}" },
        // An open one goes on with a '*'.
        { "class A {\n    /* note|\n}", "class A {\n    /* note\n     *|\n}" },
        { "class A {\n    int a; /* note|\n}", "class A {\n    int a; /* note\n            *|\n}" },
    };
    for (const Case& c : cases) {
        setText(c.before);
        typeEnter();
        EXPECT_EQ(marked(), QByteArray(c.after)) << c.before << "\n---\n" << marked().constData();
    }
}

TEST_F(JavaIndentationTest, AClosingBraceGoesToItsPartnersIndentation)
{
    // The caret line starts with eight spaces. The typed brace pairs with the one on the "void f()
    // {" line, so the line drops to that line's four.
    setText("class A {\n    void f() {\n        int x;\n        |\n}");
    typeChar('}');
    EXPECT_EQ(marked(), QByteArray("class A {\n    void f() {\n        int x;\n    }|\n}"));
}

// Whole lines get "//" after their indentation, while a selection inside a line gets block
// brackets.
TEST_F(JavaIndentationTest, CommentAndUncommentLinesAndPartialSelections)
{
    struct Case
    {
        const char* text;
        int selectionStart, selectionEnd; // -1: no selection (caret at start)
        bool comment;
        const char* result;
    };
    const Case cases[] = {
        { "class A {\n    int x;\n}", 14, -1, true, "class A {\n    //int x;\n}" },
        { "class A {\n    int x;\n    int y;\n}", 10, 31, true, "class A {\n    //int x;\n    //int y;\n}" },
        { "int x;\nint y;\n", 0, 13, true, "//int x;\n//int y;\n" },
        { "int x = 1 + 2;", 8, 13, true, "int x = /*1 + 2*/;" },
        { "/* c */ int x;", 2, 5, true, "/* c */ int x;" },
        { "class A {\n    //int x;\n}", 14, -1, false, "class A {\n    int x;\n}" },
        { "int x = /*1 + 2*/;", 10, 15, false, "int x = 1 + 2;" },
        { "int x = /*1 + 2*/;", 8, 17, false, "int x = 1 + 2;" },
        // Only brackets that touch the selection are its comment's.
        { "int x = /*1 + 2*/;", 11, 13, false, "int x = /*1 + 2*/;" },
        { "/* a */ int x; /* b */", 8, 14, false, "/* a */ int x; /* b */" },
        { "/* a */ int x; /* b */", 2, 5, false, " a  int x; /* b */" },
        { "/** doc */ int x;", 4, 6, false, "/** doc */ int x;" },
        { "//int x;\n//int y;\n", 0, 17, false, "int x;\nint y;\n" },
    };
    for (const Case& c : cases) {
        view->SendMessage(Sci::SCI_SETTEXT, 0, c.text);
        view->SendMessage(Sci::SCI_COLOURISE, 0, -1);
        if (c.selectionEnd < 0)
            view->SendMessage(Sci::SCI_GOTOPOS, c.selectionStart);
        else
            view->SendMessage(Sci::SCI_SETSEL, c.selectionStart, c.selectionEnd);
        // Through the commands, as the menu and toolbar send them.
        EXPECT_TRUE(view->OnCmdMsg(c.comment ? ShellIds::ID_COMMENT_SELECTION : ShellIds::ID_UNCOMMENT_SELECTION));
        EXPECT_EQ(view->GetText(), QByteArray(c.result)) << c.text << (c.comment ? " comment" : " uncomment");
    }
}

// The result runs from the start of the dotted name to the end of the segment under the mouse:
// later segments are dropped, an index is kept with its spaces, and a closing parenthesis ends the
// walk to the left.
TEST_F(JavaIndentationTest, TheQualifiedWordTakesTheDottedNameAndSkipsIndexes)
{
    struct Case
    {
        const char* marked; // '|' where the mouse rests
        const char* word;
    };
    const Case cases[] = {
        { "x = a.b.c|d;", "a.b.cd" },
        { "x = a.b|.c;", "a.b" },
        { "x = arr[i + 1].len|gth;", "arr[i + 1].length" },
        { "x = m[0][1].f|;", "m[0][1].f" },
        { "x = (a).b|;", "b" },
        { "plain|", "plain" },
    };
    for (const Case& c : cases) {
        // The caret only carries the offset here; it stands in for the mouse position passed to
        // the lookup.
        setText(c.marked);
        EXPECT_EQ(view->GetQualifiedWordAt(int(view->SendMessage(Sci::SCI_GETCURRENTPOS))), QString::fromLatin1(c.word)) << c.marked;
    }
}
