#pragma once

#include <QString>

class QWidget;

// The debugger's values for the editors' hovers, from the locals pane of a suspended
// program: the value pop-up of a dotted name found among the frame's variables.
class DebugValueSource
{
public:
    virtual ~DebugValueSource() = default;
    // Replaces the previous pop-up by the name's; false when no variable matches the name.
    virtual bool showValue(const QString& expression, QWidget* owner) = 0;
    // Closes the pop-up a hover showed, if any.
    virtual void closeValue() = 0;
};
