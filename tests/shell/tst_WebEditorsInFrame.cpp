// The markup lists of the HTML editor in the running program: a page of a project opened in
// the main window, typed into as a user types; '<' offers the tags and the closing tag of the
// open list, the chosen tag leaves the caret before its '>', a blank in a tag offers the
// attributes it lacks, "document." in a script lists the document's members; "this." in an
// event handler lists the element's members, '(' shows the signature of a declared function,
// and Go To Definition on a call of the included script's function opens that script.

#include "TypedKeys.h"
#include "JavaProjectInFrame.h"
#include "OffscreenProgramTest.h"

#include "editors/CHtmlEditorView.h"
#include "editcontrol/EditControlIds.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CommandTarget.h"
#include "shell/CMainFrame.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/FrameNavigation.h"
#include "shell/kit/ShellDocument.h"
#include "shell/kit/PromptService.h"
#include "shell/ShellIds.h"

#include <QApplication>
#include <QTest>
#include <QThread>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

const char kIndex[] = "<html>\n"
                      "<head>\n"
                      "<script src=\"lib.js\"></script>\n"
                      "</head>\n"
                      "<body>\n"
                      "<img src=\"a.png\" >\n"
                      "<script>\n"
                      "\n"
                      "</script>\n"
                      "<ul>\n"
                      "<li>one</li>\n"
                      "\n"
                      "</body>\n"
                      "</html>\n";

const char kPage[] = "<%@ page import=\"java.util.List\" %>\n"
                     "<html>\n"
                     "<body>\n"
                     "  <ul>\n"
                     "    <li>one</li>\n"
                     "  </ul>\n"
                     "  <% int n = 1; %>\n"
                     "</body>\n"
                     "</html>\n";

class WebEditorsInFrameTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        folder = work.filePath(QStringLiteral("P"));
        ASSERT_TRUE(openJavaProjectInFrame(*frame, prompts, folder,
                                           { { QStringLiteral("web/index.html"), kIndex },
                                             { QStringLiteral("web/page.jsp"), kPage },
                                             { QStringLiteral("web/lib.js"), "function libHelper(a) { return a; }\n" } }));
        frame->resize(1000, 700);
        frame->show();
        QApplication::setActiveWindow(frame);
        const QString page = folder + QStringLiteral("/src/web/index.html");
        ActivateOrOpenDocument(*frame, page, false, false);
        view = dynamic_cast<CHtmlEditorView*>(FindOpenDocumentView(*frame, page));
        ASSERT_NE(view, nullptr);
        view->setFocus();
        QApplication::processEvents();
    }

    // Types text at the start of a 0-based line's column, as keys would.
    void typeAt(int line, int column, const char* text)
    {
        view->SendMessage(Sci::SCI_GOTOPOS, view->SendMessage(Sci::SCI_FINDCOLUMN, line, column));
        type(text);
    }
    void type(const char* text) { typeKeys(*view, text); }
    QStringList shownList() { return waitForShownList(*view); }
    // Chooses the shown list's item that starts with the text; the caret after the insertion.
    long choose(const char* item)
    {
        view->SendMessage(Sci::SCI_AUTOCSELECT, 0, item);
        view->SendMessage(Sci::SCI_AUTOCCOMPLETE);
        return view->SendMessage(Sci::SCI_GETCURRENTPOS);
    }
    int charAt(long position) { return int(view->SendMessage(Sci::SCI_GETCHARAT, position)); }
    QByteArray lineText(int line)
    {
        const int length = int(view->SendMessage(Sci::SCI_LINELENGTH, line));
        QByteArray text(length + 1, '\0');
        view->SendMessage(Sci::SCI_GETLINE, line, text.data());
        return text.left(length);
    }

    QString folder;
    CHtmlEditorView* view = nullptr;
};

} // namespace

