#pragma once

#include <QFont>
#include <QStyledItemDelegate>

#include <functional>

// Draws the rows that the predicate names (a list's default entry) in a bold version of the
// list's font (weight 600). The bold font is made once, with the delegate, and lives as long
// as the list that owns the delegate.
class BoldRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    BoldRowDelegate(QWidget* list, std::function<bool(const QModelIndex&)> isBold);

    const QFont& boldFont() const { return m_bold; }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    std::function<bool(const QModelIndex&)> m_isBold;
    QFont m_bold;
};
