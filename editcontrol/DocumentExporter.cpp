/*
 * Turns styled editor text into RTF, XHTML or XML by copying text and style bytes out of the
 * control and handing them to a writer. Whole-document exports go from exportTo() through build(),
 * which calls prepare() before it reads anything; the clipboard path goes from copyRtf() through
 * selectionRtf(), which styles only as far as the selection reaches and leaves the search marks
 * alone. In both paths styling has to come before the style bytes are read, or the output would
 * carry outdated styles.
 */
#include "editcontrol/DocumentExporter.h"

#include "foundation/FileUtils.h"
#include "editcontrol/CScintillaCtrl.h"
#include "editcontrol/RtfWriter.h"
#include "editcontrol/XhtmlWriter.h"
#include "editcontrol/XmlWriter.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>
#include <vector>

namespace {
constexpr int ExportedStyleCount = 128;
const char RtfMimeType[] = "text/rtf";

// The two arrays run in parallel, one style byte for each text byte, so they must keep the same
// length.
struct StyledRange {
    QByteArray text;
    QByteArray styles;
};

// Expects start <= end within the document. For 5 to 9 it copies four bytes, and styles[0] belongs
// to position 5. The text is copied at once because the control's pointer holds only until the
// document changes.
StyledRange styledRange(CScintillaCtrl& control, int start, int end)
{
    StyledRange range;
    const char* text = reinterpret_cast<const char*>(control.SendMessage(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    range.text = QByteArray(text + start, end - start);
    range.styles.resize(end - start);
    for (int i = start; i < end; ++i)
        range.styles[i - start] = static_cast<char>(control.SendMessage(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(i)));
    return range;
}
} // namespace

// The default comes back when the property is not set in the control.
int DocumentExporter::property(const char* name, int defaultValue)
{
    return static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_GETPROPERTYINT, reinterpret_cast<unsigned long>(name), defaultValue));
}

void DocumentExporter::prepare()
{
    const long length = m_control.SendMessage(QsciScintillaBase::SCI_GETLENGTH);
    // Clearing works on the current indicator, so the caller's one is saved here and put back
    // after the marks are gone.
    const long indicator = m_control.SendMessage(QsciScintillaBase::SCI_GETINDICATORCURRENT);
    m_control.SendMessage(QsciScintillaBase::SCI_SETINDICATORCURRENT, EditMsg::INDICATOR_OCCURRENCES);
    m_control.SendMessage(QsciScintillaBase::SCI_INDICATORCLEARRANGE, 0, length);
    m_control.SendMessage(QsciScintillaBase::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
    // An end of -1 means up to the end of the document, including text that was never scrolled
    // into view.
    m_control.SendMessage(QsciScintillaBase::SCI_COLOURISE, 0, -1);
}

QByteArray DocumentExporter::build(Format format, const QByteArray& fileName)
{
    prepare();
    const int length = static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_GETLENGTH));
    const StyledRange all = styledRange(m_control, 0, length);
    const int tabWidth = static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_GETTABWIDTH));
    const StyleTable styles(m_control, ExportedStyleCount);
    switch (format) {
    case Format::Rtf: {
        // Only the value 1 turns tabs on here, as with the XML collapse options, while the XHTML
        // options accept any non-zero value: 2 is off for RTF but on for XHTML.
        RtfWriter writer(styles, {RtfWriter::Kind::File, property("export.rtf.tabs", 0) == 1, tabWidth});
        writer.append(all.text, all.styles);
        return writer.finish();
    }
    case Format::Xhtml: {
        XhtmlWriter::Options options;
        options.wysiwyg = property("export.html.wysiwyg", 1) != 0;
        options.tabs = property("export.html.tabs", 0) != 0;
        options.folding = property("export.html.folding", 0) != 0;
        options.tabWidth = tabWidth;
        options.utf8 = m_control.SendMessage(QsciScintillaBase::SCI_GETCODEPAGE) == QsciScintillaBase::SC_CP_UTF8;
        options.title = fileName;
        std::vector<int> levels;
        const int lines = static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_GETLINECOUNT));
        // One level per line, in line order, so the index in levels is the line number.
        for (int line = 0; line < lines; ++line)
            levels.push_back(static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line))));
        return XhtmlWriter::write(styles, options, all.text, all.styles, levels);
    }
    case Format::Xml: {
        XmlWriter::Options options;
        options.collapseSpaces = property("export.xml.collapse.spaces", 1) == 1;
        options.collapseLines = property("export.xml.collapse.lines", 1) == 1;
        options.tabSize = property("tabsize", 0);
        options.fileName = fileName;
        return XmlWriter::write(options, all.text, all.styles);
    }
    }
    return {};
}

int DocumentExporter::exportTo(Format format, const QString& fileName)
{
    // Returns before build(), so a missing name leaves the marks and the styling untouched.
    if (fileName.isEmpty())
        return 0;
    const QByteArray content = build(format, fileName.toUtf8());
    return writeFileAtomically(fileName, content) ? 1 : 0;
}

QByteArray DocumentExporter::selectionRtf()
{
    const int selections = static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_GETSELECTIONS));
    std::vector<std::pair<int, int>> ranges;
    for (int i = 0; i < selections; ++i) {
        const int start = static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_GETSELECTIONNSTART, static_cast<unsigned long>(i)));
        const int end = static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_GETSELECTIONNEND, static_cast<unsigned long>(i)));
        // Carets without selected text are dropped, so they add no empty paragraph.
        if (end > start)
            ranges.emplace_back(start, end);
    }
    if (ranges.empty())
        return {};
    // Selections need not come in document order. Ranges 40-44 and 10-14 are written as 10-14,
    // then 40-44, and the last one's end, 44, tells how far to style.
    std::sort(ranges.begin(), ranges.end());
    m_control.SendMessage(QsciScintillaBase::SCI_COLOURISE, 0, ranges.back().second);
    const StyleTable styles(m_control, ExportedStyleCount);
    RtfWriter writer(styles, {RtfWriter::Kind::Copy, property("export.rtf.tabs", 0) == 1,
                                 static_cast<int>(m_control.SendMessage(QsciScintillaBase::SCI_GETTABWIDTH))});
    // The line parts of a rectangular selection, one paragraph each.
    for (size_t i = 0; i < ranges.size(); ++i) {
        // Breaks go between parts only: three ranges give two breaks.
        if (i > 0)
            writer.appendBreak();
        const StyledRange part = styledRange(m_control, ranges[i].first, ranges[i].second);
        writer.append(part.text, part.styles);
    }
    return writer.finish();
}

void DocumentExporter::copyRtf()
{
    const QByteArray rtf = selectionRtf();
    QClipboard* clipboard = QApplication::clipboard();
    if (rtf.isEmpty()) {
        clipboard->clear();
        return;
    }
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(RtfMimeType), rtf);
    // The clipboard takes ownership of data, so it must not be deleted here. RTF is the only
    // format offered.
    clipboard->setMimeData(data);
}
