#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// A page the server could not compile or run, as the server tells it in the answer to the
// page's request (its error page). The page is the server's name of it, relative to the
// application ("/sub/a.jsp"); the line is the page's, 0 when neither the server nor the
// page's text tells it.
class JspCompileError {
public:
    QString page;
    int line = 0;
    QString message;

    // The text of a page by the server's name of it (empty when it cannot be read).
    using PageText = std::function<QString(const QString& page)>;

    // The errors an answer's body names, each once. An error the server tells without its
    // place (an expression it could not parse) is the requested page's ("/a.jsp"), at the
    // first line of its text that holds the expression.
    // An error the compiler placed in the servlet generated from the page ("in the generated
    // java file") is the requested page's, at the page line that servlet line came from: the
    // page's own text or code written into the servlet at or above it (generatedText reads
    // the servlet's source by its path; 0 when no such line is found).
    static QList<JspCompileError> fromAnswer(const QByteArray& body, const QString& requestedPage = QString(),
                                             const PageText& pageText = PageText(), const PageText& generatedText = PageText());
    // The page line (from 1) that servlet line (from 1) of the servlet's source came from,
    // by the page text or code the servlet writes there or above; 0 when none.
    static int pageLineOfServletLine(const QString& servletText, int servletLine, const QString& pageText);
    // As the compiler's errors read: "WEBROOT/sub/a.jsp:5: error: message", without the
    // line when there is none ("WEBROOT/a.jsp: error: message").
    QString describe(const QString& webRoot) const;

    bool operator==(const JspCompileError& other) const
    {
        return page == other.page && line == other.line && message == other.message;
    }
};
