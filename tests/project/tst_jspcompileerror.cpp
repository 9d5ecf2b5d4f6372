// The server's word on a page that does not compile, read from its error page:
// the page, the page's line and the compiler's message.
#include "project/JspCompileError.h"

#include <gtest/gtest.h>

TEST(JspCompileError, ThePageLineAndMessageFromTheServersAnswer)
{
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
    ASSERT_EQ(fromAnswer.size(), 2);
    EXPECT_EQ(fromAnswer[0].describe(QStringLiteral("/p/web")),
              QStringLiteral("/p/web/sub/my cart.jsp:4: error: undefinedThing cannot be resolved to a variable"));
    EXPECT_EQ(fromAnswer[1].line, 6);
    EXPECT_EQ(fromAnswer[1].message,
              QStringLiteral("The method greet(String) in the type Greeter is not applicable for the arguments (int & long)"));

    // The page's own syntax, named by the exception and again by its root cause: one error.
    const QByteArray syntax =
        "<h1>HTTP Status 500 – Internal Server Error</h1><p><b>Exception</b></p>"
        "<pre>org.apache.jasper.JasperException: &#47;index.jsp (line: [3], column: [2]) Unterminated [&lt;%] tag\n"
        "\torg.apache.jasper.compiler.DefaultErrorHandler.jspError(DefaultErrorHandler.java:41)</pre>"
        "<p><b>Root Cause</b></p><pre>org.apache.jasper.JasperException: /index.jsp (line: [3], column: [2]) Unterminated [&lt;%] tag\n</pre>";
    const QList<JspCompileError> fromSyntax = JspCompileError::fromAnswer(syntax);
    ASSERT_EQ(fromSyntax.size(), 1);
    EXPECT_EQ(fromSyntax[0].describe(QStringLiteral("/p/web")), QStringLiteral("/p/web/index.jsp:3: error: Unterminated [<%] tag"));

    EXPECT_TRUE(JspCompileError::fromAnswer("<html><body><h1>HTTP Status 404 – Not Found</h1></body></html>").isEmpty());
}
