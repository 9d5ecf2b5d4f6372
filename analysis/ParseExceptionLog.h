#pragma once

// The log line of an exception that ends a parse of any kind of source file: called from a
// catch-all handler, it names what was thrown ("exception: " and its text).

class LogCategory;

void logCurrentParseException(const LogCategory& category);
