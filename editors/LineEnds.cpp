/*
 * Names line-end modes and rewrites the line ends of a byte text; the input is left as it is and a
 * new array returned.
 */
#include "editors/LineEnds.h"

QString LineEndName(int mode)
{
    switch (mode) {
    case EolCrLf: return QStringLiteral("Dos");
    case EolCr: return QStringLiteral("Mac");
    case EolLf: return QStringLiteral("UNIX");
    default: return QString();
    }
}

QByteArray ConvertLineEnds(const QByteArray& text, int mode)
{
    // Unknown modes return the text unchanged too, whereas ConvertAllLineEnds treats them as
    // "\r\n".
    if (mode != EolCr && mode != EolLf)
        return text;
    QByteArray out = text;
    // Only pairs are replaced; a lone "\r" or "\n" stays.
    out.replace("\r\n", mode == EolCr ? "\r" : "\n");
    return out;
}

QByteArray ConvertAllLineEnds(const QByteArray& text, int mode)
{
    const QByteArray end = mode == EolCr ? QByteArrayLiteral("\r") : mode == EolLf ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r\n");
    QByteArray out;
    out.reserve(text.size() + text.size() / 16);
    const char* p = text.constData();
    const char* const stop = p + text.size();
    while (p < stop) {
        const char* run = p;
        while (p < stop && *p != '\r' && *p != '\n')
            ++p;
        out.append(run, p - run);
        if (p == stop)
            break;
        // A pair counts as one line end, so "a\r\nb\rc" in mode 2 becomes "a\nb\nc", while "\r\r"
        // stays two ends. The bounds test comes before the look at the next byte.
        p += (*p == '\r' && p + 1 < stop && p[1] == '\n') ? 2 : 1;
        out.append(end);
    }
    return out;
}
