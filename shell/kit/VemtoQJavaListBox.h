#pragma once

#include "shell/kit/ClassPathPageRole.h"
#include "shell/kit/VemtoListBox.h"

// The list of source folders or class-path entries of the project, JDK and server pages:
// every entry typed in place is checked (valid path, no overlap with the list's entries)
// before it is accepted.
class VemtoQJavaListBox : public VemtoListBox
{
    Q_OBJECT
public:
    // Editor modes.
    enum Mode { ClassPathEntry = 0, SourceFolder = 1 };

    explicit VemtoQJavaListBox(QWidget* parent = nullptr);

    void AddAndEdit(const QString& text, int mode) override;
    // Shows the context menu at a global point while no edit runs, on the owning pages only.
    // The menu shown, or none.
    QMenu* ShowContextMenu(const QPoint& globalPoint);
    void NewEntry();
    void AddFolder();

    // The kind the nearest owning page declares; OtherPage when none does.
    ClassPathPageRole::Kind pageKind() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void OnAdd() override { AddFolder(); }
    void OnNew() override { NewEntry(); }
};
