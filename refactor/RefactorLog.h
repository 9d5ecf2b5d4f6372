#pragma once

#include <QString>

// A progress line of the refactorings in the program log.
void refactorLog(const QString& text);
