/*
 * Each mutex is a function-local static, built on first use, so static initialisation order in
 * other units does not matter.
 */
#include "editors/EditorLocks.h"

#include "platform/WaitWithMessagePump.h"

namespace EditorLocks {

RecursiveTimedMutex& parserMutex()
{
    static RecursiveTimedMutex mutex;
    return mutex;
}

RecursiveTimedMutex& changeRangeMutex()
{
    static RecursiveTimedMutex mutex;
    return mutex;
}

void take(RecursiveTimedMutex& mutex)
{
    WaitWithMessagePump(mutex);
}

} // namespace EditorLocks