TEST_F(WebEditorsInFrameTest, TypedMarkupOffersTagsAttributesAndScriptMembers)
{
    // '<' on the empty line in the open list.
    typeAt(11, 0, "<");
    const QStringList tags = shownList();
    EXPECT_EQ(tags.size(), 96) << tags.join(' ').toStdString();
    EXPECT_TRUE(tags.contains(QStringLiteral("</ul>")));
    EXPECT_TRUE(tags.contains(QStringLiteral("<table>")));

    // Choosing <table> leaves the caret in front of its '>'.
    const long caret = choose("<table");
    EXPECT_EQ(lineText(11), "<table>\n");
    EXPECT_EQ(charAt(caret), '>');

    // A blank inside the img tag: what the tag lacks.
    typeAt(5, 16, " ");
    const QStringList attributes = shownList();
    EXPECT_TRUE(attributes.contains(QStringLiteral("alt")));
    EXPECT_TRUE(attributes.contains(QStringLiteral("width")));
    EXPECT_FALSE(attributes.contains(QStringLiteral("src")));
    view->SendMessage(Sci::SCI_AUTOCCANCEL);

    // "document." in the script lists the document's members.
    typeAt(7, 0, "document.");
    const QStringList members = shownList();
    EXPECT_TRUE(members.contains(QStringLiteral("getElementById(elementId)\tElement"))) << members.join('\n').toStdString();
}

// Keys typed into the page's editor at 100 ms a key: "<%= \"abc\"." lists the members of String
// that the page may call (not its private ones); Return chooses one, and the text is what was
// typed with the chosen name in it.
TEST_F(WebEditorsInFrameTest, AnExpressionInAPageListsTheMembersThePageMayCall)
{
    const QString path = folder + QStringLiteral("/src/web/page.jsp");
    ActivateOrOpenDocument(*frame, path, false, false);
    auto* page = dynamic_cast<CJavaBaseView*>(FindOpenDocumentView(*frame, path));
    ASSERT_NE(page, nullptr);
    page->setFocus();
    page->SendMessage(Sci::SCI_GOTOPOS, page->SendMessage(Sci::SCI_POSITIONFROMLINE, 7));
    const auto press = [&](const QString& keys) {
        for (const QChar key : keys) {
            if (key == QLatin1Char('\n'))
                QTest::keyClick(page, Qt::Key_Return);
            else
                QTest::keyClicks(page, QString(key));
            QTest::qWait(100);
            app.OnIdle();
        }
    };
    press(QStringLiteral("<%= \"abc\"."));
    const QStringList members = waitForShownList(*page);
    // An item's name: its text up to the parameters or the type.
    const auto listed = [&](const char* name) {
        return std::any_of(members.begin(), members.end(), [&](const QString& item) {
            return item.section(QLatin1Char('\t'), 0, 0).section(QLatin1Char('('), 0, 0) == QLatin1String(name);
        });
    };
    EXPECT_TRUE(listed("length")) << members.join('\n').toStdString();
    EXPECT_TRUE(listed("substring")) << members.join('\n').toStdString();
    EXPECT_FALSE(listed("checkBoundsBeginEnd")) << members.join('\n').toStdString();
    EXPECT_FALSE(listed("value")) << "a private field";

    // The item puts in its name; the user types the call's parentheses and the blank.
    press(QStringLiteral("len\n() %>"));
    const int length = int(page->SendMessage(Sci::SCI_LINELENGTH, 7));
    QByteArray line(length + 1, '\0');
    page->SendMessage(Sci::SCI_GETLINE, 7, line.data());
    EXPECT_EQ(line.left(length).toStdString(), "<%= \"abc\".length() %></body>\n");
}

TEST_F(WebEditorsInFrameTest, AltSlashInsideATagOffersItsAttributes)
{
    view->SendMessage(Sci::SCI_GOTOPOS, view->SendMessage(Sci::SCI_FINDCOLUMN, 5, 5));
    view->OnCmdMsg(JavaEditorIds::ID_SHOW_MEMBER_LIST);
    const QStringList attributes = shownList();
    EXPECT_TRUE(attributes.contains(QStringLiteral("alt"))) << attributes.join(' ').toStdString();
    EXPECT_FALSE(attributes.contains(QStringLiteral("src")));
    // The chosen attribute leaves the caret between its quotes.
    const long caret = choose("alt");
    EXPECT_EQ(lineText(5), "<img alt=\"\"src=\"a.png\" >\n");
    EXPECT_EQ(charAt(caret - 1), '"');
    EXPECT_EQ(charAt(caret), '"');
}

