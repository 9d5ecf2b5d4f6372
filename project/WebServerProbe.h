#pragma once

#include <QString>

// How the project model talks HTTP to a web server it started: whether the server answers
// yet, and a request whose answer is only looked at, not shown (the page precompile).
// Called from worker threads as well as the user-interface thread, never while a
// code-model or project lock is held. The quiet default takes a listening port for an
// answer and requests nothing.
class WebServerProbe {
public:
    virtual ~WebServerProbe() = default;
    static WebServerProbe& quiet();

    // True when the server at the address answers (any HTTP status).
    virtual bool answers(const QString& url);
    // A GET of the address: the HTTP status, or -1 when no answer came within the time.
    virtual int get(const QString& url, int timeoutMs)
    {
        (void)url; (void)timeoutMs;
        return -1;
    }
};
