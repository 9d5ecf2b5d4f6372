/*
 * Defines the log's categories as global objects and gives access to them as a list or by name.
 * Each pairs the text written in the log with its initial state; only CodeUnitsIntegrity starts
 * switched off. all() hands out pointers to the very objects the log statements test, and find()
 * searches that list, so switching a category reached either way changes what those statements
 * write.
 */
#include "foundation/LogCategory.h"

#include <cstring>

namespace LogCategories {

// constinit makes the compiler reject an initialiser that would have to run at start-up, yet
// leaves the object changeable, so setEnabled still works on it.
constinit LogCategory CoreConsistency{"CoreConsistency", true};
constinit LogCategory RefreshIdentifiedClasses{"RefreshIdentifiedClasses", true};
constinit LogCategory ScanClassDirectories{"ScanClassDirectories", true};
constinit LogCategory LoadClasses{"LoadClasses", true};
constinit LogCategory ClassFileReader{"ClassFileReader", true};
constinit LogCategory ParseJavaCode{"ParseJavaCode", true};
constinit LogCategory CheckErrorCode{"CheckErrorCode", true};
constinit LogCategory AuxiliaryCoreLogic{"AuxiliaryCoreLogic", true};
constinit LogCategory CodeUnitsIntegrity{"CodeUnitsIntegrity", false};
constinit LogCategory Unspecified{"Unspecified", true};
constinit LogCategory SenseCodeLogic{"SenseCodeLogic", true};
constinit LogCategory SuggestCompletionLogic{"SuggestCompletionLogic", true};
constinit LogCategory UserTriggerCodeSensing{"UserTriggerCodeSensing", true};
constinit LogCategory ProgramTriggerCodeSensing{"ProgramTriggerCodeSensing", true};
constinit LogCategory SaveFile{"SaveFile", true};
constinit LogCategory LoadFile{"LoadFile", true};
constinit LogCategory ThreadSync{"ThreadSync", true};
constinit LogCategory GuiConsistency{"GuiConsistency", true};
constinit LogCategory JavaDebugger{"JavaDebugger", true};
constinit LogCategory JavaEditor{"JavaEditor", true};
constinit LogCategory ProjectManager{"ProjectManager", true};
constinit LogCategory ClassView{"ClassView", true};
constinit LogCategory PackageView{"PackageView", true};
constinit LogCategory ProjectMaintenance{"ProjectMaintenance", true};
constinit LogCategory GotoDefinition{"GotoDefinition", true};
constinit LogCategory OrganizeImport{"OrganizeImport", true};
constinit LogCategory GenerateGetterSetter{"GenerateGetterSetter", true};
constinit LogCategory GenerateImplementationStubs{"GenerateImplementationStubs", true};
constinit LogCategory ParseJspCode{"ParseJspCode", true};
constinit LogCategory ParseHtmlCode{"ParseHtmlCode", true};
constinit LogCategory ParseJsCode{"ParseJsCode", true};

const std::array<LogCategory*, Count>& all()
{
    // A new category needs its declaration, its definition, an entry here and a higher Count. Too
    // many entries for Count do not compile, but too few leave null pointers at the end, which
    // find() would dereference.
    static const std::array<LogCategory*, Count> categories = {
        &CoreConsistency, &RefreshIdentifiedClasses, &ScanClassDirectories, &LoadClasses,
        &ClassFileReader, &ParseJavaCode, &CheckErrorCode, &AuxiliaryCoreLogic,
        &CodeUnitsIntegrity, &Unspecified, &SenseCodeLogic, &SuggestCompletionLogic,
        &UserTriggerCodeSensing, &ProgramTriggerCodeSensing, &SaveFile, &LoadFile,
        &ThreadSync, &GuiConsistency, &JavaDebugger, &JavaEditor,
        &ProjectManager, &ClassView, &PackageView, &ProjectMaintenance,
        &GotoDefinition, &OrganizeImport, &GenerateGetterSetter, &GenerateImplementationStubs,
        &ParseJspCode, &ParseHtmlCode, &ParseJsCode};
    return categories;
}

// Compares the name texts exactly, so "ThreadSync" is found and "threadsync" is not. The result is
// the global itself, not a copy.
LogCategory* find(const char* name)
{
    // strcmp must not be given a null pointer.
    if (!name)
        return nullptr;
    for (LogCategory* category : all())
        if (std::strcmp(category->name(), name) == 0)
            return category;
    return nullptr;
}

} // namespace LogCategories