// While the typing leaves the page's tags alone, '<' takes the tags of the last parse; an end
// tag typed since that parse closes the list, and '<' no longer offers it.
TEST_F(WebEditorsInFrameTest, TheClosingTagFollowsTheTagsTypedSinceTheParse)
{
    typeAt(11, 0, "some text <");
    EXPECT_TRUE(shownList().contains(QStringLiteral("</ul>")));
    view->SendMessage(Sci::SCI_AUTOCCANCEL);

    type("/ul>\n");
    type("<");
    const QStringList tags = shownList();
    EXPECT_TRUE(tags.contains(QStringLiteral("<table>"))) << tags.join(' ').toStdString();
    EXPECT_FALSE(tags.contains(QStringLiteral("</ul>"))) << "the list was closed since the parse";
}

// The caret on a tag lights it and its end tag, and Go To Matching Tag goes there; a tag whose
// end tag is missing is lit in the bad colour; text lights nothing; typing puts the light out.
TEST_F(WebEditorsInFrameTest, TheTagAtTheCaretAndItsEndTagAreLit)
{
    ASSERT_TRUE(view->hasFocus());
    const auto caretTo = [&](int line, int column) {
        view->SendMessage(Sci::SCI_GOTOPOS, view->SendMessage(Sci::SCI_FINDCOLUMN, line, column));
        emit view->SCN_UPDATEUI(1);
    };
    const auto lit = [&] { return int(view->SendMessage(EditMsg::SCI_GETBRACEHIGHLIGHTSTYLE)); };
    const auto matchingTagEnabled = [&] {
        CmdUI ui;
        ui.id = EditorIds::ID_EDIT_GOTO_MATCHING_TAG;
        view->OnUpdateCmdUI(ui);
        return ui.handled && ui.enabled;
    };
    const auto selected = [&] {
        const long s = view->SendMessage(Sci::SCI_GETSELECTIONSTART);
        const long e = view->SendMessage(Sci::SCI_GETSELECTIONEND);
        return view->GetText().mid(s, e - s);
    };
    // The page's parse is the one the project made of the file on disk.
    caretTo(0, 0);
    caretTo(4, 2);
    EXPECT_EQ(lit(), EditMsg::STYLE_TAGLIGHT) << "<body> and its end tag";

    caretTo(10, 1); // in "<li>"
    EXPECT_EQ(lit(), EditMsg::STYLE_TAGLIGHT);
    ASSERT_TRUE(matchingTagEnabled());
    view->OnCmdMsg(EditorIds::ID_EDIT_GOTO_MATCHING_TAG);
    EXPECT_EQ(selected(), "</li>");
    caretTo(10, 9); // in "</li>": back to the start tag
    EXPECT_EQ(lit(), EditMsg::STYLE_TAGLIGHT);
    view->OnCmdMsg(EditorIds::ID_EDIT_GOTO_MATCHING_TAG);
    EXPECT_EQ(selected(), "<li");

    caretTo(9, 2); // in "<ul>", never closed
    EXPECT_EQ(lit(), EditMsg::STYLE_TAGBAD);
    view->OnCmdMsg(EditorIds::ID_EDIT_GOTO_MATCHING_TAG);
    EXPECT_EQ(selected(), "<ul");

    caretTo(10, 5); // in the text "one"
    EXPECT_FALSE(matchingTagEnabled());

    caretTo(10, 1);
    ASSERT_TRUE(matchingTagEnabled());
    type("x");
    EXPECT_NE(lit(), EditMsg::STYLE_TAGLIGHT) << "the light goes out with the edit";
    caretTo(10, 2);
    EXPECT_FALSE(matchingTagEnabled()) << "nothing lit until the page is parsed again";
}

