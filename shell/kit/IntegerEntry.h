#pragma once

#include <QString>

// A number typed into a dialog field, checked as every number field of the dialogs is: a text
// that is no integer gets "Please enter an integer.", one outside the field's limits "Please
// enter an integer between LOW and HIGH." (warning icon). Either way the value is left alone
// and the answer is false.
class IntegerEntry {
public:
    static bool read(const QString& text, int low, int high, int& value);
    // Without limits: any integer.
    static bool read(const QString& text, int& value);
    // Only the limits (the text was an integer already).
    static bool withinLimits(int typed, int low, int high);
};
