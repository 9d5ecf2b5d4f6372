#include "assist/ScriptSourceObjects.h"

#include "project/AdmFile.h"
#include "project/AdmJavaSource.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "webmodel/JsSource.h"

std::shared_ptr<ProjectSourceObject> makeScriptSourceObject(AdmFile& file)
{
    AdmProject* project = file.getProject();
    auto* binding = dynamic_cast<AdmPackageManagerBinding*>(project ? project->packageManager() : nullptr);
    if (!binding)
        return nullptr;
    auto makeScript = [](PackageOwner* manager, SourceFileBinding* projectFile, const PackageInfoRef& package) -> SourceFileInfo* {
        return new JsSource(manager, projectFile, package);
    };
    return std::make_shared<AdmJavaSource>(file, binding->codeModel(), binding->parseNotificationSink(), makeScript,
        ProjectSourceObject::JavaScript);
}
