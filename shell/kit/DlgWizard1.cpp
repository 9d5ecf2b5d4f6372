#include "shell/kit/DlgWizard1.h"

#include "shell/kit/CSeparator.h"
#include "shell/kit/DlgWizardPane.h"

#include <QLabel>
#include <QPushButton>

namespace {
QLabel* whiteLabel(QWidget* parent, int id)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::number(id));
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    return l;
}
} // namespace

DlgWizard1::DlgWizard1(QWidget* parent, int templateId)
    : VemtoDialog(templateId, parent)
{
    SetClientSize(300, 200);
    QLabel* header = whiteLabel(this, 36006);
    AddAnchoredControlDlu(header, 0, 0, 300, 40, 7);
    m_title = whiteLabel(this, 36008);
    AddAnchoredControlDlu(m_title, 4, 4, 200, 8, 7);
    m_description = whiteLabel(this, 36009);
    m_description->setWordWrap(true);
    AddAnchoredControlDlu(m_description, 4, 16, 200, 16, 7);
    m_picture = whiteLabel(this, 36010);
    AddAnchoredControlDlu(m_picture, 235, 0, 60, 39, 6);
    auto* headerLine = new CSeparator(this);
    headerLine->setObjectName(QStringLiteral("36007"));
    AddAnchoredControlDlu(headerLine, 0, 39, 300, 1, 7);
    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(QStringLiteral("36004"));
    AddAnchoredControlDlu(m_pageArea, 0, 40, 300, 136, 15);
    auto* bottomLine = new CSeparator(this);
    bottomLine->setObjectName(QStringLiteral("36005"));
    AddAnchoredControlDlu(bottomLine, 0, 176, 300, 1, 13);
    struct B { int id; const char* text; int left; };
    const B buttons[] = { { 2, "Cancel", 246 }, { 1, "&OK", 192 }, { 36003, "&Next", 138 }, { 36002, "&Back", 84 } };
    for (const B& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::number(b.id));
        button->setAutoDefault(false);
        AddAnchoredControlDlu(button, b.left, 182, 50, 14, 12);
    }
    QFont bold = m_title->font();
    bold.setWeight(QFont::Bold);
    m_title->setFont(bold);
    header->lower();
    connect(button(1), &QPushButton::clicked, this, &QDialog::accept);
    connect(button(2), &QPushButton::clicked, this, &QDialog::reject);
    connect(button(36003), &QPushButton::clicked, this, [this] { OnNext(); });
    connect(button(36002), &QPushButton::clicked, this, [this] { OnBack(); });
}

QPushButton* DlgWizard1::button(int id) const
{
    return findChild<QPushButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void DlgWizard1::AddPage(DlgWizardPane* page)
{
    m_pages.append(page);
    page->setOwner(this);
    const QRect area = m_pageArea->geometry();
    AddAnchoredControl(page, area.x(), area.y(), area.width(), area.height(), 15);
    page->hide();
}

void DlgWizard1::RemovePage(DlgWizardPane* page)
{
    m_pages.removeOne(page);
}

void DlgWizard1::ShowCurrentPage()
{
    if (m_current >= 0 && m_current < m_pages.size()) {
        const QRect area = m_pageArea->geometry();
        for (DlgWizardPane* p : std::as_const(m_pages)) {
            p->setGeometry(area);
            p->hide();
        }
        DlgWizardPane* page = m_pages.at(m_current);
        page->setGeometry(area);
        page->show();
        page->raise();
        m_title->setText(page->windowTitle());
        m_description->setText(page->description());
    }
    SetDefaultButton(this, button(36003));
    button(36002)->setEnabled(m_current > 0);
    if (m_current >= m_pages.size() - 1) {
        button(36003)->setEnabled(false);
        SetDefaultButton(this, button(1));
    } else {
        button(36003)->setEnabled(true);
    }
    const bool steps = m_pages.size() > 1;
    button(36002)->setVisible(steps);
    button(36003)->setVisible(steps);
    if (m_current >= 0 && m_current < m_pages.size())
        m_pages.at(m_current)->setFocus();
}

void DlgWizard1::OnNext()
{
    if (m_current < m_pages.size() - 1) {
        ++m_current;
        ShowCurrentPage();
    }
}

void DlgWizard1::OnBack()
{
    if (m_current > 0) {
        --m_current;
        ShowCurrentPage();
    }
}

void DlgWizard1::SetDescriptionText(const QString& text)
{
    m_description->setText(text);
}

bool DlgWizard1::Help()
{
    if (m_current >= 0 && m_current < m_pages.size())
        return m_pages.at(m_current)->Help();
    return VemtoDialog::Help();
}
