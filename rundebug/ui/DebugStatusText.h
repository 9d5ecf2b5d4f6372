#pragma once

#include "rundebug/session/DebugRoles.h"

// The debugger status pane's text: "Connected to: host:port", the same with " (Suspended)",
// or "Connected to: -".
QString debugStatusText(DebugShell::Status status, const QString& host, int port);
