#pragma once

#include <Qsci/qsciprinter.h>

#include <QMarginsF>
#include <QString>

#include <array>

class QPainter;

// Prints an editor's text with the page margins and the header and footer bands of the
// settings: each band has a left, a centre and a right section with a template, a font and
// a shown flag.
class VemtoPrinter : public QsciPrinter
{
public:
    struct Section {
        bool shown = false;
        QString text;
        int pointSize = 10;
        QString face;
    };
    using Band = std::array<Section, 3>; // left, centre, right

    explicit VemtoPrinter(QPrinter::PrinterMode mode = QPrinter::HighResolution);

    // The settings' margins (hundredths of a millimetre) and sections.
    void LoadMarginSettings();
    void LoadSectionSettings();
    void setMargins(const QMarginsF& millimetres) { m_margins = millimetres; }
    void setHeader(const Band& band) { m_header = band; }
    void setFooter(const Band& band) { m_footer = band; }
    // What "%f" and "%n" print.
    void setDocumentNames(const QString& path, const QString& title);

    // The page rectangle comes in; the rectangle left for the text goes out.
    void formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) override;

private:
    enum class Edge { Top, Bottom };
    // Draws a band and shrinks the text rectangle so the text stays clear of it.
    void printBand(QPainter& painter, bool drawing, const Band& band, Edge edge, const QRect& page, QRect& text,
                   int pageNumber) const;

    QMarginsF m_margins;
    Band m_header;
    Band m_footer;
    QString m_path;
    QString m_title;
};
