/*
 * Runs one in-place edit over a list row. StartEdit copies the row's text and removes the row; a
 * key or a loss of focus leads to EndEdit, which checks the text, puts it back at the remembered
 * index and closes the editor. m_ending and m_closed make this happen once, although hiding the
 * editor itself causes another focus loss. A refused text clears m_ending so that editing can end
 * later.
 */
#include "shell/kit/CLBEditorWnd.h"

#include "shell/kit/VemtoListBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>

CLBEditorWnd::CLBEditorWnd(VemtoListBox* list, int mode, bool entriesArePaths)
    : QLineEdit(list->viewport()), m_list(list), m_mode(mode), m_paths(entriesArePaths)
{
    hide();
}

CLBEditorWnd::~CLBEditorWnd() = default;

bool CLBEditorWnd::StartEdit(int index)
{
    if (!m_list || index < 0 || index >= m_list->count()) {
        closeEditor();
        return false;
    }
    // The index is kept because the row is about to go; EndEdit inserts at the same place.
    m_index = index;
    QListWidgetItem* item = m_list->item(index);
    setFrame(true);
    setGeometry(m_list->visualItemRect(item).adjusted(-1, -1, 1, 1));
    setFont(m_list->font());
    setText(item->text());
    show();
    setFocus(Qt::OtherFocusReason);
    selectAll();
    // The line comes back when editing ends.
    delete m_list->takeItem(index);
    return true;
}

bool CLBEditorWnd::CheckText(QString& text)
{
    return !m_paths || text.isEmpty() || QFileInfo::exists(text);
}

void CLBEditorWnd::EndEdit(bool accept)
{
    // Hiding the focused editor sends a focus-out while EndEdit is still running; this guard stops
    // a second insertion.
    if (m_ending || m_closed)
        return;
    m_ending = true;
    QString text = this->text().trimmed();
    if (!CheckText(text)) {
        resumeEditing();
        return;
    }
    VemtoListBox* list = m_list;
    if (list) {
        if (accept && !text.isEmpty()) {
            list->insertItem(m_index, text);
            list->SetCurSel(m_index);
        }
        list->setNoEditRunning(true);
    }
    // With an empty text, or with accept false, nothing was inserted, so the row taken out by
    // StartEdit stays gone.
    closeEditor();
    if (list)
        emit list->listChanged();
}

void CLBEditorWnd::resumeEditing()
{
    m_ending = false;
    setFocus(Qt::OtherFocusReason);
}

void CLBEditorWnd::closeEditor()
{
    if (m_closed)
        return;
    m_closed = true;
    hide();
    if (m_list)
        m_list->OnEditorClosed(this);
    // Deletion is deferred because this usually runs inside one of the editor's own event
    // handlers.
    deleteLater();
}

bool CLBEditorWnd::isCancelButton(QWidget* window)
{
    auto* button = qobject_cast<QAbstractButton*>(window);
    // The mnemonic mark is removed first, so "&Cancel" matches too.
    return button && QString(button->text()).remove(QLatin1Char('&')).compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0;
}

void CLBEditorWnd::OnFocusLost(QWidget* newFocus)
{
    // Cancel closes the dialog without the entry; any other window ends editing normally.
    if (newFocus && isCancelButton(newFocus)) {
        // The dialog is looked up first and closed last, after the editor has closed without
        // writing its text back.
        QWidget* dialog = newFocus->window();
        closeEditor();
        dialog->close();
        return;
    }
    EndEdit(true);
}

void CLBEditorWnd::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A popup such as the context menu takes the focus only for a while, so editing goes on.
    if (m_closed || m_ending || event->reason() == Qt::PopupFocusReason)
        return;
    OnFocusLost(QApplication::focusWidget());
}

void CLBEditorWnd::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // An empty text passes CheckText even in a path list, so Escape can end the edit, and the
        // row is dropped.
        clear();
        EndEdit(true);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndEdit(true);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

bool CLBEditorWnd::event(QEvent* event)
{
    // The editor wants every key: Tab does not move the focus, Escape and Enter do not reach
    // the dialog or a shortcut.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget::event would use Tab to move the focus before keyPressEvent saw it, so it is
        // handed over here.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    } else if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which
            // keyPressEvent then handles.
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}
