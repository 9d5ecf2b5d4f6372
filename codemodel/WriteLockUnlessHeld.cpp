/*
 * Takes the write mutex if this thread lacks it; the destructor releases only that hold.
 */
#include "codemodel/WriteLockUnlessHeld.h"

WriteLockUnlessHeld::WriteLockUnlessHeld(SymbolsLockState& state)
    : side(state.writeMutex())
    , locked(!side.isHeldByCurrentThread() && side.Lock(SymbolsLockState::Infinite))
{
}

WriteLockUnlessHeld::~WriteLockUnlessHeld()
{
    if (locked)
        side.Unlock();
}
