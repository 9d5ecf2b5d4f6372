#pragma once

#include <QHash>
#include <QString>

class QWidget;

// A profile editor whose controls can be filled by name, as a user would type or click
// them ("name", "home", "cp", "docs", "custom", "command"...): the profile tool and the
// tests drive the real dialogs through it.
class ProfileFieldEditor
{
public:
    virtual ~ProfileFieldEditor() = default;
    // False when the editor has no field of that name.
    bool setField(const QString& key, const QString& value);

    // Sets one control: a line or text edit takes the text, a check box or radio button is
    // clicked when its state differs from "1"/"0", a combo box takes the text, a list takes
    // one line per "|"-separated item.
    static bool setControlValue(QWidget* control, const QString& value);

protected:
    void addField(const QString& key, QWidget* control) { m_fields.insert(key, control); }

private:
    QHash<QString, QWidget*> m_fields;
};
