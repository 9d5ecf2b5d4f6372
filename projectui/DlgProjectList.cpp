/*
 * Lets the user pick one of several projects and hands the chosen file node to a callback. The
 * constructor reduces the nodes to one row per project and hides the node pointer in the row; OnOK
 * takes it out again and runs the callback before the dialog closes. The nodes are not owned here
 * and must live as long as the dialog.
 */
#include "projectui/DlgProjectList.h"

#include "projectui/PageControls.h"

#include "project/AdmFile.h"
#include "project/AdmProject.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"

#include <QListWidget>

namespace {
// Item data role that holds the AdmFile pointer as void*; OnOK must cast it back to the same type.
const int NodeRole = Qt::UserRole;
}

DlgProjectList::DlgProjectList(const std::vector<AdmFile*>& nodes, std::function<void(AdmFile*)> compile, QWidget* parent)
    : VemtoDialog(DialogIds::ProjectList, parent), m_compile(std::move(compile))
{
    SetClientSize(187, 90);
    setWindowTitle(QStringLiteral("Project Configuration for Compilation"));
    m_list = pagecontrols::place(this, new QListWidget(this), ControlIds::ProjectListBox, 7, 7, 116, 76);
    auto* ok = pagecontrols::place(this, new QPushButton(QStringLiteral("&OK"), this), PromptService::IDOK, 130, 7, 50, 14);
    auto* cancel = pagecontrols::place(this, new QPushButton(QStringLiteral("&Cancel"), this), PromptService::IDCANCEL, 130, 24, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    // One entry per project, the node of its first mention, names compared without case;
    // each new project goes to the top.
    for (AdmFile* node : nodes) {
        // Null nodes and nodes without a project are passed over, so the list can end up empty.
        AdmProject* project = node ? node->getProject() : nullptr;
        if (!project || !m_list->findItems(project->getName(), Qt::MatchFixedString).isEmpty())
            continue;
        auto* item = new QListWidgetItem(project->getName());
        item->setData(NodeRole, QVariant::fromValue(static_cast<void*>(node)));
        m_list->insertItem(0, item);
    }
    // Nodes of the projects A, B and C in this order are listed as C, B, A, so C is chosen at
    // first.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

// With an empty list or no callback nothing is compiled, yet the dialog still closes as accepted.
void DlgProjectList::OnOK()
{
    if (QListWidgetItem* item = m_list->currentItem(); item && m_compile)
        m_compile(static_cast<AdmFile*>(item->data(NodeRole).value<void*>()));
    accept();
}
