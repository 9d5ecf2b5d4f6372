/*
 * Runs the one-page package wizard, whose OK checks the project and the name, closes the dialog
 * and makes the folder.
 */
#include "projectui/DlgNewPackage.h"

#include "projectui/DlgPackage.h"

#include "project/AdmProject.h"
#include "resources/ResourceIds.h"
#include "shell/kit/GoneObjectNotice.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QDir>
#include <QPushButton>

DlgNewPackage::DlgNewPackage(AdmProject* project, QWidget* parent)
    : DlgWizard1(parent), m_project(project)
{
    SetClientSize(300, 200);
    m_page = new DlgPackage(this, project);
    AddPage(m_page);
    ShowCurrentPage();
    setHelpTopic(QStringLiteral("CreatePackage.html"));
    setWindowTitle(LoadResourceString(StringIds::NewPackageCaption));
}

void DlgNewPackage::accept()
{
    OnOK();
}

void DlgNewPackage::OnOK()
{
    // Tested before the page is asked for anything, since the project can vanish while the dialog
    // is shown.
    if (m_project.expired()) {
        GoneObjectNotice::tell(QStringLiteral("project"));
        QDialog::reject();
        return;
    }
    if (!m_page->nameIsValid()) {
        // Nothing is created from a name that is not a package name.
        PromptService::messageBox(LoadResourceString(StringIds::PackageNameNotValid), PromptService::MB_ICONERROR);
        return;
    }
    const QString path = m_page->packagePath();
    QDialog::accept();
    // mkpath also makes missing parents and succeeds for an existing folder. On failure
    // createdFolder keeps its earlier value.
    if (!path.isEmpty() && QDir().mkpath(path))
        m_created = path;
}
