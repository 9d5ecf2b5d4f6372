#pragma once

// HTTP requests of the program on QtNetwork: one request on the calling thread, which waits in
// a loop of its own (no user input, no idle work; no answer in a program without an
// application object, where no loop can run), with a time-out, a bounded body (counted in
// bytes read, whatever the answer announces), scheme, host and port as the address gives them,
// and HTTP dates read as UTC. Callers hold no model lock while a request runs.

#include <QByteArray>
#include <QString>

#include <cstdint>

struct HttpAnswer
{
    int status = -1;            // HTTP status (an error status too); -1 when no whole answer came
    QByteArray body;            // GET: the bytes read, at most the limit
    bool tooLarge = false;      // the body went past the limit (and was cut there)
    int64_t lastModified = 0;   // seconds since 1970 of Last-Modified; 0 when none or unreadable
};

class HttpFetcher
{
public:
    static constexpr int DefaultTimeoutMs = 10000;

    explicit HttpFetcher(int timeoutMs = DefaultTimeoutMs) : timeout(timeoutMs) {}

    HttpAnswer head(const QString& url) const;
    // Reads at most maxBytes of the body; the transfer of a longer one ends there (tooLarge).
    HttpAnswer get(const QString& url, qint64 maxBytes) const;

    // An HTTP date (IMF-fixdate, RFC 850 or asctime form) as seconds since 1970 UTC; 0 when
    // the text is none of them.
    static int64_t parseHttpDate(const QString& text);

private:
    HttpAnswer run(const QString& url, bool headOnly, qint64 maxBytes) const;
    int timeout;
};
