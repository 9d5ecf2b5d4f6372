#pragma once

#include <QLineEdit>
#include <QPointer>

class VemtoListBox;

// The in-place editor over one line of a VemtoListBox. The line leaves the list while it is
// edited and comes back (trimmed) when editing ends; an empty text removes it. Escape empties
// the text, Tab and Enter end editing, and so does losing the focus.
class CLBEditorWnd : public QLineEdit
{
    Q_OBJECT
public:
    CLBEditorWnd(VemtoListBox* list, int mode, bool entriesArePaths);
    ~CLBEditorWnd() override;

    // False (and the editor gone) when the index is not a line of the list.
    bool StartEdit(int index);
    // Ends editing once; a path list keeps editing while the text names nothing that exists.
    virtual void EndEdit(bool accept = true);

    int mode() const { return m_mode; }
    int editedIndex() const { return m_index; }
    VemtoListBox* list() const { return m_list; }

protected:
    // Whether the text may go back into the list (it may be rewritten).
    virtual bool CheckText(QString& text);
    // The focus went to another window (or none).
    virtual void OnFocusLost(QWidget* newFocus);
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    // Hides the editor, tells the list and deletes it later.
    void closeEditor();
    // Keeps editing after a refused text.
    void resumeEditing();
    bool entriesArePaths() const { return m_paths; }
    static bool isCancelButton(QWidget* window);

    bool m_ending = false;

private:
    QPointer<VemtoListBox> m_list;
    int m_index = -1;
    int m_mode;
    bool m_paths;
    bool m_closed = false;
};
