/*
 * Judges a name by its text alone, refusing embedded null characters too.
 */
#include "projectui/NewNameCheck.h"

bool IsAcceptableNewName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'))
        && !name.contains(QChar(0));
}
