#pragma once

#include <array>
#include <atomic>

// A named switch of the program log: statements of a category are written only while it
// is enabled. The categories are fixed globals in LogCategories, constant-initialised, so
// they can be used from any static initialiser.
class LogCategory
{
public:
    constexpr LogCategory(const char* name, bool enabled) : m_name(name), m_enabled(enabled) {}
    LogCategory(const LogCategory&) = delete;
    LogCategory& operator=(const LogCategory&) = delete;

    // The name written in the log; may be empty.
    const char* name() const { return m_name; }
    bool isEnabled() const { return m_enabled.load(std::memory_order_relaxed); }
    void setEnabled(bool on) { m_enabled.store(on, std::memory_order_relaxed); }

private:
    const char* m_name;
    std::atomic<bool> m_enabled;
};

namespace LogCategories {

extern LogCategory CoreConsistency;
extern LogCategory RefreshIdentifiedClasses;
extern LogCategory ScanClassDirectories;
extern LogCategory LoadClasses;
extern LogCategory ClassFileReader;
extern LogCategory ParseJavaCode;
extern LogCategory CheckErrorCode;
extern LogCategory AuxiliaryCoreLogic;
extern LogCategory CodeUnitsIntegrity;  // off: far too verbose for a normal run
extern LogCategory Unspecified;
extern LogCategory SenseCodeLogic;
extern LogCategory SuggestCompletionLogic;
extern LogCategory UserTriggerCodeSensing;
extern LogCategory ProgramTriggerCodeSensing;
extern LogCategory SaveFile;
extern LogCategory LoadFile;
extern LogCategory ThreadSync;
extern LogCategory GuiConsistency;
extern LogCategory JavaDebugger;
extern LogCategory JavaEditor;
extern LogCategory ProjectManager;
extern LogCategory ClassView;
extern LogCategory PackageView;
extern LogCategory ProjectMaintenance;
extern LogCategory GotoDefinition;
extern LogCategory OrganizeImport;
extern LogCategory GenerateGetterSetter;
extern LogCategory GenerateImplementationStubs;
extern LogCategory ParseJspCode;
extern LogCategory ParseHtmlCode;
extern LogCategory ParseJsCode;

inline constexpr int Count = 31;

// Every category, in the order above.
const std::array<LogCategory*, Count>& all();

// The category of that name, or null (for callers that name categories by text).
LogCategory* find(const char* name);

} // namespace LogCategories
