#pragma once

#include <QByteArray>
#include <QString>

#include "foundation/TextFiles.h"

// A colour value as the settings keep it: 0x00BBGGRR, written "#rrggbb" (ColorToHtml/HtmlToColor).
using AdmColor = ColorRef;
constexpr AdmColor admRgb(int r, int g, int b) { return MakeColorRef(r, g, b); }

// One text style of an editor language.
class EditorTextStyle {
public:
    EditorTextStyle(AdmColor fore, AdmColor back, const QByteArray& face, bool bold, bool italic, bool underline,
                    bool exported);

    int styleNumber = -1;
    QByteArray key;
    QString name;
    bool exported;
    AdmColor fore;
    AdmColor back;
    int size = 11;
    QByteArray face;
    bool bold;
    bool italic;
    bool underline;

    bool operator==(const EditorTextStyle&) const = default;
};
