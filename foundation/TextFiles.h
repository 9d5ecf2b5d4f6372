#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Whole text files in a code page, command-line splitting and small text conversions.

// Code pages are the numbers of TextConversions.h (65001 and 0 are UTF-8).

// Reads the whole file and decodes it from the code page into out (a byte-order mark
// is kept as the first character). Returns the number of bytes read, or -1 when the
// file cannot be opened or read; out is then left unchanged and error (when given)
// receives the file error's text.
qint64 ReadTextFile(const QString& path, QString& out, int codePage, QString* error = nullptr);

// Encodes the text in the code page (no byte-order mark) and writes it atomically,
// replacing the file. Returns the number of bytes written (0 for an empty text), or -1
// on failure, when the old file stays whole and error (when given) gets the reason.
qint64 WriteTextFile(const QString& path, const QString& text, int codePage, QString* error = nullptr);

// Splits a command line into arguments: blanks separate them, a double-quoted part is
// one argument without its quotes (blanks kept). At most maxArguments are returned;
// the rest of the text is dropped.
QStringList SplitCommandLine(const QString& text, int maxArguments = 100);

// character + text + character.
QString QuoteString(const QString& text, QChar character);

// The part after the last ".", or the whole name when it has none.
QString GetSimpleName(const QString& dottedName);

// A colour in the settings' layout 0x00BBGGRR.
using ColorRef = quint32;
constexpr ColorRef MakeColorRef(int red, int green, int blue)
{
    return ColorRef(red & 0xff) | (ColorRef(green & 0xff) << 8) | (ColorRef(blue & 0xff) << 16);
}
constexpr int ColorRed(ColorRef c) { return int(c & 0xff); }
constexpr int ColorGreen(ColorRef c) { return int((c >> 8) & 0xff); }
constexpr int ColorBlue(ColorRef c) { return int((c >> 16) & 0xff); }

// "#RRGGBB" (hexadecimal) to a colour. Text that does not start with "#" and a
// hexadecimal digit gives black; extra digits beyond six keep the low 24 bits.
ColorRef HtmlToColor(const QString& text);

// Appends "#rrggbb" (lower-case hexadecimal) to out.
void ColorToHtml(ColorRef color, QByteArray& out);
QString ColorToHtml(ColorRef color);

// Decimal digits of n ("0" for zero).
QString UInt64ToString(quint64 n);

// The time now in seconds since the epoch, to the second; comparable with file
// modification times.
qint64 GetCurrentDateTime();
