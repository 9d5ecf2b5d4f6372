// Typing into the page editors of the running program key by key, as a user types with the
// lists coming up: what a chosen tag or attribute put after the caret ("%>", "--%>", "-->",
// ">", '"') is typed over when the user types it, never doubled, in HTML, JSP and XML files;
// and whole real pages typed character by character into a new page give the page's text.

#include "JavaProjectInFrame.h"
#include "OffscreenProgramTest.h"

#include "editors/CJavaBaseView.h"
#include "editors/VemtoView.h"
#include "platform/MessageLayer.h"
#include "project/CGlobalSetting.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/FrameNavigation.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <string>

namespace {

using Sci = QsciScintillaBase;

// Keys of a row: each character as typed; '\n' is Return, '\t' is Tab (chooses the shown
// list's item), '\x1b' is Escape, '\v' is the Down arrow (the next item of the shown list).
struct TypedRow
{
    const char* name;
    const char* file;     // a new, empty file of the project
    const char* keys;
    const char* expected; // null: the typed characters themselves
};

void pressKey(QWidget* view, char c)
{
    switch (c) {
    case '\n': QTest::keyClick(view, Qt::Key_Return); break;
    case '\t': QTest::keyClick(view, Qt::Key_Tab); break;
    case '\x1b': QTest::keyClick(view, Qt::Key_Escape); break;
    case '\v': QTest::keyClick(view, Qt::Key_Down); break;
    default: QTest::keyClick(view, c); break;
    }
}

QByteArray textOf(VemtoView& view)
{
    return view.GetText();
}

class ClosersTypedOnceTest : public OffscreenProgramTest
{
protected:
    void SetUp() override
    {
        OffscreenProgramTest::SetUp();
        folder = work.filePath(QStringLiteral("P"));
        ASSERT_TRUE(openJavaProjectInFrame(*frame, prompts, folder,
                                           { { QStringLiteral("web/t.jsp"), "" },
                                             { QStringLiteral("web/t.html"), "" },
                                             { QStringLiteral("web/t.xml"), "" } }));
        // The typed text is the file's text: no indentation of the editor's own after Return.
        CGlobalSetting::getInstance()->autoIndent = false;
        frame->resize(1000, 700);
        frame->show();
        QApplication::setActiveWindow(frame);
    }

    // The empty page's editor, focused, with the caret in it.
    VemtoView* openEmpty(const QString& name)
    {
        const QString path = folder + QStringLiteral("/src/web/") + name;
        ActivateOrOpenDocument(*frame, path, false, false);
        auto* view = dynamic_cast<VemtoView*>(FindOpenDocumentView(*frame, path));
        if (!view)
            return nullptr;
        view->SendMessage(Sci::SCI_CLEARALL);
        view->setFocus();
        QApplication::processEvents();
        return view;
    }

    QString folder;
};

class ClosersTable : public ClosersTypedOnceTest, public ::testing::WithParamInterface<TypedRow>
{
};

} // namespace

// 100 ms a key: each list is up before the next key, as when a user looks at it.
TEST_P(ClosersTable, TheFileHoldsWhatWasTyped)
{
    const TypedRow& row = GetParam();
    VemtoView* view = openEmpty(QString::fromLatin1(row.file));
    ASSERT_NE(view, nullptr);
    for (const char* k = row.keys; *k; ++k) {
        pressKey(view, *k);
        QTest::qWait(100);
        app.OnIdle(); // the program's idle step, as when it waits for the next key
    }
    const std::string expected = row.expected ? row.expected : row.keys;
    EXPECT_EQ(textOf(*view).toStdString(), expected) << row.name;
}

