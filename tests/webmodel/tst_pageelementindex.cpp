// The page element index fed with tag tokens: end-tag rules, closing, unmatched end tags, the
// tag tree, the position queries and JSP elements registered by the JSP parser.

#include "webmodel/HtmlTagTables.h"
#include "webmodel/PageElementIndex.h"

#include "parsers/java/TNode.h"

#include <gtest/gtest.h>

#include <antlr/CommonToken.hpp>

#include <vector>

namespace {

antlr::RefToken token(const std::string& text, int line, int column)
{
    antlr::RefToken t(new antlr::CommonToken(9, text));
    t->setLine(line);
    t->setColumn(column);
    return t;
}

struct Fixture : ::testing::Test
{
    PageElementIndex index;
    void SetUp() override { ensureHtmlAttributeTables(); }
    int tag(const std::string& text, int line, int column) { return index.recordTag(token(text, line, column)); }
    const PageElement& at(int id) { return index.elements()[size_t(id)]; }
    std::string tree()
    {
        std::string out;
        std::function<void(int, int)> dump = [&](int id, int depth) {
            out += std::string(size_t(depth) * 2, ' ') + PageElementIndex::getTagLabel(&at(id)) + "\n";
            for (int c : at(id).children)
                dump(c, depth + 1);
        };
        for (int r : index.rootChildren())
            dump(r, 0);
        return out;
    }
};

} // namespace

using PageElementIndexTest = Fixture;

TEST_F(PageElementIndexTest, EndTagRulesAtRecording)
{
    struct Case
    {
        const char* text;
        int endLine; // expected end line (the tag's own line 3 when closed at once)
    } cases[] = {
        {"<br>", 3}, {"<BR>", 3}, {"<img src=x>", 3}, {"<x/>", 3}, {"<!DOCTYPE html>", 3},
        {"<p>", 0}, {"<li>", 0}, {"<div>", -1}, {"<jsp:useBean id='a'>", -1},
    };
    for (const Case& c : cases) {
        index.clearPageElements();
        const int id = tag(c.text, 3, 5);
        ASSERT_GE(id, 0) << c.text;
        EXPECT_EQ(at(id).endLine, c.endLine) << c.text;
    }
    EXPECT_EQ(tag("<![CDATA[x]]>", 1, 1), -1);
    EXPECT_EQ(index.recordTag(antlr::RefToken()), -1);
}

TEST_F(PageElementIndexTest, ClosingAndUnmatchedEndTags)
{
    const int div1 = tag("<div>", 1, 1);
    const int div2 = tag("<div class=a>", 2, 1);
    tag("</div>", 3, 1);
    EXPECT_EQ(at(div1).endLine, -1);
    EXPECT_EQ(at(div2).endLine, 3);
    EXPECT_EQ(at(div2).endTagLength, 6);
    // An end tag for an empty element is always unmatched, even right after its start tag.
    tag("<br>", 4, 1);
    tag("</br>", 4, 5);
    // An end tag whose start tag comes after it closes nothing.
    tag("</span>", 5, 1);
    const int span = tag("<span>", 5, 8);
    EXPECT_EQ(at(span).endLine, -1);
    // Upper-case end tags close lower-case start tags.
    tag("</DIV>", 6, 1);
    EXPECT_EQ(at(div1).endLine, 6);
    ASSERT_EQ(index.unmatchedEndTags().size(), 2u);
    EXPECT_EQ(index.unmatchedEndTags()[0].text, "</br>");
    EXPECT_EQ(index.unmatchedEndTags()[1].text, "</span>");
    EXPECT_EQ(index.unmatchedEndTags()[1].line, 5);
}

// End tags find their start tags by lower-case name also across the first name with a capital,
// which comes after a start tag of the same name in lower case.
TEST_F(PageElementIndexTest, ClosingAcrossTheFirstCapitalName)
{
    const int lower = tag("<span>", 1, 1);
    const int div = tag("<DIV>", 2, 1);
    const int upper = tag("<SPAN>", 3, 1);
    tag("</span>", 4, 1);
    tag("</Span>", 5, 1);
    tag("</div>", 6, 1);
    EXPECT_EQ(at(upper).endLine, 4);
    EXPECT_EQ(at(lower).endLine, 5);
    EXPECT_EQ(at(div).endLine, 6);
    EXPECT_TRUE(index.unmatchedEndTags().empty());
}

