// The HTML, JSP and JavaScript editors: the views the templates make, their lexers, fold
// labels and keyword sets, the markup completion suppression rules and the comment commands.

#include "EditorTestSupport.h"
#include "editcontrol/LexDump.h"
#include "editors/CHtmlEditorDoc.h"
#include "editors/CHtmlEditorView.h"
#include "editors/CJavaScriptEditorDoc.h"
#include "editors/CJavaScriptEditorView.h"
#include "editors/CJspEditorDoc.h"
#include "editors/CJspEditorView.h"
#include "editors/LanguageDocuments.h"
#include "editors/MarkupTriggers.h"
#include "project/EditorTextStyles.h"
#include "resources/ResourceIds.h"

#include "support/GuestPage.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

namespace {

using Sci = QsciScintillaBase;

// Runs real editor documents and views on small texts, so that the tests can read styles, fold
// levels and text back from a live control. Call open() first: view(), text() and property() go
// through m_document, which is empty until then. A test may call open() many times, once for each
// row of its table, and the helpers then speak of the last document only.
class WebEditorTest : public ::testing::Test
{
protected:
    // Returns null when the file can't be opened as a document or its view is not a CJavaBaseView,
    // so callers assert on the result before they use it. The document is made from templateId
    // before it is given the path, which is why a test can pass a bare name such as "f".
    CJavaBaseView* open(int templateId, const char* name, const QByteArray& text)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        writeBytes(path, text);
        // reset() destroys the document of an earlier open(), so a view pointer kept from before
        // this line must not be used after it.
        m_document.reset(MakeEditorDocument(templateId, nullptr, EditorHost::quiet()));
        if (!m_document->OnOpenDocument(path))
            return nullptr;
        auto* v = qobject_cast<CJavaBaseView*>(m_document->GetView());
        // The first update is sent by hand only where opening has not already led to it, so one
        // view doesn't get it twice.
        if (v && !v->isInitialised())
            v->OnInitialUpdate();
        // Scintilla styles text lazily, as it comes to be shown. Colouring from 0 to -1, the end
        // of the text, makes the styles and fold levels ready to read without any painting.
        if (v)
            v->SendMessage(Sci::SCI_COLOURISE, 0, -1);
        return v;
    }
    VemtoView* view() const { return m_document->GetView(); }
    QByteArray text() const { return view()->GetText(); }
    QByteArray selection() const
    {
        const long s = view()->SendMessage(Sci::SCI_GETSELECTIONSTART);
        const long e = view()->SendMessage(Sci::SCI_GETSELECTIONEND);
        return text().mid(s, e - s);
    }
    // Reads a lexer property as the control holds it. The control writes the value and a closing
    // zero byte into the buffer and returns the length without that byte, so a value may have 63
    // characters at most.
    QByteArray property(const char* name) const
    {
        QByteArray value(64, '\0');
        // The key travels as a pointer in the first, integer argument of the message, hence the
        // cast.
        const long n = view()->SendMessage(Sci::SCI_GETPROPERTY, reinterpret_cast<unsigned long>(name), value.data());
        return value.left(int(n));
    }

    QTemporaryDir m_dir;
    SettingsScope m_settings;
    // Declared last and so destroyed first: the document goes while the settings scope and the
    // directory with its file still exist.
    std::unique_ptr<CGenericEditorDoc> m_document;
};

TEST_F(WebEditorTest, TemplatesMakeTheWebViewsOnTheirLexers)
{
    struct Case {
        int templateId;
        const char* file;
        int lexer;
        const char* foldProperty; // set to "1" by the view
    };
    // Both kinds of page run on lexer 4, Scintilla's HTML lexer, and scripts on lexer 3, its C++
    // lexer, which also serves JavaScript. Each row names a fold property that belongs to its own
    // lexer.
    const Case cases[] = {
        { 304, "index.html", 4, "fold.html" },
        { 305, "page.jsp", 4, "fold.html.preprocessor" },
        { 306, "app.js", 3, "fold.at.else" },
    };
    for (const Case& c : cases) {
        CJavaBaseView* v = open(c.templateId, c.file, "x\n");
        ASSERT_NE(v, nullptr) << c.file;
        EXPECT_EQ(v->SendMessage(Sci::SCI_GETLEXER), c.lexer) << c.file;
        EXPECT_EQ(property(c.foldProperty), "1") << c.file;
        // With fold.compact at 0, blank lines after a block stay visible when the block is folded.
        EXPECT_EQ(property("fold.compact"), "0") << c.file;
    }
    // Each open() replaces the document, so the class of a view is checked in the same expression
    // that makes it.
    EXPECT_NE(qobject_cast<CHtmlEditorView*>(open(304, "a.htm", "x")), nullptr);
    EXPECT_NE(qobject_cast<CJspEditorView*>(open(305, "a.jsp", "x")), nullptr);
    EXPECT_NE(qobject_cast<CJavaScriptEditorView*>(open(306, "a.js", "x")), nullptr);
}

