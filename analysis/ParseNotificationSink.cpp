/*
 * Supplies one shared sink, built on first use, whose empty calls keep no state.
 */
#include "analysis/ParseNotificationSink.h"

namespace {

class QuietSink final : public ParseNotificationSink
{
public:
    void parseStarted() override {}
    void parseEnded() override {}
};

} // namespace

ParseNotificationSink& ParseNotificationSink::quiet()
{
    static QuietSink sink;
    return sink;
}
