#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Enter (Return or the keypad's Enter) in a field of a dialog ends the entry in that field:
// the field's commit runs and the key goes no further, so that it does not press the dialog's
// default button (which would close the dialog and send the keys typed next elsewhere).
// Installed on the field and on its inner line edit, if any; owned by the field.
class EnterCommitsField : public QObject
{
public:
    static void install(QWidget* field, std::function<void()> commit);
    // Whether the event is a press of Return or Enter.
    static bool isEnterPress(const QEvent* event);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EnterCommitsField(QWidget* field, std::function<void()> commit);
    std::function<void()> m_commit;
};
