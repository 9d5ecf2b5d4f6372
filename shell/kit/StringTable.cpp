/*
 * Turns numeric ids into display text. A lookup tries the replaceable language texts first, under
 * a mutex, then a built-in table that is filled once and not changed afterwards, so it is read
 * without the lock. Formatting finds its format string by the same lookup and expands the percent
 * sequences in one pass, so a percent sign inside an insert is not expanded again.
 */
#include "shell/kit/StringTable.h"

#include <mutex>

namespace {

struct Entry
{
    int id;
    const char16_t* text;
};

const Entry kStrings[] = {
#include "resources/Strings.inc"
};

const QHash<int, QString>& builtInTable()
{
    // Filled on the first call; C++ makes this initialisation safe when several threads arrive
    // together. If an id occurs twice, the later entry wins.
    static const QHash<int, QString> table = [] {
        QHash<int, QString> t;
        for (const Entry& e : kStrings)
            t.insert(e.id, QString::fromUtf16(e.text));
        return t;
    }();
    return table;
}

// The language texts are replaced at start-up and by the language menu while worker
// threads may read texts, so they are guarded.
std::mutex g_languageMutex; // a standard lock: the thread checker sees it hand the texts over
QHash<int, QString> g_languageTexts;

} // namespace

QString StringTable::builtIn(int id)
{
    return builtInTable().value(id);
}

bool StringTable::hasBuiltIn(int id)
{
    return builtInTable().contains(id);
}

void StringTable::setLanguageTexts(const QHash<int, QString>& texts)
{
    std::lock_guard<std::mutex> lock(g_languageMutex);
    g_languageTexts = texts;
}

void StringTable::clearLanguageTexts()
{
    std::lock_guard<std::mutex> lock(g_languageMutex);
    g_languageTexts.clear();
}

static bool lookup(int id, QString& text)
{
    {
        std::lock_guard<std::mutex> lock(g_languageMutex);
        auto it = g_languageTexts.constFind(id);
        if (it != g_languageTexts.constEnd()) {
            // Copied while the lock is held, because replacing or clearing the texts would
            // invalidate the iterator.
            text = *it;
            return true;
        }
    }
    auto it = builtInTable().constFind(id);
    if (it == builtInTable().constEnd())
        return false;
    text = *it;
    return true;
}

QString LoadResourceString(int id)
{
    QString text;
    if (!lookup(id, text))
        return QStringLiteral("???");
    return text;
}

QString FormatResourceString(int id, const QStringList& inserts)
{
    QString format;
    if (!lookup(id, format))
        return QStringLiteral("???");
    return FormatText(format, inserts);
}

QString FormatText(const QString& format, const QStringList& inserts)
{
    QString out;
    out.reserve(format.size() + 32);
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%') || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar d = format.at(i + 1);
        // Tested before the general digit case, so "%05" also ends the text here.
        if (d == QLatin1Char('0'))
            return out;
        if (d.isDigit()) {
            qsizetype j = i + 1;
            int number = 0;
            // Reads at most two digits: "%123" is insert 12 followed by a plain "3".
            while (j < n && format.at(j).isDigit() && j < i + 3) {
                number = number * 10 + format.at(j).digitValue();
                ++j;
            }
            // An optional "!printf-format!" after the number.
            qsizetype end = j;
            if (j < n && format.at(j) == QLatin1Char('!')) {
                const qsizetype close = format.indexOf(QLatin1Char('!'), j + 1);
                // Without a closing "!", indexOf gives -1 and end stays at j, so the "!" is output
                // as ordinary text.
                if (close > j)
                    end = close + 1;
            }
            if (number >= 1 && number <= inserts.size()) {
                out += inserts.at(number - 1);
                // One short of end, because the loop's own ++i then steps onto the next unread
                // character.
                i = end - 1;
            } else {
                out += format.mid(i, end - i);
                i = end - 1;
            }
            continue;
        }
        switch (d.unicode()) {
        case '%': out += QLatin1Char('%'); break;
        case 'n': out += QStringLiteral("\r\n"); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case '.': out += QLatin1Char('.'); break;
        case '!': out += QLatin1Char('!'); break;
        default:
            out += c;
            out += d;
            break;
        }
        ++i;
    }
    return out;
}
