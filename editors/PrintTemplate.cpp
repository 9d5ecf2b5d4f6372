/*
 * Expands a print template in two stages. The template's own codes are replaced first while date
 * codes are copied through, then strftime runs over the whole result. Inserted text therefore has
 * its percent signs doubled in between: a path "a%d" becomes "a%%d" and prints as "a%d".
 */
#include "editors/PrintTemplate.h"

#include <QByteArray>

#include <ctime>
#include <vector>

namespace {

// The list holds "%" too, so a "%%" in the template passes and prints as one percent sign.
bool isDateCode(QChar c)
{
    static const QString codes = QStringLiteral("%ABHIMSUWXYZabcdjmpwxyz");
    return codes.contains(c);
}

// Inserted text goes through the date formatting as itself.
QString escaped(const QString& text)
{
    QString out = text;
    return out.replace(QLatin1Char('%'), QLatin1String("%%"));
}

QString formatDate(const QString& text, const QDateTime& now)
{
    const QDate date = now.date();
    const QTime time = now.time();
    std::tm tm{};
    // The tm fields count years from 1900 and months from 0: March 2024 is 124 and 2. Qt's Sunday,
    // 7, becomes 0.
    tm.tm_year = date.year() - 1900;
    tm.tm_mon = date.month() - 1;
    tm.tm_mday = date.day();
    tm.tm_hour = time.hour();
    tm.tm_min = time.minute();
    tm.tm_sec = time.second();
    tm.tm_wday = date.dayOfWeek() % 7;
    tm.tm_yday = date.dayOfYear() - 1;
    tm.tm_isdst = -1;
    const QByteArray format = text.toUtf8();
    // Room for every code to grow; an empty result of a non-empty format means too little.
    for (size_t size = size_t(format.size()) * 4 + 128; size < (1u << 20); size *= 4) {
        // A format of 10 bytes starts with 168 bytes, then tries 672.
        std::vector<char> buffer(size);
        const size_t written = std::strftime(buffer.data(), size, format.constData(), &tm);
        if (written > 0 || format.isEmpty())
            return QString::fromUtf8(buffer.data(), qsizetype(written));
    }
    return text;
}

} // namespace

QString ExpandPrintTemplate(const QString& text, int page, const QString& path, const QString& title, const QDateTime& now)
{
    if (text.isEmpty())
        return QString();
    QString out;
    out.reserve(text.size() + path.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        // A "%" at the very end gives a null code and so returns the template unchanged.
        const QChar code = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (code == QLatin1Char('P'))
            out += escaped(QString::number(page));
        else if (code == QLatin1Char('f'))
            out += escaped(path.isEmpty() ? title : path);
        else if (code == QLatin1Char('n'))
            out += escaped(title);
        else if (!code.isNull() && isDateCode(code))
            out += c, out += code;
        else
            return text;
        ++i;
    }
    return formatDate(out, now);
}