// The tables by name and by lower-case name after the parse: names in order, a name's elements
// in page order; with every name in lower case the two are the same.
TEST_F(PageElementIndexTest, TablesByName)
{
    auto dump = [](const PageKeyIndex<std::string>& map) {
        std::string out;
        for (const auto& [name, id] : map)
            out += name + "=" + std::to_string(id) + " ";
        return out;
    };
    struct Case
    {
        std::vector<const char*> tags;
        const char* byName;
        const char* byLowerName;
    } cases[] = {
        {{"<p>", "<div>", "<p>", "<b>", "<div>"}, "b=3 div=1 div=4 p=0 p=2 ", "b=3 div=1 div=4 p=0 p=2 "},
        {{"<P>", "<div>", "<p>", "<DIV>", "<p>"}, "DIV=3 P=0 div=1 p=2 p=4 ", "div=1 div=3 p=0 p=2 p=4 "},
        // The first capital after names in lower case.
        {{"<p>", "<div>", "<P>", "<p>"}, "P=2 div=1 p=0 p=3 ", "div=1 p=0 p=2 p=3 "},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        index.clearPageElements();
        int line = 1;
        for (const char* t : c.tags)
            tag(t, line++, 1);
        index.buildTagTree();
        EXPECT_EQ(dump(index.tagsByName()), c.byName);
        EXPECT_EQ(dump(index.tagsByLowerName()), c.byLowerName);
    }
}

