// A scriptlet whose last statement lost its ';' is marked at that scriptlet's "%>", whatever
// follows it: page text, an expression, a declaration, a directive, a comment, blanks, the next
// scriptlet at once or the page's end. Seeded pages of random scriptlets, one cut each, and the
// scriptlets of Tomcat's example pages, each cut in turn; each page whole parses without error.

#include "parsers/jsp/JspParse.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace {

struct CutPage
{
    std::string text;    // the page with the ';' taken out
    std::string whole;   // the page as it was
    int line = 0;        // where the cut scriptlet's "%>" stands, 1-based
    int column = 0;
};

std::string errorsOf(const std::string& text)
{
    JspParseOptions options;
    options.fileName = "page.jsp";
    const JspParseResult result = parseJspText(text, options);
    std::string out;
    for (const ParseErrorRecord& e : result.errors)
        out += std::to_string(e.token ? e.token->getLine() : 0) + ':' + std::to_string(e.token ? e.token->getColumn() : 0) + ' '
               + e.message + '\n';
    return out;
}

// The page's text with the ';' at `semicolon` taken out (a blank in its place) and the place of
// the "%>" at `end`.
CutPage cutAt(const std::string& whole, size_t semicolon, size_t end)
{
    CutPage page;
    page.whole = whole;
    page.text = whole;
    page.text[semicolon] = ' ';
    const size_t lineStart = whole.rfind('\n', end - 1);
    page.line = 1 + int(std::count(whole.begin(), whole.begin() + std::ptrdiff_t(end), '\n'));
    page.column = int(end - (lineStart == std::string::npos ? 0 : lineStart + 1)) + 1;
    return page;
}

void expectMarkedAtTheCut(const CutPage& page)
{
    const std::string expected = std::to_string(page.line) + ':' + std::to_string(page.column) + " expecting ';', found '%>'\n";
    EXPECT_EQ(errorsOf(page.text), expected) << page.text;
    EXPECT_EQ(errorsOf(page.whole), "") << page.whole;
}

const char* const kStatements[] = {
    "int a = 1;", "String s = \"x\";", "s.length();", "i++;", "go(2);", "java.util.List<String> l = null;",
    "Object o = new Object();", "int[] r = new int[2];", "i = (1 + 2) * 3;", "boolean b = true;", "char c = 'c';",
    "long n = 2L;", "this.toString();", "r[0] = 1;", "o = null;", "i--;", "if (b) { }", "while (b) { }", "for (;;) { }", "try { } finally { }", "synchronized (o) { }", "do { } while (b);", "switch (i) { }", "throw e;", "return;",
};

const char* const kBetween[] = {
    "", "\n", "  ", "\n\n", " <p>text</p> ", "<%= 1 %>", "<%! int d; %>", "<%-- note --%>", "\n<%@ page import=\"java.util.*\" %>\n",
};

CutPage randomPage(std::mt19937& random)
{
    const auto pick = [&random](size_t count) { return size_t(std::uniform_int_distribution<size_t>(0, count - 1)(random)); };
    const size_t scriptlets = 1 + pick(5);
    const size_t cut = pick(scriptlets);
    std::string whole = "<html>\n";
    size_t semicolon = 0, end = 0;
    for (size_t i = 0; i < scriptlets; ++i) {
        whole += "<% ";
        const size_t statements = 1 + pick(3);
        for (size_t s = 0; s < statements; ++s) {
            std::string statement = kStatements[pick(std::size(kStatements))];
            // The cut one ends with its ';' and is no "return", which may take the next
            // scriptlet's expression as its value.
            while (i == cut && s + 1 == statements && (statement.back() != ';' || statement.rfind("return", 0) == 0))
                statement = kStatements[pick(std::size(kStatements))];
            whole += statement + (s + 1 < statements ? " " : "");
        }
        if (i == cut)
            semicolon = whole.size() - 1;
        whole += std::string(" \n  ").substr(pick(3), 1 + pick(2)); // one or two blanks or a line end
        if (i == cut)
            end = whole.size();
        whole += "%>";
        if (i + 1 < scriptlets || pick(2) == 0)
            whole += kBetween[pick(std::size(kBetween))];
    }
    if (pick(2) == 0)
        whole += "\n</html>\n";
    return cutAt(whole, semicolon, end);
}

TEST(JspCutOffStatement, EveryCutScriptletIsMarkedAtItsEnd)
{
    std::mt19937 random(80);
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        expectMarkedAtTheCut(randomPage(random));
        if (HasFailure())
            return;
    }
}

TEST(JspCutOffStatement, TheExamplePagesScriptletsCutOneByOneAreMarkedAtTheirEnds)
{
    int cuts = 0;
    QDirIterator it(QStringLiteral("/usr/share/tomcat10-examples/examples"), {QStringLiteral("*.jsp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/tagplugin/foreach.jsp")))
            continue; // Java 7 code
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const std::string whole = f.readAll().toStdString();
        // Each scriptlet ("<%" not followed by '=', '!', '@' or '-') whose code ends with a ';'.
        for (size_t open = whole.find("<%"); open != std::string::npos; open = whole.find("<%", open + 2)) {
            if (open + 2 < whole.size() && std::string("=!@-").find(whole[open + 2]) != std::string::npos)
                continue;
            const size_t end = whole.find("%>", open + 2);
            if (end == std::string::npos)
                break;
            size_t last = end;
            while (last > open + 2 && std::isspace(static_cast<unsigned char>(whole[last - 1])))
                --last;
            if (whole[last - 1] != ';')
                continue;
            SCOPED_TRACE(path.toStdString() + " at " + std::to_string(end));
            expectMarkedAtTheCut(cutAt(whole, last - 1, end));
            ++cuts;
        }
    }
    EXPECT_GE(cuts, 10) << "tomcat10-examples is not installed (packages.txt names it)";
}

} // namespace
