#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// A colour value as the settings keep it: 0x00BBGGRR.
using AdmColor = std::uint32_t;
constexpr AdmColor admRgb(int r, int g, int b) { return AdmColor(r) | (AdmColor(g) << 8) | (AdmColor(b) << 16); }
// "#rrggbb" with lower-case digits.
QString ColorToHtml(AdmColor color);
// "#rrggbb" (the text after "#" as one hexadecimal number) to a colour.
AdmColor HtmlToColor(const QString& text);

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
