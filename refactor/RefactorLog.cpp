/*
 * Writes each progress text as one Info line under the AuxiliaryCoreLogic category.
 */
#include "refactor/RefactorLog.h"

#include "foundation/Log.h"

void refactorLog(const QString& text)
{
    LogLine(LogCategories::AuxiliaryCoreLogic, LogLevel::Info) << text;
}
