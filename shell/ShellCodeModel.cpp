#include "shell/ShellCodeModel.h"

#include "codemodel/GlobalSymbolsDatabase.h"
#include "project/AdmCompiler.h"
#include "project/AdmPackageManagerBinding.h"
#include "shell/CTarnGuiApp.h"
#include "shell/EditorDocumentFunctions.h"

std::unique_ptr<ProjectPackageManager> ShellCodeModel::createPackageManager(AdmProject& project)
{
    return createCodeModelPackageManager(project, m_parseNotices);
}

void ShellCodeModel::switchCodeModelJdk(AdmCompiler* jdk, bool webProject)
{
    (void)webProject;
    if (!jdk || jdk->getHomePath().isEmpty())
        return;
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
