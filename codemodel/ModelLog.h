#pragma once

#include "foundation/LogCategory.h"

#include <QString>

// Log levels of the code model's log lines.
enum ModelLogLevel { LogLevelError = 0, LogLevelWarning = 1, LogLevelPlain = 2 };

// Writes one line of the code model to the program log under its category; errors and
// warnings also reach the standard error stream.
void modelLog(const LogCategory& category, ModelLogLevel level, const QString& text);
