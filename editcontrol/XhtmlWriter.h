#pragma once

#include "editcontrol/StyleTable.h"

#include <QByteArray>
#include <vector>

// An XHTML 1.0 Transitional page of a styled document: a CSS class per exported style, a span
// per run, optional folding script and spans from the fold levels.
class XhtmlWriter
{
public:
    struct Options {
        bool wysiwyg = true;     // "export.html.wysiwyg"
        bool tabs = false;       // "export.html.tabs"
        bool folding = false;    // "export.html.folding"
        int tabWidth = 4;
        bool utf8 = true;        // the document's code page is UTF-8
        QByteArray title;        // the output file name
    };

    // levels: the fold level word of every line (used with folding).
    static QByteArray write(const StyleTable& styles, const Options& options, const QByteArray& text, const QByteArray& textStyles,
        const std::vector<int>& levels);
};
