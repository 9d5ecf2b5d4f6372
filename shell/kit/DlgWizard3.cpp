/*
 * Builds a dialog that shows its pages as tabs. ShowTab selects a tab and puts the focus in its
 * first field; a click on a tab reaches it too, through the tab widget's signal.
 */
#include "shell/kit/DlgWizard3.h"

#include "resources/ResourceIds.h"
#include "shell/kit/CSeparator.h"
#include "shell/kit/DlgWizardPane.h"
#include "shell/kit/PromptService.h"

#include <QPushButton>
#include <QTabWidget>

DlgWizard3::DlgWizard3(QWidget* parent, int templateId)
    : VemtoDialog(templateId, parent)
{
    SetClientSize(300, 200);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QString::number(ControlIds::Wizard3Tabs));
    AddAnchoredControlDlu(m_tabs, 4, 4, 292, 168, 15);
    auto* line = new CSeparator(this);
    line->setObjectName(QString::number(ControlIds::Wizard3Line));
    AddAnchoredControlDlu(line, 0, 176, 300, 1, 13);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QString::number(PromptService::IDCANCEL));
    AddAnchoredControlDlu(cancel, 246, 182, 50, 14, 12);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    AddAnchoredControlDlu(ok, 192, 182, 50, 14, 12);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int) { ShowTab(-1); });
}

void DlgWizard3::AddPage(DlgWizardPane* page)
{
    // The owner must be set first: setOwner can reparent the page to the dialog, which after
    // addTab would pull it out of the tabs.
    page->setOwner(this);
    m_tabs->addTab(page, page->windowTitle());
}

void DlgWizard3::ShowTab(int index)
{
    if (m_tabs->count() == 0)
        return;
    // A negative index means the current tab, or the first when none is current.
    if (index < 0)
        index = m_tabs->currentIndex() < 0 ? 0 : m_tabs->currentIndex();
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(index); // comes back here through the selection change
    // An index past the last tab has no widget, so nothing is shown or focused.
    if (QWidget* page = m_tabs->widget(index)) {
        page->show();
        focusFirstField(page);
    }
}
