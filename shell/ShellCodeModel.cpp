#include "shell/ShellCodeModel.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "project/AdmCompiler.h"
#include "project/AdmFile.h"
#include "project/AdmJavaSource.h"
#include "project/CGlobalSetting.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "assist/ScriptSourceObjects.h"
#include "shell/CTarnGuiApp.h"
#include "shell/EditorDocumentFunctions.h"

std::unique_ptr<ProjectPackageManager> ShellCodeModel::createPackageManager(AdmProject& project)
{
    return createCodeModelPackageManager(project, m_parseNotices);
}

std::shared_ptr<ProjectSourceObject> ShellCodeModel::createSourceObject(AdmFile& file, ProjectSourceObject::Kind kind)
{
    return makeWebSourceObject(file, kind, m_scriptFetcher);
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
