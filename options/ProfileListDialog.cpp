/*
 * Runs a list of entries whose rows carry the address of the entry they stand for, so that sorting
 * can reorder rows without losing the link. Buttons, menu items, double clicks and Escape all end
 * in runCommand, which the derived dialog implements. A derived dialog lays out the controls, sets
 * the columns and then appends rows; its defaultData decides which row is bold. Row numbers hold
 * only until the next sort or refill, so entries are looked up by address.
 */
#include "options/ProfileListDialog.h"

#include "options/BoldRowDelegate.h"
#include "options/ProfileIds.h"

#include "shell/kit/CSeparator.h"
#include "shell/kit/PromptService.h"

#include "shell/kit/VemtoListCtrl.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace {
// The role under which column 0 keeps the entry's address as an integer.
const int DataRole = Qt::UserRole + 1;
}

ProfileListDialog::ProfileListDialog(int templateId, int listId, QWidget* parent)
    : VemtoDialog(templateId, parent)
{
    m_list = new VemtoListCtrl(this);
    m_list->setObjectName(QString::number(listId));
    m_list->setReceiver(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    m_delegate = new BoldRowDelegate(m_list, [this](const QModelIndex& index) {
        const void* def = defaultData();
        // Only column 0 holds the address, so a cell of another column asks its sibling there.
        // Without a default no row is bold, not even one whose data is null.
        return def && index.siblingAtColumn(0).data(DataRole).value<quintptr>() == quintptr(def);
    });
    m_list->setItemDelegate(m_delegate);
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setSortIndicatorShown(false);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &ProfileListDialog::sortByColumn);
}

int ProfileListDialog::rowCount() const
{
    return m_list->topLevelItemCount();
}

QStringList ProfileListDialog::rowTexts(int row) const
{
    QStringList texts;
    if (QTreeWidgetItem* item = m_list->topLevelItem(row))
        for (int c = 0; c < m_list->columnCount(); ++c)
            texts << item->text(c);
    return texts;
}

bool ProfileListDialog::rowIsBold(int row) const
{
    const void* def = defaultData();
    return def && rowData(row) == def;
}

void ProfileListDialog::selectRows(const QList<int>& rows)
{
    m_list->clearSelection();
    // Going backwards leaves the first of the rows as the current one: for {2, 5}, row 5 becomes
    // current and then row 2. NoUpdate moves the current row without touching the selection being
    // built, and rows outside the list are skipped.
    for (int i = rows.size() - 1; i >= 0; --i)
        if (QTreeWidgetItem* item = m_list->topLevelItem(rows[i])) {
            m_list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            item->setSelected(true);
        }
}

void ProfileListDialog::OnListRightClick(Qt::KeyboardModifiers keys, int x, int y)
{
    (void)keys;
    const auto items = contextMenuItems();
    if (items.isEmpty())
        return;
    // popup returns at once, so the menu must outlive this call. It is kept until the next right
    // click replaces it.
    delete m_menu;
    m_menu = new QMenu(this);
    for (const auto& [command, text] : items) {
        if (text.isEmpty()) {
            m_menu->addSeparator();
            continue;
        }
        QAction* action = m_menu->addAction(text);
        action->setEnabled(commandEnabled(command));
        // A structured binding cannot be captured by a lambda before C++20, hence the named copy.
        const Command chosen = command;
        connect(action, &QAction::triggered, this, [this, chosen] { runCommand(chosen); });
    }
    m_menu->popup(m_list->viewport()->mapToGlobal(QPoint(x, y)));
}

QPushButton* ProfileListDialog::addButton(int id, const QString& text, int x, int y, int w, int h, int anchors, Command command)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::number(id));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then run a
    // command.
    button->setAutoDefault(false);
    AddAnchoredControlDlu(button, x, y, w, h, anchors);
    connect(button, &QPushButton::clicked, this, [this, command] { runCommand(command); });
    return button;
}

