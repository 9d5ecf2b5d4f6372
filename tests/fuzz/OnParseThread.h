#pragma once

// The fuzz targets run each input on a thread with the stack the program gives its parse
// threads, as the program parses and walks: the main thread's stack is smaller, and a crash
// there would be no fault of the program.

#include "foundation/ParseThread.h"

#include <functional>

// Runs body on a parse thread and waits for it; nothing when the system refused the thread.
inline void runOnParseThread(std::function<void()> body)
{
    ParseThread thread(std::move(body));
    thread.join();
}
