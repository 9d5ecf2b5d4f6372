// The server's word on a page that does not compile, read from its error page:
// the page, the page's line and the compiler's message.
#include "project/JspCompileError.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Feeds three hand-written answers through the parser: Java errors listed by the compiler, a
// syntax error in the page itself, and a plain 404. The first two must give errors in the order
// the answer names them.
TEST(JspCompileError, ThePageLineAndMessageFromTheServersAnswer)
{
    // The text mixes escaped and plain forms on purpose. The first page path has &#47; for its
    // slashes and the second has plain ones, and both must come out the same way. The numbered
    // source excerpt ("1:", "4:") and the tab-indented stack frame stand close to the messages and
    // must not leak into them.
    const QByteArray answer =
        "<!doctype html><html lang=\"en\"><head><title>HTTP Status 500</title></head><body><h1>HTTP Status 500 – Internal Server Error</h1>"
        "<p><b>Exception</b></p><pre>org.apache.jasper.JasperException: Unable to compile class for JSP: \n\n"
        "An error occurred at line: [4] in the jsp file: [&#47;sub&#47;my cart.jsp]\n"
        "undefinedThing cannot be resolved to a variable\n"
        "1: &lt;%@ page contentType=&quot;text&#x2F;html&quot; %&gt;\n"
        "4: &lt;% String text = undefinedThing; %&gt;\n\n"
        "An error occurred at line: [6] in the jsp file: [/sub/my cart.jsp]\n"
        "The method greet(String) in the type Greeter is not applicable for the arguments (int &amp; long)\n"
        "\tat org.apache.jasper.compiler.DefaultErrorHandler.javacError(DefaultErrorHandler.java:70)\n</pre></body></html>";
    const QList<JspCompileError> fromAnswer = JspCompileError::fromAnswer(answer);
    // A fatal check, because the next lines index the list and would read past its end if an error
    // were lost.
    ASSERT_EQ(fromAnswer.size(), 2);
    // The description is the given web root, the page path, the line and the message joined
    // together: "/p/web" + "/sub/my cart.jsp" + ":4" + ": error: ...". The blank in the page name
    // stays as it is.
    EXPECT_EQ(fromAnswer[0].describe(QStringLiteral("/p/web")),
              QStringLiteral("/p/web/sub/my cart.jsp:4: error: undefinedThing cannot be resolved to a variable"));
    EXPECT_EQ(fromAnswer[1].line, 6);
    // The entity in "int &amp; long" must be decoded to a single "&".
    EXPECT_EQ(fromAnswer[1].message,
              QStringLiteral("The method greet(String) in the type Greeter is not applicable for the arguments (int & long)"));

    // The page's own syntax, named by the exception and again by its root cause: one error.
    const QByteArray syntax =
        "<h1>HTTP Status 500 – Internal Server Error</h1><p><b>Exception</b></p>"
        "<pre>org.apache.jasper.JasperException: &#47;index.jsp (line: [3], column: [2]) Unterminated [&lt;%] tag\n"
        "\torg.apache.jasper.compiler.DefaultErrorHandler.jspError(DefaultErrorHandler.java:41)</pre>"
        "<p><b>Root Cause</b></p><pre>org.apache.jasper.JasperException: /index.jsp (line: [3], column: [2]) Unterminated [&lt;%] tag\n</pre>";
    const QList<JspCompileError> fromSyntax = JspCompileError::fromAnswer(syntax);
    // The two blocks differ in the raw text, "&#47;index.jsp" against "/index.jsp", so they can
    // only count as the same error once the entities are decoded.
    ASSERT_EQ(fromSyntax.size(), 1);
    EXPECT_EQ(fromSyntax[0].describe(QStringLiteral("/p/web")), QStringLiteral("/p/web/index.jsp:3: error: Unterminated [<%] tag"));

    // An answer without an exception is no compile error: the list is empty instead of holding a
    // made-up entry.
    EXPECT_TRUE(JspCompileError::fromAnswer("<html><body><h1>HTTP Status 404 – Not Found</h1></body></html>").isEmpty());
}