// The command buttons are 50 wide with a gap of 4, so each starts 54 after the one before: 4, 58,
// 112, 166. Auto Detect comes last and leaves no hole when it is absent.
void ProfileListDialog::placeListAndButtons(bool autoDetect)
{
    SetClientSize(300, 200);
    AddAnchoredControlDlu(m_list, 4, 4, 292, 150, 15);
    const int bottomLeft = AnchorLeft | AnchorBottom;
    addButton(ProfileIds::ListAdd, QStringLiteral("&Add"), 4, 158, 50, 14, bottomLeft, Add);
    addButton(ProfileIds::ListEdit, QStringLiteral("&Edit"), 58, 158, 50, 14, bottomLeft, Edit);
    addButton(ProfileIds::ListDelete, QStringLiteral("&Delete"), 112, 158, 50, 14, bottomLeft, Delete);
    if (autoDetect)
        addButton(ProfileIds::ListAutoDetect, QStringLiteral("Auto Detect"), 166, 158, 50, 14, bottomLeft, AutoDetect);
    auto* line = new CSeparator(this);
    line->setObjectName(QString::number(ProfileIds::ListSeparator));
    AddAnchoredControlDlu(line, 0, 176, 300, 1, 13);
    addButton(PromptService::IDCANCEL, QStringLiteral("&Close"), 246, 182, 50, 14, AnchorRight | AnchorBottom, Close);
}

void ProfileListDialog::setColumns(const QStringList& titles, const QList<int>& widths)
{
    m_list->setColumnCount(titles.size());
    m_list->setHeaderLabels(titles);
    for (int c = 0; c < widths.size(); ++c)
        m_list->setColumnWidth(c, widths[c]);
    m_list->header()->setStretchLastSection(true);
}

void ProfileListDialog::clearRows()
{
    m_list->clear();
}

QTreeWidgetItem* ProfileListDialog::appendRow(const QStringList& texts, const void* data)
{
    auto* item = new QTreeWidgetItem(m_list, texts);
    item->setData(0, DataRole, QVariant::fromValue(quintptr(data)));
    // A column widens to its longest text: a profile named "AutoDetectProfile1" reads whole.
    for (int c = 0; c + 1 < m_list->columnCount(); ++c) {
        const int set = m_list->columnWidth(c);
        m_list->resizeColumnToContents(c);
        m_list->setColumnWidth(c, std::max(set, m_list->columnWidth(c)));
    }
    return item;
}

// The address may belong to an entry that has since been deleted. Compare it with the live
// entries, as entryAt does, before using it as an object.
void* ProfileListDialog::rowData(int row) const
{
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    return item ? reinterpret_cast<void*>(item->data(0, DataRole).value<quintptr>()) : nullptr;
}

QList<int> ProfileListDialog::selectedRows() const
{
    QList<int> rows;
    for (int i = 0; i < rowCount(); ++i)
        if (m_list->topLevelItem(i)->isSelected())
            rows << i;
    return rows;
}

int ProfileListDialog::markRow() const
{
    QTreeWidgetItem* item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}

void ProfileListDialog::setMarkRow(int row)
{
    // Unlike the call in selectRows, this one lets the selection follow the current row.
    if (QTreeWidgetItem* item = m_list->topLevelItem(row))
        m_list->setCurrentItem(item);
}

void ProfileListDialog::redrawRows()
{
    // The rows are painted on the viewport, and the repaint asks defaultData again for each cell
    // drawn.
    m_list->viewport()->update();
}

void ProfileListDialog::showDefaultChanged()
{
    redrawRows();
    m_list->setFocus();
}

void ProfileListDialog::closeSaving(bool& changed, const std::function<bool()>& save, const std::function<void()>& listsChanged)
{
    // save is not called when nothing changed. After a failed save changed stays true, but
    // listsChanged and finish still run.
    if (changed && save())
        changed = false;
    listsChanged();
    finish();
}

void ProfileListDialog::finish()
{
    // reject is overridden to run Close, so the dialog is ended through done instead.
    done(QDialog::Accepted);
}

void ProfileListDialog::sortByColumn(int column)
{
    // The first click sorts ascending, a repeated click flips the order, and another column takes
    // over the current direction: column 0 twice, then column 1, sorts column 1 descending.
    if (column == m_sortedColumn)
        m_ascending = !m_ascending;
    else if (m_sortedColumn < 0)
        m_ascending = true;
    m_sortedColumn = column;
    QHeaderView* header = m_list->header();
    header->setSortIndicatorShown(true);
    const Qt::SortOrder order = m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    header->setSortIndicator(column, order);
    m_list->sortItems(column, order);
}
