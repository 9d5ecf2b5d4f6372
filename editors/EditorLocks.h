#pragma once

#include "platform/RecursiveTimedMutex.h"

// The two process-wide locks of the editor documents' pending change ranges: the parser
// lock orders text changes against incremental re-lexing, the change-range lock guards the
// ranges of every document. When both are held the parser lock is taken first.
namespace EditorLocks {
RecursiveTimedMutex& parserMutex();
RecursiveTimedMutex& changeRangeMutex();
// Takes a lock; on the UI thread the wait lets sent messages through.
void take(RecursiveTimedMutex& mutex);
} // namespace EditorLocks

// Holds the parser lock for a scope: every path out of the scope releases it.
class ParserLockOwner
{
public:
    ParserLockOwner() { EditorLocks::take(EditorLocks::parserMutex()); }
    ~ParserLockOwner() { release(); }
    ParserLockOwner(const ParserLockOwner&) = delete;
    ParserLockOwner& operator=(const ParserLockOwner&) = delete;
    void release()
    {
        if (m_held) {
            m_held = false;
            EditorLocks::parserMutex().unlock();
        }
    }

private:
    bool m_held = true;
};