INSTANTIATE_TEST_SUITE_P(
    Typed, ClosersTable,
    ::testing::Values(
        // The blank that chooses "<%@ %>" and the typed "%>" go over the item's own.
        TypedRow{ "directive", "t.jsp", "<%@ page import=\"java.util.List\" %>", nullptr },
        TypedRow{ "scriptlet", "t.jsp", "<% int n = 1; %>", nullptr },
        TypedRow{ "expression", "t.jsp", "<p><%= n %></p>", nullptr },
        TypedRow{ "declaration", "t.jsp", "<%! int m; %>", nullptr },
        TypedRow{ "pageComment", "t.jsp", "<%-- note --%>", nullptr },
        TypedRow{ "htmlCommentInJsp", "t.jsp", "<!-- unsaved -->", nullptr },
        // A leftover "%>" would end the scriptlet early and make the markup after it Java.
        TypedRow{ "scriptletThenMarkup", "t.jsp", "<% int a = 2; %>\n<b>bold</b>\n<%-- c --%>\n", nullptr },
        TypedRow{ "tagEnd", "t.html", "<button onclick=\"hello()\">Hi</button>", nullptr },
        TypedRow{ "htmlComment", "t.html", "<!-- unsaved -->", nullptr },
        TypedRow{ "tagWithAttribute", "t.html", "<table border=\"1\"><tr><td>x</td></tr></table>", nullptr },
        TypedRow{ "tenLines", "t.html",
                  "<html>\n<head>\n<title>T</title>\n</head>\n<body>\n<!-- unsaved -->\n<p>x</p>\n<br >\n</body>\n</html>\n",
                  nullptr },
        // An attribute chosen with Tab: the caret between its quotes, the typed quote goes over
        // the closing one.
        TypedRow{ "attributeQuote", "t.html", "<img alt\tx\" >", "<img alt=\"x\" >" },
        TypedRow{ "xmlComment", "t.xml", "<a href=\"x\"><!-- note --></a>\n", nullptr },
        // A page written in upper case: the tag a typed blank or '>' chooses keeps the case
        // typed, the end tag too.
        TypedRow{ "upperCasePage", "t.html",
                  "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<HTML>\n<BODY BGCOLOR=\"white\">\n"
                  "<SELECT NAME=\"s\">\n<OPTION>one</OPTION>\n</SELECT>\n</BODY>\n</HTML>\n",
                  nullptr },
        TypedRow{ "upperCaseInJsp", "t.jsp", "<%@ page session=\"false\" %>\n<TABLE BORDER=\"1\"><TR><TD>x</TD></TR></TABLE>\n",
                  nullptr },
        // A tag whose attributes go on over the next line: the line end takes the '>' along.
        TypedRow{ "tagOverTwoLines", "t.html", "<table border=\"1\"\nwidth=\"5\"><tr><td>x</td></tr></table>\n", nullptr },
        TypedRow{ "jspTagOverTwoLines", "t.jsp", "<jsp:useBean id=\"b\"\nclass=\"x.B\" />\n<p>b</p>\n", nullptr },
        // Chosen with Tab: the rest of the name in the case the user began with.
        TypedRow{ "upperTagByTab", "t.html", "<SEL\t>", "<SELECT>" },
        TypedRow{ "mixedTagByTab", "t.html", "<Tex\t>", "<Textarea>" },
        TypedRow{ "upperAttributeByTab", "t.html", "<TD VAL\ttop\">", "<TD VALIGN=\"top\">" },
        // Only "<" typed, an item chosen from the list: no typed letter tells the case, the
        // page's tags do (the nearest one before the place, else the nearest after it).
        TypedRow{ "upperPageOnlyLessThan", "t.html", "<HTML>\n<BODY>\n<\v\v\v\v\v\t>", "<HTML>\n<BODY>\n<A>" },
        TypedRow{ "lowerPageOnlyLessThan", "t.html", "<html>\n<body>\n<\v\v\v\v\v\t>", "<html>\n<body>\n<a>" },
        TypedRow{ "nearestTagTells", "t.html", "<html>\n<BODY>\n<\v\v\v\v\v\t>", "<html>\n<BODY>\n<A>" },
        TypedRow{ "upperPageInJsp", "t.jsp", "<%@ page session=\"false\" %>\n<TABLE>\n<\v\v\v\v\v\v\v\v\v\v\t>", "<%@ page session=\"false\" %>\n<TABLE>\n<A>" },
        TypedRow{ "upperAttributeNoLetter", "t.html", "<TD \ttop\">", "<TD ABBR=\"top\">" }),
    [](const ::testing::TestParamInfo<TypedRow>& info) { return std::string(info.param.name); });

