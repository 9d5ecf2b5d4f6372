/*
 * Shows the project tree and turns raw keys, clipboard data, drags and label edits into signals
 * and queries for its owner, without touching files itself. Live items are recorded in a set, so
 * handles and remembered pointers can be checked before use. A drag runs through runDrag(),
 * dragOverAt() and dropAt(): a left-button drop emits filesDropped() at once, while a right-button
 * drop is kept pending until a menu asks whether to move or copy. The owner supplies the dragged
 * paths and the test for drop folders through callbacks, and without them dragging and dropping do
 * nothing.
 */
#include "projectui/ProjectManagerTreeCtrl.h"

#include "projectui/ProjectTreeItem.h"

#include "resources/ResourceIds.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <utility>

namespace {
// Set on the clipboard's data while it holds a list this program cut.
const char kCutMarker[] = "application/x-quendrail-cut";
constexpr int kScrollMargin = 10;
} // namespace

ProjectManagerTreeCtrl::ProjectManagerTreeCtrl(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("135"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers); // the pane decides what may be renamed
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Qt's own indicator is off because setDropHighlight() colours the target row instead.
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setIconSize(QSize(16, 16));
}

ProjectManagerTreeCtrl::~ProjectManagerTreeCtrl()
{
    // Set before clear(), so that forgetItem() returns at once for each item destroyed here; the
    // set is then emptied in one go.
    m_dying = true;
    // The items go while this is still the tree they tell of their end.
    clear();
    m_live.clear();
}

void ProjectManagerTreeCtrl::registerItem(ProjectTreeItem* item)
{
    m_live.insert(item);
}

// Drops each raw pointer the tree keeps to a dying item. A new member that remembers an item has
// to be reset here too, or it would point to freed memory.
void ProjectManagerTreeCtrl::forgetItem(ProjectTreeItem* item)
{
    if (m_dying)
        return;
    m_live.remove(item);
    if (m_dropHighlight == item)
        m_dropHighlight = nullptr;
    if (m_editing == item)
        m_editing = nullptr;
}

ProjectTreeItem* ProjectManagerTreeCtrl::itemFromHandle(AdmTreeItem handle) const
{
    // The cast pointer is only compared with the live set and not dereferenced, so a handle whose
    // item has been deleted gives null instead of a crash.
    auto* item = reinterpret_cast<ProjectTreeItem*>(handle);
    return handle && m_live.contains(item) ? item : nullptr;
}

ProjectTreeItem* ProjectManagerTreeCtrl::asItem(QTreeWidgetItem* item)
{
    return static_cast<ProjectTreeItem*>(item); // every item of this tree is one
}

ProjectTreeItem* ProjectManagerTreeCtrl::rootItem() const
{
    return topLevelItemCount() ? asItem(topLevelItem(0)) : nullptr;
}

void ProjectManagerTreeCtrl::deleteItem(QTreeWidgetItem* item)
{
    delete item; // takes itself out of its parent and deletes its subtree
}

void ProjectManagerTreeCtrl::deleteChildren(QTreeWidgetItem* item)
{
    // The children are detached first, so the item already counts as childless while they are
    // being destroyed.
    const QList<QTreeWidgetItem*> children = item->takeChildren();
    qDeleteAll(children);
}

QList<ProjectTreeItem*> ProjectManagerTreeCtrl::selectedInOrder() const
{
    QList<ProjectTreeItem*> result;
    // The iterator walks the tree from top to bottom, parents before their children, whatever
    // order the rows were clicked in. It takes a non-const widget, hence the cast, though nothing
    // is changed.
    for (QTreeWidgetItemIterator it(const_cast<ProjectManagerTreeCtrl*>(this), QTreeWidgetItemIterator::Selected); *it; ++it)
        result.append(asItem(*it));
    return result;
}

ProjectTreeItem* ProjectManagerTreeCtrl::firstSelected() const
{
    QTreeWidgetItemIterator it(const_cast<ProjectManagerTreeCtrl*>(this), QTreeWidgetItemIterator::Selected);
    return *it ? asItem(*it) : nullptr;
}

int ProjectManagerTreeCtrl::selectedCount() const
{
    return selectedItems().size();
}

void ProjectManagerTreeCtrl::selectOnly(QTreeWidgetItem* item)
{
    // A null item just clears the selection.
    clearSelection();
    if (!item)
        return;
    // Every ancestor is opened first, because a row inside a collapsed branch could not be
    // scrolled into view.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item);
    setFocus();
}

