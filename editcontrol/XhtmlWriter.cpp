#include "editcontrol/XhtmlWriter.h"

#include "editcontrol/MarkupEscape.h"

namespace {

const char FoldingScript[] =
    "<script type=\"text/javascript\">\n"
    "//<![CDATA[\n"
    "function symbol(id, sym) {\n"
    "\tif (id.textContent == undefined) {\n"
    "\t\tid.innerText = sym;\n"
    "\t} else {\n"
    "\t\tid.textContent = sym;\n"
    "\t}\n"
    "}\n"
    "function toggle(id) {\n"
    "\tvar thislayer = document.getElementById('ln' + id);\n"
    "\tid -= 1;\n"
    "\tvar togline = document.getElementById('hd' + id);\n"
    "\tvar togsym = document.getElementById('bt' + id);\n"
    "\tif (thislayer.style.display == 'none') {\n"
    "\t\tthislayer.style.display = 'block';\n"
    "\t\ttogline.style.textDecoration = 'none';\n"
    "\t\tsymbol(togsym, '- ');\n"
    "\t} else {\n"
    "\t\tthislayer.style.display = 'none';\n"
    "\t\ttogline.style.textDecoration = 'underline';\n"
    "\t\tsymbol(togsym, '+ ');\n"
    "\t}\n"
    "}\n"
    "//]]>\n"
    "</script>\n";

constexpr int HeaderFlag = 0x2000;
constexpr int NumberMask = 0x0FFF;
constexpr int BaseLevel = 0x400;

} // namespace

QByteArray XhtmlWriter::write(const StyleTable& styles, const Options& options, const QByteArray& text, const QByteArray& textStyles,
    const std::vector<int>& levels)
{
    const int tabWidth = options.tabWidth > 0 ? options.tabWidth : 4;
    QByteArray out = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                     "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
                     "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n";
    out += "<title>" + markupEscaped(options.title) + "</title>\n";
    out += "<meta name=\"Generator\" content=\"Quendrail IDE for Java edit control\" />\n";
    if (options.utf8)
        out += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n";
    if (options.folding)
        out += FoldingScript;
    out += "<style type=\"text/css\">\n";
    for (int style = 0; style <= StyleTable::DefaultStyle; ++style) {
        const StyleTable::Style& s = styles.at(style);
        if (!s.exported)
            continue;
        out += style == StyleTable::DefaultStyle ? QByteArray("span {\n") : ".S" + QByteArray::number(style) + " {\n";
        if (s.italic)
            out += "\tfont-style: italic;\n";
        if (s.bold)
            out += "\tfont-weight: bold;\n";
        if (!s.font.isEmpty())
            out += "\tfont-family: '" + s.font + "';\n";
        if (s.fore)
            out += "\tcolor: " + StyleTable::colourText(s.fore) + ";\n";
        else if (style == StyleTable::DefaultStyle)
            out += "\tcolor: #000000;\n";
        if (s.back)
            out += "\tbackground: " + StyleTable::colourText(s.back) + ";\n\ttext-decoration: inherit;\n";
        if (options.wysiwyg && s.size)
            out += "\tfont-size: " + QByteArray::number(s.size) + "pt;\n";
        out += "}\n";
    }
    out += "</style>\n</head>\n<body bgcolor=\"" + StyleTable::colourText(styles.at(0).back) + "\">\n";
    out += options.wysiwyg ? "<span>" : "<pre>";

    const auto levelOf = [&](size_t line) { return line < levels.size() ? levels[line] : BaseLevel; };
    int openFoldSpans = 0;
    size_t line = 0;
    bool headerSpanOpen = false;
    const auto startLine = [&]() {
        if (!options.folding)
            return;
        if (levelOf(line) & HeaderFlag) {
            out += "<span id=\"hd" + QByteArray::number(static_cast<qulonglong>(line)) + "\" onclick=\"toggle('"
                + QByteArray::number(static_cast<qulonglong>(line + 1)) + "')\">";
            out += "<span id=\"bt" + QByteArray::number(static_cast<qulonglong>(line)) + "\">- </span>";
            headerSpanOpen = true;
        } else {
            out += "&nbsp; ";
        }
    };
    startLine();
    int spanStyle = -1;
    bool inBlanks = false;
    int column = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const int style = static_cast<unsigned char>(i < textStyles.size() ? textStyles[i] : 0);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (spanStyle >= 0)
                out += "</span>";
            spanStyle = -1;
            if (headerSpanOpen)
                out += "</span>";
            headerSpanOpen = false;
            if (options.wysiwyg)
                out += "<br />";
            if (options.folding) {
                const int current = levelOf(line) & NumberMask;
                const int next = levelOf(line + 1) & NumberMask;
                if (next < current && openFoldSpans > 0) {
                    out += "</span>";
                    --openFoldSpans;
                }
                out += "\n";
                if (next > current) {
                    out += "<span id=\"ln" + QByteArray::number(static_cast<qulonglong>(line + 1)) + "\">";
                    ++openFoldSpans;
                }
                ++line;
                startLine();
            } else {
                out += "\n";
                ++line;
            }
            inBlanks = false;
            column = 0;
            continue;
        }
        if (style != spanStyle) {
            if (spanStyle >= 0)
                out += "</span>";
            spanStyle = -1;
            if (styles.at(style).visible) {
                out += "<span class=\"S" + QByteArray::number(style) + "\">";
                spanStyle = style;
            }
        }
        if (c == ' ' && options.wysiwyg) {
            out += inBlanks ? "&nbsp;" : (column == 0 ? "&nbsp;" : " ");
            inBlanks = true;
            ++column;
            continue;
        }
        inBlanks = false;
        if (c == '\t') {
            const int spaces = tabWidth - column % tabWidth;
            if (options.wysiwyg) {
                for (int k = 0; k < spaces; ++k)
                    out += k % 2 == 0 ? "&nbsp;" : " ";
            } else if (options.tabs) {
                out += '\t';
            } else {
                out += QByteArray(spaces, ' ');
            }
            column += spaces;
            continue;
        }
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++column;
    }
    if (spanStyle >= 0)
        out += "</span>";
    if (headerSpanOpen)
        out += "</span>";
    for (; openFoldSpans > 0; --openFoldSpans)
        out += "</span>";
    out += options.wysiwyg ? "</span>" : "</pre>";
    out += "\n</body>\n</html>\n";
    return out;
}
