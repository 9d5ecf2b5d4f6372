/*
 * Checks printing in three stages: expanding the codes of a header or footer template, drawing
 * those bands on a page, and printing whole documents to PDF or to the preview. The band tests
 * draw on an image and compare it with one made from literal text, so they need no stored
 * pictures. Drawing a band also shrinks the page area, which is the room left for the text. The
 * PDF tests open a generated file, print it through its view and count the page objects in the
 * output. The header and footer settings are shared by the whole program, so the test that changes
 * them puts them back.
 */
#include "EditorTestSupport.h"
#include "editors/PrintTemplate.h"
#include "editors/VemtoPrinter.h"
#include "resources/ResourceIds.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct TemplateCase {
    const char* text;
    int page;
    const char* path;
    // The title takes the place of the path for "%f" when the path is empty.
    const char* title;
    const char* expected;
};

// Expansion is all or nothing: one unknown code, or a lone "%" at the end, leaves the whole
// template as it was, so "%P %" on page 3 does not become "3 %". Inserted paths and titles are not
// searched for codes again, which is why "/home/u/100%done/%d.css" comes out unchanged.
TEST(PrintTemplate, Expands)
{
    // The time is passed in, which keeps the results fixed. Its one-digit parts show the padding:
    // 9:05:04 must print as "09:05:04".
    const QDateTime now(QDate(2026, 3, 7), QTime(9, 5, 4));
    const TemplateCase cases[] = {
        { "Page %P of file %f", 2, "", "Untitled", "Page 2 of file Untitled" },
        { "%f", 1, "/src/Main.java", "Main.java", "/src/Main.java" },
        { "%n (%P)", 12, "/src/Main.java", "Main.java", "Main.java (12)" },
        { "%f", 1, "/home/u/100%done/%d.css", "%d.css", "/home/u/100%done/%d.css" },
        { "%n", 1, "", "50%Y.txt", "50%Y.txt" },
        { "%Y-%m-%d %H:%M:%S", 1, "", "", "2026-03-07 09:05:04" },
        { "100%% sure", 1, "", "", "100% sure" },
        { "%q", 1, "", "", "%q" },
        { "%d.%m %q", 1, "", "", "%d.%m %q" },
        { "%P %", 3, "", "", "%P %" },
        { "", 1, "/a", "a", "" },
    };
    for (const TemplateCase& c : cases)
        EXPECT_EQ(ExpandPrintTemplate(QString::fromUtf8(c.text), c.page, QString::fromUtf8(c.path), QString::fromUtf8(c.title), now),
                  QString::fromUtf8(c.expected))
            << c.text;
}

// Draws one page's bands on an image, as a printer would before the text.
class BandImage
{
public:
    explicit BandImage(VemtoPrinter& printer, int page) : m_image(600, 800, QImage::Format_RGB32)
    {
        m_image.fill(Qt::white);
        // The painter ends with the constructor, so the image is finished before a test reads it.
        QPainter painter(&m_image);
        m_area = m_image.rect();
        // The area goes in as the full page and formatPage cuts it down by the room the bands
        // take.
        printer.formatPage(painter, true, m_area, page);
    }
    const QImage& image() const { return m_image; }
    QRect area() const { return m_area; }
    // Rows holding a dark pixel in a column.
    QList<int> darkRowsAt(int x) const
    {
        QList<int> rows;
        for (int y = 0; y < m_image.height(); ++y)
            if (qGray(m_image.pixel(x, y)) < 128)
                rows << y;
        return rows;
    }

private:
    QImage m_image;
    QRect m_area;
};

VemtoPrinter::Band leftOnly(const QString& text)
{
    VemtoPrinter::Band band;
    // Text size and font are fixed, so two bands differ in their pixels only when their expanded
    // text differs.
    band[0] = { true, text, 12, QStringLiteral("DejaVu Sans Mono") };
    return band;
}

