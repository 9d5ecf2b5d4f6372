#pragma once

#include <QString>

class QEvent;

// F1 in a pane (or any of its controls) opens the pane's help topic. True when the event
// was the F1 key and has been answered.
bool HandlePaneHelpKey(QEvent* event, const QString& topic);