TEST_F(WebEditorTest, ScriptInsidePagesIsStyledAsScriptAndFoldsCarryLabels)
{
    CJavaBaseView* v = open(304, "index.html", "<div>\n  <p>a</p>\n</div>\n<script>\nvar count = 1;\n</script>\n");
    ASSERT_NE(v, nullptr);
    const QByteArray t = text();
    const int var = int(t.indexOf("var"));
    // The mask keeps the low byte, so a style above 127 compares as a positive number even if the
    // byte comes back signed.
    EXPECT_TRUE(MarkupTriggers::IsClientScript(int(v->SendMessage(Sci::SCI_GETSTYLEAT, var)) & 0xFF));
    EXPECT_EQ(int(v->SendMessage(Sci::SCI_GETSTYLEAT, t.indexOf("count"))) & 0xFF, MarkupTriggers::ClientIdentifier);
    // Position 1 is the "d" of the first "<div>", just behind the bracket.
    EXPECT_EQ(int(v->SendMessage(Sci::SCI_GETSTYLEAT, 1)) & 0xFF, MarkupTriggers::StyleTag);
    ASSERT_TRUE(v->SendMessage(Sci::SCI_GETFOLDLEVEL, 0) & Sci::SC_FOLDLEVELHEADERFLAG);
    v->SendMessage(Sci::SCI_TOGGLEFOLD, 0);
    EXPECT_GE(v->SendMessage(EditMsg::SCI_GETLABELPOS, 0), 0) << "a collapsed tag block shows a label";
}

TEST_F(WebEditorTest, JspKeywordSetOneStartsWithTheWholeModifierList)
{
    EditorTextStylesInDocuments styles;
    styles.setDefaults();
    const QByteArray words = CJspEditorView::ServerKeywords(styles);
    // The blank at the end belongs to the prefix: it proves that the last modifier is a whole
    // word, and the mid() below starts right behind it.
    const QByteArray modifiers = QByteArray(LexDump::javaModifierWords()) + ' ';
    EXPECT_TRUE(words.startsWith(modifiers)) << words.left(80).constData();
    EXPECT_TRUE(words.startsWith("abstract final native private protected "));
    // The Java list follows after a blank, not glued to the last modifier.
    EXPECT_EQ(words.mid(modifiers.size(), styles.getKeywords(1).size()), styles.getKeywords(1));

    CJavaBaseView* v = open(305, "page.jsp", "<% protected int n; %>\n");
    ASSERT_NE(v, nullptr);
    // In this text "protected" covers positions 3 to 11 and "int" 13 to 15, so 4 and 14 lie inside
    // the two words. Equal styles show that a modifier and a type from the Java list are treated
    // alike.
    const int style = int(v->SendMessage(Sci::SCI_GETSTYLEAT, 4)) & 0xFF;
    EXPECT_EQ(style, int(v->SendMessage(Sci::SCI_GETSTYLEAT, 14)) & 0xFF) << "protected and int are both keywords";
}

struct SuppressionCase {
    const char* name;
    const char* text; // '|' marks the position
    int offset;       // 1 while typing, 0 forced
    bool forAttributes;
    bool suppressed;
};

