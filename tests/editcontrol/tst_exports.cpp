// Copy and export as RTF, XHTML and XML: golden files of a Java fixture and the edge cases of
// each format, with the mended faults (Unicode in RTF, UTF-8 XML, escaped file names, no
// partial file on failure).

#include "EditControlTestUtil.h"
#include "editcontrol/DocumentExporter.h"
#include "editcontrol/RtfWriter.h"
#include "support/GoldenFile.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTemporaryDir>

#include <tinyxml.h>

#include <gtest/gtest.h>

namespace {

// Messages the control adds beside Scintilla's own. The three export messages take the UTF-8 file
// name as wParam and answer 1 on success and 0 on failure; StyleSetExported takes a style and a
// flag; CopyRtf works on the current selection.
constexpr unsigned int ExportRtf = 2541;
constexpr unsigned int ExportHtml = 2542;
constexpr unsigned int ExportXml = 2543;
constexpr unsigned int StyleSetExported = 2544;
constexpr unsigned int CopyRtf = 2545;

// Styles as a view sets them, fixed so that the output does not depend on the machine's fonts.
void setViewStyles(LexedControl& lexed)
{
    // Style 32 is Scintilla's default style. SCI_STYLECLEARALL below copies it to the other
    // styles, so the default must be complete before that call and the single styles must come
    // after it, or their settings would be wiped.
    lexed.send(QsciScintillaBase::SCI_STYLESETFONT, 32, reinterpret_cast<long>("Courier New"));
    lexed.send(QsciScintillaBase::SCI_STYLESETSIZE, 32, 10);
    lexed.send(QsciScintillaBase::SCI_STYLESETFORE, 32, 0x000000);
    lexed.send(QsciScintillaBase::SCI_STYLESETBACK, 32, 0xFFFFFF);
    lexed.send(QsciScintillaBase::SCI_STYLECLEARALL);
    // Scintilla colours are 0xBBGGRR, so 0x800000 is half-bright blue, not red.
    lexed.send(QsciScintillaBase::SCI_STYLESETFORE, 5, 0x800000); // keywords navy
    lexed.send(QsciScintillaBase::SCI_STYLESETBOLD, 5, 1);
    lexed.send(QsciScintillaBase::SCI_STYLESETFORE, 6, 0x008000); // strings green
    lexed.send(QsciScintillaBase::SCI_STYLESETITALIC, 1, 1);
    lexed.send(QsciScintillaBase::SCI_STYLESETFONT, 2, reinterpret_cast<long>("Serif"));
    lexed.send(QsciScintillaBase::SCI_STYLESETUNDERLINE, 10, 1);
    // Flags styles 0 to 32 as exported, which covers the lexer styles used in these tests and the
    // default style.
    for (unsigned long style = 0; style <= 32; ++style)
        lexed.send(StyleSetExported, style, 1);
}

// A file that can't be opened reads as an empty array, so a missing export shows up as a failed
// comparison or search and not as a crash.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void compareGolden(const QByteArray& actual, const QString& goldenName)
{
    const QString path = QStringLiteral(QUENDRAIL_TEST_DATA "/") + goldenName;
    EXPECT_TRUE(golden::matchesFile(path.toStdString(), actual.toStdString()));
}

TEST(Exports, GoldenFilesOfAJavaFixture)
{
    LexedControl lexed(readData("export/Export.java"));
    setViewStyles(lexed);
    QTemporaryDir dir;
    const struct {
        unsigned int message;
        const char* suffix;
    } formats[] = {{ExportRtf, ".rtf"}, {ExportHtml, ".html"}, {ExportXml, ".xml"}};
    // One control serves the three formats in turn, so an export that changed the text or the
    // styles would show in the golden file of the next one.
    for (const auto& format : formats) {
        // The file name is relative to the temporary folder's parent so that the name
        // written into the XML and the XHTML title does not change between runs.
        const QByteArray name = QDir(dir.path()).filePath(QStringLiteral("Export.java") + format.suffix).toUtf8();
        ASSERT_EQ(lexed.send(format.message, reinterpret_cast<unsigned long>(name.constData())), 1);
        QByteArray written = readFile(QString::fromUtf8(name));
        // The temporary folder has another name on each run. Its path is replaced by TMP before
        // the comparison, and the golden files must hold TMP in the same places.
        written.replace(dir.path().toUtf8(), "TMP");
        compareGolden(written, QStringLiteral("export/Export.java") + format.suffix);
        EXPECT_FALSE(written.contains('\r'));
    }
    // The XML loads.
    TiXmlDocument xml;
    // Parses the bytes on disk instead of the copy changed above, so it is the real output that
    // has to be well formed.
    const QByteArray xmlText = readFile(QDir(dir.path()).filePath("Export.java.xml"));
    xml.Parse(xmlText.constData(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(xml.Error()) << xml.ErrorDesc();
    ASSERT_NE(xml.RootElement(), nullptr);
    EXPECT_STREQ(xml.RootElement()->Value(), "document");
}

TEST(Exports, ExportClearsTheMarkAllIndicator)
{
    LexedControl lexed("int a;\n");
    lexed.send(QsciScintillaBase::SCI_SETINDICATORCURRENT, 8);
    // Fills "int", positions 0 to 2, with indicator 8. Position 1 lies inside that range, so the
    // value 0 read there after the export shows that the export cleared it.
    lexed.send(QsciScintillaBase::SCI_INDICATORFILLRANGE, 0, 3);
    QTemporaryDir dir;
    const QByteArray name = QDir(dir.path()).filePath("a.xml").toUtf8();
    ASSERT_EQ(lexed.send(ExportXml, reinterpret_cast<unsigned long>(name.constData())), 1);
    EXPECT_EQ(lexed.send(QsciScintillaBase::SCI_INDICATORVALUEAT, 8, 1), 0);
}

TEST(Exports, FailedExportAnswersZeroAndLeavesNoFile)
{
    LexedControl lexed("int a;\n");
    QTemporaryDir dir;
    // Each format meets three bad names: a file in a folder that does not exist, the name of an
    // existing folder, and a null pointer. Each must answer 0.
    for (unsigned int message : {ExportRtf, ExportHtml, ExportXml}) {
        const QByteArray missingFolder = QDir(dir.path()).filePath("missing/out.txt").toUtf8();
        EXPECT_EQ(lexed.send(message, reinterpret_cast<unsigned long>(missingFolder.constData())), 0);
        EXPECT_FALSE(QFile::exists(QString::fromUtf8(missingFolder)));
        const QByteArray folder = dir.path().toUtf8();
        EXPECT_EQ(lexed.send(message, reinterpret_cast<unsigned long>(folder.constData())), 0);
        EXPECT_EQ(lexed.send(message, 0), 0);
    }
    // Looks in the folder that does exist, where a temporary or half-written file would have
    // stayed behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

TEST(Exports, FileNamesAreEscapedInTheXmlAndTheTitle)
{
    LexedControl lexed("x\n");
    QTemporaryDir dir;
    const QByteArray xmlName = QDir(dir.path()).filePath("a&b'<c>.xml").toUtf8();
    ASSERT_EQ(lexed.send(ExportXml, reinterpret_cast<unsigned long>(xmlName.constData())), 1);
    TiXmlDocument xml;
    const QByteArray text = readFile(QString::fromUtf8(xmlName));
    xml.Parse(text.constData(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(xml.Error()) << xml.ErrorDesc();
    // Compares after parsing, so the test does not care which entities the writer picks, only that
    // the name comes back unchanged. The apostrophe matters because the XML puts its attributes in
    // single quotes.
    EXPECT_EQ(QByteArray(xml.RootElement()->Attribute("filename")), xmlName);
    const QByteArray htmlName = QDir(dir.path()).filePath("a&b<c>.html").toUtf8();
    ASSERT_EQ(lexed.send(ExportHtml, reinterpret_cast<unsigned long>(htmlName.constData())), 1);
    // The title carries the whole path, so only its end is compared, up to the closing tag.
    EXPECT_TRUE(readFile(QString::fromUtf8(htmlName)).contains("a&amp;b&lt;c&gt;.html</title>"));
}

TEST(Exports, XmlLinesCollapsedOrNumbered)
{
    LexedControl lexed("a\n\n\nb", QStringLiteral("java"));
    DocumentExporter exporter(*lexed.control);
    const QByteArray collapsed = exporter.build(DocumentExporter::Format::Xml, "f");
    EXPECT_TRUE(collapsed.contains("<line n='1'><t n='11'>a</t></line>\n<line/>\n<line n='4'><t n='11'>b</t></line>\n")) << collapsed.toStdString();
    // The property is read when the export is built, so the same exporter writes numbered empty
    // lines the second time.
    lexed.send(QsciScintillaBase::SCI_SETPROPERTY, reinterpret_cast<unsigned long>("export.xml.collapse.lines"), reinterpret_cast<long>("0"));
    const QByteArray numbered = exporter.build(DocumentExporter::Format::Xml, "f");
    EXPECT_TRUE(numbered.contains("</line>\n<line n='2'/>\n<line n='3'/>\n<line n='4'>")) << numbered.toStdString();
    EXPECT_TRUE(numbered.startsWith("<?xml version='1.0' encoding='utf-8'?>\n"));
}

TEST(Exports, XhtmlDeclaresUtf8OnlyForUtf8Documents)
{
    LexedControl lexed("x\n");
    DocumentExporter exporter(*lexed.control);
    const char meta[] = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />";
    EXPECT_TRUE(exporter.build(DocumentExporter::Format::Xhtml, "f").contains(meta));
    // Code page 0 takes the document out of UTF-8, and the charset declaration has to go with it.
    lexed.send(QsciScintillaBase::SCI_SETCODEPAGE, 0);
    EXPECT_FALSE(exporter.build(DocumentExporter::Format::Xhtml, "f").contains(meta));
}

// RTF of a selection.
QByteArray selectionRtf(LexedControl& lexed, int start, int end)
{
    // Start and end are byte positions, not characters: an accented letter in UTF-8 counts as two.
    lexed.send(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start), end);
    return DocumentExporter(*lexed.control).selectionRtf();
}

// Cuts the RTF down to the selected text. The first blank after the font size ends the opening
// control words, and the length leaves out the last character, the group's closing brace, so the
// expected strings need neither.
QByteArray body(const QByteArray& rtf)
{
    // The text after the colour table's closing line.
    const qsizetype at = rtf.indexOf("}\n\\f0\\fs");
    const qsizetype blank = rtf.indexOf(' ', at);
    return rtf.mid(blank + 1, rtf.size() - blank - 2);
}

TEST(Exports, RtfCases)
{
    struct Case {
        const char* text;
        int start, end;
        // The numbers in the last case: U+00E9 is 233. U+1F600 splits into the surrogates 0xD83D
        // (55357) and 0xDE00 (56832); RTF wants signed 16-bit values, so 65536 is taken off each,
        // giving -10179 and -8704. The question mark after each is the substitute for readers
        // without Unicode.
        const char* expectedBody;
    };
    // Styles: 11 identifier (plain), 10 operator (underlined), 5 keyword (bold, colour 2).
    const Case cases[] = {
        // Two characters of different styles: only the changed control word, a blank, the character.
        {"a=b;\n", 0, 2, "\\ulnone a\\ul ="},
        // Braces and the backslash escaped (a backslash before a line end continues the operator run).
        {"{}\\\n", 0, 4, "\\ul \\{\\}\\\\\\par\n"},
        // A tab in column 2 with tab width 4: two blanks.
        {"xy\tb\n", 0, 4, "\\ulnone xy  b"},
        // Non-ASCII as signed 16-bit units, a surrogate pair above the basic plane.
        {"\"\xc3\xa9\xf0\x9f\x98\x80\"\n", 0, 8, "\\cf3\\ulnone \"\\u233?\\u-10179?\\u-8704?\""},
    };
    for (const Case& c : cases) {
        // A fresh control for each case, so no selection or style carries over.
        LexedControl lexed(c.text);
        setViewStyles(lexed);
        lexed.send(QsciScintillaBase::SCI_SETTABWIDTH, 4);
        EXPECT_EQ(body(selectionRtf(lexed, c.start, c.end)).toStdString(), std::string(c.expectedBody)) << c.text;
    }
}

TEST(Exports, RtfTabsAsControlWordsWhenAsked)
{
    LexedControl lexed("x\tb\n");
    setViewStyles(lexed);
    lexed.send(QsciScintillaBase::SCI_SETPROPERTY, reinterpret_cast<unsigned long>("export.rtf.tabs"), reinterpret_cast<long>("1"));
    // The blank after the tab control word ends that word and is not part of the text.
    EXPECT_TRUE(selectionRtf(lexed, 0, 3).contains("x\\tab b"));
}

TEST(Exports, CopyRtfPutsRichTextOnlyAndAnEmptySelectionClears)
{
    LexedControl lexed("int a;\n");
    setViewStyles(lexed);
    QClipboard* clipboard = QApplication::clipboard();
    // Puts plain text on the clipboard first, so the check for no text below also shows that the
    // old content was replaced and not added to.
    clipboard->setText(QStringLiteral("old"));
    lexed.send(QsciScintillaBase::SCI_SETSEL, 0, 3);
    lexed.send(CopyRtf);
    // The clipboard owns this object and may drop it when its content changes, so it is read
    // before the second copy and fetched anew after it.
    const QMimeData* data = clipboard->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->data(QStringLiteral("text/rtf")).startsWith("{\\rtf1\\ansi"));
    EXPECT_FALSE(data->hasText());
    // An empty selection at position 2. The copy must clear the clipboard instead of leaving the
    // RTF of the first one there.
    lexed.send(QsciScintillaBase::SCI_SETSEL, 2, 2);
    lexed.send(CopyRtf);
    EXPECT_TRUE(clipboard->mimeData() == nullptr || clipboard->mimeData()->formats().isEmpty());
}

} // namespace
