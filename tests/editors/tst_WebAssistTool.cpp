// The web editors as a user meets them, through the webassist tool on a script of a project:
// lists while typing, the complete command, call and hover tips, go to definition; and a
// script outside every project that offers nothing while typing.

#include "EditorTestSupport.h"
#include "editors/CJavaBaseView.h"
#include "editors/LanguageDocuments.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include "support/TestProcess.h"

namespace {

using Sci = QsciScintillaBase;

class WebAssistToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_script = m_dir.filePath(QStringLiteral("app.js"));
        const QDir data(QStringLiteral(QUENDRAIL_TEST_DATA "/web"));
        for (const QString& name : data.entryList(QDir::Files))
            writeBytes(m_dir.filePath(name), bytesOf(data.filePath(name)));
    }
    // The tool's output lines without the platform's notes.
    QStringList run(const QStringList& args)
    {
        TestProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QStringLiteral(QUENDRAIL_BIN_DIR "/webassist"), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString at(int line, int column) const { return QStringLiteral("%1:%2:%3").arg(m_script).arg(line).arg(column); }
    QString in(const char* file, int line, int column) const
    {
        return QStringLiteral("%1:%2:%3").arg(m_dir.filePath(QLatin1String(file))).arg(line).arg(column);
    }

    QTemporaryDir m_dir;
    QString m_script;
};

TEST_F(WebAssistToolTest, TypedDotListsTheMembersOfTheExpressionsType)
{
    const QStringList document = run({ QStringLiteral("--type"), QStringLiteral("document."), at(8, 1) });
    EXPECT_TRUE(document.contains(QStringLiteral("getElementById(elementId)\tElement"))) << document.join('\n').toStdString();
    ASSERT_FALSE(document.isEmpty());
    EXPECT_TRUE(document.last().startsWith(QStringLiteral("list=js items="))) << document.last().toStdString();

    const QStringList object = run({ QStringLiteral("--type"), QStringLiteral("origin."), at(8, 1) });
    EXPECT_TRUE(object.contains(QStringLiteral("x\t?"))) << object.join('\n').toStdString();
    EXPECT_TRUE(object.contains(QStringLiteral("y\t?")));

    const QStringList inString = run({ QStringLiteral("--type"), QStringLiteral("'origin."), at(8, 1) });
    EXPECT_EQ(inString.value(0), QStringLiteral("list=none items=0")) << "a '.' inside a string asks for nothing";
}

TEST_F(WebAssistToolTest, CallTipAfterTheParenthesisAndHoverTypes)
{
    const QStringList typed = run({ QStringLiteral("--type"), QStringLiteral("area("), at(8, 1) });
    EXPECT_TRUE(typed.contains(QStringLiteral("tip=Number area(width,height)"))) << typed.join('\n').toStdString();
    const QStringList hover = run({ QStringLiteral("--tip"), at(6, 6) });
    ASSERT_EQ(hover.size(), 1);
    EXPECT_NE(hover[0], QStringLiteral("tip=")) << "the hover over a variable shows its type";
}

TEST_F(WebAssistToolTest, GoToDefinitionSelectsTheDeclaredName)
{
    EXPECT_EQ(run({ QStringLiteral("--definition"), at(7, 13) }), QStringList{ m_script + QStringLiteral(":5:10") });
    EXPECT_EQ(run({ QStringLiteral("--definition"), at(8, 1) }), QStringList{ QStringLiteral("none") });
}

// A name a page's script calls is declared in the script the page includes, or in the page.
TEST_F(WebAssistToolTest, GoToDefinitionReachesIntoAnIncludedScript)
{
    const QString lib = m_dir.filePath(QStringLiteral("lib.js"));
    const QString page = m_dir.filePath(QStringLiteral("index.html"));
    writeBytes(lib, "// helpers\nfunction sum(a, b) {\n    return a + b;\n}\nvar limits = { top: 9 };\n");
    writeBytes(page, "<html>\n<head><script src=\"lib.js\"></script></head>\n<body>\n<script>\n"
                     "var total = sum(1, 2);\nfunction local() { return limits.top; }\nlocal();\n</script>\n</body>\n</html>\n");
    const struct
    {
        int line, column;
        QString expected;
    } cases[] = {
        { 5, 14, lib + QStringLiteral(":2:10") },   // a function of the included script
        { 6, 28, lib + QStringLiteral(":5:5") },    // a variable of the included script
        { 7, 2, page + QStringLiteral(":6:10") },   // the page's own function stays in the page
    };
    for (const auto& c : cases)
        EXPECT_EQ(run({ QStringLiteral("--definition"), QStringLiteral("%1:%2:%3").arg(page).arg(c.line).arg(c.column) }),
                  QStringList{ c.expected })
            << c.line << ':' << c.column;
}

