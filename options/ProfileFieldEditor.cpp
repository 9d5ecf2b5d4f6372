/*
 * Fills dialog controls from strings, looking each one up by its registered key and then choosing
 * the way to set it by widget class. The result is false for an unknown key, an unsupported
 * widget, or a fixed combo box that lacks the text.
 */
#include "options/ProfileFieldEditor.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

bool ProfileFieldEditor::setField(const QString& key, const QString& value)
{
    QWidget* control = m_fields.value(key);
    return control && setControlValue(control, value);
}

bool ProfileFieldEditor::setControlValue(QWidget* control, const QString& value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
        return true;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        text->setPlainText(value);
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        const bool want = value == QLatin1String("1");
        // A click, unlike setChecked, also emits clicked, so the handlers of the dialog run.
        if (button->isChecked() != want)
            button->click();
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const int index = combo->findText(value);
        if (combo->isEditable())
            combo->setEditText(value);
        else if (index >= 0)
            combo->setCurrentIndex(index);
        else
            return false;
        if (index >= 0)
            combo->setCurrentIndex(index);
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(control)) {
        list->clear();
        // Splitting an empty string would give one empty item; "a|b" gives two rows.
        if (!value.isEmpty())
            list->addItems(value.split(QLatin1Char('|')));
        return true;
    }
    return false;
}
