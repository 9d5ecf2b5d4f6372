/*
 * Builds a dialog where a tree on the left picks the page shown on the right. AddPage ties each
 * page to a tree item by a pointer in the item's user data, and pageOf reads it back. A selection
 * change runs OnSelectPage, which finds the page, has ShowPage swap it in and puts the item's text
 * in the title.
 */
#include "shell/kit/DlgWizard2.h"

#include "resources/ResourceIds.h"
#include "shell/kit/CSeparator.h"
#include "shell/kit/DialogGridLayout.h"
#include "shell/kit/DlgWizardPane.h"
#include "shell/kit/PromptService.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

DlgWizard2::DlgWizard2(QWidget* parent, int templateId)
    : VemtoDialog(templateId, parent)
{
    SetClientSize(400, 200);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QString::number(ControlIds::Wizard2Tree));
    m_tree->header()->hide();
    AddAnchoredControlDlu(m_tree, 4, 4, 92, 168, 11);
    m_title = new QLabel(this);
    m_title->setObjectName(QString::number(ControlIds::Wizard2Title));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(15);
    f.setWeight(QFont::Bold);
    f.setStyleHint(QFont::SansSerif);
    m_title->setFont(f);
    AddAnchoredControlDlu(m_title, 104, 3, 400, 11, 3); // a line of the bold title font
    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(QString::number(ControlIds::Wizard2PageArea));
    AddAnchoredControlDlu(m_pageArea, 100, 14, 300, 162, 15);
    auto* line = new CSeparator(this);
    line->setObjectName(QString::number(ControlIds::Wizard2Line));
    AddAnchoredControlDlu(line, 0, 176, 400, 1, 13);
    struct B { int id; const char* text; int left; bool anchored; };
    // The anchored buttons step by 54 units, and the last one ends at 346 + 50 = 396, which leaves
    // a margin of 4 in the 400 wide dialog.
    const B buttons[] = { { PromptService::IDOK, "&OK", 238, true },
                          { PromptService::IDCANCEL, "&Cancel", 292, true },
                          { ControlIds::Wizard2ApplyButton, "&Apply", 346, true },
                          { ControlIds::Wizard2RestoreButton, "&Restore to Default", 4, false },
                          { ControlIds::Wizard2UndoButton, "&Undo Change", 104, false } };
    for (const B& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::number(b.id));
        button->setAutoDefault(false);
        if (b.anchored) {
            AddAnchoredControlDlu(button, b.left, 182, 50, 14, 12);
        } else {
            // These two bypass the anchored placement, so their dialog units have to be converted
            // to pixels here.
            button->setGeometry(dluToPixels(QRect(b.left, 182, 90, 14)));
            button->hide(); // shown by the dialogs that offer them
        }
    }
    // Auto-default is off for all the buttons above, so OK stays the default when another of them
    // gets the focus.
    button(PromptService::IDOK)->setDefault(true);
    connect(button(PromptService::IDOK), &QPushButton::clicked, this, &QDialog::accept);
    connect(button(PromptService::IDCANCEL), &QPushButton::clicked, this, &QDialog::reject);
    connect(button(ControlIds::Wizard2ApplyButton), &QPushButton::clicked, this, [this] { OnApply(); });
    connect(button(ControlIds::Wizard2RestoreButton), &QPushButton::clicked, this, [this] { OnRestoreDefaults(); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectPage(); });
}

QPushButton* DlgWizard2::button(int id) const
{
    return findChild<QPushButton*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

DlgWizardPane* DlgWizard2::pageOf(QTreeWidgetItem* item)
{
    // The pointer travels as void*, so the type stored in AddPage and the type cast to here must
    // be the same. An item without the data gives null.
    return item ? static_cast<DlgWizardPane*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

QTreeWidgetItem* DlgWizard2::AddPage(QTreeWidgetItem* parentItem, DlgWizardPane* page)
{
    m_pages.append(page);
    page->setOwner(this);
    const QRect area = placedRect(*this, m_pageArea);
    AddAnchoredControl(page, area.x(), area.y(), area.width(), area.height(), 15);
    page->hide();
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(m_tree);
    // The caption is copied once, so a window title set after AddPage does not reach the tree.
    item->setText(0, page->windowTitle());
    item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(page));
    return item;
}

void DlgWizard2::ShowPage(DlgWizardPane* page)
{
    const QRect area = m_pageArea->geometry();
    for (DlgWizardPane* p : std::as_const(m_pages)) {
        p->setGeometry(area);
        p->hide();
    }
    // With a null page the loop above has already hidden them all, and the area stays blank.
    if (!page)
        return;
    page->setGeometry(area);
    page->show();
}

void DlgWizard2::OnSelectPage()
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    QTreeWidgetItem* item = selected.isEmpty() ? nullptr : selected.first();
    // Losing the selection leaves the last page and its title in place.
    if (!item)
        return;
    // An item without a page stands for its first child: that child's page and text are shown
    // while the selection stays on the parent. The step goes down one level only.
    if (!pageOf(item) && item->childCount() > 0)
        item = item->child(0);
    ShowPage(pageOf(item));
    m_title->setText(item->text(0));
}

void DlgWizard2::OnApply()
{
    PromptService::messageBox(QStringLiteral("OnApply"), PromptService::MB_OK);
}

bool DlgWizard2::Help()
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // The selected item is used as it is, without the step to its first child, so an item without
    // a page gets the dialog's own help.
    if (DlgWizardPane* page = selected.isEmpty() ? nullptr : pageOf(selected.first()))
        return page->Help();
    return VemtoDialog::Help();
}
