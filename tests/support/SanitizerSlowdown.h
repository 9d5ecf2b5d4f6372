#pragma once

// How many times slower a test program runs in the sanitizer builds (their instrumentation
// costs every step): waits and processor shares measured by tests are scaled by it, as ctest's
// time limits are.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSanitizerSlowdown = 10;
#else
constexpr int kSanitizerSlowdown = 1;
#endif
