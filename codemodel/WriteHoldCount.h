#pragma once

#include <cstdint>

// How many times the write side of a model lock has been taken while free, by any thread, in
// this process. A holder that gives the lock back for a moment and finds the count grown by
// more than its own retake knows that someone else held the model in between.
uint64_t modelWriteHoldCount();
