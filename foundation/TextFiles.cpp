/*
 * Reads and writes whole text files in a given code page and offers small independent helpers for
 * command lines, names, colours, numbers and time. The functions share no state. The two file
 * functions return a byte count, or -1 on failure.
 */
#include "foundation/TextFiles.h"

#include "foundation/FileUtils.h"
#include "foundation/RegularFile.h"
#include "foundation/TextConversions.h"

#include <QDateTime>
#include <QStringDecoder>

qint64 ReadTextFile(const QString& path, QString& out, int codePage, QString* error)
{
    // On failure out keeps its previous content.
    const std::optional<QByteArray> read = RegularFile::readWhole(path, error);
    if (!read)
        return -1;
    const QByteArray& bytes = *read;
    // A UTF-8 byte-order mark stays as the first character: the editors recognise the
    // encoding by it and write it back.
    const bool utf8 = codePage == CodePageUtf8 || (codePage >= CodePageAnsi && codePage <= 3);
    // Pages 0 to 3 are UTF-8 aliases in the conversion functions too. They must be caught here,
    // because MultiByteToCString would drop the mark.
    if (utf8)
        out = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom).decode(bytes);
    else
        out = MultiByteToCString(bytes.constData(), int(bytes.size()), codePage);
    // Counts the file's bytes, not characters; an empty file gives 0, which is a success.
    return bytes.size();
}

qint64 WriteTextFile(const QString& path, const QString& text, int codePage, QString* error)
{
    // The whole text is encoded in memory before the file is touched.
    const std::string encoded = CStringToCodePage(text, codePage);
    const QByteArray bytes(encoded.data(), qsizetype(encoded.size()));
    if (!writeFileAtomically(path, bytes, error))
        return -1;
    return bytes.size();
}

// Splits at spaces, with quotes holding an argument together: a "b c" d gives a, b c and d. A
// quote counts only at the start of an argument, and "" gives an empty one. Text beyond
// maxArguments is dropped.
QStringList SplitCommandLine(const QString& text, int maxArguments)
{
    QStringList arguments;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (arguments.size() < maxArguments) {
        while (i < size && text.at(i) == QLatin1Char(' '))
            ++i;
        if (i >= size)
            break;
        qsizetype end;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            end = text.indexOf(QLatin1Char('"'), i);
        } else {
            end = text.indexOf(QLatin1Char(' '), i);
        }
        // No closing delimiter: the rest is the last argument, including any spaces after an
        // unclosed quote.
        if (end < 0) {
            arguments.append(text.mid(i));
            break;
        }
        arguments.append(text.mid(i, end - i));
        // Steps over the delimiter, so text directly after a closing quote starts a new argument.
        i = end + 1;
    }
    return arguments;
}

QString QuoteString(const QString& text, QChar character)
{
    return character + text + character;
}

QString GetSimpleName(const QString& dottedName)
{
    const qsizetype dot = dottedName.lastIndexOf(QLatin1Char('.'));
    // "a.b.C" gives "C"; a trailing dot gives an empty name.
    return dot < 0 ? dottedName : dottedName.mid(dot + 1);
}

ColorRef HtmlToColor(const QString& text)
{
    if (!text.startsWith(QLatin1Char('#')))
        return 0;
    quint32 value = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        // "#FF8000" builds 0xFF8000, split below into red 255, green 128 and blue 0. The first
        // character that is no hex digit ends the number.
        value = (value << 4) | quint32(digit);
    }
    return MakeColorRef(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

void ColorToHtml(ColorRef color, QByteArray& out)
{
    out += ColorToHtml(color).toLatin1();
}

QString ColorToHtml(ColorRef color)
{
    // Each part is padded to two lower-case digits, so 255, 128, 0 gives "#ff8000", which
    // HtmlToColor reads back.
    return QStringLiteral("#%1%2%3")
        .arg(ColorRed(color), 2, 16, QLatin1Char('0'))
        .arg(ColorGreen(color), 2, 16, QLatin1Char('0'))
        .arg(ColorBlue(color), 2, 16, QLatin1Char('0'));
}

QString UInt64ToString(quint64 n)
{
    return QString::number(n);
}

qint64 GetCurrentDateTime()
{
    // Whole seconds since the start of 1970 in UTC, independent of the local time zone.
    return QDateTime::currentSecsSinceEpoch();
}