// One markup case: what is typed (or Alt+/ when typed is null) at a place of a page, the list
// kind and size the tool reports, items the list must hold and items it must not.
struct MarkupListCase {
    const char* name;
    const char* file;
    int line, column;
    const char* typed;
    const char* summary; // the last line, or its start when it ends in '='
    QStringList present;
    QStringList absent;
};

TEST_F(WebAssistToolTest, MarkupListsByPlace)
{
    const MarkupListCase cases[] = {
        { "'<' on an empty line offers the tags and the open list's end tag", "index.html", 17, 1, "<", "list=tags items=96",
          { "<table>", "<!-- -->", "<? ?>", "</ul>" }, { "<jsp:useBean>" } },
        { "a blank in a tag offers what it lacks", "index.html", 6, 17, " ", "list=attributes items=",
          { "alt", "width", "height" }, { "src" } },
        { "a blank inside a quoted value offers nothing", "index.html", 9, 12, " ", "list=none items=0", {}, {} },
        { "'<' inside a comment offers nothing", "index.html", 10, 7, "<", "list=none items=0", {}, {} },
        { "'<' inside a script offers no tags", "index.html", 13, 1, "<", "list=none items=0", {}, {} },
        { "'.' in an event handler's value lists script", "index.html", 8, 18, "this.", "list=event items=", {}, {} },
        { "'.' in another attribute's value lists nothing", "index.html", 7, 10, "this.", "list=none items=0", {}, {} },
        { "Alt+/ before an attribute name", "index.html", 7, 4, nullptr, "list=attributes items=", { "name", "target" }, { "href", "title" } },
        { "Alt+/ between tags", "index.html", 17, 1, nullptr, "list=tags items=96", { "<ul>" }, {} },
        { "'<' in a page adds the JSP elements", "page.jsp", 9, 1, "<", "list=tags items=",
          { "<jsp:useBean>", "<%@ %>", "<%-- --%>" }, { "</body>" } },
        { "'.' after a Java local in a scriptlet lists its Java members", "page.jsp", 7, 3, "name.", "list=java items=",
          { "length()\tint" }, {} },
        { "'<' in a scriptlet offers no tags", "page.jsp", 7, 1, "<", "list=none items=0", {}, {} },
        { "'.' in an expression block on a line of markup lists the Java members", "expressions.jsp", 4, 8, "name.", "list=java items=",
          { "length()\tint" }, {} },
        { "'.' in an expression block of its own lines lists the Java members", "expressions.jsp", 5, 5, "name.", "list=java items=",
          { "length()\tint" }, {} },
        { "'.' in a scriptlet on the opener's line lists the Java members", "expressions.jsp", 7, 4, "name.", "list=java items=",
          { "length()\tint" }, {} },
        { "Alt+/ in a page directive", "page.jsp", 1, 10, nullptr, "list=attributes items=", { "contentType", "session" }, { "import" } },
        { "a blank typed in a page directive", "page.jsp", 1, 9, " ", "list=attributes items=", { "contentType" }, { "import" } },
        { "a blank inside a directive's value", "page.jsp", 1, 19, " ", "list=none items=0", {}, {} },
        { "a taglib directive with uri takes no tagdir", "page.jsp", 2, 38, nullptr, "list=attributes items=1", { "prefix" },
          { "uri", "tagdir" } },
    };
    for (const MarkupListCase& c : cases) {
        const QStringList out = c.typed ? run({ QStringLiteral("--type"), QLatin1String(c.typed), in(c.file, c.line, c.column) })
                                        : run({ QStringLiteral("--complete"), in(c.file, c.line, c.column) });
        ASSERT_FALSE(out.isEmpty()) << c.name;
        const QString summary = QLatin1String(c.summary);
        if (summary.endsWith(QLatin1Char('=')))
            EXPECT_TRUE(out.last().startsWith(summary) && out.last() != summary + QLatin1Char('0')) << c.name << ": " << out.join('\n').toStdString();
        else
            EXPECT_EQ(out.last(), summary) << c.name << ": " << out.join('\n').toStdString();
        for (const QString& item : c.present)
            EXPECT_TRUE(out.contains(item)) << c.name << ": no " << item.toStdString();
        for (const QString& item : c.absent)
            EXPECT_FALSE(out.contains(item)) << c.name << ": " << item.toStdString();
    }
}

