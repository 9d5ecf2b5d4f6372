/*
 * Builds the debugger's status line from the session status, the host and the port.
 */
#include "rundebug/ui/DebugStatusText.h"

#include "shell/kit/StringTable.h"

#include "resources/ResourceIds.h"

QString debugStatusText(DebugShell::Status status, const QString& host, int port)
{
    // Ended returns before host and port are read; any other status counts as connected.
    if (status == DebugShell::Status::Ended)
        return LoadResourceString(StringIds::DebuggerNotConnected);
    QString text = FormatResourceString(StringIds::DebuggerConnectedTo, {host, QString::number(port)});
    if (status == DebugShell::Status::Suspended)
        text += QStringLiteral(" (") + LoadResourceString(StringIds::DebuggeeSuspended) + u')';
    return text;
}
