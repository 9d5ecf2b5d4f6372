/*
 * Asks for a remote script's modification stamp or its text through an HttpFetcher, holds one
 * process-wide permit for the length of each request, and turns a failed answer into 0 or false.
 */
#include "webmodel/HttpScriptFetcher.h"

#include <semaphore>

namespace {

std::counting_semaphore<HttpScriptFetcher::MaxConcurrentRequests>& requestPermits()
{
    static std::counting_semaphore<HttpScriptFetcher::MaxConcurrentRequests> permits(HttpScriptFetcher::MaxConcurrentRequests);
    return permits;
}

// One permit for the time of a request, given back on every way out.
struct Permit
{
    Permit() { requestPermits().acquire(); }
    ~Permit() { requestPermits().release(); }
};

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

} // namespace

int64_t HttpScriptFetcher::fetchStamp(const QString& url)
{
    Permit permit;
    const HttpAnswer answer = fetcher.head(url);
    return isSuccess(answer.status) ? answer.lastModified : 0;
}

bool HttpScriptFetcher::fetchBody(const QString& url, qint64 maxBytes, QByteArray& body)
{
    Permit permit;
    HttpAnswer answer = fetcher.get(url, maxBytes);
    // An empty 2xx body counts as a failure too, and body keeps its old content whenever false is
    // returned.
    if (!isSuccess(answer.status) || answer.tooLarge || answer.body.isEmpty())
        return false;
    body = std::move(answer.body);
    return true;
}
