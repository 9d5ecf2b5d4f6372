#pragma once

#include <QByteArray>

// The XML vocabulary of lines, runs and spaces for a styled document, declared as UTF-8
// (the document's bytes are written as they are).
class XmlWriter
{
public:
    struct Options {
        bool collapseSpaces = true; // "export.xml.collapse.spaces" exactly 1
        bool collapseLines = true;  // "export.xml.collapse.lines" exactly 1
        int tabSize = 4;            // "tabsize", 4 when 0
        QByteArray fileName;
    };
    static QByteArray write(const Options& options, const QByteArray& text, const QByteArray& styles);
};