TEST_F(WebEditorTest, MarkupListsAreSuppressedInValuesCommentsScriptsAndDirectives)
{
    // The two directive rows share one text and one position and differ only in forAttributes: a
    // tag list is held back there, while an attribute list may open, as "import" is itself an
    // attribute.
    const SuppressionCase cases[] = {
        { "between tags", "<div>\n|\n</div>\n", 0, false, false },
        { "inside a double-quoted value", "<a href=\"ab|cd\">x</a>\n", 0, false, true },
        { "inside a single-quoted value", "<a href='ab|cd'>x</a>\n", 0, true, true },
        { "inside a comment", "<!-- ab|cd -->\n", 0, false, true },
        { "inside client script", "<script>\nvar a|b;\n</script>\n", 0, false, true },
        { "inside a CDATA section", "<![CDATA[ ab|cd ]]>\n", 0, false, true },
        { "tag list in a directive", "<%@ page |import=\"x\" %>\n", 0, false, true },
        { "attribute list in a directive", "<%@ page |import=\"x\" %>\n", 0, true, false },
        { "inside a scriptlet", "<% int a|b; %>\n", 0, false, true },
        { "typed after a tag", "<p>|x</p>\n", 1, false, false },
    };
    for (const SuppressionCase& c : cases) {
        QByteArray t(c.text);
        // The mark is taken out before the text is opened, so p is the position of the character
        // that followed it. In "<p>|x</p>" p is 3, the place of the "x".
        const int p = int(t.indexOf('|'));
        t.remove(p, 1);
        CJavaBaseView* v = open(305, "page.jsp", t);
        ASSERT_NE(v, nullptr) << c.name;
        // The static cast holds because every row opens template 305, whose view is a
        // CJspEditorView. The context belongs to the view of this row, so it is fetched anew after
        // each open().
        const MarkupTriggerContext& context = static_cast<CJspEditorView*>(v)->markupContext();
        EXPECT_EQ(MarkupTriggers::IsMarkupCompletionSuppressed(c.offset, p, context, c.forAttributes), c.suppressed) << c.name;
    }
}

struct WebCommentCase {
    const char* name;
    int templateId;
    const char* text;
    int selStart, selEnd; // equal: the caret line
    const char* commented;
};

TEST_F(WebEditorTest, CommentUsesTheDelimitersOfWhatIsSelected)
{
    const WebCommentCase cases[] = {
        { "html markup line", 304, "<div>\n  <p>a</p>\n</div>\n", 9, 9, "<div>\n  <!--<p>a</p>-->\n</div>\n" },
        { "html script lines", 304, "<script>\nvar a = 1;\nvar b = 2;\n</script>\n", 9, 30,
          "<script>\n//var a = 1;\n//var b = 2;\n</script>\n" },
        { "html script part of a line", 304, "<script>\nvar a = 1;\n</script>\n", 13, 14, "<script>\nvar /*a*/ = 1;\n</script>\n" },
        { "html inside a comment", 304, "<!-- <p>a</p> -->\n", 7, 7, "<!-- <p>a</p> -->\n" },
        { "jsp markup line", 305, "<div>\n  <p>a</p>\n</div>\n", 9, 9, "<div>\n  <%--<p>a</p>--%>\n</div>\n" },
        { "jsp scriptlet lines", 305, "<%\nint a = 1;\nint b = 2;\n%>\n", 3, 24, "<%\n//int a = 1;\n//int b = 2;\n%>\n" },
        { "javascript lines", 306, "var a = 1;\nvar b = 2;\n", 0, 22, "//var a = 1;\n//var b = 2;\n" },
    };
    for (const WebCommentCase& c : cases) {
        CJavaBaseView* v = open(c.templateId, "f", c.text);
        ASSERT_NE(v, nullptr) << c.name;
        v->SendMessage(Sci::SCI_SETSEL, c.selStart, c.selEnd);
        v->Comment();
        EXPECT_EQ(text(), QByteArray(c.commented)) << c.name;
        // Where Comment leaves the text as it was, as inside an existing comment, there is nothing
        // to take back and Uncomment is not tried.
        if (QByteArray(c.commented) == QByteArray(c.text))
            continue;
        v->SendMessage(Sci::SCI_COLOURISE, 0, -1);
        // No selection is set again here, so Uncomment works from what Comment left behind.
        // Comment must therefore leave the caret or selection on the text it has just commented.
        v->Uncomment();
        EXPECT_EQ(text(), QByteArray(c.text)) << c.name << " (uncommented)";
    }
}

constexpr int ServerKeyword = 62; // a word of keyword set 1 in a "<% %>" block

struct PageStyleCase {
    const char* name;
    const char* text;
    const char* at; // the style of the first character of this text in it
    int style;
};

