/*
 * Builds a step-by-step dialog with a white header, a page area and a row of buttons, and walks
 * through a list of pages. AddPage stacks the pages, hidden, in the same place. ShowCurrentPage
 * then shows the one at m_current, copies its title and description into the header and sets the
 * buttons to match. OnNext and OnBack move the index within the list and call it again.
 */
#include "shell/kit/DlgWizard1.h"

#include "resources/ResourceIds.h"
#include "shell/kit/CSeparator.h"
#include "shell/kit/DialogGridLayout.h"
#include "shell/kit/DlgWizardPane.h"
#include "shell/kit/PromptService.h"

#include <QLabel>
#include <QPushButton>

namespace {
// The label has to fill its own background, otherwise the white set in the palette would not be
// painted.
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
    QLabel* header = whiteLabel(this, ControlIds::Wizard1Header);
    AddAnchoredControlDlu(header, 0, 0, 300, 40, 7);
    m_title = whiteLabel(this, ControlIds::Wizard1Title);
    AddAnchoredControlDlu(m_title, 4, 4, 200, 8, 7);
    m_description = whiteLabel(this, ControlIds::Wizard1Description);
    m_description->setWordWrap(true);
    AddAnchoredControlDlu(m_description, 4, 16, 200, 16, 7);
    m_picture = whiteLabel(this, ControlIds::Wizard1Picture);
    AddAnchoredControlDlu(m_picture, 235, 0, 60, 39, 6);
    auto* headerLine = new CSeparator(this);
    headerLine->setObjectName(QString::number(ControlIds::Wizard1HeaderLine));
    AddAnchoredControlDlu(headerLine, 0, 39, 300, 1, 7);
    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(QString::number(ControlIds::Wizard1PageArea));
    AddAnchoredControlDlu(m_pageArea, 0, 40, 300, 136, 15);
    auto* bottomLine = new CSeparator(this);
    bottomLine->setObjectName(QString::number(ControlIds::Wizard1BottomLine));
    AddAnchoredControlDlu(bottomLine, 0, 176, 300, 1, 13);
    struct B { int id; const char* text; int left; };
    // The buttons run from right to left in steps of 54 units, 50 for the button and 4 for the
    // gap: 246, 192, 138, 84.
    const B buttons[] = { { PromptService::IDCANCEL, "Cancel", 246 },
                          { PromptService::IDOK, "&OK", 192 },
                          { ControlIds::Wizard1NextButton, "&Next", 138 },
                          { ControlIds::Wizard1BackButton, "&Back", 84 } };
    for (const B& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::number(b.id));
        // An auto-default button becomes the default when it gets the focus, which would upset the
        // choice made in ShowCurrentPage.
        button->setAutoDefault(false);
        // Anchor 12 is Right plus Bottom (4 + 8), so the button keeps to the lower right corner.
        AddAnchoredControlDlu(button, b.left, 182, 50, 14, 12);
    }
    QFont bold = m_title->font();
    bold.setWeight(QFont::Bold);
    m_title->setFont(bold);
    // The header strip overlaps the title, description and picture, so it goes to the bottom of
    // the stack and cannot cover them.
    header->lower();
    connect(button(PromptService::IDOK), &QPushButton::clicked, this, &QDialog::accept);
    connect(button(PromptService::IDCANCEL), &QPushButton::clicked, this, &QDialog::reject);
    connect(button(ControlIds::Wizard1NextButton), &QPushButton::clicked, this, [this] { OnNext(); });
    connect(button(ControlIds::Wizard1BackButton), &QPushButton::clicked, this, [this] { OnBack(); });
}

QPushButton* DlgWizard1::button(int id) const
{
    // Finds the button by the id in its object name. Only direct children count, so a button
    // inside a page with the same id is not picked up; an unknown id gives null.
    return findChild<QPushButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void DlgWizard1::AddPage(DlgWizardPane* page)
{
    m_pages.append(page);
    page->setOwner(this);
    // The placed rectangle is used, not the current geometry, so the page gets the same design
    // position and anchors as the page area.
    const QRect area = placedRect(*this, m_pageArea);
    AddAnchoredControl(page, area.x(), area.y(), area.width(), area.height(), 15);
    page->hide();
}

void DlgWizard1::RemovePage(DlgWizardPane* page)
{
    // Only the list changes here; the header and buttons keep their state until ShowCurrentPage
    // runs.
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
    SetDefaultButton(this, button(ControlIds::Wizard1NextButton));
    button(ControlIds::Wizard1BackButton)->setEnabled(m_current > 0);
    // With three pages, index 2 meets 2 >= 2: Next is switched off and OK takes over as default.
    // An empty list compares against -1 and ends here too.
    if (m_current >= m_pages.size() - 1) {
        button(ControlIds::Wizard1NextButton)->setEnabled(false);
        SetDefaultButton(this, button(PromptService::IDOK));
    } else {
        button(ControlIds::Wizard1NextButton)->setEnabled(true);
    }
    const bool steps = m_pages.size() > 1;
    button(ControlIds::Wizard1BackButton)->setVisible(steps);
    button(ControlIds::Wizard1NextButton)->setVisible(steps);
    if (m_current >= 0 && m_current < m_pages.size())
        focusFirstField(m_pages.at(m_current));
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
    // The current page answers for help; the dialog's own help is used when the index points at no
    // page.
    if (m_current >= 0 && m_current < m_pages.size())
        return m_pages.at(m_current)->Help();
    return VemtoDialog::Help();
}
