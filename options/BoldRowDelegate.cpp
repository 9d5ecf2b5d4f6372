/*
 * The base class fills in the style option first, so the bold font also replaces a font that the
 * model supplies for a chosen row.
 */
#include "options/BoldRowDelegate.h"

#include <QWidget>

BoldRowDelegate::BoldRowDelegate(QWidget* list, std::function<bool(const QModelIndex&)> isBold)
    : QStyledItemDelegate(list), m_isBold(std::move(isBold)), m_bold(list->font())
{
    m_bold.setWeight(QFont::DemiBold); // 600
}

void BoldRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_isBold && m_isBold(index))
        option->font = m_bold;
}
