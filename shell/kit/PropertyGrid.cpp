#include "projectui/PropertyGrid.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int DescriptionRole = Qt::UserRole + 1;
constexpr int ReadOnlyRole = Qt::UserRole + 2;
} // namespace

PropertyGrid::PropertyGrid(QWidget* parent) : QWidget(parent)
{
    m_view = new QTreeWidget(this);
    m_view->setObjectName(QStringLiteral("138"));
    m_view->setColumnCount(2);
    m_view->setHeaderHidden(true);
    m_view->setRootIsDecorated(true);
    m_view->setAlternatingRowColors(true);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_view->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_view->header()->setStretchLastSection(true);
    m_description = new QLabel(this);
    m_description->setWordWrap(true);
    m_description->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    layout->addWidget(m_description);

    connect(m_view, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        m_description->setText(item ? item->data(0, DescriptionRole).toString() : QString());
    });
    connect(m_view, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (m_filling || column != 1 || !item->parent())
            return;
        emit valueChanged(item->text(0), item->text(1));
    });
}

void PropertyGrid::clear()
{
    m_view->clear();
    m_description->clear();
}

void PropertyGrid::setDescriptionVisible(bool on)
{
    m_description->setVisible(on);
}

QTreeWidgetItem* PropertyGrid::categoryItem(const QString& caption) const
{
    for (int i = 0; i < m_view->topLevelItemCount(); ++i)
        if (m_view->topLevelItem(i)->text(0) == caption)
            return m_view->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem* PropertyGrid::rowItem(const QString& caption) const
{
    for (int i = 0; i < m_view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* category = m_view->topLevelItem(i);
        for (int j = 0; j < category->childCount(); ++j)
            if (category->child(j)->text(0) == caption)
                return category->child(j);
    }
    return nullptr;
}

void PropertyGrid::addCategory(const QString& caption, const QString& description)
{
    if (categoryItem(caption))
        return;
    m_filling = true;
    auto* item = new QTreeWidgetItem(m_view, { caption });
    QFont f = item->font(0);
    f.setBold(true);
    item->setFont(0, f);
    item->setFirstColumnSpanned(true);
    item->setData(0, DescriptionRole, description);
    item->setFlags(Qt::ItemIsEnabled);
    m_filling = false;
}

void PropertyGrid::addRow(const QString& category, const QString& caption, const QString& value, const QString& description,
                          bool readOnly)
{
    if (!categoryItem(category))
        addCategory(category, QString());
    m_filling = true;
    auto* item = new QTreeWidgetItem(categoryItem(category), { caption, value });
    item->setData(0, DescriptionRole, description);
    item->setData(0, ReadOnlyRole, readOnly);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!readOnly)
        flags |= Qt::ItemIsEditable;
    else
        item->setForeground(1, m_view->palette().color(QPalette::Disabled, QPalette::Text));
    item->setFlags(flags);
    m_filling = false;
}

void PropertyGrid::expandAll()
{
    m_view->expandAll();
}

QList<PropertyGrid::Row> PropertyGrid::rows() const
{
    QList<Row> result;
    for (int i = 0; i < m_view->topLevelItemCount(); ++i) {
        QTreeWidgetItem* category = m_view->topLevelItem(i);
        for (int j = 0; j < category->childCount(); ++j) {
            QTreeWidgetItem* row = category->child(j);
            result.append({ category->text(0), row->text(0), row->text(1), row->data(0, DescriptionRole).toString(),
                            row->data(0, ReadOnlyRole).toBool() });
        }
    }
    return result;
}

QStringList PropertyGrid::categories() const
{
    QStringList result;
    for (int i = 0; i < m_view->topLevelItemCount(); ++i)
        result.append(m_view->topLevelItem(i)->text(0));
    return result;
}

QString PropertyGrid::value(const QString& caption) const
{
    QTreeWidgetItem* row = rowItem(caption);
    return row ? row->text(1) : QString();
}

bool PropertyGrid::isReadOnly(const QString& caption) const
{
    QTreeWidgetItem* row = rowItem(caption);
    return !row || row->data(0, ReadOnlyRole).toBool();
}

bool PropertyGrid::editRow(const QString& caption, const QString& newValue)
{
    QTreeWidgetItem* row = rowItem(caption);
    if (!row || row->data(0, ReadOnlyRole).toBool())
        return false;
    row->setText(1, newValue); // itemChanged reports it as an edit
    return true;
}
