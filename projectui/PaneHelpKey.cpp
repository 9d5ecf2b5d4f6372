/*
 * Claims an unmodified F1 at the shortcut stage and opens help at the key press.
 */
#include "projectui/PaneHelpKey.h"

#include "shell/kit/VemtoDialog.h"

#include <QKeyEvent>

bool HandlePaneHelpKey(QEvent* event, const QString& topic)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    // Accepting the ShortcutOverride makes Qt deliver F1 as a key press instead of triggering a
    // shortcut; opening only then avoids doing it twice.
    event->accept();
    if (event->type() == QEvent::KeyPress)
        VemtoDialog::openHelpTopic(topic);
    return true;
}