TEST(PrintBands, HiddenSectionsDrawNothingAndKeepTheArea)
{
    VemtoPrinter printer;
    VemtoPrinter::Band band = leftOnly(QStringLiteral("Page %P"));
    // The text stays set, so the blank page is due to the shown flag and not to an empty template.
    for (auto& s : band)
        s.shown = false;
    printer.setHeader(band);
    printer.setFooter(band);
    const BandImage page(printer, 1);
    EXPECT_EQ(page.area(), page.image().rect());
    // Images are equal only if size and format match too, so both are copied from the page.
    QImage white(page.image().size(), page.image().format());
    white.fill(Qt::white);
    EXPECT_EQ(page.image(), white);
}

TEST(PrintBands, PageNumberAndTitleOfAnUntitledDocument)
{
    VemtoPrinter printer;
    printer.setDocumentNames(QString(), QStringLiteral("Untitled"));
    printer.setHeader(leftOnly(QStringLiteral("Page %P of file %f")));
    const BandImage expanded(printer, 2);
    // Page 3 gives a different picture, which proves that the comparison notices a single changed
    // digit.
    const BandImage third(printer, 3);
    printer.setHeader(leftOnly(QStringLiteral("Page 2 of file Untitled")));
    // Page 7 is passed on purpose: without "%P" in the template the page number must have no
    // effect.
    const BandImage literal(printer, 7);
    EXPECT_EQ(expanded.image(), literal.image());
    EXPECT_NE(expanded.image(), third.image());
    // The header takes the top of the page; a line runs across the page under it.
    EXPECT_GT(expanded.area().top(), 0);
    // With no footer set, the bottom of the area stays at the bottom of the page.
    EXPECT_EQ(expanded.area().bottom(), expanded.image().rect().bottom());
    // Two pixels from the right edge the left-aligned text is out of the way, so the dark pixel
    // found there belongs to the line.
    const QList<int> rows = expanded.darkRowsAt(expanded.image().width() - 2);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], expanded.area().top() - 5);
}

TEST(PrintBands, PathHoldingADateCodePrintsUnchanged)
{
    VemtoPrinter printer;
    printer.setDocumentNames(QStringLiteral("/home/u/100%d/a.css"), QStringLiteral("a.css"));
    printer.setFooter(leftOnly(QStringLiteral("%f")));
    const BandImage path(printer, 1);
    // "%%" expands to one "%", so this template yields the same path without going through "%f".
    printer.setFooter(leftOnly(QStringLiteral("/home/u/100%%d/a.css")));
    const BandImage literal(printer, 1);
    EXPECT_EQ(path.image(), literal.image());
    EXPECT_LT(path.area().bottom(), path.image().rect().bottom());
    const QList<int> rows = path.darkRowsAt(path.image().width() - 2);
    ASSERT_EQ(rows.size(), 1);
    // The footer mirrors the header: its line runs five rows below the last row of the text area.
    EXPECT_EQ(rows[0], path.area().bottom() + 5);
}

TEST(PrintBands, UnknownCodeLeavesTheTemplate)
{
    VemtoPrinter printer;
    // "%Y" is a known code, but the unknown "%q" next to it stops its expansion as well.
    printer.setHeader(leftOnly(QStringLiteral("%q %Y")));
    const BandImage coded(printer, 1);
    // "%%" prints one "%": the same text as the template left alone.
    printer.setHeader(leftOnly(QStringLiteral("%%q %%Y")));
    const BandImage literal(printer, 1);
    EXPECT_EQ(coded.image(), literal.image());
}

