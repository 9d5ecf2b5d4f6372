#pragma once

// Where a source file's parse tells the user interface that it started or ended (the main
// window shows a busy marker meanwhile). Parses run on worker threads: an implementation must
// take the calls from any thread. The quiet sink drops them (tools, tests, no window).
class ParseNotificationSink
{
public:
    // A parse of a file open in an editor started.
    virtual void parseStarted() = 0;
    // A parse ended, whatever its outcome.
    virtual void parseEnded() = 0;

    static ParseNotificationSink& quiet();

protected:
    ~ParseNotificationSink() = default;
};
