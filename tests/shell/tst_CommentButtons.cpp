// Comment and Uncomment as a user runs them: lines selected with Shift+Down, then a click on the
// editor frame's Comment button and one on its Uncomment button. Every kind of line of a JSP
// page, and lines of the other editors, is commented as its language has it and comes back
// byte for byte.

#include "OffscreenProgramTest.h"

#include "editors/VemtoView.h"
#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/ShellIds.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolBar>

#include <Qsci/qsciscintillabase.h>

#include "support/GuestPage.h"

#include <gtest/gtest.h>

namespace {

using Sci = QsciScintillaBase;


struct CommentRow {
    const char* kind;
    const char* file;
    const char* text;
    int line;           // 0-based, selected with Shift+Down from its start
    const char* result; // the line once commented; null: Comment leaves the text alone
};

const CommentRow kRows[] = {
    { "jsp page directive", "guests.jsp", kGuestPage, 0, "<%--<%@ page contentType=\"text/html; charset=UTF-8\" %>--%>\n" },
    { "jsp import directive", "guests.jsp", kGuestPage, 1, "<%--<%@ page import=\"guest.Greeter\" %>--%>\n" },
    { "jsp taglib directive", "guests.jsp", kGuestPage, 2, "<%--<%@ taglib prefix=\"c\" uri=\"jakarta.tags.core\" %>--%>\n" },
    { "jsp doctype", "guests.jsp", kGuestPage, 3, "<%--<!DOCTYPE html>--%>\n" },
    { "jsp start tag", "guests.jsp", kGuestPage, 4, "<%--<html>--%>\n" },
    { "jsp element", "guests.jsp", kGuestPage, 5, "<%--<head><title>Guests</title></head>--%>\n" },
    { "jsp page comment", "guests.jsp", kGuestPage, 7, nullptr },
    { "jsp html comment", "guests.jsp", kGuestPage, 8, "<%--  <!-- a comment -->--%>\n" },
    { "jsp scriptlet", "guests.jsp", kGuestPage, 9, "<%--  <% Greeter g = new Greeter(\"a<b\"); %>--%>\n" },
    { "jsp declaration", "guests.jsp", kGuestPage, 10, "<%--  <%! int count = 0; %>--%>\n" },
    { "jsp expression in text", "guests.jsp", kGuestPage, 11, "<%--  <p>Hello, <%= g.greet(\"you\") %>!</p>--%>\n" },
    { "jsp expression in a value", "guests.jsp", kGuestPage, 12, "<%--  <p title=\"<%= g.name() %>\">x</p>--%>\n" },
    { "jsp custom tag with EL", "guests.jsp", kGuestPage, 13, "<%--  <c:if test=\"${count > 0}\">--%>\n" },
    { "jsp EL in text", "guests.jsp", kGuestPage, 14, "<%--    ${1 < 2} and #{m['a<b']}--%>\n" },
    { "jsp block opening", "guests.jsp", kGuestPage, 16, nullptr },
    { "jsp block's java", "guests.jsp", kGuestPage, 17, "    //int n = 1;\n" },
    { "jsp block closing", "guests.jsp", kGuestPage, 20, nullptr },
    { "jsp script tag", "guests.jsp", kGuestPage, 21, "<%--  <script>--%>\n" },
    { "jsp script", "guests.jsp", kGuestPage, 22, "    //var a = 1; /* note */\n" },
    { "jsp style", "guests.jsp", kGuestPage, 25, "<%--    p { color: red; }--%>\n" },
    { "html element", "index.html", "<body>\n  <p>a</p>\n</body>\n", 1, "<!--  <p>a</p>-->\n" },
    { "html comment", "index.html", "<body>\n  <!-- a -->\n</body>\n", 1, nullptr },
    { "html script", "index.html", "<script>\n  var a = 1;\n</script>\n", 1, "  //var a = 1;\n" },
    { "javascript statement", "app.js", "function f() {\n    var a = 1; // one\n}\n", 1, "    //var a = 1; // one\n" },
    { "javascript function", "app.js", "function f() {\n    return 1;\n}\n", 0, "//function f() {\n" },
    { "java statement", "A.java", "class A {\n    int a = 1; /* one */\n}\n", 1, "    //int a = 1; /* one */\n" },
    { "css rule", "style.css", "p {\n    color: red;\n}\n", 1, "/*    color: red;*/\n" },
    { "xml element", "build.xml", "<project>\n  <target name=\"a\"/>\n</project>\n", 1, "<!--  <target name=\"a\"/>-->\n" },
    { "xml comment", "build.xml", "<project>\n  <!-- a -->\n</project>\n", 1, nullptr },
};

QByteArray lineOf(const QByteArray& text, int line)
{
    const QList<QByteArray> lines = text.split('\n');
    return line < lines.size() ? lines[line] + '\n' : QByteArray();
}

class CommentButtonsTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        ASSERT_TRUE(showActive(frame));
    }
    // Ctrl+Home, Down to the line, then Shift+Down: the line with its line end.
    void selectLine(VemtoView& view, int line)
    {
        QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < line; ++i)
            QTest::keyClick(&view, Qt::Key_Down);
        QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    }
    // A click on the button of the active editor frame's toolbar.
    bool click(int id)
    {
        frame->updateCommandUI();
        QAction* action = frame->action(id);
        CChildFrame* child = frame->activeChildFrame();
        QWidget* button = child && child->toolbar() && action ? child->toolbar()->widgetForAction(action) : nullptr;
        if (!button || !button->isVisible() || !action->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
};

} // namespace

TEST_F(CommentButtonsTest, CommentThenUncommentGivesEveryKindOfLineBack)
{
    int files = 0;
    for (const CommentRow& row : kRows) {
        SCOPED_TRACE(row.kind);
        // Each row in a file of its own: a folder per row keeps the file's name.
        VemtoView* view = openEditor(QStringLiteral("%1/%2").arg(++files).arg(QString::fromLatin1(row.file)), row.text);
        ASSERT_NE(view, nullptr);
        view->setFocus();
        QApplication::processEvents();
        selectLine(*view, row.line);
        ASSERT_TRUE(click(ShellIds::ID_COMMENT_SELECTION));
        const QByteArray commented = view->GetText();
        if (!row.result) {
            EXPECT_EQ(commented, QByteArray(row.text));
            continue;
        }
        EXPECT_EQ(lineOf(commented, row.line), QByteArray(row.result)) << commented.constData();
        // Only the selected line changed.
        EXPECT_EQ(commented.size() - QByteArray(row.text).size(), QByteArray(row.result).size() - lineOf(row.text, row.line).size());
        ASSERT_TRUE(click(ShellIds::ID_UNCOMMENT_SELECTION));
        EXPECT_EQ(view->GetText(), QByteArray(row.text)) << "commented as:\n" << commented.constData();
        // And again, the commented line selected anew as the user would.
        selectLine(*view, row.line);
        ASSERT_TRUE(click(ShellIds::ID_COMMENT_SELECTION));
        selectLine(*view, row.line);
        ASSERT_TRUE(click(ShellIds::ID_UNCOMMENT_SELECTION));
        EXPECT_EQ(view->GetText(), QByteArray(row.text)) << "uncommented after a new selection";
    }
}
