#pragma once

#include "parsers/java/JavaParse.h"

#include "foundation/ParseThread.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Parses a run of Java texts on worker threads, a bounded number of texts ahead of the one
// thread that takes the results in their order. The syntax parse of a file needs nothing of the
// code model, so it can run while the taking thread declares and checks the files before it;
// the window keeps the trees that wait for their taker few.
//
// A parse's nodes and tokens carry reference counts that are not atomic: a worker hands a result
// over whole, with no reference into it left on the worker (its parser, lexer and token buffer
// are gone before the result is published), and from then on only the taker touches it.
class JavaParseAhead
{
public:
    // One text to parse. With `read` set, the worker fills `text` through it (false: the text
    // cannot be read, and it is not parsed; so is a read that throws); otherwise `text` is the text.
    // The parse has no stop flags (options.stopFlags is ignored).
    struct Source
    {
        std::string text;
        std::function<bool(std::string&)> read;
        JavaParseOptions options;
    };

    // A text and its parse, owned by the taker.
    struct Parsed
    {
        bool readable = false;
        std::string text;
        // Null when the parse ended by an exception: the taker parses the text itself to meet it
        // as it would have without the workers.
        std::shared_ptr<JavaParseResult> result;
    };

    // workers: threads besides the taker (0: takeNext parses on the calling thread); window: how
    // many texts at most are read or parsed and not yet taken (at least 1).
    JavaParseAhead(std::vector<Source> sources, unsigned workers, std::size_t window);
    // Stops and joins the workers; results not taken are freed on the calling thread.
    ~JavaParseAhead();
    JavaParseAhead(const JavaParseAhead&) = delete;
    JavaParseAhead& operator=(const JavaParseAhead&) = delete;

    std::size_t size() const { return count; }
    // The next text and its parse, in the sources' order; waits for its worker. Called from one
    // thread only, at most size() times.
    Parsed takeNext();

private:
    struct Slot
    {
        Parsed parsed;
        bool done = false;
    };

    static Parsed produce(Source source);
    void work();

    const std::size_t count;
    const std::size_t window;
    std::vector<Source> sources;
    std::vector<Slot> results;
    std::mutex mutex;
    std::condition_variable claimable;
    std::condition_variable finished;
    std::size_t claimed = 0;
    std::size_t taken = 0;
    bool stopping = false;
    std::vector<ParseThread> threads;
};
