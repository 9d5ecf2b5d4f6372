#pragma once

// Scheduling priority of the calling thread. "Below normal" is a nice value of +5 on the
// thread's own id; an unprivileged thread may not lower its nice value again, so going back
// to normal can fail (threads start with their creator's value).
class ThreadPriority
{
public:
    enum Level { Normal = 0, BelowNormal = 5 };

    // Applies the level to the calling thread; false when the system refused.
    static bool setCurrent(Level level);
    // The calling thread's nice value.
    static int currentNice();
};
