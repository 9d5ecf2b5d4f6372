// The statements of one scriptlet parse to the trees the same statements give in a Java method
// body (positions aside: the two texts place them differently).

#include "parsers/java/JavaParse.h"
#include "parsers/jsp/JspParse.h"

#include <gtest/gtest.h>

namespace {

void shape(std::string& out, const antlr::RefAST& node, int depth)
{
    for (antlr::RefAST n = node; n; n = n->getNextSibling()) {
        out += std::string(size_t(depth) * 2, ' ') + jspTokenSymbol(n->getType()) + " " + n->getText() + "\n";
        shape(out, n->getFirstChild(), depth + 1);
    }
}

std::string scriptletShape(const std::string& statements)
{
    JspParseResult result = parseJspText("<p><% " + statements + " %></p>");
    EXPECT_TRUE(result.errors.empty()) << statements;
    std::string out;
    if (result.tree)
        shape(out, result.tree->getFirstChild(), 0);
    return out;
}

std::string methodBodyShape(const std::string& statements)
{
    JavaParseResult result = parseJavaText("class A { void m() {\n" + statements + "\n} }");
    EXPECT_TRUE(result.errors.empty()) << statements;
    // CLASS_DEF > OBJBLOCK > METHOD_DEF > SLIST
    antlr::RefAST n = result.tree;
    while (n && n->getType() != JavaTokenTypes::CLASS_DEF)
        n = n->getNextSibling();
    antlr::RefAST block;
    for (antlr::RefAST c = n ? n->getFirstChild() : antlr::nullAST; c; c = c->getNextSibling())
        if (c->getType() == JavaTokenTypes::OBJBLOCK)
            block = c;
    antlr::RefAST method = block ? block->getFirstChild() : antlr::nullAST;
    antlr::RefAST body;
    for (antlr::RefAST c = method ? method->getFirstChild() : antlr::nullAST; c; c = c->getNextSibling())
        if (c->getType() == JavaTokenTypes::SLIST)
            body = c;
    std::string out;
    if (body)
        shape(out, body->getFirstChild(), 0);
    return out;
}

class ScriptletLikeMethodBody : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ScriptletLikeMethodBody, GivesTheSameTree)
{
    const std::string statements = GetParam();
    const std::string expected = methodBodyShape(statements);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, scriptletShape(statements));
}

INSTANTIATE_TEST_SUITE_P(Snippets, ScriptletLikeMethodBody,
    ::testing::Values("int a = 1; a += 2 * (a - 3);",
        "for (int i = 0; i < 10; i++) { out.println(i % 3); }",
        "java.util.List<String> l = new java.util.ArrayList<String>(); for (String s : l) x(s);",
        "if (a > b && !c) { y(); } else if (d) z(); else { }",
        "try { f(); } catch (Exception e) { g(e); } finally { h(); }",
        "switch (k) { case 1: a(); break; default: b(); }",
        "String s = \"%>\"; char c = '%'; int m = 5 % 2; m %= 3;",
        "label: while (true) { do { continue label; } while (false); }",
        "Object o = (Object) new int[] { 1, 2 }; synchronized (o) { o.notify(); }",
        "new Runnable() { public void run() { } }.run(); assert x : \"m\";"));

// An expression block between scriptlets is an expression statement of the innermost block open
// at its place, in page order, as the same code gives in a method body.
struct PageAndBody
{
    const char* page;
    const char* body;
};

class ExpressionBlockInItsBlock : public ::testing::TestWithParam<PageAndBody>
{
};

TEST_P(ExpressionBlockInItsBlock, GivesTheMethodBodyTree)
{
    const PageAndBody c = GetParam();
    const std::string expected = methodBodyShape(c.body);
    ASSERT_FALSE(expected.empty());
    JspParseResult result = parseJspText(c.page);
    EXPECT_TRUE(result.errors.empty()) << c.page;
    std::string out;
    if (result.tree)
        shape(out, result.tree->getFirstChild(), 0);
    EXPECT_EQ(expected, out) << c.page;
}

INSTANTIATE_TEST_SUITE_P(Pages, ExpressionBlockInItsBlock,
    ::testing::Values(PageAndBody{"<%= a %><% b(); %><%= c %>", "a; b(); c;"},
        PageAndBody{"<% for (int i = 0; i < 3; i++) { %><li><%= i %><% } %><%= n %>",
            "for (int i = 0; i < 3; i++) { i; } n;"},
        PageAndBody{"<% if (a) { %><%= b %><% } else { %><%= c %><% } %>", "if (a) { b; } else { c; }"},
        PageAndBody{"<% while (a) { if (b) { %>\n<%= c %>\n<% } %><%= d %><% } %><%= e %>",
            "while (a) { if (b) { c; } d; } e;"},
        PageAndBody{"<% switch (k) { case 1: %><%= a %><% break; default: %><%= b %><% } %>",
            "switch (k) { case 1: a; break; default: b; }"},
        PageAndBody{"<% try { %><%= a %><% } catch (Exception e) { %><%= e %><% } %>",
            "try { a; } catch (Exception e) { e; }"},
        // Without braces the statement's body is the page element that follows the scriptlet:
        // the expression, or the page text (an empty statement here), as in the servlet.
        PageAndBody{"<% if (a) %><%= b %><% c(); %>", "if (a) b; c();"},
        PageAndBody{"<% if (a) %><%= b %><% else %><%= c %><% d(); %>", "if (a) b; else c; d();"},
        PageAndBody{"<% for (int i = 0; i < 3; i++) %><%= i %><% n(); %>", "for (int i = 0; i < 3; i++) i; n();"},
        PageAndBody{"<% while (a) %>\n<%= b %>\n<% c(); %>", "while (a) b; c();"},
        PageAndBody{"<% if (a) %><li>x</li><%= b %><% c(); %>", "if (a) ; b; c();"},
        PageAndBody{"<p>one</p><% if (a) { %><p>two</p><% } %><p>three</p><% b(); %>", "if (a) { } b();"},
        // A method body of an anonymous class holds what lies between its braces.
        PageAndBody{"<% Runnable r = new Runnable() { public void run() { int k = 1; %><%= k %><% } }; %><%= r %>",
            "Runnable r = new Runnable() { public void run() { int k = 1; k; } }; r;"}));

} // namespace
