#pragma once

#include "refactor/PreviewTree.h"

#include <QTreeWidget>

class Change;
class FileChange;
class TextChange;

// The preview's change list: a tree whose items render simple markup ("<b>", "<s>") and carry
// a check box that switches their change on and off. A file's row and its change rows agree:
// ticking the file ticks them all, and the file's box shows whether all, some or none of them
// are ticked. Item data is the change object.
class PanRefactorChange : public QTreeWidget
{
    Q_OBJECT
public:
    explicit PanRefactorChange(QWidget* parent = nullptr);

    // Refills the tree from the preview's items; the check boxes show each change's state.
    void Fill(const std::vector<PreviewItem>& items);
    void clearItems();
    bool isFilling() const { return filling; }

    static Change* changeOf(const QTreeWidgetItem* item);
    // The file change whose text the item shows (a child: its file's).
    static FileChange* fileOf(const QTreeWidgetItem* item);

signals:
    // The user ticked or unticked a row (a file's row ticks or unticks its changes with it).
    void ticksChanged();
    // The selected item's file and, for a change item, the change.
    void fileSelected(FileChange* file, TextChange* change);
    void itemOpened(FileChange* file, TextChange* change);

private:
    bool filling = false;
};
