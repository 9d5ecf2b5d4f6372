/*
 * Shows one node or a list of nodes in a borderless grid window and opens a nested window for a
 * row's children. The nodes and the position must be set before openPopup, which builds, fills,
 * sizes and places the window. A timer then polls the cursor, but a pop-up with an open child
 * waits. When a child closes it unlinks itself and runs its parent's test, so closing travels from
 * the deepest pop-up upwards.
 */
#include "rundebug/ui/DlgLocalPopup.h"

#include "rundebug/ui/CLocalGridCtrl.h"
#include "rundebug/ui/JdvComponent.h"

#include "resources/ResourceIds.h"

#include <QCursor>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Returned by reference so that setCursorAccess can replace the function for all pop-ups at once.
std::function<QPoint()>& cursorReader()
{
    static std::function<QPoint()> read = [] { return QCursor::pos(); };
    return read;
}

std::function<void(const QPoint&)>& cursorMover()
{
    static std::function<void(const QPoint&)> move = [](const QPoint& p) { QCursor::setPos(p); };
    return move;
}

} // namespace

// An empty function restores the real QCursor access. The reader must be replaced before a pop-up
// is constructed, since the constructor already takes its position from it.
void DlgLocalPopup::setCursorAccess(std::function<QPoint()> read, std::function<void(const QPoint&)> move)
{
    cursorReader() = read ? std::move(read) : [] { return QCursor::pos(); };
    cursorMover() = move ? std::move(move) : [](const QPoint& p) { QCursor::setPos(p); };
}

DlgLocalPopup::DlgLocalPopup(QWidget* parent) : VemtoDialog(TemplateId, parent), position_(cursorReader()())
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("DlgLocalPopup"));
    timer_.setInterval(CloseTimerMs);
    connect(&timer_, &QTimer::timeout, this, &DlgLocalPopup::closeTest);
}

DlgLocalPopup::~DlgLocalPopup()
{
    // The deepest pop-up goes first.
    delete child_.data();
}

// Call it once for each pop-up, as it creates the grid and installs the layout.
void DlgLocalPopup::openPopup()
{
    timer_.start();
    grid_ = new CLocalGridCtrl(this);
    grid_->setObjectName(QString::number(ControlIds::LocalPopupGrid));
    grid_->setHeaderHidden(true);
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->setInlineExpansion(false);
    QFont f = font();
    f.setPixelSize(13);
    grid_->setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(grid_);
    connect(grid_, &CTreeGridCtrl::expandRowRequested, this,
            [this](QTreeWidgetItem* item) { openChild(grid_->indexOfTopLevelItem(item)); });
    connect(grid_, &CTreeGridCtrl::contextMenuAt, this, [this](QTreeWidgetItem* item, const QPoint& pos) {
        if (!item)
            return;
        // The menu runs an event loop of its own while the cursor is on it, outside a short
        // pop-up: the close test waits until the menu is gone. The menu is no child of the
        // pop-up, which a resume may still free meanwhile (its nodes go).
        const QPointer<DlgLocalPopup> self(this);
        timer_.stop();
        QMenu menu;
        QAction* add = menu.addAction(QStringLiteral("Add Watch"));
        QAction* chosen = menu.exec(pos);
        if (!self)
            return;
        timer_.start();
        if (chosen == add)
            addWatchFromRow(item);
    });
    fill();
    fit();
    show();
    // Puts the mouse 5 pixels inside the window's top left corner, so the first close test does
    // not find it outside.
    cursorMover()(position_ + QPoint(5, 5));
}

void DlgLocalPopup::fill()
{
    if (node_)
        grid_->addNodeRow(node_);
    for (JdvComponent* node : nodes_)
        grid_->addNodeRow(node);
}

