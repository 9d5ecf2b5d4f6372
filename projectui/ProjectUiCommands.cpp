#include "projectui/ProjectUiCommands.h"

#include "projectui/DlgNewClass.h"
#include "projectui/DlgNewPackage.h"

#include "project/AdmProject.h"
#include "project/AdmSource.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

namespace projectui {

QString RunNewClassWizard(QWidget* parent, AdmFolder* target, int kind, const std::function<void(const QString&)>& openDocument)
{
    DlgNewClass dialog(parent);
    dialog.setKind(kind);
    dialog.setTarget(target);
    dialog.setOpenDocument(openDocument);
    dialog.OnInitDialog();
    PromptService::execDialog(&dialog);
    return dialog.writtenPath();
}

QString RunNewPackageWizard(QWidget* parent, AdmProject* project)
{
    if (!project || project->sourceFolders().empty()) {
        PromptService::messageBox(LoadResourceString(StringIds::NoSourceForPackage), PromptService::MB_ICONERROR);
        return QString();
    }
    DlgNewPackage dialog(project, parent);
    PromptService::execDialog(&dialog);
    return dialog.createdFolder();
}

AdmFolder* DefaultTargetFolder(AdmProject* project)
{
    if (!project || project->sourceFolders().empty())
        return nullptr;
    return project->sourceFolders().front().get();
}

} // namespace projectui
