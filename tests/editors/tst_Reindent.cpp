/*
 * Runs the re-indentation on real editor views and compares the resulting text with stored files
 * or literal strings. The fixture's open copies a sample to a temporary folder, loads it into a
 * document, selects the lexer and tab settings and then styles the whole text. That last step has
 * to come before any re-indentation, because the new depth of a line is worked out from its fold
 * level. The parameterised test covers the table of cases; the others borrow single rows of it to
 * look at undo, offsets, the menu command and the tracking of positions.
 */
#include "EditorTestSupport.h"
#include "editcontrol/LexDump.h"
#include "editors/CGenericEditorView.h"
#include "editors/LanguageDocuments.h"
#include "editors/Reindenter.h"
#include "resources/ResourceIds.h"
#include "support/GoldenFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using Sci = QsciScintillaBase;

struct ReindentCase {
    const char* name;       // <name>.before.<ext> is re-indented into <name>.after.<ext>
    const char* ext;
    const char* lexer;      // lexer module name
    // Lines count from 0, and a last line of -1 runs to the end of the text.
    int firstLine;
    int lastLine;
    bool keepBlank;
    int tabWidth;
    // Used only together with useSpace; with tabs one level is as wide as a tab.
    int indentWidth;
    bool useSpace;
    int collapseLine;       // a fold header collapsed before the re-indentation, or -1
};

// GoogleTest finds this function by its name and argument type and prints the case's name instead
// of its raw bytes.
void PrintTo(const ReindentCase& c, std::ostream* out)
{
    *out << c.name;
}

constexpr int XmlTemplate = 302;

// Several tests below pick rows 0, 2, 3 and 6 by index, so new rows belong at the end.
const ReindentCase Cases[] = {
    { "java_flush_left", "java", "java", 0, -1, false, 4, 4, false, -1 },
    { "java_javadoc", "java", "java", 0, -1, false, 4, 4, false, -1 },
    { "java_imports", "java", "java", 0, -1, false, 4, 4, false, -1 },
    { "java_offset", "java", "java", 2, 5, false, 4, 4, false, -1 },
    { "java_usespace", "java", "java", 0, -1, false, 4, 2, true, -1 },
    { "java_collapsed", "java", "java", 0, -1, false, 4, 4, false, 1 },
    { "java_keep_blank", "java", "java", 0, -1, true, 4, 4, false, -1 },
    { "java_blank", "java", "java", 0, -1, false, 4, 4, false, -1 },
    { "xml_nested", "xml", "xml", 0, -1, false, 4, 4, false, -1 },
};

// Serves TEST_P and TEST_F alike. A TEST_F has no parameter, so GetParam must not be called there;
// that is why open takes its case as an argument.
class ReindentFixture : public ::testing::TestWithParam<ReindentCase>
{
protected:
    // The before file in a Java-family or XML set-up on a real view.
    CGenericEditorView* open(const ReindentCase& c)
    {
        const QString name = QStringLiteral("%1.before.%2").arg(QLatin1String(c.name), QLatin1String(c.ext));
        const QString path = m_dir.filePath(name);
        // Working on a copy keeps the stored sample untouched.
        writeBytes(path, bytesOf(QStringLiteral(QUENDRAIL_TEST_DATA "/reindent/") + name));
        // XML files get the XML editor's own set-up; Java the Java lexer with the view's folding.
        const bool xml = QLatin1String(c.lexer) == QLatin1String("xml");
        // The fixture owns the document and callers only borrow its view. Another call to open
        // deletes the earlier document, so a view pointer from before must not be used again.
        m_document.reset(MakeEditorDocument(xml ? XmlTemplate : 0, nullptr, EditorHost::quiet()));
        if (!m_document->OnOpenDocument(path))
            return nullptr;
        auto* view = static_cast<CGenericEditorView*>(m_document->GetView());
        if (!xml) {
            LexDump::selectLexer(*view, QLatin1String(c.lexer));
            LexDump::applyViewDefaults(*view, QLatin1String(c.lexer));
        }
        view->SendMessage(Sci::SCI_SETTABWIDTH, c.tabWidth);
        // With useSpace a level may be narrower than a tab: java_usespace indents by 2 while tabs
        // stay 4 wide.
        view->SendMessage(Sci::SCI_SETINDENT, c.useSpace ? c.indentWidth : c.tabWidth);
        view->SendMessage(Sci::SCI_SETUSETABS, c.useSpace ? 0 : 1);
        // Scintilla styles text lazily, and this view is not painted, so styles and fold levels
        // have to be computed here.
        view->SendMessage(Sci::SCI_COLOURISE, 0, -1);
        return view;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CGenericEditorDoc> m_document;
};

TEST_P(ReindentFixture, MatchesGolden)
{
    const ReindentCase& c = GetParam();
    CGenericEditorView* view = open(c);
    ASSERT_NE(view, nullptr);
    if (c.collapseLine >= 0) {
        // Only a fold header can be collapsed, so this guards against a sample whose lines have
        // shifted.
        ASSERT_TRUE(view->SendMessage(Sci::SCI_GETFOLDLEVEL, c.collapseLine) & EditMsg::FOLD_HEADER);
        view->SendMessage(Sci::SCI_TOGGLEFOLD, c.collapseLine);
        ASSERT_FALSE(view->SendMessage(Sci::SCI_GETFOLDEXPANDED, c.collapseLine));
    }
    view->ReindentRange(c.firstLine, c.lastLine, false, c.keepBlank);
    const std::string expected =
        QStringLiteral(QUENDRAIL_TEST_DATA "/reindent/%1.after.%2").arg(QLatin1String(c.name), QLatin1String(c.ext)).toStdString();
    // The whole text is compared, so lines outside the requested range count as well.
    EXPECT_TRUE(golden::matchesFile(expected, view->GetText().toStdString()));
    if (c.collapseLine >= 0)
        EXPECT_TRUE(view->SendMessage(Sci::SCI_GETFOLDEXPANDED, c.collapseLine)) << "the collapsed block is opened";
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Reindent, ReindentFixture, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<ReindentCase>& info) { return std::string(info.param.name); });

