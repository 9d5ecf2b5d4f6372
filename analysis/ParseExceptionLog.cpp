/*
 * Rethrows the exception being handled to sort it by type, then logs its text as one error line.
 */
#include "analysis/ParseExceptionLog.h"

#include "foundation/Log.h"
#include "foundation/LogCategory.h"
#include "foundation/Throwable.h"

#include <exception>

void logCurrentParseException(const LogCategory& category)
{
    try {
        // Outside a handler this rethrow would call std::terminate.
        throw;
    } catch (const std::exception& e) {
        LogLine(category, LogLevel::Error) << "exception: " << e.what();
    } catch (const char* message) {
        LogLine(category, LogLevel::Error) << "exception: " << (message ? message : "");
    } catch (Throwable* t) {
        LogLine(category, LogLevel::Error) << "exception: " << (t ? t->toString().toCString() : QString());
        // Thrown by pointer, so it is freed here, after its text was read.
        delete t;
    } catch (...) {
        LogLine(category, LogLevel::Error) << "exception: unknown";
    }
}
