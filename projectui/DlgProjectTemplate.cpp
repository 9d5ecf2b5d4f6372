/*
 * Lists the project templates of a folder in a three-column tree and reports the chosen one. The
 * constructor sets up the tree and then calls FillList, which makes one row per template. The rows
 * themselves hold the name and info path, and selectedName and selectedInfoPath read them back
 * from the columns. A double click emits nextRequested.
 */
#include "projectui/DlgProjectTemplate.h"

#include "projectui/PageControls.h"

#include "resources/ResourceIds.h"
#include "shell/kit/DlgWizard1.h"
#include "shell/kit/StringTable.h"

#include <QTreeWidget>

DlgProjectTemplate::DlgProjectTemplate(QDialog* owner, const QString& templatesFolder)
    : DlgWizardPane(DialogIds::ProjectTemplatePage, owner), m_folder(templatesFolder)
{
    SetClientSize(300, 200);
    setWindowTitle(LoadResourceString(StringIds::PageTemplate));
    setDescription(LoadResourceString(StringIds::TemplateDescription));
    setHelpTopic(QStringLiteral("CreateProjectTemp.html"));
    m_list = pagecontrols::place(this, new QTreeWidget(this), ControlIds::ProjectTemplateList, 4, 4, 292, 192, 15);
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("File")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        setDescription(item->text(0));
        // The owner may be some other dialog; the cast then gives null and only the pane's own
        // description changes.
        if (auto* wizard = qobject_cast<DlgWizard1*>(this->owner()))
            wizard->SetDescriptionText(item->text(0));
    });
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { emit nextRequested(); });
    // Runs last, since it needs the finished tree and may replace the description set above.
    FillList();
}

void DlgProjectTemplate::FillList()
{
    m_list->clear();
    for (const ProjectTemplate::Info& info : ProjectTemplate::list(m_folder)) {
        // The column order is relied on elsewhere: text(0) is read as the name and text(2) as the
        // info path, so the header labels and these readers must change together.
        auto* item = new QTreeWidgetItem(m_list, {info.name, info.description, info.infoPath});
        item->setData(0, Qt::UserRole, info.icon);
        // Case is ignored, so "Empty Project" matches too. When no template has this name,
        // FillList selects nothing and leaves the description alone.
        if (info.name.compare(QLatin1String("Empty project"), Qt::CaseInsensitive) == 0) {
            m_list->setCurrentItem(item);
            setDescription(info.name);
        }
    }
    // The name and description read whole ("Web Application"); the list scrolls sideways instead.
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
}

QString DlgProjectTemplate::selectedName() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text(0);
}

QString DlgProjectTemplate::selectedInfoPath() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text(2);
}
