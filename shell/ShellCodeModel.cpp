#include "shell/ShellCodeModel.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "project/AdmCompiler.h"
#include "project/AdmFile.h"
#include "project/AdmJavaSource.h"
#include "project/CGlobalSetting.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "webmodel/HtmlSource.h"
#include "webmodel/JsSource.h"
#include "webmodel/JspSource.h"
#include "shell/CTarnGuiApp.h"
#include "shell/EditorDocumentFunctions.h"

std::unique_ptr<ProjectPackageManager> ShellCodeModel::createPackageManager(AdmProject& project)
{
    return createCodeModelPackageManager(project, m_parseNotices);
}

std::shared_ptr<ProjectSourceObject> ShellCodeModel::createSourceObject(AdmFile& file, ProjectSourceObject::Kind kind)
{
    AdmJavaSource::SourceInfoMaker make = nullptr;
    switch (kind) {
    case ProjectSourceObject::JavaScript:
        make = [](PackageOwner* manager, SourceFileBinding* projectFile, const PackageInfoRef& package) -> SourceFileInfo* {
            return new JsSource(manager, projectFile, package);
        };
        break;
    case ProjectSourceObject::Html:
        make = [](PackageOwner* manager, SourceFileBinding* projectFile, const PackageInfoRef& package) -> SourceFileInfo* {
            return new HtmlSource(manager, projectFile, package);
        };
        break;
    case ProjectSourceObject::Jsp:
        make = [](PackageOwner* manager, SourceFileBinding* projectFile, const PackageInfoRef& package) -> SourceFileInfo* {
            return new JspSource(manager, projectFile, package);
        };
        break;
    default:
        return nullptr;
    }
    AdmProject* project = file.getProject();
    auto* binding = dynamic_cast<AdmPackageManagerBinding*>(project ? project->packageManager() : nullptr);
    if (!binding)
        return nullptr;
    auto source = std::make_shared<AdmJavaSource>(file, binding->codeModel(), binding->parseNotificationSink(), make, kind);
    if (auto* page = dynamic_cast<PageSource*>(&source->info()))
        page->setScriptFetcher(m_scriptFetcher);
    return source;
}

void ShellCodeModel::switchCodeModelJdk(AdmCompiler* jdk, bool webProject)
{
    (void)webProject;
    if (!jdk || jdk->getHomePath().isEmpty())
        return;
    // The profile in use: a profile dialog re-applies it, and the list forgets it when deleted.
    if (CGlobalSetting::hasInstance())
        CGlobalSetting::getInstance()->jdkProfiles().setCurrentProfile(jdk);
    // The boot class path loads on the database's own thread; a list equal to the
    // current one starts nothing.
    if (m_deltaQueueSwitch)
        m_deltaQueueSwitch(false);
    getGlobalSymbolsDatabase().setBootClassPath(bootClassPathOfJdk(jdk->getHomePath()));
    if (m_deltaQueueSwitch)
        m_deltaQueueSwitch(true);
    // The open Java editors are parsed again against the new classes.
    if (CTarnGuiApp* app = CTarnGuiApp::instance())
        TouchJavaViews(*app);
}
