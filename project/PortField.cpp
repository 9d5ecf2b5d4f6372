/*
 * Turns the text of a port field into a number, or logs one line and falls back to the caller's
 * default.
 */
#include "project/PortField.h"

#include "foundation/PortNumber.h"
#include "project/AdmXml.h"

int PortField::read(const QString& text, const QString& file, const QString& field, int defaultPort, QString* message)
{
    const QString trimmed = text.trimmed();
    // The first character has to be a digit, which refuses a sign: "+80" would convert, yet gives
    // the default. "80 a" fails in the conversion.
    bool ok = !trimmed.isEmpty() && trimmed[0].isDigit();
    // Read wide, so that a number past the int range is out of range rather than wrapped.
    const qlonglong value = ok ? trimmed.toLongLong(&ok, 10) : 0;
    if (ok && value >= PortNumber::Lowest && value <= PortNumber::Highest)
        return int(value);
    const QString told = QStringLiteral("%1: %2 \"%3\" is not a port (%4 to %5); the default %6 is used")
                             .arg(file, field, text)
                             .arg(PortNumber::Lowest)
                             .arg(PortNumber::Highest)
                             .arg(defaultPort);
    AdmXml::log("LoadFile", 1, told);
    if (message)
        *message = told;
    return defaultPort;
}
