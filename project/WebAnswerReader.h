#pragma once

#include <QByteArray>
#include <QString>

// A web server probe that also hands back what the server answered: the page's error
// report when it could not compile the page. A probe offers it besides its own questions;
// one that does not is asked the status only.
class WebAnswerReader {
public:
    virtual ~WebAnswerReader() = default;
    // A GET of the address: the HTTP status, or -1 when no answer came within the time; the
    // body read into body.
    virtual int getWithBody(const QString& url, int timeoutMs, QByteArray* body) = 0;
};