TEST_F(ReindentFixture, IsOneUndoStep)
{
    CGenericEditorView* view = open(Cases[0]);
    ASSERT_NE(view, nullptr);
    const QByteArray before = view->GetText();
    view->ReindentRange(0, -1, false, false);
    // Something must have changed first, or the undo below would prove nothing.
    ASSERT_NE(view->GetText(), before);
    view->SendMessage(Sci::SCI_UNDO);
    EXPECT_EQ(view->GetText(), before);
}

TEST_F(ReindentFixture, OffsetComesFromTheLineAbove)
{
    CGenericEditorView* view = open(Cases[3]); // line 1 is 8 columns deep at level 1, tab width 4
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(GetIndentLevel(1, *view), 1);
    // The offset is the line's real depth less its fold level: 8 columns / 4 = 2 levels, less
    // level 1, leaves 1.
    EXPECT_EQ(GetIndentOffset(1, *view, view->GetCommentStyles(), false), 1);
}

TEST_F(ReindentFixture, BlankReferenceLinesAreSkippedOnRequest)
{
    CGenericEditorView* view = open(Cases[3]);
    ASSERT_NE(view, nullptr);
    // A blank line below the deep line: without skipping it is the reference (0 columns at level 2).
    view->SendMessage(Sci::SCI_INSERTTEXT, view->SendMessage(Sci::SCI_POSITIONFROMLINE, 2), "\n");
    view->SendMessage(Sci::SCI_COLOURISE, 0, -1);
    EXPECT_EQ(GetIndentOffset(2, *view, view->GetCommentStyles(), true), 1);
    EXPECT_EQ(GetIndentOffset(2, *view, view->GetCommentStyles(), false), -GetIndentLevel(2, *view));
}

TEST_F(ReindentFixture, ImportLinesTakeTheFirstImportsLevel)
{
    CGenericEditorView* view = open(Cases[2]);
    ASSERT_NE(view, nullptr);
    const CommentStyles styles = view->GetCommentStyles();
    EXPECT_EQ(GetBlockIndentLevel(4, *view, styles), GetIndentLevel(2, *view));
    // Line -1 is what lies above the first line; it counts as level 0.
    EXPECT_EQ(GetBlockIndentLevel(-1, *view, styles), 0);
}

