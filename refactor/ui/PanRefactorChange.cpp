/*
 * Shows the changes of a refactoring as a tree of files and their changes, and writes the ticks
 * back into the change objects. Fill() stores raw pointers to those objects in the items, so the
 * tree must be cleared or refilled before they are destroyed. Ticks, selections and double clicks
 * are turned into signals that carry the file and, if there is one, the text change. While the
 * tree is being filled or cleared, the filling flag holds back the tick and selection signals.
 */
#include "refactor/ui/PanRefactorChange.h"

#include "refactor/FileChange.h"
#include "refactor/TextChange.h"

#include "resources/ResourceIds.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTextDocument>

namespace {

// Both roles hold non-owning pointers, stored as void* in column 0.
constexpr int ChangeRole = Qt::UserRole + 1;
constexpr int FileRole = Qt::UserRole + 2;

// Draws an item's text as markup after the check box and the item's decoration.
class MarkupDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        QTextDocument doc;
        doc.setDefaultFont(o.font);
        doc.setHtml(o.text);
        // With the text taken out, the style draws the background, box and icon, and the markup is
        // drawn over its text area afterwards.
        o.text.clear();
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget);
        painter->save();
        painter->translate(text.topLeft());
        // The painter's origin has moved to the text area, so the clip is given from there: an
        // area at (40, 20) is clipped from (0, 0).
        painter->setClipRect(text.translated(-text.topLeft()));
        QAbstractTextDocumentLayout::PaintContext context;
        if (o.state & QStyle::State_Selected)
            context.palette.setColor(QPalette::Text, o.palette.color(QPalette::HighlightedText));
        doc.documentLayout()->draw(painter, context);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        QTextDocument doc;
        doc.setDefaultFont(o.font);
        doc.setHtml(o.text);
        const QSize base = QStyledItemDelegate::sizeHint(option, index);
        // The base width would count the tags as text, so the width comes from the laid-out
        // markup, plus twice the row height for box and icon: 150 wide and 20 high gives 190.
        return QSize(int(doc.idealWidth()) + base.height() * 2, std::max(base.height(), int(doc.size().height())));
    }
};

} // namespace

PanRefactorChange::PanRefactorChange(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QString::number(ControlIds::RefactorChangeTree));
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setItemDelegate(new MarkupDelegate(this));
    // Paths are shown whole: the column is as wide as its widest row, scrolled sideways
    // when the pane is narrower.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (filling)
            return;
        // The tree has carried a file row's tick to its change rows and theirs to the file's
        // (the rows are tristate): every change follows its row.
        const auto follow = [](QTreeWidgetItem* row) {
            // Partly checked counts as on: a file with one of three changes ticked stays enabled,
            // otherwise that one change would be lost with it.
            if (Change* change = changeOf(row))
                change->enabled = row->checkState(0) != Qt::Unchecked;
        };
        follow(item);
        // Fill() builds two levels, so the item, its children and its parent are all the rows one
        // tick can affect.
        for (int i = 0; i < item->childCount(); ++i)
            follow(item->child(i));
        if (item->parent())
            follow(item->parent());
        // One click on a file's row can emit this several times, as the tree reports each row that
        // changes; receivers must cope with repeats.
        emit ticksChanged();
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (filling || !item)
            return;
        // The cast gives null for a row without a change and for a change that is not a text
        // change, so receivers must expect a null change.
        emit fileSelected(fileOf(item), dynamic_cast<TextChange*>(changeOf(item)));
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        emit itemOpened(fileOf(item), dynamic_cast<TextChange*>(changeOf(item)));
    });
    // A double click opens the item, so it must not fold the row as well.
    setExpandsOnDoubleClick(false);
}

Change* PanRefactorChange::changeOf(const QTreeWidgetItem* item)
{
    // The pointer passes through void*, so it must be read back as exactly the type it was stored
    // as.
    return item ? static_cast<Change*>(item->data(0, ChangeRole).value<void*>()) : nullptr;
}

FileChange* PanRefactorChange::fileOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<FileChange*>(item->data(0, FileRole).value<void*>()) : nullptr;
}

void PanRefactorChange::clearItems()
{
    // clear() can move the current item; the flag keeps that from being reported as a selection.
    filling = true;
    clear();
    filling = false;
}

void PanRefactorChange::Fill(const std::vector<PreviewItem>& items)
{
    filling = true;
    clear();
    const auto make = [](const PreviewItem& from, QTreeWidgetItem* item) {
        item->setText(0, from.text);
        item->setData(0, ChangeRole, QVariant::fromValue<void*>(from.change));
        item->setData(0, FileRole, QVariant::fromValue<void*>(from.file));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A row without a change of its own starts unticked.
        item->setCheckState(0, from.change && from.change->enabled ? Qt::Checked : Qt::Unchecked);
    };
    for (const PreviewItem& root : items) {
        auto* top = new QTreeWidgetItem(this);
        make(root, top);
        top->setToolTip(0, root.note);
        for (const PreviewItem& child : root.children)
            make(child, new QTreeWidgetItem(top));
        // From here the row's box follows its children: two ticked of three show as partly ticked.
        // A row without children keeps the tick of its own change.
        if (top->childCount() > 0)
            top->setFlags(top->flags() | Qt::ItemIsAutoTristate);
        top->setExpanded(true);
    }
    filling = false;
}
