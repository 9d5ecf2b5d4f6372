#pragma once

#include "project/AdmContainer.h"

#include <QSet>
#include <QStringList>
#include <QTreeWidget>

#include <functional>

class ProjectTreeItem;
class QMimeData;

// The tree of the project manager: extended selection, items that know their model object,
// expand buttons before children exist, the file list on the clipboard and in drags
// (text/uri-list), and the drop highlight over folder items.
class ProjectManagerTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit ProjectManagerTreeCtrl(QWidget* parent = nullptr);
    ~ProjectManagerTreeCtrl() override;

    // --- items and handles ---
    void registerItem(ProjectTreeItem* item);
    void forgetItem(ProjectTreeItem* item);
    // The live item of a handle the model stored; none for 0 or a handle whose item is gone.
    ProjectTreeItem* itemFromHandle(AdmTreeItem handle) const;
    static ProjectTreeItem* asItem(QTreeWidgetItem* item);
    ProjectTreeItem* rootItem() const;
    // Deletes the item and its subtree.
    void deleteItem(QTreeWidgetItem* item);
    void deleteChildren(QTreeWidgetItem* item);

    // --- selection in tree order ---
    QList<ProjectTreeItem*> selectedInOrder() const;
    ProjectTreeItem* firstSelected() const;
    int selectedCount() const;
    // Clears the selection, selects and reveals the item and focuses the tree.
    void selectOnly(QTreeWidgetItem* item);

    // --- expand buttons ---
    static void setHasChildren(QTreeWidgetItem* item, bool on);
    static bool hasChildrenMark(QTreeWidgetItem* item);
    // Collapses a folder item, discards its children, removes its expand button and gives
    // it its closed image.
    void resetFolderTreeItem(ProjectTreeItem* item, int closedImage);

    // --- label editing ---
    // Opens the label editor on the item; its end is reported by labelEditEnded.
    void editLabel(ProjectTreeItem* item);
    bool isEditingLabel() const { return m_editing != nullptr; }
    ProjectTreeItem* labelEditItem() const { return m_editing; }

    // --- clipboard ---
    // Puts the paths on the clipboard as a file list; cut marks them to be moved by Paste.
    void copyFilesToClipboard(const QStringList& paths, bool cut);
    // The local files the clipboard holds, empty without a file list.
    static QStringList clipboardFiles();
    // True while the clipboard still holds the list this tree cut.
    bool clipboardHoldsCutList() const;
    void clearCutState();

    // --- drag and drop ---
    // Tells whether an item takes dropped files (folder items do).
    void setDropFolderTest(std::function<bool(ProjectTreeItem*)> test) { m_isDropFolder = std::move(test); }
    // Paths of the items dragged out of this tree.
    void setDragPaths(std::function<QStringList()> paths) { m_dragPaths = std::move(paths); }
    ProjectTreeItem* dropHighlight() const { return m_dropHighlight; }
    void setDropHighlight(ProjectTreeItem* item);
    // The drop answer at a point (viewport coordinates): copy with Ctrl, move without,
    // none off a folder item; scrolls near the edges.
    Qt::DropAction dragOverAt(const QPoint& pos, Qt::KeyboardModifiers modifiers);
    static QStringList localFiles(const QMimeData* data);
    // A drop of file URLs at a point: what dropping does after the drag loop. A drop with the
    // right button (or ending a right-button drag of this tree) only keeps the files for the
    // drag-and-drop menu and answers "copy", so that no source deletes its files.
    Qt::DropAction dropAt(const QMimeData* data, const QPoint& pos, Qt::KeyboardModifiers modifiers,
                          Qt::MouseButtons buttons = Qt::LeftButton);
    bool hasPendingDrop() const { return !m_pendingDrop.isEmpty(); }
    // Shows the drag-and-drop menu ("Move here", "Copy here", "Cancel") at the cursor for the
    // kept drop while a folder item is drop-highlighted, and runs the choice.
    void showDragDropMenu();
    // One command of that menu: move or copy the kept files into the highlighted folder, or
    // drop them; either way the kept drop and the highlight are cleared.
    void OnDragDropCommand(int id);

signals:
    void deleteKeyPressed();
    void renameKeyPressed();
    // The label editor closed: its text, and whether it was cancelled (Escape).
    void labelEditEnded(ProjectTreeItem* item, const QString& text, bool cancelled);
    void enterKeyPressed();
    // Files dropped on a folder item; fromThisTree when they were dragged out of it.
    void filesDropped(const QStringList& paths, ProjectTreeItem* target, Qt::DropAction action, bool fromThisTree);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QStringList mimeTypes() const override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void runDrag(Qt::DropActions supportedActions, bool rightButton);
    void clearPendingDrop();

    QSet<const ProjectTreeItem*> m_live;
    bool m_dying = false;
    bool m_cut = false;
    QStringList m_cutPaths;
    bool m_dragging = false;
    // A right-button press that may become a drag; its context menu waits for the release.
    bool m_rightPressed = false;
    bool m_menuOnRelease = false;
    QPoint m_rightPressPos;
    bool m_rightDragging = false;
    QStringList m_pendingDrop;
    bool m_pendingFromThisTree = false;
    ProjectTreeItem* m_editing = nullptr;
    ProjectTreeItem* m_dropHighlight = nullptr;
    std::function<bool(ProjectTreeItem*)> m_isDropFolder;
    std::function<QStringList()> m_dragPaths;
};