namespace {

// A page typed as a user types it: every character a key; now and then a pause long enough
// for the list to come up (the idle step), else the next key comes at once. A list still up
// when the page's text goes on with a line end or a tab is closed with Escape first (that
// user wants the line end, not the item).
struct CampaignFigures
{
    int pages = 0;
    long keys = 0;
    long pauses = 0;
    long escapes = 0;
    long listsShown = 0;
    QStringList differing;
};

void typePage(CTarnGuiApp& app, VemtoView& view, const QByteArray& text, QRandomGenerator& random, CampaignFigures& figures)
{
    bool listWasUp = false;
    for (const char c : text) {
        if (c == '\r')
            continue;
        const bool listUp = view.SendMessage(Sci::SCI_AUTOCACTIVE) != 0;
        if (listUp && !listWasUp)
            ++figures.listsShown;
        listWasUp = listUp;
        if (listUp && (c == '\n' || c == '\t')) {
            pressKey(&view, '\x1b');
            ++figures.escapes;
        }
        pressKey(&view, c);
        ++figures.keys;
        MessageLayer::serveSendQueue();
        QApplication::processEvents();
        if (random.bounded(4) == 0) {
            ++figures.pauses;
            app.OnIdle();
            QApplication::processEvents();
        }
    }
}

QStringList examplePages()
{
    QStringList pages;
    QDirIterator it(QStringLiteral("/usr/share/tomcat10-examples"), { QStringLiteral("*.jsp"), QStringLiteral("*.html") },
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages.append(it.next());
    pages.sort();
    return pages;
}

} // namespace

// Real pages (the server's examples), chosen by a seeded draw, typed into a new page of their
// kind: the editor's text is the typed text. QUENDRAIL_TYPING_PAGES sets how many pages
// (default 4) and QUENDRAIL_TYPING_SEED the draw.
TEST_F(ClosersTypedOnceTest, RealPagesTypedKeyByKeyAreTheFilesText)
{
    QStringList pages = examplePages();
    if (pages.isEmpty())
        GTEST_SKIP() << "no tomcat10-examples pages";
    const int wanted = qEnvironmentVariableIsSet("QUENDRAIL_TYPING_PAGES") ? qEnvironmentVariableIntValue("QUENDRAIL_TYPING_PAGES") : 4;
    const quint32 seed = qEnvironmentVariableIsSet("QUENDRAIL_TYPING_SEED") ? quint32(qEnvironmentVariableIntValue("QUENDRAIL_TYPING_SEED")) : 80u;
    QRandomGenerator random(seed);
    CampaignFigures figures;
    for (int n = 0; n < wanted && !pages.isEmpty(); ++n) {
        const QString page = pages.takeAt(int(random.bounded(quint32(pages.size()))));
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        VemtoView* view = openEmpty(page.endsWith(QLatin1String(".jsp")) ? QStringLiteral("t.jsp") : QStringLiteral("t.html"));
        ASSERT_NE(view, nullptr);
        typePage(app, *view, text, random, figures);
        ++figures.pages;
        QByteArray typed = text;
        typed.replace("\r", "");
        if (textOf(*view) != typed) {
            figures.differing.append(page);
            ADD_FAILURE() << page.toStdString() << "\n--- typed:\n" << typed.toStdString() << "\n--- file:\n" << textOf(*view).toStdString();
        }
        view->SendMessage(Sci::SCI_SETSAVEPOINT);
    }
    std::printf("typing campaign seed=%u pages=%d keys=%ld pauses=%ld lists=%ld escapes=%ld differing=%lld\n", seed, figures.pages,
                figures.keys, figures.pauses, figures.listsShown, figures.escapes, static_cast<long long>(figures.differing.size()));
}