// A JSP page is coloured as the server reads it: a page comment ends only at "--%>", nothing in
// an expression is markup, and server strings are Java strings.
TEST_F(WebEditorTest, AJspPageIsColouredAsTheServerReadsIt)
{
    // Style 0 is the lexer's plain text. The rows named "after" check that the colouring recovers:
    // in "<p>${a\n < b}</p>" the "<" is text, yet "</p>" is a tag again. In the last two rows
    // "int" is a keyword only if the string before it has ended, at its true closing quote or at
    // the end of its line.
    const PageStyleCase cases[] = {
        { "a commented directive", "<%--<%@ page import=\"a.B\" %>--%>\n<p>x</p>\n", "<p>", MarkupTriggers::StyleTag },
        { "the inner end of a commented directive", "<%--<%@ page import=\"a.B\" %>--%>\n<p>x</p>\n", "%>--", MarkupTriggers::StyleJspComment },
        { "an expression in text", "<p>${1 < 2}</p>\n", "< 2", 0 },
        { "after an expression in text", "<p>${1 < 2}</p>\n", "</p>", MarkupTriggers::StyleTag },
        { "a deferred expression", "<p>#{a <= b}</p>\n", "<= b", 0 },
        { "a string in an expression", "<p>${m['<i>']} x</p>\n", "<i>", 0 },
        { "an expression over two lines", "<p>${a\n < b}</p>\n", "< b", 0 },
        { "after an expression over two lines", "<p>${a\n < b}</p>\n", "</p>", MarkupTriggers::StyleTag },
        { "quotes of an expression in a value", "<c:out value=\"${m[\"k\"]}\"/>\n<p>x</p>\n", "k\"]", MarkupTriggers::StyleDoubleString },
        { "after an expression in a value", "<c:out value=\"${m[\"k\"]}\"/>\n<p>x</p>\n", "<p>", MarkupTriggers::StyleTag },
        { "an escaped expression is text", "<p>\\${a <i>x</i>}</p>\n", "<i>", MarkupTriggers::StyleTag },
        { "an escaped quote in a server string", "<% String s = \"a\\\"b\"; int x; %>\n", "int", ServerKeyword },
        { "a server string left open", "<%\nString s = \"abc\nint y;\n%>\n", "int", ServerKeyword },
    };
    for (const PageStyleCase& c : cases) {
        CJavaBaseView* v = open(305, "page.jsp", c.text);
        ASSERT_NE(v, nullptr) << c.name;
        EXPECT_EQ(v->SendMessage(Sci::SCI_GETLEXER), 4) << c.name;
        // This finds the first occurrence, so the text in "at" must appear first where it is
        // meant. "%>--" hits the end of the inner directive, since the page comment itself closes
        // with "--%>".
        const int at = int(QByteArray(c.text).indexOf(c.at));
        ASSERT_GE(at, 0) << c.name;
        EXPECT_EQ(int(v->SendMessage(Sci::SCI_GETSTYLEAT, at)) & 0xFF, c.style) << c.name;
    }
}

