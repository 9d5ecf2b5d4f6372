#pragma once

#include <QByteArray>

// Escapes text for XML and XHTML attribute values and element content.
inline QByteArray markupEscaped(const QByteArray& text)
{
    QByteArray out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}
