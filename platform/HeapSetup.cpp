#include "platform/HeapSetup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SanitizerHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool SanitizerHeap = true;
#else
constexpr bool SanitizerHeap = false;
#endif
#else
constexpr bool SanitizerHeap = false;
#endif

// The caller had no settings of its own: carried as this text, which no setting list can be
// (a list is names with '=').
constexpr const char* NoCallerValue = "-";

constexpr const char* SettingName = "glibc.malloc.hugetlb";

bool underMemoryChecker()
{
    const char* preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "vgpreload");
}

// The program's own file, as the system names it; empty when it cannot be read or is gone.
std::string ownProgramFile()
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    path[length] = '\0';
    const std::string file = path;
    const std::string gone = " (deleted)";
    if (file.size() >= gone.size() && file.compare(file.size() - gone.size(), gone.size(), gone) == 0)
        return std::string();
    return file;
}

// A program started through the dynamic loader by name ("ld-linux-x86-64.so.2 program") is
// the loader to the system: executing that again would lose the program.
bool startedThroughLoader(const std::string& file)
{
    const size_t slash = file.rfind('/');
    return file.compare(slash == std::string::npos ? 0 : slash + 1, 3, "ld-") == 0;
}

// Puts the caller's environment back: its own settings, and no carried variable.
void giveEnvironmentBack(const char* carried)
{
    const std::string value = carried;
    if (value == NoCallerValue)
        ::unsetenv(HeapSetup::TunablesVariable);
    else
        ::setenv(HeapSetup::TunablesVariable, value.c_str(), 1);
    ::unsetenv(HeapSetup::CarriedVariable);
}

} // namespace

bool HeapSetup::canApply()
{
    if (SanitizerHeap)
        return false;
    // "always [madvise] never": the word in brackets is the system's choice.
    std::FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (!file)
        return false;
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    return read && (std::strstr(line, "[always]") || std::strstr(line, "[madvise]"));
}

void HeapSetup::applyBeforeStart(char** argv)
{
    if (const char* carried = std::getenv(CarriedVariable)) {
        // The re-executed program: the C library has read the setting by now.
        giveEnvironmentBack(carried);
        return;
    }
    if (underMemoryChecker() || !argv || !argv[0] || !canApply())
        return;
    // Executed again by its own file name (not as "/proc/self/exe"), the program keeps its
    // name in the process list and the system's log.
    const std::string programFile = ownProgramFile();
    if (programFile.empty() || startedThroughLoader(programFile))
        return;
    const char* ownValue = std::getenv(TunablesVariable);
    if (ownValue && std::strstr(ownValue, SettingName))
        return; // the caller chose
    // A copy: the variable's text goes when it is set anew.
    const std::string own = ownValue ? std::string(ownValue) : std::string(NoCallerValue);
    const std::string settings = ownValue && *ownValue ? own + ':' + HugePagesSetting : std::string(HugePagesSetting);
    if (::setenv(CarriedVariable, own.c_str(), 1) != 0)
        return;
    if (::setenv(TunablesVariable, settings.c_str(), 1) != 0) {
        ::unsetenv(CarriedVariable);
        return;
    }
    ::execv(programFile.c_str(), argv);
    // Not executed again: the program goes on as it is, with the caller's environment.
    giveEnvironmentBack(own.c_str());
}
