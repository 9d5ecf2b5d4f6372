/*
 * Passes the level on by number, so both enums must agree.
 */
#include "codemodel/ModelLog.h"

#include "foundation/Log.h"

void modelLog(const LogCategory& category, ModelLogLevel level, const QString& text)
{
    QLOG_AT(category, static_cast<LogLevel>(level)) << text;
}
