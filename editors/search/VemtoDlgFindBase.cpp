#include "editors/search/VemtoDlgFindBase.h"

#include <QTabWidget>
#include <QVBoxLayout>

VemtoDlgFindBase::VemtoDlgFindBase(QWidget* owner) : VemtoDialog(36034, owner), m_tabs(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("Search"));
    setModal(false);
    m_tabs->setObjectName(QStringLiteral("36019"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (isVisible())
            switchTo(index);
    });
}

void VemtoDlgFindBase::AddPage(QWidget* page)
{
    m_pages.append(page);
    const QSignalBlocker quiet(m_tabs);
    m_tabs->addTab(page, page->windowTitle());
    // A page is a dialog of its own: Escape (or its own close) would hide the page inside
    // the tab and leave the Search dialog empty. It closes the Search dialog instead, and
    // the page is there again when the dialog comes back.
    if (auto* dialog = qobject_cast<QDialog*>(page))
        connect(dialog, &QDialog::finished, this, [this, dialog] {
            hide();
            dialog->setVisible(true);
        });
}

QWidget* VemtoDlgFindBase::page(int n) const
{
    return n >= 0 && n < m_pages.size() ? m_pages[n] : nullptr;
}

QWidget* VemtoDlgFindBase::GetFirstPage() const
{
    return page(0);
}

int VemtoDlgFindBase::currentPage() const
{
    return m_tabs->currentIndex();
}

void VemtoDlgFindBase::SelectPage(int n)
{
    if (n < 0)
        n = qMax(0, m_tabs->currentIndex());
    {
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(n);
    }
    if (isVisible())
        switchTo(n);
}

// The page hidden first hands its text and scope over; the page shown then takes them.
void VemtoDlgFindBase::switchTo(int index)
{
    if (m_shownPage)
        if (auto* page = dynamic_cast<SearchDialogPage*>(m_shownPage.data()))
            page->pageHidden();
    m_shownPage = this->page(index);
    if (m_shownPage)
        if (auto* page = dynamic_cast<SearchDialogPage*>(m_shownPage.data()))
            page->pageShown();
}

void VemtoDlgFindBase::showEvent(QShowEvent* event)
{
    VemtoDialog::showEvent(event);
    m_shownPage = nullptr;
    switchTo(qMax(0, m_tabs->currentIndex()));
}

void VemtoDlgFindBase::hideEvent(QHideEvent* event)
{
    if (m_shownPage)
        if (auto* page = dynamic_cast<SearchDialogPage*>(m_shownPage.data()))
            page->pageHidden();
    m_shownPage = nullptr;
    VemtoDialog::hideEvent(event);
}

bool VemtoDlgFindBase::Help()
{
    if (auto* dialog = qobject_cast<VemtoDialog*>(m_tabs->currentWidget()))
        return dialog->Help();
    return VemtoDialog::Help();
}
