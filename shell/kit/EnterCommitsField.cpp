/*
 * Runs a callback when Return or Enter is pressed in a field and swallows that key, while other
 * events pass on.
 */
#include "shell/kit/EnterCommitsField.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

EnterCommitsField::EnterCommitsField(QWidget* field, std::function<void()> commit) : QObject(field), m_commit(std::move(commit)) {}

void EnterCommitsField::install(QWidget* field, std::function<void()> commit)
{
    // Parented to the field, so eventFilter finds the combo through parent() even when the watched
    // object is its line edit.
    auto* filter = new EnterCommitsField(field, std::move(commit));
    field->installEventFilter(filter);
    // A combo has a line edit only while editable, so make it editable before installing.
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
}

bool EnterCommitsField::isEnterPress(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool EnterCommitsField::eventFilter(QObject* watched, QEvent* event)
{
    if (!isEnterPress(event))
        return QObject::eventFilter(watched, event);
    // An open drop-down list takes its own Enter (it chooses the line).
    if (auto* combo = qobject_cast<QComboBox*>(parent()); combo && combo->view() && combo->view()->isVisible())
        return QObject::eventFilter(watched, event);
    // With an empty callback the key is still swallowed.
    if (m_commit)
        m_commit();
    return true;
}