void DlgLocalPopup::fit()
{
    for (int c = 0; c < grid_->columnCount(); ++c)
        grid_->resizeColumnToContents(c);
    const int rows = grid_->topLevelItemCount();
    // The first row's height stands for all rows; an empty grid assumes 16 pixels.
    const int rowHeight = rows > 0 ? qMax(1, grid_->visualItemRect(grid_->topLevelItem(0)).height()) : 16;
    const int shown = qMin(rows, MaxRows);
    int width = 0;
    for (int c = 0; c < grid_->columnCount(); ++c)
        width += grid_->columnWidth(c);
    if (rows > MaxRows) {
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QMargins m = layout()->contentsMargins();
    // With 14 rows of 18 pixels, shown is 10 and the height is 10 * 18 + 1 + 1 = 182, with room
    // for the scroll bar added to the width. An empty grid still gets the height of one row.
    setFixedSize(width + m.left() + m.right(), qMax(1, shown) * rowHeight + m.top() + m.bottom());
    move(position_);
}

void DlgLocalPopup::openChild(int row)
{
    // Only one child may be open, so the old one goes first, even if the new row turns out to have
    // nothing to show.
    delete child_.data();
    child_ = nullptr;
    childRow_ = -1;
    QTreeWidgetItem* item = grid_->topLevelItem(row);
    if (!item)
        return;
    // The root's single row stands for node_; in a child pop-up each row carries its own node.
    JdvComponent* owner = node_ ? node_ : CLocalGridCtrl::nodeOf(item);
    if (!owner)
        return;
    std::vector<JdvComponent*> children;
    for (const auto& c : owner->getChildren())
        children.push_back(c.get());
    // getChildren marks a node as plain when it finds no children, so the row is filled again from
    // that new state and no window opens.
    if (children.empty()) {
        CLocalGridCtrl::fillRow(item, owner);
        return;
    }
    const QRect rect = grid_->visualItemRect(item);
    const QPoint at = grid_->viewport()->mapToGlobal(QPoint(rect.left() + grid_->indentation(), rect.bottom() - 1));
    auto* popup = new DlgLocalPopup(this);
    popup->setNodeList(std::move(children));
    popup->setPosition(at);
    // The path grows by one name per level: prefix "order" and row "items" give the child the
    // prefix "order.items".
    popup->setPathPrefix(prefix_.isEmpty() ? item->text(0) : prefix_ + u'.' + item->text(0));
    popup->setAddWatch(addWatch_);
    child_ = popup;
    childRow_ = row;
    popup->openPopup();
    grid_->viewport()->update();
}

// Allows 20 pixels of slack on the left and right but none above or below.
QRect DlgLocalPopup::widenedRect() const
{
    return frameGeometry().adjusted(-20, 0, 20, 0);
}

void DlgLocalPopup::closeTest()
{
    if (child_)
        return;
    if (!widenedRect().contains(cursorReader()()))
        reject();
}

// A pop-up with an open child stays open: its timer stops here and is started again by the child's
// own reject.
void DlgLocalPopup::reject()
{
    timer_.stop();
    if (child_)
        return;
    if (auto* parentPopup = qobject_cast<DlgLocalPopup*>(parentWidget())) {
        parentPopup->child_ = nullptr;
        parentPopup->childRow_ = -1;
        if (parentPopup->grid_)
            parentPopup->grid_->viewport()->update();
        hide();
        // Deletion is deferred because this can run inside the pop-up's own timer slot.
        deleteLater();
        // The parent waited while its child was open: it tests at once, so a cascade the
        // mouse has left closes within one period.
        parentPopup->timer_.start();
        parentPopup->closeTest();
        return;
    }
    VemtoDialog::reject();
}

void DlgLocalPopup::addWatchFromRow(QTreeWidgetItem* item)
{
    if (!item || !addWatch_)
        return;
    const QString expression = prefix_.isEmpty() ? item->text(0) : prefix_ + u'.' + item->text(0);
    addWatch_(expression, CLocalGridCtrl::nodeOf(item));
}