// The names a list offers: each item's text before its type column.
QStringList namesOf(const QStringList& out)
{
    QStringList names;
    for (const QString& line : out)
        names << line.section(QLatin1Char('\t'), 0, 0);
    return names;
}

// In an event handler's value `this` is the element the attribute sits on: its DOM interface's
// members with those it inherits from the element and node interfaces.
TEST_F(WebAssistToolTest, ThisInAnEventHandlerIsTheElement)
{
    const struct
    {
        const char* element;
        int line, column;
        const char* typed;
        QStringList present;
        QStringList absent;
    } cases[] = {
        { "body", 2, 15, "this.", { "bgColor", "vLink", "className", "getAttribute(name)", "firstChild" }, { "href", "submit()" } },
        { "form", 3, 17, "this.", { "submit()", "action", "elements", "className" }, { "bgColor", "href" } },
        { "a", 4, 22, "this.", { "href", "target", "focus()", "title", "parentNode" }, { "submit()", "checked" } },
        { "input", 5, 30, "this.", { "checked", "value", "select()", "form", "id" }, { "href", "submit()" } },
        { "another element", 6, 13, "this.", { "className", "id", "getAttribute(name)", "childNodes" }, { "href", "checked", "submit()" } },
        { "a member of the element", 5, 30, "this.form.", { "submit()", "action" }, { "checked" } },
    };
    for (const auto& c : cases) {
        const QStringList out = run({ QStringLiteral("--type"), QLatin1String(c.typed), in("handlers.html", c.line, c.column) });
        ASSERT_FALSE(out.isEmpty()) << c.element;
        EXPECT_TRUE(out.last().startsWith(QStringLiteral("list=event items=")) && out.last() != QStringLiteral("list=event items=0"))
            << c.element << ": " << out.join('\n').toStdString();
        const QStringList names = namesOf(out);
        for (const QString& name : c.present)
            EXPECT_TRUE(names.contains(name)) << c.element << ": no " << name.toStdString() << "\n" << out.join('\n').toStdString();
        for (const QString& name : c.absent)
            EXPECT_FALSE(names.contains(name)) << c.element << ": " << name.toStdString();
    }
}

// The attribute items and the tag items in the order the list shows them.
TEST_F(WebAssistToolTest, TagListIsSortedIgnoringCase)
{
    const QStringList out = run({ QStringLiteral("--type"), QStringLiteral("<"), in("page.jsp", 9, 1) });
    ASSERT_GT(out.size(), 100);
    QStringList items = out.mid(0, out.size() - 1);
    QStringList sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    EXPECT_EQ(items, sorted);
    EXPECT_EQ(items.first(), QStringLiteral("<!-- -->"));
}

