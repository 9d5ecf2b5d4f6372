#pragma once

// Remote included scripts over HTTP: a HEAD request for the modification time, a GET request
// for the text, at most five requests at a time in the whole process.

#include "webmodel/ScriptFetcher.h"

#include "platform/HttpFetcher.h"

class HttpScriptFetcher : public ScriptFetcher
{
public:
    static constexpr int MaxConcurrentRequests = 5;

    explicit HttpScriptFetcher(int timeoutMs = HttpFetcher::DefaultTimeoutMs) : fetcher(timeoutMs) {}

    int64_t fetchStamp(const QString& url) override;
    bool fetchBody(const QString& url, qint64 maxBytes, QByteArray& body) override;

private:
    HttpFetcher fetcher;
};