// Counts the page objects of a PDF file.
int pdfPageCount(const QByteArray& pdf)
{
    // The lookahead keeps "/Type /Pages", the node of the page tree, from being counted as a page.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int count = 0;
    // Latin-1 turns every byte into one character, so binary data in the file cannot upset the
    // conversion.
    auto it = page.globalMatch(QString::fromLatin1(pdf));
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

// A printer that counts the pages it formats for drawing.
class CountingPrinter : public VemtoPrinter
{
public:
    using VemtoPrinter::VemtoPrinter;
    void formatPage(QPainter& painter, bool drawing, QRect& area, int pageNumber) override
    {
        VemtoPrinter::formatPage(painter, drawing, area, pageNumber);
        // The highest page number is kept instead of the number of calls, so a page formatted
        // twice counts once. Calls that do not draw are left out.
        if (drawing)
            drawn = std::max(drawn, pageNumber);
    }
    int drawn = 0;
};

class PrintToPdf : public ::testing::Test
{
protected:
    // Prints a file of n numbered lines; the number of page objects in the PDF.
    // A file of n numbered lines.
    QString source(int lines)
    {
        QByteArray text;
        for (int i = 1; i <= lines; ++i)
            text += "line " + QByteArray::number(i) + " of the printed file\n";
        // The line count is part of the name, so texts of different lengths do not overwrite each
        // other.
        const QString path = m_dir.filePath(QStringLiteral("printed%1.txt").arg(lines));
        writeBytes(path, text);
        return path;
    }
    int print(int lines, int* drawn = nullptr)
    {
        auto document = openDocument(source(lines));
        // No page count can be -1, so a file that fails to open cannot pass for a printed one.
        if (!document)
            return -1;
        CountingPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_dir.filePath(QStringLiteral("printed%1.pdf").arg(lines));
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        document->GetView()->PrintTo(printer);
        if (drawn)
            *drawn = printer.drawn;
        return pdfPageCount(bytesOf(pdf));
    }
    QTemporaryDir m_dir;
};

TEST_F(PrintToPdf, PageCountFollowsTheText)
{
    int drawn = 0;
    const int pages = print(300, &drawn);
    EXPECT_GT(pages, 1);
    // Every page in the PDF must also have been formatted for drawing, and the reverse.
    EXPECT_EQ(pages, drawn);
    EXPECT_EQ(print(1), 1);
    // Twice the lines fill twice the pages, give or take the last one.
    const int twice = print(600);
    // At 70 lines a page, for example, 300 lines take 5 pages and 600 take 9, which is 2 * 5 - 1:
    // the half-empty last page gets filled.
    EXPECT_GE(twice, 2 * pages - 1);
    EXPECT_LE(twice, 2 * pages + 1);
}

TEST_F(PrintToPdf, HeaderAndFooterTakeRoomFromTheText)
{
    CGlobalSetting* s = CGlobalSetting::getInstance();
    const int plain = print(300);
    const auto header = s->printHeader[1];
    const auto footer = s->printFooter[1];
    // The 72 point size makes the bands tall enough to push lines onto further pages.
    s->printHeader[1] = { 1, QStringLiteral("%f"), 72, QStringLiteral("DejaVu Sans"), 1 };
    s->printFooter[1] = { 1, QStringLiteral("Page %P"), 72, QStringLiteral("DejaVu Sans"), 1 };
    const int banded = print(300);
    // The old values go back before the check, so later tests print with the settings they expect.
    s->printHeader[1] = header;
    s->printFooter[1] = footer;
    EXPECT_GT(banded, plain);
}

TEST_F(PrintToPdf, PreviewShowsThePagesOfThePrint)
{
    ScriptedPrompts prompts;
    int previewed = -1;
    // The handler stands in for the user: it looks into the dialog, then answers as if it had been
    // cancelled.
    prompts.onDialog = [&](QDialog* dialog) {
        if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) {
            // The pages are laid out at once here; without this the count could be read before the
            // preview has drawn them.
            preview->updatePreview();
            previewed = preview->pageCount();
        }
        return int(QDialog::Rejected);
    };
    auto document = openDocument(source(300));
    ASSERT_TRUE(document);
    ASSERT_TRUE(document->OnCmdMsg(ShellIds::ID_FILE_PRINT_PREVIEW));
    EXPECT_EQ(prompts.dialogs, QStringList{ QStringLiteral("PrintPreview") });
    EXPECT_GT(previewed, 1);
    document = openDocument(source(1));
    ASSERT_TRUE(document->OnCmdMsg(ShellIds::ID_FILE_PRINT_PREVIEW));
    // The first preview left a value above 1, so a 1 can only come from the second one.
    EXPECT_EQ(previewed, 1);
}

} // namespace
