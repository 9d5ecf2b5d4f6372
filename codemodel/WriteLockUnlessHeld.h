#pragma once

#include "codemodel/SymbolsLockState.h"

// Scoped hold of the model's write side for work that needs it only around itself: when the
// calling thread holds the write side already, that hold covers the scope and no second one
// is taken. Unlike SymbolsLockState::WriteLock, not for callers that must learn of a
// cancelled lock.
class WriteLockUnlessHeld
{
public:
    explicit WriteLockUnlessHeld(SymbolsLockState& state);
    ~WriteLockUnlessHeld();
    WriteLockUnlessHeld(const WriteLockUnlessHeld&) = delete;
    WriteLockUnlessHeld& operator=(const WriteLockUnlessHeld&) = delete;

private:
    SymbolsLockState::WriteMutex& side;
    const bool locked;
};