// A line feed in the typed text is the Return key, taken by the view as a key press; --save
// writes the text back, so the file shows what Enter left: the indentation and nothing else.
TEST_F(WebAssistToolTest, ReturnTypedIntoAPageLeavesOnlyTheIndentation)
{
    const QString page = m_dir.filePath(QStringLiteral("about.html"));
    const QByteArray before = "<html>\n<head>\n  <title>About</title>\n</head>\n<body>\n  <p class=\"note\">About this site.</p>\n"
                              "  <!-- more -->\n</body>\n</html>\n";
    struct Case {
        int line, column; // where the typing starts
        const char* typed;
        const char* lineAfter; // the line the typing made
    };
    const Case cases[] = {
        { 6, 39, "\nx", "  x\n" },                     // after an end tag
        { 6, 19, "\ny", "  yAbout this site.</p>\n" }, // after a start tag
        { 7, 7, "\nz", "  zmore -->\n" },             // in a comment: its blank is the indentation
    };
    for (const Case& c : cases) {
        writeBytes(page, before);
        const QStringList out = run({ QStringLiteral("--type"), QLatin1String(c.typed), in("about.html", c.line, c.column), QStringLiteral("--save") });
        EXPECT_EQ(out.value(0), QStringLiteral("list=none items=0")) << c.typed;
        const QByteArray after = bytesOf(page);
        const QList<QByteArray> lines = after.split('\n');
        ASSERT_GT(lines.size(), c.line) << after.constData();
        EXPECT_EQ(lines[c.line] + '\n', QByteArray(c.lineAfter)) << c.typed << "\n" << after.constData();
        EXPECT_EQ(after.count('*'), 0) << after.constData();
        EXPECT_EQ(lines.size(), QByteArray(before).split('\n').size() + 1) << "one line more";
    }
}

// The hover over a name in an event handler's value types it as the same name in a script does.
TEST_F(WebAssistToolTest, HoverInAnEventHandlerValueTypesTheName)
{
    const QString page = m_dir.filePath(QStringLiteral("hover.html"));
    writeBytes(page, "<html>\n<body>\n<button onclick=\"document.title = 'a';\">go</button>\n<script>\n"
                     "var t = document.title;\n</script>\n</body>\n</html>\n");
    const QStringList inScript = run({ QStringLiteral("--tip"), in("hover.html", 5, 11) });
    EXPECT_EQ(inScript, QStringList{ QStringLiteral("tip=HTMLDocument document") });
    const QStringList inHandler = run({ QStringLiteral("--tip"), in("hover.html", 3, 20) });
    EXPECT_EQ(inHandler, inScript);
}

// After a call the list holds the members of what the call gives.
TEST_F(WebAssistToolTest, MembersAfterACallInAPage)
{
    const QString page = m_dir.filePath(QStringLiteral("calls.html"));
    writeBytes(page, "<html>\n<body>\n<script>\nfunction Point(x, y) { this.x = x; this.y = y; }\n\n</script>\n</body>\n</html>\n");
    const QStringList byId = namesOf(run({ QStringLiteral("--type"), QStringLiteral("document.getElementById('x')."), in("calls.html", 5, 1) }));
    EXPECT_TRUE(byId.contains(QStringLiteral("getAttribute(name)"))) << byId.join('\n').toStdString();
    EXPECT_FALSE(byId.contains(QStringLiteral("prototype")));
    const QStringList point = namesOf(run({ QStringLiteral("--type"), QStringLiteral("new Point(1,2)."), in("calls.html", 5, 1) }));
    EXPECT_TRUE(point.contains(QStringLiteral("x"))) << point.join('\n').toStdString();
    EXPECT_TRUE(point.contains(QStringLiteral("y")));
}

TEST(LooseScriptTest, AScriptOutsideEveryProjectOffersNoListWhileTyping)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("loose.js"));
    writeBytes(path, "var a = document;\n");
    std::unique_ptr<CGenericEditorDoc> document(MakeEditorDocument(306, nullptr, EditorHost::quiet()));
    ASSERT_TRUE(document->OnOpenDocument(path));
    auto* view = qobject_cast<CJavaBaseView*>(document->GetView());
    ASSERT_NE(view, nullptr);
    if (!view->isInitialised())
        view->OnInitialUpdate();
    QWidget window;
    view->setParent(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    view->setFocus();
    QApplication::processEvents();
    view->SendMessage(Sci::SCI_COLOURISE, 0, -1);
    view->SendMessage(Sci::SCI_GOTOPOS, 16); // after "document"
    view->SendMessage(Sci::SCI_REPLACESEL, 0, ".");
    EXPECT_EQ(view->requests().listState.load(), 0);
    EXPECT_EQ(view->threadsMonitor().liveCount(), 0);
    EXPECT_FALSE(view->SendMessage(Sci::SCI_AUTOCACTIVE));
    view->OnDestroy();
    view->setParent(nullptr);
}

} // namespace
