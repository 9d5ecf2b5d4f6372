#pragma once

#include "refactor/FieldsMethodsCopier.h"

#include <QStyledItemDelegate>
#include <QTreeWidget>

// A list of members with a check box per row and, optionally, a second check box per row in
// a column of its own shown first ("make abstract"), which cannot be resized. A row's second
// box may be absent or disabled; ticking it also ticks the row. Every row has its own box,
// whatever is scrolled into view.
class MemberCheckList : public QTreeWidget
{
    Q_OBJECT
public:
    // With a second box, both columns have their headers ("make abstract", "member").
    MemberCheckList(bool withSecondBox, const QString& secondHeader, const QString& memberHeader, QWidget* parent = nullptr);

    int addRow(const QString& text, bool ticked, MemberRow::Box box);
    int rowCount() const { return topLevelItemCount(); }
    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    MemberRow::Box boxOf(int row) const;
    bool isSecondTicked(int row) const;
    // Ticks or clears a usable second box (the row with it when ticked); false for others.
    bool setSecondTicked(int row, bool ticked);
    void setAllTicked(bool ticked);
    // Every usable second box.
    void setAllSecondTicked(bool ticked);
    int textColumn() const { return secondBox ? 1 : 0; }

private:
    void onItemChanged(QTreeWidgetItem* item, int column);

    bool secondBox;
    bool changing = false;
};

// Paints a disabled second box as disabled and lets no click change it.
class SecondBoxDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override;
};