TEST_F(ReindentFixture, PositionsReindentTheLinesAfterTheStartLine)
{
    CGenericEditorView* view = open(Cases[0]);
    ASSERT_NE(view, nullptr);
    // The text of the constructor line and the two lines below it.
    const long start = view->SendMessage(Sci::SCI_GETLINEENDPOSITION, 5);
    const long end = view->SendMessage(Sci::SCI_GETLINEENDPOSITION, 7);
    view->ReindentPositions(int(start), int(end));
    const QByteArray text = view->GetText();
    const QList<QByteArray> lines = text.split('\n');
    EXPECT_EQ(lines[5], "public Greeter(String name) {") << "the start line is left alone";
    // Relative to the flush-left start line, which sits one level too shallow.
    EXPECT_EQ(lines[6], "\tthis.name = name;");
    EXPECT_EQ(lines[7], "}");
    EXPECT_EQ(lines[8], "") << "nothing below the end line";
    EXPECT_EQ(lines[9], "public String greet(int times) {");
}

TEST_F(ReindentFixture, TheReindentCommandTakesTheWholeTextOrTheSelectedLines)
{
    CGenericEditorView* view = open(Cases[6]);
    ASSERT_NE(view, nullptr);
    // No selection: the whole text, blank lines kept as they are.
    ASSERT_TRUE(view->OnCmdMsg(EditorIds::ID_EDIT_REINDENT));
    const std::string expected = QUENDRAIL_TEST_DATA "/reindent/java_keep_blank.after.java";
    EXPECT_TRUE(golden::matchesFile(expected, view->GetText().toStdString()));

    // A selection: only its lines move, keeping their place relative to the line above.
    view->SendMessage(Sci::SCI_SETTEXT, 0, reinterpret_cast<long>("class A {\nvoid f() {\nint x;\nint y;\n}\n}\n"));
    view->SendMessage(Sci::SCI_COLOURISE, 0, -1);
    view->SendMessage(Sci::SCI_SETSEL, view->SendMessage(Sci::SCI_POSITIONFROMLINE, 2), view->SendMessage(Sci::SCI_POSITIONFROMLINE, 3) + 1);
    ASSERT_TRUE(view->OnCmdMsg(EditorIds::ID_EDIT_REINDENT));
    // The method line above has level 1 but depth 0, an offset of -1. The selected lines have
    // level 2, so they get 2 - 1 = 1 tab.
    EXPECT_EQ(view->GetText(), QByteArray("class A {\nvoid f() {\n\tint x;\n\tint y;\n}\n}\n"));
}

TEST_F(ReindentFixture, PositionsReportedBeforeTheReindentFollowTheMovedText)
{
    CGenericEditorView* view = open(Cases[0]);
    ASSERT_NE(view, nullptr);
    const QByteArray before = view->GetText();
    // The last entry spans two lines. It still matches afterwards because the final brace stays in
    // column 0, with no indentation inserted between the two.
    const QList<QByteArray> words{ "this.name", "return", "}\n}" };
    QList<int> reported;
    for (const QByteArray& w : words)
        reported << int(before.lastIndexOf(w));
    ASSERT_TRUE(view->OnCmdMsg(EditorIds::ID_EDIT_REINDENT));
    const QByteArray after = view->GetText();
    ASSERT_NE(after, before);
    // Every changed line was recorded as the user's edit: the positions land on the same text.
    for (qsizetype i = 0; i < words.size(); ++i) {
        const int now = view->TranslatePosition(reported[i], 0);
        EXPECT_EQ(after.mid(now, words[i].size()), words[i]) << words[i].constData();
        // TranslatePosition also puts the caret on the place it returns.
        EXPECT_EQ(int(view->SendMessage(Sci::SCI_GETCURRENTPOS)), now);
    }
    for (const DocumentModification& m : view->modifications())
        EXPECT_TRUE(m.type & Sci::SC_PERFORMED_USER);
    // An empty list would pass the loop above without a single check.
    EXPECT_FALSE(view->modifications().empty());
}

TEST_F(ReindentFixture, PlainTextKeepsItsIndentation)
{
    CGenericEditorView* view = open(Cases[0]);
    ASSERT_NE(view, nullptr);
    // Without a lexer there are no fold levels to re-indent from.
    view->SendMessage(Sci::SCI_SETLEXER, Sci::SCLEX_NULL);
    view->SendMessage(Sci::SCI_SETTEXT, 0, reinterpret_cast<long>("notes\n    indented\n\tdeeper\n"));
    view->SendMessage(Sci::SCI_COLOURISE, 0, -1);
    view->OnCmdMsg(EditorIds::ID_EDIT_REINDENT);
    EXPECT_EQ(view->GetText(), QByteArray("notes\n    indented\n\tdeeper\n"));
}

} // namespace
