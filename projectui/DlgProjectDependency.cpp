#include "projectui/DlgProjectDependency.h"

#include "projectui/PageControls.h"

#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QListWidget>

#include <algorithm>

namespace {
const int ProjectRole = Qt::UserRole;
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
    auto setAll = [this](Qt::CheckState state) {
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setCheckState(state);
    };
    connect(all, &QPushButton::clicked, this, [setAll] { setAll(Qt::Checked); });
    connect(none, &QPushButton::clicked, this, [setAll] { setAll(Qt::Unchecked); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (!m_project)
        return;
    if (AdmWorkspace* workspace = m_project->getWorkspace())
        for (const auto& other : workspace->projects())
            if (other.get() != m_project) {
                auto* item = new QListWidgetItem(other->getName(), m_list);
                item->setData(ProjectRole, QVariant::fromValue(static_cast<void*>(other.get())));
                item->setCheckState(Qt::Unchecked);
            }
    for (const QString& name : m_project->dependencyNames) {
        bool found = false;
        for (int i = 0; i < m_list->count() && !found; ++i) {
            QListWidgetItem* item = m_list->item(i);
            auto* other = static_cast<AdmProject*>(item->data(ProjectRole).value<void*>());
            if (other && other->getName() == name && item->checkState() == Qt::Unchecked) {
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
    m_list->sortItems();
}

void DlgProjectDependency::accept()
{
    OnOK();
}

void DlgProjectDependency::OnOK()
{
    if (!m_project) {
        QDialog::accept();
        return;
    }
    const QStringList previous = m_project->dependencyNames;
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        auto* other = static_cast<AdmProject*>(item->data(ProjectRole).value<void*>());
        if (!other)
            names << item->text();
        else if (item->checkState() == Qt::Checked)
            names << other->getName();
    }
    m_project->dependencyNames = names;
    std::vector<AdmProject*> collected;
    m_project->collectDependencies(collected);
    if (std::find(collected.begin(), collected.end(), m_project) != collected.end()) {
        // A refused cycle leaves the project as it was.
        m_project->dependencyNames = previous;
        PromptService::messageBox(LoadResourceString(StringIds::CircularDependency), PromptService::MB_ICONERROR);
        return;
    }
    m_project->saveFile(false);
    QDialog::accept();
}