// A JSP page's elements are recorded by the JSP parse before the HTML parse records its tags:
// after the parse the table by line is in line order, a line's entries in recording order, and
// the queries that walk back by line find the tags before a JSP element.
TEST_F(PageElementIndexTest, TableByLineAfterJspThenHtml)
{
    index.registerOpener(token("<%", 3, 5));
    index.registerOpener(token("<%=", 6, 1));
    const int jsp3 = 0;
    const int jsp6 = 1;
    const int div = tag("<div>", 1, 1);
    const int p3 = tag("<p>", 3, 1);
    const int b3 = tag("<b>", 3, 20);
    const int span = tag("<span>", 5, 1);
    tag("</span>", 5, 9);
    index.buildTagTree();
    std::vector<std::pair<int, int>> order(index.tagsByLine().begin(), index.tagsByLine().end());
    const std::vector<std::pair<int, int>> expected = {{1, div}, {3, jsp3}, {3, p3}, {3, b3}, {5, span}, {6, jsp6}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(index.findOpenTagClosingText(4, 1), "</b>");
    EXPECT_EQ(index.tagsByLine().count(3), 3u);
}

TEST_F(PageElementIndexTest, TagTree)
{
    index.buildTagTree();
    EXPECT_FALSE(index.hasTagTree()); // no tags: no root
    tag("<html>", 1, 1);
    tag("<p>", 2, 1);
    tag("<b>", 2, 4);
    tag("</b>", 2, 8);
    tag("</p>", 2, 12);
    tag("<p>", 3, 1);   // optional end left out: contains nothing
    tag("<i>", 3, 4);
    tag("</i>", 3, 8);
    tag("<div>", 4, 1); // never closed: contains nothing
    tag("<span>", 5, 1);
    tag("</span>", 5, 7);
    tag("</html>", 6, 1);
    index.buildTagTree();
    EXPECT_TRUE(index.hasTagTree());
    EXPECT_EQ(tree(), "<html>\n  <p>\n    <b>\n  <p>\n  <i>\n  <div>\n  <span>\n");
}

TEST_F(PageElementIndexTest, OpenTagClosingText)
{
    tag("<ul>", 1, 1);
    tag("<li>", 2, 3);
    EXPECT_EQ(index.findOpenTagClosingText(3, 1), "</li>");
    tag("</li>", 2, 10);
    EXPECT_EQ(index.findOpenTagClosingText(3, 1), "</ul>");
    EXPECT_EQ(index.findOpenTagClosingText(1, 1), ""); // nothing starts before
    tag("</ul>", 4, 1);
    tag("<br>", 5, 1);
    EXPECT_EQ(index.findOpenTagClosingText(6, 1), "");
}

TEST_F(PageElementIndexTest, RequiredEndTagNameAndLabel)
{
    const int p = tag("<p>", 1, 1);
    const int br = tag("<br>", 1, 4);
    const int self = tag("<x/>", 1, 8);
    const int div = tag("<Div id=a>", 1, 12);
    EXPECT_EQ(index.getRequiredEndTagName(&at(p)), "");
    EXPECT_EQ(index.getRequiredEndTagName(&at(br)), "");
    EXPECT_EQ(index.getRequiredEndTagName(&at(self)), "");
    EXPECT_EQ(index.getRequiredEndTagName(&at(div)), "Div");
    tag("</p>", 2, 1);
    EXPECT_EQ(index.getRequiredEndTagName(&at(p)), "p");
    EXPECT_EQ(PageElementIndex::getTagLabel(&at(div)), "<Div>");
    EXPECT_EQ(PageElementIndex::getTagLabel(nullptr), "");
}

TEST_F(PageElementIndexTest, JspElementsAndPositions)
{
    // <input value="<%= name %>">   a JSP expression inside an attribute value
    // <% int i; %>
    const std::string page = "<input value=\"<%= name %>\">\n<% int i; %>\n";
    PageTextPositions positions(page, 8);
    antlr::RefToken expr = token("<%=", 1, 15);
    antlr::RefAST exprNode = index.registerOpener(expr);
    antlr::RefAST child(new TNode);
    child->initialize(9, " name ");
    exprNode->addChild(child);
    index.closeElement(index.openElementNames().back(), 1, 24, JspElementEnd::Delimiter);
    index.openElementNames().pop_back();
    index.registerOpener(token("<%", 2, 1));
    index.closeElement("%", 2, 11, JspElementEnd::Delimiter);
    const int input = tag("<input value=\"<%= name %>\">", 1, 1);
    index.buildTagTree();
    ASSERT_EQ(index.jspElementNames().size(), 2u);
    const PageElement* e = index.findJspElementAt(1, 18, false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, "%=");
    EXPECT_EQ(e->body, " name ");
    // On the "<%" itself the position is not inside.
    EXPECT_EQ(index.findJspElementAt(1, 16, false), nullptr);
    EXPECT_EQ(index.findJspElementAt(1, 18, true), nullptr);
    // Inside the JSP block of the attribute value the block wins; elsewhere in the tag, the tag.
    EXPECT_EQ(index.findHtmlTagAt(1, 18, positions.function()), e);
    EXPECT_EQ(index.findHtmlTagAt(1, 4, positions.function()), &at(input));
    EXPECT_EQ(index.getTagAt(1, 4, positions.function()), &at(input));
    EXPECT_EQ(index.getTagAt(1, 18, positions.function()), nullptr);
    EXPECT_EQ(index.findTagForMatch(1, 1, positions.function()), &at(input));
    // JSP elements stay out of the tree.
    EXPECT_EQ(index.rootChildren().size(), 1u);
    EXPECT_EQ(PageElementIndex::getTagLabel(e), "<%=");
    EXPECT_EQ(index.getRequiredEndTagName(e), "%");
}

TEST_F(PageElementIndexTest, TagForMatchOnEndTag)
{
    const std::string page = "<div>\n  text\n</div>\n";
    PageTextPositions positions(page, 8);
    const int div = tag("<div>", 1, 1);
    tag("</div>", 3, 1);
    EXPECT_EQ(index.findTagForMatch(3, 3, positions.function()), &at(div));
    EXPECT_EQ(index.findTagForMatch(3, 7, positions.function()), &at(div));
    EXPECT_EQ(index.findTagForMatch(2, 4, positions.function()), nullptr);
}

TEST(PageTextPositions, TabsAndMultiByteCharacters)
{
    const std::string text = "a\tb\n\xC3\xA9x\r\ny";
    PageTextPositions positions(text, 4);
    EXPECT_EQ(positions.positionOf(1, 1), 0);
    EXPECT_EQ(positions.positionOf(1, 5), 2); // the tab ends at column 5
    EXPECT_EQ(positions.positionOf(2, 2), 6); // after the two-byte character
    EXPECT_EQ(positions.positionOf(3, 1), 9);
    EXPECT_EQ(positions.positionOf(9, 1), -1);
}

// The JSP parser hangs each block's tree under the node the index gave for its opener; the trees
// live on in the page's model after the index lets go of those nodes, so no tree may keep a parent
// link to a node that is gone (the page check followed one: a declaration before an expression
// crashed `htmlparse --model`). A tree the parser has put into another tree since keeps its parent.
TEST_F(PageElementIndexTest, BlockTreesOutliveTheirOpenerNodes)
{
    for (const bool viaClear : {false, true}) {
        SCOPED_TRACE(viaClear ? "clearPageElements" : "buildTagTree");
        PageElementIndex pageIndex;
        antlr::RefAST declaration(new TNode);
        declaration->initialize(9, " int f() { return 1; } ");
        pageIndex.registerOpener(token("<%!", 1, 1))->addChild(declaration);
        pageIndex.closeElement(pageIndex.openElementNames().back(), 1, 30, JspElementEnd::Delimiter);
        pageIndex.openElementNames().pop_back();

        antlr::RefAST unit(new TNode);
        unit->initialize(1, "unit");
        antlr::RefAST expression(new TNode);
        expression->initialize(9, " f() ");
        pageIndex.registerOpener(token("<%=", 2, 1))->addChild(expression);
        unit->addChild(expression); // the parser places an expression on the page's list
        pageIndex.closeElement(pageIndex.openElementNames().back(), 2, 10, JspElementEnd::Delimiter);
        pageIndex.openElementNames().pop_back();

        ASSERT_NE(static_cast<TNode*>(declaration.get())->getParent(), nullptr);
        if (viaClear) {
            pageIndex.clearPageElements();
        } else {
            pageIndex.buildTagTree();
            ASSERT_EQ(pageIndex.jspElementNames().size(), 2u);
            EXPECT_EQ(pageIndex.elements()[0].body, " int f() { return 1; } ");
        }
        EXPECT_EQ(static_cast<TNode*>(declaration.get())->getParent(), nullptr);
        EXPECT_EQ(static_cast<TNode*>(expression.get())->getParent(), unit.get());
        EXPECT_EQ(unit->getFirstChild(), expression);
    }
}

// The tag at a place on a long line converts the places of the few tags next to it only (the
// editor's conversion of a line and column costs the length of the line before the column): a
// place anywhere on a one-line page of 2,000 tags converts a handful of places, not one per tag
// after it; the element of an end tag is found the same way.
TEST_F(PageElementIndexTest, TheTagAtAPlaceConvertsOnlyThePlacesOfTheTagsNextToIt)
{
    const std::string unit = "<a href=\"x\">link</a> ";
    std::string page;
    std::vector<int> links;
    for (int i = 0; i < 1000; ++i) {
        const int column = int(page.size()) + 1;
        links.push_back(tag("<a href=\"x\">", 1, column));
        tag("</a>", 1, column + 16);
        page += unit;
    }
    index.buildTagTree();
    PageTextPositions positions(page, 8);
    int conversions = 0;
    const PagePositionOf counting = [&](int line, int column) {
        ++conversions;
        return positions.positionOf(line, column);
    };
    const int unitLength = int(unit.size());
    const struct
    {
        const char* what;
        int column;
        int link; // the link whose start tag holds the place, -1 for none
    } places[] = {
        {"in the first tag", 4, 0},
        {"in a tag halfway", 500 * unitLength + 4, 500},
        {"in the last tag", 999 * unitLength + 4, 999},
        {"in a link's text", 500 * unitLength + 14, -1},
        {"between two links", 500 * unitLength + 21, -1},
    };
    for (const auto& p : places) {
        conversions = 0;
        const PageElement* found = index.findHtmlTagAt(1, p.column, counting);
        EXPECT_EQ(found, p.link < 0 ? nullptr : &at(links[size_t(p.link)])) << p.what;
        EXPECT_LE(conversions, 6) << p.what;
    }
    conversions = 0;
    EXPECT_EQ(index.findTagForMatch(1, 500 * unitLength + 18, counting), &at(links[500]));
    EXPECT_LE(conversions, 6);
}

// A JSP block inside a tag's attribute value wins over the tag wherever the tag stands on its
// line, also after other tags of that line (the JSP parse records its blocks before the tags).
TEST_F(PageElementIndexTest, AJspBlockInATagWinsAfterOtherTagsOfItsLine)
{
    // "<p>" at column 1, "<input" at 10, "<%=" at 24, "%>" at 33.
    const std::string page = "<p>x</p> <input value=\"<%= name %>\">\n";
    PageTextPositions positions(page, 8);
    index.registerOpener(token("<%=", 1, 24));
    index.closeElement(index.openElementNames().back(), 1, 33, JspElementEnd::Delimiter);
    index.openElementNames().pop_back();
    const int p = tag("<p>", 1, 1);
    tag("</p>", 1, 5);
    const int input = tag("<input value=\"<%= name %>\">", 1, 10);
    index.buildTagTree();
    const PageElement* block = index.findJspElementAt(1, 27, false);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(index.findHtmlTagAt(1, 27, positions.function()), block);
    EXPECT_EQ(index.findHtmlTagAt(1, 12, positions.function()), &at(input));
    EXPECT_EQ(index.findHtmlTagAt(1, 2, positions.function()), &at(p));
}
