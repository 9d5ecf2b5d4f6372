#pragma once

// Conversions between the framework's wide text (QString), UTF-8 and other code pages,
// used by every XML reader and writer, the log and the parsers' input.
//
// Code pages keep their Windows numbers because stored settings and callers pass them:
// 65001 is UTF-8, and so is 0 (the "ANSI" code page of this platform) and the other
// system aliases 1-3; UTF-16/32 and Latin-1 go through QStringConverter, every other
// page through iconv ("CP" + number, or its table name). An unknown page falls back to
// UTF-8. Conversions never fail: what cannot be decoded becomes U+FFFD, what cannot be
// encoded becomes '?'.

#include <QString>

#include <string>

inline constexpr int CodePageAnsi = 0;
inline constexpr int CodePageUtf8 = 65001;

QString CStringFromUtf8(const char* utf8);
QString Utf8BytesToCString(const char* bytes, int count);
// unitCount (optional) receives the number of UTF-16 code units of the result.
QString MultiByteToCString(const char* bytes, int count, int codePage, int* unitCount = nullptr);
QString Utf8ToCString(const char* utf8);
QString CharsToCString(const char* bytes, int codePage);
QString StdStringToCString(const std::string& bytes, int codePage);

std::string CStringToUtf8(const QString& text);
// byteLength (optional) receives the number of bytes of the result.
std::string CStringToCodePage(const QString& text, int codePage, int* byteLength = nullptr);
std::string CStringToStdString(const QString& text, int codePage);

std::string IntToStdString(int value);