// Comment, then Uncomment, on every kind of line of a page gives the page back byte for byte,
// and what follows a commented line keeps its colours.
TEST_F(WebEditorTest, CommentThenUncommentGivesEveryLineOfAPageBack)
{
    CJavaBaseView* v = open(305, "guests.jsp", kGuestPage);
    ASSERT_NE(v, nullptr);
    const QByteArray page(kGuestPage);
    const int lines = int(page.count('\n'));
    const auto styleAt = [v](long p) { return int(v->SendMessage(Sci::SCI_GETSTYLEAT, p)) & 0xFF; };
    // The styles of the untouched page, one for each position, serve as the reference for every
    // line below. They stay valid because each round ends with the page restored.
    std::vector<int> pageStyles;
    for (long p = 0; p < page.size(); ++p)
        pageStyles.push_back(styleAt(p));
    for (int line = 0; line < lines; ++line) {
        const long indentation = v->SendMessage(Sci::SCI_GETLINEINDENTPOSITION, line);
        // Moving the caret also drops the selection, so the command acts on the caret's line, from
        // its first character that isn't a blank.
        v->SendMessage(Sci::SCI_GOTOPOS, indentation);
        ASSERT_TRUE(v->OnCmdMsg(ShellIds::ID_COMMENT_SELECTION));
        v->SendMessage(Sci::SCI_COLOURISE, 0, -1);
        const QByteArray commented = text();
        // Left alone: the comments, and the lines that open or close a JSP block on their own.
        const bool leftAlone = line == 7 || line == 8 || line == 16 || line == 20;
        EXPECT_EQ(commented == page, leftAlone) << "line " << line + 1 << ":\n" << commented.constData();
        if (leftAlone)
            continue;
        // The comment ends on its own line.
        const long next = v->SendMessage(Sci::SCI_POSITIONFROMLINE, line + 1);
        EXPECT_NE(styleAt(next), MarkupTriggers::StyleJspComment) << "after commenting line " << line + 1;
        // And what follows keeps its colours, but after a commented script tag (the script
        // then rightly opens or ends elsewhere).
        if (line != 21 && line != 23) {
            // What Comment inserts lies before "next", so later text only moves by the growth in
            // length. With "<%--" and "--%>" around a line, shift is 8 and position p is compared
            // with p - 8 of the page.
            const long shift = commented.size() - page.size();
            long differs = -1;
            for (long p = next; p < commented.size() && differs < 0; ++p)
                if (styleAt(p) != pageStyles[size_t(p - shift)])
                    differs = p;
            EXPECT_EQ(differs, -1) << "after commenting line " << line + 1 << ", at: " << commented.mid(differs, 30).constData();
        }
        v->SendMessage(Sci::SCI_GOTOPOS, v->SendMessage(Sci::SCI_GETLINEINDENTPOSITION, line));
        ASSERT_TRUE(v->OnCmdMsg(ShellIds::ID_UNCOMMENT_SELECTION));
        v->SendMessage(Sci::SCI_COLOURISE, 0, -1);
        EXPECT_EQ(text(), page) << "line " << line + 1 << " commented as:\n" << commented.constData();
        // After a failed round the page is put back by hand, so that one bad line doesn't make all
        // the following lines fail too.
        if (text() != page) {
            v->SendMessage(Sci::SCI_SETTEXT, 0, page.constData());
            v->SendMessage(Sci::SCI_COLOURISE, 0, -1);
        }
    }
}

TEST_F(WebEditorTest, UncommentLeavesADocumentationCommentInScriptAlone)
{
    CJavaBaseView* v = open(304, "index.html", "<script>\n/** doc */\n</script>\n");
    ASSERT_NE(v, nullptr);
    v->SendMessage(Sci::SCI_SETSEL, 9, 19);
    v->Uncomment();
    EXPECT_EQ(text(), "<script>\n/** doc */\n</script>\n");
}

struct EnterCase {
    const char* kind;
    int templateId;
    const char* text; // '|' marks the caret
    const char* after; // the text once Enter and "x" are typed there
};

