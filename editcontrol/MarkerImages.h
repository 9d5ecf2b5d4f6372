#pragma once

#include <QColor>
#include <QImage>

#include <map>

class QsciScintillaBase;

// Marker symbols the control draws as pictures in the marker's colours: the box-plus with a
// connecting line below (28) or above (29). Pictures are redrawn when a colour changes.
class MarkerImages
{
public:
    explicit MarkerImages(QsciScintillaBase& editor) : m_editor(editor) {}

    static bool drawnHere(int symbol);
    // SCI_MARKERDEFINE with one of the symbols drawn here.
    void define(int marker, int symbol);
    // SCI_MARKERSETFORE / SCI_MARKERSETBACK (0xBBGGRR): true when the marker is one of ours (redrawn).
    bool setFore(int marker, long colour);
    bool setBack(int marker, long colour);
    // Forgets a marker defined with a stock symbol again.
    void forget(int marker) { m_markers.erase(marker); }
    // The picture of a symbol (also used by the tests).
    static QImage draw(int symbol, QColor fore, QColor back, int width, int height);

private:
    struct Marker {
        int symbol = 0;
        QColor fore = Qt::black;
        QColor back = Qt::white;
    };
    void render(int marker);

    QsciScintillaBase& m_editor;
    std::map<int, Marker> m_markers;
};
