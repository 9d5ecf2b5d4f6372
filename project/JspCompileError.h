#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A page the server could not compile, as the server tells it in the answer to the page's
// request (its error page). The page is the server's name of it, relative to
// the application ("/sub/a.jsp"); the line is the page's.
class JspCompileError {
public:
    QString page;
    int line = 0;
    QString message;

    // The errors an answer's body names (its markup taken away).
    static QList<JspCompileError> fromAnswer(const QByteArray& body);
    // The errors a plain text names, each once.
    static QList<JspCompileError> fromText(const QString& text);
    // As the compiler's errors read: "WEBROOT/sub/a.jsp:5: error: message".
    QString describe(const QString& webRoot) const;

    bool operator==(const JspCompileError& other) const
    {
        return page == other.page && line == other.line && message == other.message;
    }
};
