#include "parsers/java/JavaParseAhead.h"

#include <algorithm>
#include <utility>

JavaParseAhead::JavaParseAhead(std::vector<Source> list, unsigned workers, std::size_t windowSize)
    : count(list.size())
    , window(std::max<std::size_t>(windowSize, 1))
    , sources(std::move(list))
    , results(count)
{
    workers = unsigned(std::min<std::size_t>(workers, count));
    threads.reserve(workers);
    // On the parse threads' stack; fewer threads than asked for when the system refuses one
    // (none: takeNext parses on the calling thread).
    for (unsigned i = 0; i < workers; ++i) {
        ParseThread thread([this] { work(); });
        if (!thread.started())
            break;
        threads.push_back(std::move(thread));
    }
}

JavaParseAhead::~JavaParseAhead()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    claimable.notify_all();
    for (ParseThread& t : threads)
        t.join();
    // The results not taken now belong to this thread, which frees them with the pool.
}

JavaParseAhead::Parsed JavaParseAhead::produce(Source source)
{
    Parsed parsed;
    parsed.text = std::move(source.text);
    try {
        if (source.read && !source.read(parsed.text))
            return parsed;
    } catch (...) {
        // A worker never ends by an exception (the taker would wait for its text for ever):
        // a read that throws is a text that cannot be read.
        parsed.text.clear();
        return parsed;
    }
    parsed.readable = true;
    source.options.stopFlags = nullptr;
    try {
        // The parser, its lexer and its token buffer end inside parseJavaText, and the temporary
        // result ends here: the shared result holds the only references into the tree.
        parsed.result = std::make_shared<JavaParseResult>(parseJavaText(parsed.text, source.options));
    } catch (...) {
        parsed.result.reset();
    }
    return parsed;
}

void JavaParseAhead::work()
{
    for (;;) {
        Source source;
        std::size_t index = 0;
        {
            std::unique_lock<std::mutex> lock(mutex);
            claimable.wait(lock, [this] { return stopping || claimed >= count || claimed < taken + window; });
            if (stopping || claimed >= count)
                return;
            index = claimed++;
            source = std::move(sources[index]);
        }
        Parsed parsed = produce(std::move(source));
        {
            std::lock_guard<std::mutex> lock(mutex);
            results[index].parsed = std::move(parsed);
            results[index].done = true;
        }
        finished.notify_all();
    }
}

JavaParseAhead::Parsed JavaParseAhead::takeNext()
{
    if (threads.empty()) {
        // No workers: the taker parses each text as it comes to it.
        const std::size_t index = taken++;
        return index < count ? produce(std::move(sources[index])) : Parsed{};
    }
    Parsed parsed;
    {
        std::unique_lock<std::mutex> lock(mutex);
        const std::size_t index = taken;
        if (index >= count)
            return parsed;
        finished.wait(lock, [&] { return results[index].done; });
        parsed = std::move(results[index].parsed);
        ++taken;
    }
    claimable.notify_all();
    return parsed;
}
