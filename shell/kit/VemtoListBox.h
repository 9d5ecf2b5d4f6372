#pragma once

#include "resources/ResourceIds.h"

#include <QListWidget>
#include <QPointer>

class CLBEditorWnd;
class QMenu;

// An editable list of entries (often paths) with an in-place editor over a line and a
// context menu to add, create, browse and copy entries. listChanged() is emitted whenever an
// edit ended (the owner's "list changed" message).
class VemtoListBox : public QListWidget
{
    Q_OBJECT
public:
    enum { IDM_MENU = KitIds::ListBoxMenu, WM_LIST_CHANGED = KitIds::ListChangedMessage };

    explicit VemtoListBox(QWidget* parent = nullptr);
    ~VemtoListBox() override;

    void MoveSelectedUp();
    void MoveSelectedDown();
    void DeleteSelected();
    QString GetItemText(int index) const;
    int GetCurSel() const;
    void SetCurSel(int index);

    // Adds the text as the last line and, when no edit runs, opens an editor on it.
    virtual void AddAndEdit(const QString& text, int mode);
    // The editor is closing: forget it.
    virtual void OnEditorClosed(CLBEditorWnd* editor);

    CLBEditorWnd* activeEditor() const { return m_editor; }
    bool noEditRunning() const { return m_noEditRunning; }
    void setNoEditRunning(bool on) { m_noEditRunning = on; }
    bool entriesArePaths() const { return m_paths; }
    void setEntriesArePaths(bool on) { m_paths = on; }

    // The context menu's commands (36180 to 36183); false for other ids.
    bool OnCommand(int id);
    // The context menu with its items enabled for the current selection.
    QMenu* createContextMenu(QWidget* parent);

signals:
    void listChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void setActiveEditor(CLBEditorWnd* editor) { m_editor = editor; }
    virtual void OnAdd();
    virtual void OnNew();

private:
    friend class CLBEditorWnd;
    QPointer<CLBEditorWnd> m_editor;
    bool m_noEditRunning = true;
    bool m_paths = false;
};