// Enter as the user presses it, on every kind of line of the three views: the new line takes
// the indentation the language gives and nothing else; only the Java blocks of a page and
// scripts read braces, and only a script's block comment goes on with a '*'.
TEST_F(WebEditorTest, EnterAddsOnlyTheIndentation)
{
    const EnterCase cases[] = {
        { "html text", 304, "<div>\n  some text|\n</div>\n", "<div>\n  some text\n  x\n</div>\n" },
        { "html start tag", 304, "<body>\n  <p class=\"a\">|\n</body>\n", "<body>\n  <p class=\"a\">\n  x\n</body>\n" },
        { "html end tag", 304, "<ul>\n  <li>one</li>|\n</ul>\n", "<ul>\n  <li>one</li>\n  x\n</ul>\n" },
        { "html attribute value", 304, "  <a href=\"ab|cd\">z</a>\n", "  <a href=\"ab\n  xcd\">z</a>\n" },
        { "html script", 304, "<script>\n  var a = 1;|\n</script>\n", "<script>\n  var a = 1;\n  x\n</script>\n" },
        { "html script brace", 304, "<script>\n  function f() {|\n</script>\n", "<script>\n  function f() {\n  x\n</script>\n" },
        { "html script comment", 304, "<script>\n  /* note|\n</script>\n", "<script>\n  /* note\n  x\n</script>\n" },
        { "html style", 304, "<style>\n  p { color: red; }|\n</style>\n", "<style>\n  p { color: red; }\n  x\n</style>\n" },
        { "html comment", 304, "<!--\n  a note|\n-->\n", "<!--\n  a note\n  x\n-->\n" },
        { "jsp markup", 305, "<div>\n  <b>bold</b>|\n</div>\n", "<div>\n  <b>bold</b>\n  x\n</div>\n" },
        { "jsp directive", 305, "<%@ page import=\"java.util.*\" %>|\n", "<%@ page import=\"java.util.*\" %>\nx\n" },
        { "jsp scriptlet", 305, "<%\n  int a = 1;|\n%>\n", "<%\n  int a = 1;\n  x\n%>\n" },
        { "jsp scriptlet brace", 305, "<%\n  if (a) {|\n%>\n", "<%\n  if (a) {\n      x\n%>\n" },
        { "jsp comment", 305, "<%--\n  a note|\n--%>\n", "<%--\n  a note\n  x\n--%>\n" },
        { "jsp expression in a tag", 305, "  <p title=\"<%= name %>\">|\n", "  <p title=\"<%= name %>\">\n  x\n" },
        { "javascript statement", 306, "  var a = 1;|\n", "  var a = 1;\n  x\n" },
        { "javascript line comment", 306, "  // a note|\n", "  // a note\n  x\n" },
        { "javascript brace", 306, "function f() {|\n", "function f() {\n    x\n" },
        { "javascript block comment", 306, "/* a note|\n", "/* a note\n *x\n" },
        { "javascript doc comment", 306, "  /** a note|\n", "  /** a note\n   *x\n" },
        // A comment closed on the line goes on with nothing.
        { "javascript closed comment", 306, "  var a = 1; /* note */|\n", "  var a = 1; /* note */\n  x\n" },
        { "javascript closed doc comment", 306, "  /** doc */|\n", "  /** doc */\n  x\n" },
        { "javascript comment's last line", 306, "/*\n * a note\n */|\n", "/*\n * a note\n */\nx\n" },
        { "javascript two comments", 306, "/* a */ f(); /* b */|\n", "/* a */ f(); /* b */\nx\n" },
        { "html script closed comment", 304, "<script>\n  var a = 1; /* note */|\n</script>\n",
          "<script>\n  var a = 1; /* note */\n  x\n</script>\n" },
        { "jsp scriptlet closed comment", 305, "<%\n  int a = 1; /* note */|\n%>\n", "<%\n  int a = 1; /* note */\n  x\n%>\n" },
        { "jsp scriptlet opening with a closed comment", 305, "<% int a = 1; /* note */|\n%>\n",
          "<% int a = 1; /* note */\nx\n%>\n" },
        { "jsp scriptlet opening with a line comment", 305, "<% int a = 1; // note|\n%>\n", "<% int a = 1; // note\nx\n%>\n" },
        { "jsp closed doc comment", 305, "<%\n  /** doc */|\n%>\n", "<%\n  /** doc */\n  x\n%>\n" },
        { "html script closed doc comment", 304, "<script>\n  /** doc */|\n</script>\n", "<script>\n  /** doc */\n  x\n</script>\n" },
        { "html script comment's last line", 304, "<script>\n  /*\n   * a\n   */|\n</script>\n",
          "<script>\n  /*\n   * a\n   */\n   x\n</script>\n" },
        { "jsp comment's last line", 305, "<%\n  /*\n   * a\n   */|\n%>\n", "<%\n  /*\n   * a\n   */\n   x\n%>\n" },
        { "jsp open block comment", 305, "<%\n  /* note|\n%>\n", "<%\n  /* note\n   *x\n%>\n" },
        { "jsp open doc comment", 305, "<%\n  /** note|\n%>\n", "<%\n  /** note\n   *x\n%>\n" },
    };
    for (const EnterCase& c : cases) {
        QByteArray t(c.text);
        const int caret = int(t.indexOf('|'));
        t.remove(caret, 1);
        CJavaBaseView* v = open(c.templateId, c.templateId == 306 ? "app.js" : c.templateId == 305 ? "page.jsp" : "about.html", t);
        ASSERT_NE(v, nullptr) << c.kind;
        // The expected texts are written for an indent of 4 made of blanks, so these are set for
        // each new view, whatever it started with.
        v->SendMessage(Sci::SCI_SETTABWIDTH, 8);
        v->SendMessage(Sci::SCI_SETINDENT, 4);
        v->SendMessage(Sci::SCI_SETUSETABS, 0);
        v->SendMessage(Sci::SCI_GOTOPOS, caret);
        QTest::keyClick(v, Qt::Key_Return);
        // The typed "x" shows where the caret ended. In the attribute value row it lands before
        // "cd", after the 2 blanks of the new line.
        QTest::keyClick(v, Qt::Key_X);
        EXPECT_EQ(text(), QByteArray(c.after)) << c.kind;
    }
}

} // namespace
