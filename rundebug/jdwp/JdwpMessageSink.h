#pragma once

#include <QString>

namespace jdwp {

// Where the engine's error messages go: the user interface shows them in a message box
// with the error icon; without a sink they go to the program's warning output.
class JdwpMessageSink
{
public:
    virtual ~JdwpMessageSink() = default;
    virtual void showError(const QString& text) = 0;
};

} // namespace jdwp