void ProjectManagerTreeCtrl::setHasChildren(QTreeWidgetItem* item, bool on)
{
    // Switched on, the expander shows even while the item has no children, so a folder can be
    // marked before it is filled. Switched off, it shows only if children exist.
    item->setChildIndicatorPolicy(on ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

bool ProjectManagerTreeCtrl::hasChildrenMark(QTreeWidgetItem* item)
{
    // True for a filled node and also for an empty one that setHasChildren() marked.
    return item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

void ProjectManagerTreeCtrl::resetFolderTreeItem(ProjectTreeItem* item, int closedImage)
{
    // Keeps the tree from emitting signals until the method returns, so listeners do not react to
    // this collapse as if the user had made it.
    const QSignalBlocker block(this);
    item->setExpanded(false);
    deleteChildren(item);
    // This policy hides the expander even if children are added later; setHasChildren() has to be
    // called to bring it back.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    item->setImage(closedImage);
}

// ---------------------------------------------------------------- clipboard

static QMimeData* fileListData(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

void ProjectManagerTreeCtrl::copyFilesToClipboard(const QStringList& paths, bool cut)
{
    QMimeData* data = fileListData(paths);
    // The marker travels with the clipboard data while m_cutPaths stays in this object;
    // clipboardHoldsCutList() needs both to agree. A plain copy sets no marker and forgets an
    // earlier cut.
    if (cut)
        data->setData(QString::fromLatin1(kCutMarker), QByteArrayLiteral("1"));
    QApplication::clipboard()->setMimeData(data);
    m_cut = cut;
    m_cutPaths = cut ? paths : QStringList();
}

QStringList ProjectManagerTreeCtrl::localFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    // Addresses that are not local files are skipped: a list with one file and one web link yields
    // a single path. The result can therefore be empty although the data holds URLs.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

QStringList ProjectManagerTreeCtrl::clipboardFiles()
{
    return localFiles(QApplication::clipboard()->mimeData());
}

bool ProjectManagerTreeCtrl::clipboardHoldsCutList() const
{
    if (!m_cut)
        return false;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // The flag alone is not enough, since another program may have replaced the clipboard. After
    // cutting a.txt here and copying b.txt elsewhere, the marker is gone and the answer is false.
    // A marker set by a second running copy of this program fails on the path list unless the
    // paths are equal.
    return data && data->hasFormat(QString::fromLatin1(kCutMarker)) && localFiles(data) == m_cutPaths;
}

void ProjectManagerTreeCtrl::clearCutState()
{
    m_cut = false;
    m_cutPaths.clear();
}

// ---------------------------------------------------------------- keys

void ProjectManagerTreeCtrl::keyPressEvent(QKeyEvent* event)
{
    // With Ctrl held or a label editor open, the keys go straight to the base class, so Delete in
    // an editor cannot delete a node.
    if (!(event->modifiers() & Qt::ControlModifier) && state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Delete) {
            emit deleteKeyPressed();
            return; // swallowed
        }
        // Unlike Delete and F2, Enter also goes on to the base class after the signal.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            emit enterKeyPressed();
        if (event->key() == Qt::Key_F2) {
            emit renameKeyPressed();
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- drag and drop

QStringList ProjectManagerTreeCtrl::mimeTypes() const
{
    return { QStringLiteral("text/uri-list") };
}

void ProjectManagerTreeCtrl::startDrag(Qt::DropActions supportedActions)
{
    runDrag(supportedActions, false);
}

void ProjectManagerTreeCtrl::runDrag(Qt::DropActions supportedActions, bool rightButton)
{
    // Without a callback, or when it returns nothing, no drag starts.
    const QStringList paths = m_dragPaths ? m_dragPaths() : QStringList();
    if (paths.isEmpty())
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(fileListData(paths));
    // Both flags hold for the whole of exec(), which returns only when the drag is over. dropAt()
    // reads them meanwhile to tell whether the paths come from this tree and which button dragged
    // them.
    m_dragging = true;
    m_rightDragging = rightButton;
    drag->exec(supportedActions | Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    m_dragging = false;
    m_rightDragging = false;
    // A right-button drop on this tree has left its paths pending, and the menu opens only now
    // that the drag has ended. In the other cases just the highlight is removed.
    if (rightButton && hasPendingDrop())
        showDragDropMenu();
    else
        setDropHighlight(nullptr);
}

// ---------------------------------------------------------------- right-button drags

void ProjectManagerTreeCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        clearPendingDrop();
    if (event->button() == Qt::RightButton) {
        // Only a press on an item can become a right-button drag; one on empty space leaves the
        // flag false and the context menu is not held back.
        m_rightPressed = itemAt(event->position().toPoint()) != nullptr;
        m_menuOnRelease = false;
        m_rightPressPos = event->position().toPoint();
    }
    QTreeWidget::mousePressEvent(event);
}

void ProjectManagerTreeCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_rightPressed && (event->buttons() & Qt::RightButton)) {
        // The distance is the sum of both axes: with a start distance of 10, moving 6 right and 4
        // down starts the drag. The flags are cleared first because runDrag() blocks until the
        // drop.
        if ((event->position().toPoint() - m_rightPressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_rightPressed = false;
            m_menuOnRelease = false; // a drag, not a click: no context menu
            runDrag(Qt::CopyAction | Qt::MoveAction, true);
        }
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void ProjectManagerTreeCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before the flags are reset. Where the platform sends the context-menu event only after
    // the release, m_rightPressed is already false by then and viewportEvent() passes it straight
    // on.
    const bool menu = event->button() == Qt::RightButton && m_menuOnRelease;
    if (event->button() == Qt::RightButton) {
        m_rightPressed = false;
        m_menuOnRelease = false;
    }
    QTreeWidget::mouseReleaseEvent(event);
    if (menu) {
        // The menu held back at the press is raised now, at the release position, through the base
        // class so that it does not pass the override that held it.
        QContextMenuEvent context(QContextMenuEvent::Mouse, event->position().toPoint(), event->globalPosition().toPoint(),
                                  event->modifiers());
        QTreeWidget::viewportEvent(&context);
    }
}

bool ProjectManagerTreeCtrl::viewportEvent(QEvent* event)
{
    // The context menu of a right press waits for the release, so that the press can still
    // become a right-button drag.
    if (event->type() == QEvent::ContextMenu && m_rightPressed
        && static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse) {
        m_menuOnRelease = true;
        event->accept();
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

void ProjectManagerTreeCtrl::clearPendingDrop()
{
    m_pendingDrop.clear();
    m_pendingFromThisTree = false;
    setDropHighlight(nullptr);
}

void ProjectManagerTreeCtrl::showDragDropMenu()
{
    // The target may have been deleted between the drop and this call, in which case forgetItem()
    // has emptied the highlight and no menu is shown.
    if (!m_dropHighlight || !hasPendingDrop()) {
        clearPendingDrop();
        return;
    }
    QMenu menu(this);
    menu.setObjectName(QString::number(ProjectUiIds::MenuDragDrop));
    for (const auto& [id, text] : { std::pair{ ProjectUiIds::ID_DND_MOVE_HERE, "Move here" },
                                    std::pair{ ProjectUiIds::ID_DND_COPY_HERE, "Copy here" },
                                    std::pair{ ProjectUiIds::ID_DND_CANCEL, "Cancel" } }) {
        QAction* action = menu.addAction(QString::fromLatin1(text));
        action->setData(int(id));
    }
    QAction* chosen = menu.exec(QCursor::pos());
    // Closing the menu without a choice counts as Cancel, so the pending drop is cleared either
    // way.
    OnDragDropCommand(chosen ? chosen->data().toInt() : int(ProjectUiIds::ID_DND_CANCEL));
}

void ProjectManagerTreeCtrl::OnDragDropCommand(int id)
{
    // The pending state is copied out and cleared before the signal, because clearPendingDrop()
    // also resets the highlight that serves as the target. Ids other than move and copy just
    // discard the drop.
    const QStringList paths = m_pendingDrop;
    const bool fromThisTree = m_pendingFromThisTree;
    ProjectTreeItem* target = m_dropHighlight;
    clearPendingDrop();
    if (!target || paths.isEmpty())
        return;
    if (id == ProjectUiIds::ID_DND_MOVE_HERE)
        emit filesDropped(paths, target, Qt::MoveAction, fromThisTree);
    else if (id == ProjectUiIds::ID_DND_COPY_HERE)
        emit filesDropped(paths, target, Qt::CopyAction, fromThisTree);
}

void ProjectManagerTreeCtrl::setDropHighlight(ProjectTreeItem* item)
{
    if (m_dropHighlight == item)
        return;
    // The old row gets an empty brush, which returns it to the default background, so one row at
    // most is coloured at a time.
    if (m_dropHighlight)
        m_dropHighlight->setBackground(0, QBrush());
    m_dropHighlight = item;
    if (item)
        item->setBackground(0, palette().highlight().color().lighter(160));
}

// Besides choosing the action, this moves the highlight and scrolls near the edges. A drop folder
// gives Move, or Copy with Ctrl held; any other place gives Ignore.
Qt::DropAction ProjectManagerTreeCtrl::dragOverAt(const QPoint& pos, Qt::KeyboardModifiers modifiers)
{
    ProjectTreeItem* item = itemAt(pos) ? asItem(itemAt(pos)) : nullptr;
    Qt::DropAction action = Qt::IgnoreAction;
    if (item && m_isDropFolder && m_isDropFolder(item)) {
        setDropHighlight(item);
        action = (modifiers & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
    } else {
        setDropHighlight(nullptr);
    }
    // bottom() is the last row of pixels, so in a viewport 200 high it is 199: y from 190 scrolls
    // down and y up to 9 scrolls up, one step per call.
    const QRect client = viewport()->rect();
    if (pos.y() > client.bottom() - kScrollMargin)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (pos.y() < client.top() + kScrollMargin)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (pos.x() > client.right() - kScrollMargin)
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (pos.x() < client.left() + kScrollMargin)
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    return action;
}

void ProjectManagerTreeCtrl::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the kind of data is judged on entry; whether the place will do is decided on each move.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ProjectManagerTreeCtrl::dragMoveEvent(QDragMoveEvent* event)
{
    const Qt::DropAction action = dragOverAt(event->position().toPoint(), event->modifiers());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void ProjectManagerTreeCtrl::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropHighlight(nullptr);
    QTreeWidget::dragLeaveEvent(event);
}

void ProjectManagerTreeCtrl::dropEvent(QDropEvent* event)
{
    const Qt::DropAction action = dropAt(event->mimeData(), event->position().toPoint(), event->modifiers(), event->buttons());
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
    // A right-button drop from another program: its menu comes once the drop has ended.
    if (hasPendingDrop() && !m_dragging)
        QMetaObject::invokeMethod(this, &ProjectManagerTreeCtrl::showDragDropMenu, Qt::QueuedConnection);
}

Qt::DropAction ProjectManagerTreeCtrl::dropAt(const QMimeData* data, const QPoint& pos, Qt::KeyboardModifiers modifiers,
                                              Qt::MouseButtons buttons)
{
    // Worked out again at the drop position, which also sets the highlight that becomes the target
    // below, so a drop does not depend on an earlier move event.
    const Qt::DropAction action = dragOverAt(pos, modifiers);
    ProjectTreeItem* target = m_dropHighlight;
    const QStringList paths = localFiles(data);
    if (action == Qt::IgnoreAction || !target || paths.isEmpty()) {
        setDropHighlight(nullptr);
        return Qt::IgnoreAction;
    }
    if (m_rightDragging || (buttons & Qt::RightButton)) {
        // The highlight stays: the menu acts on it.
        m_pendingDrop = paths;
        m_pendingFromThisTree = m_dragging;
        // The user has not chosen yet, so Copy is reported: a source that removes its data after a
        // move then keeps it.
        return Qt::CopyAction;
    }
    // Cleared before the signal, while the local variable keeps the target, so a handler that
    // changes the tree finds no leftover highlight.
    setDropHighlight(nullptr);
    emit filesDropped(paths, target, action, m_dragging);
    return action;
}

// ---------------------------------------------------------------- label editing

void ProjectManagerTreeCtrl::editLabel(ProjectTreeItem* item)
{
    if (!item)
        return;
    scrollToItem(item);
    setCurrentItem(item);
    // Set before the editor opens, since closeEditor() is handed only the editor widget and learns
    // from this member which item was edited.
    m_editing = item;
    editItem(item, 0);
}

void ProjectManagerTreeCtrl::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The item and the text are taken before the base class call, which disposes of the editor and
    // may move on to another one.
    ProjectTreeItem* item = m_editing;
    m_editing = nullptr;
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        text = line->text();
    QTreeWidget::closeEditor(editor, hint);
    // The item is looked up in the live set in case it was deleted meanwhile; then no signal is
    // sent. Only the revert hint, which Escape gives, is reported as cancelled, so leaving the
    // editor in another way counts as an accepted name.
    if (item && m_live.contains(item))
        emit labelEditEnded(item, text, hint == QAbstractItemDelegate::RevertModelCache);
}
