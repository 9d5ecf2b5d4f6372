#pragma once

// A test program that crashes (a segmentation fault, an abort) writes where it stood before
// it ends: the test that ran, the stack of the crashing thread, and, where gdb is installed,
// the stacks of every thread. The report goes to standard error and, when the environment
// names a folder in QUENDRAIL_CRASH_DIR, to a file there, so that a crash of a test that
// passes when run again is still seen.
void installCrashReport();
