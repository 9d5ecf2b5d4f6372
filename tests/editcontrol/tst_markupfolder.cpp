// Fold labels of the markup lexers (the tag folder over Scintilla's hypertext and XML lexers),
// the C-like label pass over its cpp lexer, and the JSP modules' line folder.

#include "EditControlTestUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(TagFolder, StartTagAtLineEndLabelsAfterItsBracketAndTheEndTagLineHoldsItsStart)
{
    LexedControl lexed("<div>\n  text\n</div>\n", QStringLiteral("hypertext"));
    EXPECT_EQ(lexed.labelPos(0), lexed.find(">") + 1);
    EXPECT_EQ(lexed.labelKind(0), 39);
    EXPECT_EQ(lexed.keyValue(2, 0), lexed.find("</div>"));
}

TEST(TagFolder, VoidElementsOpenNothingInMarkupButDoInXml)
{
    LexedControl markup("<br>\n<img src='a'>\n<p>\n</p>\n", QStringLiteral("hypertext"));
    // Had "<br>" or "<img>" opened a block, "</p>" would end one at a deeper index than 0.
    EXPECT_EQ(markup.labelPos(0), -1);
    EXPECT_EQ(markup.labelPos(1), -1);
    EXPECT_EQ(markup.keyValue(3, 0), markup.find("</p>")); // the p block is still at the base
    LexedControl xml("<br>\n</br>\n", QStringLiteral("xml"));
    EXPECT_EQ(xml.labelPos(0), xml.find(">") + 1);
    EXPECT_EQ(xml.keyValue(1, 0), xml.find("</br>"));
}

TEST(TagFolder, CommentsAndCDataTakeTheirKinds)
{
    LexedControl html("<!-- a\n b\n -->\n", QStringLiteral("hypertext"));
    EXPECT_EQ(html.labelKind(0), 129);
    // A comment is labelled at its first character, while an element is labelled behind its start
    // tag.
    EXPECT_EQ(html.labelPos(0), 0);
    // The value is the position of the comment's last character, the ">" of its end.
    EXPECT_EQ(html.keyValue(2, 0), html.find("-->") + 2);
    LexedControl xml("<r>\n<![CDATA[\n x\n]]>\n</r>\n", QStringLiteral("xml"));
    EXPECT_EQ(xml.labelKind(1), 137);
}

TEST(TagFolder, ALineOpeningTwoElementsTakesTheDefaultKind)
{
    LexedControl lexed("<!-- c --><ul><li>\n</li></ul>\n", QStringLiteral("hypertext"));
    EXPECT_EQ(lexed.labelKind(0), 39);
    // The comment ends on the same line and does not count. The label follows the first element
    // left open: "<ul>" starts at 10, so it is at 14.
    EXPECT_EQ(lexed.labelPos(0), lexed.find("<ul>") + 4);
}

TEST(TagFolder, FoldAtElseMakesACloseAndOpenLineAHeaderAtTheLowerLevel)
{
    const QByteArray text = "<div>\n<p>\n</p><p>\n</p>\n</div>\n";
    LexedControl plain(text, QStringLiteral("hypertext"));
    LexedControl atElse(text, QStringLiteral("hypertext"), {{"fold.at.else", "1"}});
    EXPECT_TRUE(atElse.header(2));
    EXPECT_EQ(atElse.number(2), 0x401);
    // Index 1, because the paragraph lies inside the div.
    EXPECT_EQ(atElse.keyValue(2, 1), atElse.find("</p>"));
    EXPECT_EQ(atElse.labelPos(2), atElse.find("</p><p>") + 7);
    EXPECT_NE(plain.level(2), atElse.level(2));
}

TEST(TagFolder, ScriptBlocksFoldByBraces)
{
    LexedControl lexed("<script>\nfunction f() {\n  return 1;\n}\n</script>\n", QStringLiteral("hypertext"));
    EXPECT_EQ(lexed.labelKind(1), 132);
    // A script block is labelled at its opening brace, not behind it.
    EXPECT_EQ(lexed.labelPos(1), lexed.find("{"));
}

TEST(TagFolder, LabelsFollowEdits)
{
    LexedControl lexed("<div>\n</div>\n", QStringLiteral("hypertext"));
    lexed.send(QsciScintillaBase::SCI_INSERTTEXT, 0, reinterpret_cast<long>("<p>x</p>\n"));
    EXPECT_EQ(lexed.labelPos(1), lexed.find("<div>") + 5);
    EXPECT_EQ(lexed.keyValue(2, 0), lexed.find("</div>"));
}

TEST(LineFolder, JspModulesWriteNoLabels)
{
    for (const char* lexer : {"jsp"}) {
        LexedControl lexed("<div>\n<% if (a) { %>\n</div>\n", QString::fromLatin1(lexer));
        EXPECT_EQ(lexed.send(QsciScintillaBase::SCI_GETLEXER), 91);
        for (int line = 0; line < 3; ++line) {
            // The div would have a label under the hypertext lexer; here each line keeps the empty
            // values.
            EXPECT_EQ(lexed.labelPos(line), -1);
            EXPECT_EQ(lexed.labelKind(line), 39);
            EXPECT_EQ(lexed.keyValue(line, 0), -1);
        }
    }
    CScintillaCtrl php;
    php.SendMessage(QsciScintillaBase::SCI_SETLEXERLANGUAGE, 0, "php");
    EXPECT_EQ(php.SendMessage(QsciScintillaBase::SCI_GETLEXER), 30);
}

TEST(CLikeLabels, ScintillasCppLexerGetsLabels)
{
    LexedControl lexed("int f() {\n  return 0;\n}\n/* a\n b */\n", QStringLiteral("cpp"));
    // As in script blocks, the label position is the brace itself, here 8.
    EXPECT_EQ(lexed.labelPos(0), lexed.find("{"));
    EXPECT_EQ(lexed.keyValue(2, 0), lexed.find("}"));
    EXPECT_EQ(lexed.labelKind(3), 129);
}

TEST(TagFolder, CollapsedElementShowsItsLabel)
{
    LexedControl lexed("<div>\n  <p>x</p>\n</div> tail\n", QStringLiteral("hypertext"));
    lexed.send(2525, 1);
    // Sets the text for kind 39, the kind a div line carries.
    lexed.send(2526, 39, reinterpret_cast<long>("..."));
    lexed.send(QsciScintillaBase::SCI_TOGGLEFOLD, 0);
    EXPECT_FALSE(lexed.send(QsciScintillaBase::SCI_GETFOLDEXPANDED, 0));
    // The last line closes the div and goes on with "tail"; the level chosen for it is the div's
    // own base level, not the 0x401 of the content.
    EXPECT_EQ(lexed.control->lineLabels().chooseFoldLevel(2), 0x400);
}

} // namespace