namespace {

struct RecordedAnswer
{
    const char* file;  // the server's answer, recorded from Tomcat 10 (data/tomcat10-answers)
    const char* page;  // the page asked for
    // The expected descriptions for the web root "/p/web", in the order the errors are reported.
    std::vector<std::string> lines;
};

// Gives an empty array when the file cannot be opened, so a caller that needs the content has to
// check for that itself.
QByteArray recorded(const QString& name)
{
    QFile f(QStringLiteral(QUENDRAIL_TEST_DATA "/tomcat10-answers/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Adds nothing to the base class; it only ties the parameter type to the TEST_P below.
class RecordedAnswers : public ::testing::TestWithParam<RecordedAnswer>
{
};

} // namespace

// The pages Tomcat 10 really returns: one clean line per error, the page and its line, the
// server's message read as the user wrote it.
TEST_P(RecordedAnswers, EachErrorIsOneLineWithItsPageAndLine)
{
    const RecordedAnswer& a = GetParam();
    const QByteArray body = recorded(QString::fromLatin1(a.file));
    // Without this check a missing recording would look like an answer without errors, and the
    // failure below would point to the parser.
    ASSERT_FALSE(body.isEmpty()) << a.file;
    // No separator is added between the folder and the page, so this relies on pages named with a
    // leading slash: "/el.jsp" becomes "pages/el.jsp".
    const auto pageText = [](const QString& page) { return QString::fromUtf8(recorded(QStringLiteral("pages") + page)); };
    // The servlets the server generated, by the name it gave their sources.
    const auto servletText = [](const QString& path) {
        // The recorded servlets lie in one flat folder, so only the part after the last slash of
        // the path is used to find them.
        return QString::fromUtf8(recorded(QStringLiteral("generated/") + path.section(u'/', -1)));
    };
    std::vector<std::string> lines;
    for (const JspCompileError& e : JspCompileError::fromAnswer(body, QString::fromLatin1(a.page), pageText, servletText))
        lines.push_back(e.describe(QStringLiteral("/p/web")).toStdString());
    // Comparing the whole lists also catches an extra, missing or reordered error.
    EXPECT_EQ(lines, a.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Tomcat10, RecordedAnswers,
    ::testing::Values(
        RecordedAnswer{"syntax.html", "/syntax.jsp", {"/p/web/syntax.jsp:3: error: Unterminated [<%] tag"}},
        RecordedAnswer{"el.html", "/el.jsp", {"/p/web/el.jsp:4: error: Failed to parse the expression [${1 +}]"}},
        RecordedAnswer{"elattr.html", "/elattr.jsp",
                       {"/p/web/elattr.jsp:3: error: [${1 +}] contains invalid expression(s): "
                        "[jakarta.el.ELException: Failed to parse the expression [${1 +}]]"}},
        RecordedAnswer{"java.html", "/java.jsp", {"/p/web/java.jsp:4: error: Type mismatch: cannot convert from String to int"}},
        RecordedAnswer{"two.html", "/two.jsp",
                       {"/p/web/two.jsp:4: error: Type mismatch: cannot convert from String to int",
                        "/p/web/two.jsp:5: error: The operator & is undefined for the argument type(s) int, boolean"}},
        RecordedAnswer{"incsyn.html", "/incsyn.jsp", {"/p/web/bad.jspf:2: error: Unterminated [<%] tag"}},
        RecordedAnswer{"inc2.html", "/inc2.jsp",
                       {"/p/web/part.jspf:2: error: The method undefinedThing() is undefined for the type inc2_jsp"}},
        RecordedAnswer{"brace.html", "/brace.jsp",
                       {"/p/web/brace.jsp:5: error: Syntax error, insert \"else Statement\" to complete IfStatement",
                        "/p/web/brace.jsp:5: error: Syntax error, insert \"}\" to complete Block",
                        "/p/web/brace.jsp:5: error: Syntax error on token \"}\", delete this token",
                        "/p/web/brace.jsp:5: error: Syntax error, insert \"}\" to complete ClassBody"}},
        RecordedAnswer{"rt.html", "/rt.jsp",
                       {"/p/web/rt.jsp:4: error: java.lang.NullPointerException: Cannot invoke \"String.length()\" because \"s\" is null"}}),
    [](const ::testing::TestParamInfo<RecordedAnswer>& info) {
        std::string name = info.param.file;
        // The extension is cut off because a dot is not allowed in a GoogleTest parameter name:
        // "elattr.html" becomes "elattr". The file names must therefore differ before their first
        // dot.
        return name.substr(0, name.find('.'));
    });

// Without the page's text, an expression the server did not place is still told with its page.
TEST(JspCompileError, AnExpressionNotFoundInThePageKeepsItsPage)
{
    const QByteArray body = recorded(QStringLiteral("el.html"));
    // Neither text callback is given here, and the page is named without its leading slash; the
    // description must still put one slash after the web root.
    const QList<JspCompileError> errors = JspCompileError::fromAnswer(body, QStringLiteral("el.jsp"));
    ASSERT_EQ(errors.size(), 1);
    // With no line known, the number and its colon are left out, where the recorded case for the
    // same answer has ":4".
    EXPECT_EQ(errors[0].describe(QStringLiteral("/p/web")), QStringLiteral("/p/web/el.jsp: error: Failed to parse the expression [${1 +}]"));
}
