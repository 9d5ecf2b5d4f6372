#pragma once

// The C library's heap as the program wants it, set before anything else runs.
//
// The model of a large source file is hundreds of megabytes of small objects; filled 4 KiB
// page by page, a page fault for each page and the misses of the address translation cost
// about as much as the tree walk that fills them. The system's transparent huge pages take
// that away where the program asks for them, and the C library asks for its heap when its
// setting "glibc.malloc.hugetlb" is 1. The C library reads its settings only while a process
// starts, from GLIBC_TUNABLES: so the first call re-executes the program once with the setting
// added. The re-executed program gives the environment back as it found it before anything
// else runs, so that the programs it starts (javac, the JVMs, Ant, Tomcat) inherit nothing.
//
// Nothing is done where the system gives no huge pages, where the caller's environment
// already chooses the setting, under the sanitizers or a memory checker (whose own heaps
// replace the C library's), or when the program cannot be executed again.
class HeapSetup
{
public:
    // Call first in main, with main's argv. Returns in the process that goes on: this one,
    // or the re-executed one (same process id, same arguments).
    static void applyBeforeStart(char** argv);

    // Whether the setting is made here: the system gives huge pages to a program that asks for
    // them, and no sanitizer replaces the C library's heap.
    static bool canApply();

    // The environment variable that the C library reads its settings from, the setting
    // added, and the variable that carries the caller's own value across the re-execution.
    static constexpr const char* TunablesVariable = "GLIBC_TUNABLES";
    static constexpr const char* HugePagesSetting = "glibc.malloc.hugetlb=1";
    static constexpr const char* CarriedVariable = "QUENDRAIL_HEAP_CALLER_TUNABLES";
};
