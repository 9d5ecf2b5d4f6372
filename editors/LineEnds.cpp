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
    if (mode != EolCr && mode != EolLf)
        return text;
    QByteArray out = text;
    out.replace("\r\n", mode == EolCr ? "\r" : "\n");
    return out;
}
