/*
 * Parses a typed integer, checks it against inclusive limits and warns at the first check that
 * fails.
 */
#include "shell/kit/IntegerEntry.h"

#include "shell/kit/PromptService.h"

#include <limits>

bool IntegerEntry::read(const QString& text, int low, int high, int& value)
{
    bool isInteger = false;
    // toInt also fails on an empty text and past int's range: 3000000000 gets the integer message,
    // not the limits one.
    const int typed = text.trimmed().toInt(&isInteger);
    if (!isInteger) {
        PromptService::messageBox(QStringLiteral("Please enter an integer."), PromptService::MB_OK | PromptService::MB_ICONWARNING);
        return false;
    }
    if (!withinLimits(typed, low, high))
        return false;
    value = typed;
    return true;
}

bool IntegerEntry::read(const QString& text, int& value)
{
    // With int's whole range as limits, withinLimits cannot refuse a parsed number.
    return read(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
}

bool IntegerEntry::withinLimits(int typed, int low, int high)
{
    if (typed >= low && typed <= high)
        return true;
    PromptService::messageBox(QStringLiteral("Please enter an integer between %1 and %2.").arg(low).arg(high),
                              PromptService::MB_OK | PromptService::MB_ICONWARNING);
    return false;
}