// The caret's first move after an edit, and the text a reload brought, light the tag once the
// page's parse has caught up with the text, without a further move: the tag's name and its end
// tag are drawn in a box of the "Matching Tags" background and keep their own colour.
TEST_F(WebEditorsInFrameTest, TheTagIsLitOnceTheParseCaughtUpWithTheText)
{
    ASSERT_TRUE(view->hasFocus());
    const auto lit = [&] { return int(view->SendMessage(EditMsg::SCI_GETBRACEHIGHLIGHTSTYLE)); };
    const auto at = [&](int line, int column) { return view->SendMessage(Sci::SCI_FINDCOLUMN, line, column); };
    // The positions from..to-1 that the widget draws with the indicator.
    const auto drawn = [&](int indicator, long from, long to) {
        QList<long> positions;
        for (long p = from; p < to; ++p)
            if (view->SendMessage(Sci::SCI_INDICATORVALUEAT, indicator, p))
                positions << p;
        return positions;
    };
    const auto range = [](long from, long to) {
        QList<long> positions;
        for (long p = from; p < to; ++p)
            positions << p;
        return positions;
    };
    const long box = view->SendMessage(Sci::SCI_STYLEGETBACK, EditMsg::STYLE_TAGLIGHT);
    ASSERT_NE(box, view->SendMessage(Sci::SCI_STYLEGETBACK, Sci::STYLE_DEFAULT)) << "the box stands out from the page";
    // Lit: "<name" and the whole end tag boxed, in the box colour, nothing else of the line.
    const auto litAsDrawn = [&](int line, int nameEnd, int endLine, int endColumn, int endLength) {
        const long lineStart = at(line, 0);
        const long endTag = at(endLine, endColumn);
        EXPECT_EQ(lit(), EditMsg::STYLE_TAGLIGHT);
        EXPECT_EQ(drawn(EditMsg::INDICATOR_TAG_BACK, lineStart, at(line, nameEnd + 3)), range(lineStart, lineStart + nameEnd));
        EXPECT_EQ(drawn(EditMsg::INDICATOR_TAG_BACK, endTag - 1, endTag + endLength + 1), range(endTag, endTag + endLength));
        EXPECT_EQ(view->SendMessage(Sci::SCI_INDICATORVALUEAT, EditMsg::INDICATOR_TAG_BACK, lineStart) & 0xFFFFFF, box);
        EXPECT_EQ(drawn(EditMsg::INDICATOR_TAG_FORE, lineStart, endTag + endLength), QList<long>()) << "the tag keeps its colour";
    };

    // An edit on the line after "<li>one</li>", then the caret up into "<li>" by the keys.
    view->SendMessage(Sci::SCI_GOTOPOS, at(11, 0));
    QTest::keyClick(view, Qt::Key_X);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_TRUE(runUntil([&] { return lit() == EditMsg::STYLE_TAGLIGHT; }, 30)) << "after an edit";
    litAsDrawn(10, 3, 10, 7, 5);

    // The file changed on disk; Reload from Disk with the caret in "<body>".
    QTest::keyClick(view, Qt::Key_Up);
    for (int line = 9; line > 4; --line)
        QTest::keyClick(view, Qt::Key_Up);
    ASSERT_EQ(view->SendMessage(Sci::SCI_LINEFROMPOSITION, view->SendMessage(Sci::SCI_GETCURRENTPOS)), 4);
    ASSERT_TRUE(runUntil([&] { return lit() == EditMsg::STYLE_TAGLIGHT; }, 30));
    writeFile(folder + QStringLiteral("/src/web/index.html"), QByteArray(kIndex).replace("<li>one</li>", "<li>two</li>"));
    prompts.answers = { PromptService::IDYES };
    ASSERT_TRUE(frame->routeCommand(ShellIds::ID_RELOAD_FROM_DISK));
    ASSERT_TRUE(view->GetText().contains("two"));
    view->setFocus();
    // The reload leaves the caret at the start of the text: in "<html>".
    ASSERT_EQ(view->SendMessage(Sci::SCI_GETCURRENTPOS), 0);
    EXPECT_TRUE(runUntil([&] { return view->SendMessage(Sci::SCI_INDICATORVALUEAT, EditMsg::INDICATOR_TAG_BACK, 0) != 0; }, 30))
        << "after Reload from Disk";
    litAsDrawn(0, 5, 13, 0, 7);
}

