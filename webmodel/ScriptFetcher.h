#pragma once

// How the page model reaches remote scripts that a page includes by an http or https address:
// the modification time (a HEAD request's Last-Modified) and the text (a GET request). The quiet
// default fetches nothing; the program hands in the network fetcher, tests one pointing at a
// server of their own. Never called while a code-model lock is held.

#include <QByteArray>
#include <QString>

#include <cstdint>

class ScriptFetcher
{
public:
    virtual ~ScriptFetcher() = default;
    // Seconds since 1970 (UTC) of the answer's Last-Modified; 0 when there is none.
    virtual int64_t fetchStamp(const QString& url) = 0;
    // The body of a successful answer, when it is not empty and not longer than maxBytes
    // (counting the bytes read); false otherwise.
    virtual bool fetchBody(const QString& url, qint64 maxBytes, QByteArray& body) = 0;

    static ScriptFetcher& quiet();
};
