/*
 * Lets the user tick the projects that one project depends on. The constructor lists the other
 * projects of the workspace and ticks those already named as dependencies; a name without a
 * matching row gets a ticked, disabled row of its own. OnOK gathers the names, tries them on the
 * project, and either puts the old ones back when they form a cycle or saves the project and
 * closes.
 */
#include "projectui/DlgProjectDependency.h"

#include "projectui/PageControls.h"

#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "resources/ResourceIds.h"
#include "shell/kit/GoneObjectNotice.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QListWidget>

#include <algorithm>

namespace {
// Set on the rows of the workspace's other projects (a row's text is the project's name).
const int InWorkspaceRole = Qt::UserRole;
}

DlgProjectDependency::DlgProjectDependency(AdmProject* project, QWidget* parent)
    : VemtoDialog(DialogIds::ProjectDependency, parent), m_project(project)
{
    SetClientSize(300, 150);
    setWindowTitle(LoadResourceString(StringIds::ProjectDependencyCaption));
    setHelpTopic(QStringLiteral("ProjectDepend.html"));
    m_list = pagecontrols::place(this, new QListWidget(this), ControlIds::DependencyList, 4, 4, 238, 142, 15);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    const int right = VemtoDialog::AnchorTop | VemtoDialog::AnchorRight;
    auto* all = pagecontrols::place(this, new QPushButton(QStringLiteral("Select &All"), this), ControlIds::DependencySelectAll, 246, 4, 50, 14, right);
    auto* none = pagecontrols::place(this, new QPushButton(QStringLiteral("&Deselect All"), this), ControlIds::DependencyDeselectAll, 246, 22, 50, 14, right);
    auto* ok = pagecontrols::place(this, new QPushButton(QStringLiteral("&OK"), this), PromptService::IDOK, 246, 40, 50, 14, right);
    auto* cancel = pagecontrols::place(this, new QPushButton(QStringLiteral("&Cancel"), this), PromptService::IDCANCEL, 246, 58, 50, 14, right);
    ok->setDefault(true);
    // Deselect All unticks the disabled rows as well, but OnOK keeps those by their missing role,
    // whatever their tick.
    auto setAll = [this](Qt::CheckState state) {
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setCheckState(state);
    };
    connect(all, &QPushButton::clicked, this, [setAll] { setAll(Qt::Checked); });
    connect(none, &QPushButton::clicked, this, [setAll] { setAll(Qt::Unchecked); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (!project)
        return;
    // Without a workspace no rows are made here, and each dependency name ends up as a disabled
    // row below.
    if (AdmWorkspace* workspace = project->getWorkspace())
        for (const auto& other : workspace->projects())
            if (other.get() != project) {
                auto* item = new QListWidgetItem(other->getName(), m_list);
                item->setData(InWorkspaceRole, true);
                item->setCheckState(Qt::Unchecked);
            }
    for (const QString& name : project->dependencyNames) {
        bool found = false;
        for (int i = 0; i < m_list->count() && !found; ++i) {
            QListWidgetItem* item = m_list->item(i);
            // A row already ticked is skipped, so each name claims one row. If two projects are
            // called "core", a single "core" ticks the first and a second "core" ticks the other.
            if (item->data(InWorkspaceRole).toBool() && item->text() == name && item->checkState() == Qt::Unchecked) {
                item->setCheckState(Qt::Checked);
                found = true;
            }
        }
        if (!found) {
            // A project the workspace no longer holds stays a dependency.
            auto* item = new QListWidgetItem(name, m_list);
            item->setCheckState(Qt::Checked);
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        }
    }
    // OnOK collects names from top to bottom, so the saved dependencies take this sorted order.
    m_list->sortItems();
}

// Routes a plain accept of the dialog through the same checks. OnOK must therefore close with
// QDialog::accept, since calling accept() there would recurse without end.
void DlgProjectDependency::accept()
{
    OnOK();
}

void DlgProjectDependency::OnOK()
{
    AdmProject* project = m_project.get();
    if (!project) {
        // Only a project that has gone since the dialog opened is reported; a dialog made without
        // a project just closes.
        if (m_project.expired())
            GoneObjectNotice::tell(QStringLiteral("project"));
        QDialog::accept();
        return;
    }
    const QStringList previous = project->dependencyNames;
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        if (!item->data(InWorkspaceRole).toBool() || item->checkState() == Qt::Checked)
            names << item->text();
    }
    // The names are set before the check because collectDependencies is asked of the project and
    // takes no names. If A ticks B while B depends on A, A turns up among its own dependencies and
    // the choice is refused.
    project->dependencyNames = names;
    std::vector<AdmProject*> collected;
    project->collectDependencies(collected);
    if (std::find(collected.begin(), collected.end(), project) != collected.end()) {
        // A refused cycle leaves the project as it was.
        project->dependencyNames = previous;
        PromptService::messageBox(LoadResourceString(StringIds::CircularDependency), PromptService::MB_ICONERROR);
        // Returning without accepting keeps the dialog open with its ticks, so the choice can be
        // corrected.
        return;
    }
    // Saving waits until the cycle check has passed, so refused names are not written to the
    // project file.
    project->saveFile(false);
    QDialog::accept();
}