// The same on a JSP page, typed into as a user types.
TEST_F(WebEditorsInFrameTest, AJspPageLightsTheTagAtTheCaretAfterAnEdit)
{
    const QString path = folder + QStringLiteral("/src/web/page.jsp");
    ActivateOrOpenDocument(*frame, path, false, false);
    auto* page = dynamic_cast<CJavaBaseView*>(FindOpenDocumentView(*frame, path));
    ASSERT_NE(page, nullptr);
    page->setFocus();
    const auto lit = [&] { return int(page->SendMessage(EditMsg::SCI_GETBRACEHIGHLIGHTSTYLE)); };
    const auto lineStart = [&](int line) { return page->SendMessage(Sci::SCI_POSITIONFROMLINE, line); };
    // The caret into "<li>" by the keys: lit from the project's parse of the file.
    QTest::keyClick(page, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(page, Qt::Key_Down);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(page, Qt::Key_Right);
    ASSERT_TRUE(runUntil([&] { return lit() == EditMsg::STYLE_TAGLIGHT; }, 30)) << "before an edit";
    EXPECT_TRUE(page->SendMessage(Sci::SCI_INDICATORVALUEAT, EditMsg::INDICATOR_TAG_BACK, lineStart(4) + 4));
    // A word typed after "</ul>", then the caret up into "<li>".
    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_End);
    QTest::keyClicks(page, "x");
    QTest::keyClick(page, Qt::Key_Up);
    QTest::keyClick(page, Qt::Key_Home);
    QTest::keyClick(page, Qt::Key_Home);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(page, Qt::Key_Right);
    EXPECT_TRUE(runUntil([&] { return lit() == EditMsg::STYLE_TAGLIGHT; }, 30)) << "after an edit";
    EXPECT_TRUE(page->SendMessage(Sci::SCI_INDICATORVALUEAT, EditMsg::INDICATOR_TAG_BACK, lineStart(4) + 4));
    EXPECT_TRUE(page->SendMessage(Sci::SCI_INDICATORVALUEAT, EditMsg::INDICATOR_TAG_BACK, lineStart(4) + 12)) << "the end tag";
}

TEST_F(WebEditorsInFrameTest, ScriptsOfThePageListTipAndGoToTheIncludedScript)
{
    // "this." in an event handler's value: the members of the element.
    view->SendMessage(Sci::SCI_INSERTTEXT, view->SendMessage(Sci::SCI_FINDCOLUMN, 5, 16), " onclick=\"\"");
    typeAt(5, 26, "this.");
    QStringList members;
    for (const QString& item : shownList())
        members << item.section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(view->engine().listKind(), EditorAutoCodeCompletion::ListKind::EventScript);
    EXPECT_TRUE(members.contains(QStringLiteral("className"))) << members.join(' ').toStdString();
    EXPECT_TRUE(members.contains(QStringLiteral("getAttribute(name)")));
    EXPECT_FALSE(members.contains(QStringLiteral("getElementById(elementId)"))) << "the document's, not the element's";
    view->SendMessage(Sci::SCI_AUTOCCANCEL);

    // '(' after a function declared in the page's script shows its signature.
    view->SendMessage(Sci::SCI_INSERTTEXT, view->SendMessage(Sci::SCI_POSITIONFROMLINE, 7),
                      "function area(w, h) { return w * h; }\nlibHelper(2);\n");
    typeAt(9, 0, "area(");
    EXPECT_TRUE(waitForShownTip(*view).contains(QStringLiteral("area(w,h)"))) << view->shownTipText().toStdString();
    view->SendMessage(Sci::SCI_CALLTIPCANCEL);

    // Go To Definition on the call of the included script's function: lib.js with the name selected.
    view->SendMessage(Sci::SCI_GOTOPOS, view->SendMessage(Sci::SCI_FINDCOLUMN, 8, 3));
    ASSERT_TRUE(frame->routeCommand(JavaEditorIds::ID_GOTO_DEFINITION));
    ASSERT_NE(frame->activeDocument(), nullptr);
    EXPECT_EQ(frame->activeDocument()->path(), folder + QStringLiteral("/src/web/lib.js"));
    QsciScintillaBase* lib = FrameNavigation::editorOf(frame->activeDocument());
    ASSERT_NE(lib, nullptr);
    const long start = lib->SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long end = lib->SendScintilla(Sci::SCI_GETSELECTIONEND);
    EXPECT_EQ(lib->SendScintilla(Sci::SCI_LINEFROMPOSITION, start), 0);
    EXPECT_EQ(lib->SendScintilla(Sci::SCI_GETCOLUMN, start), 9);
    EXPECT_EQ(end - start, 9) << "libHelper";
}
