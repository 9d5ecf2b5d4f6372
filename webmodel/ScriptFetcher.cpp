/*
 * Supplies the shared default fetcher, which makes no request and answers with stamp 0 and no
 * body.
 */
#include "webmodel/ScriptFetcher.h"

namespace {

class QuietScriptFetcher : public ScriptFetcher
{
public:
    int64_t fetchStamp(const QString&) override { return 0; }
    bool fetchBody(const QString&, qint64, QByteArray&) override { return false; }
};

} // namespace

ScriptFetcher& ScriptFetcher::quiet()
{
    static QuietScriptFetcher fetcher;
    return fetcher;
}
