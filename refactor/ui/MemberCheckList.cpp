/*
 * Shows members as rows with a check box and, if asked for, a second box in column 0 that moves
 * the member's own box to column 1. The kind of second box is stored in the row's item data, where
 * both the list and the delegate read it. The delegate handles painting and clicks, while
 * onItemChanged enforces the link between the two boxes however a box was changed. The changing
 * flag keeps the list's own updates from being handled as the user's.
 */
#include "refactor/ui/MemberCheckList.h"

#include <QHeaderView>

namespace {

// Holds a MemberRow::Box as an int, in column 0 and only in lists with a second box.
constexpr int BoxRole = Qt::UserRole + 1;

bool disabledBox(const QModelIndex& index)
{
    return index.column() == 0 && index.data(BoxRole).toInt() == MemberRow::Disabled;
}

} // namespace

void SecondBoxDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only the painted state is changed. Item flags hold for the whole row, so disabling the item
    // would disable the member's own box as well.
    if (disabledBox(index))
        option->state &= ~QStyle::State_Enabled;
}

bool SecondBoxDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (disabledBox(index))
        return true; // taken, nothing changes
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

MemberCheckList::MemberCheckList(bool withSecondBox, const QString& secondHeader, const QString& memberHeader, QWidget* parent)
    : QTreeWidget(parent), secondBox(withSecondBox)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setColumnCount(withSecondBox ? 2 : 1);
    setHeaderLabels(withSecondBox ? QStringList{secondHeader, memberHeader} : QStringList{QString()});
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(true);
    if (withSecondBox) {
        header()->setSectionResizeMode(0, QHeaderView::Fixed);
        setColumnWidth(0, fontMetrics().horizontalAdvance(secondHeader) + 24);
        setItemDelegateForColumn(0, new SecondBoxDelegate(this));
    }
    connect(this, &QTreeWidget::itemChanged, this, &MemberCheckList::onItemChanged);
}

// Returns the new row's index, 0 for the first. Callers can use it with the other methods as long
// as rows are only appended.
int MemberCheckList::addRow(const QString& text, bool ticked, MemberRow::Box box)
{
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setText(textColumn(), text);
    item->setCheckState(textColumn(), ticked ? Qt::Checked : Qt::Unchecked);
    if (secondBox) {
        item->setData(0, BoxRole, int(box));
        // An item without a check state gets no box drawn at all, which is how NoBox differs from
        // a cleared box.
        if (box != MemberRow::NoBox)
            item->setCheckState(0, Qt::Unchecked);
    }
    changing = true;
    addTopLevelItem(item);
    changing = false;
    return topLevelItemCount() - 1;
}

bool MemberCheckList::isTicked(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && item->checkState(textColumn()) == Qt::Checked;
}

void MemberCheckList::setTicked(int row, bool ticked)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setCheckState(textColumn(), ticked ? Qt::Checked : Qt::Unchecked);
}

MemberRow::Box MemberCheckList::boxOf(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    // A row out of range, or a list without second boxes, reads as NoBox, so callers can test this
    // result before they touch the item.
    return item && secondBox ? MemberRow::Box(item->data(0, BoxRole).toInt()) : MemberRow::NoBox;
}

bool MemberCheckList::isSecondTicked(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    // The item is used only after boxOf() has ruled out a null one.
    return boxOf(row) != MemberRow::NoBox && item->checkState(0) == Qt::Checked;
}

bool MemberCheckList::setSecondTicked(int row, bool ticked)
{
    if (boxOf(row) != MemberRow::Usable)
        return false;
    topLevelItem(row)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    return true;
}

void MemberCheckList::setAllTicked(bool ticked)
{
    // Second boxes keep their state: the change arrives in column 1, which onItemChanged ignores.
    for (int row = 0; row < rowCount(); ++row)
        if (isTicked(row) != ticked)
            setTicked(row, ticked);
}

void MemberCheckList::setAllSecondTicked(bool ticked)
{
    // Rows whose second box is absent or disabled refuse the change. Ticking also ticks the
    // members through onItemChanged; clearing leaves the members ticked.
    for (int row = 0; row < rowCount(); ++row)
        setSecondTicked(row, ticked);
}

void MemberCheckList::onItemChanged(QTreeWidgetItem* item, int column)
{
    // In a list with one column, column 0 is the member's own box, so the rules below must not run
    // there.
    if (changing || !secondBox || column != 0)
        return;
    const int row = indexOfTopLevelItem(item);
    // The delegate stops clicks, but a check state set on the item directly still gets here and is
    // taken back. The flag keeps that correction from running this handler again.
    if (boxOf(row) == MemberRow::Disabled && item->checkState(0) != Qt::Unchecked) {
        changing = true;
        item->setCheckState(0, Qt::Unchecked);
        changing = false;
        return;
    }
    // The link goes one way: ticking the second box of row 3 ticks member 3, while clearing it
    // leaves the member as it was.
    if (item->checkState(0) == Qt::Checked)
        setTicked(row, true);
}
