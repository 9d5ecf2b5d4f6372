#pragma once

#include <QByteArray>
#include <QString>

class CScintillaCtrl;

// The edit control's exports: the selection to the clipboard as RTF ("text/rtf"), and the
// whole document to an RTF, XHTML or XML file. An export first clears the mark-all marks
// (indicator 8) and styles the whole document, then writes the file atomically with "\n"
// line ends; a file that cannot be written leaves nothing behind and the export answers 0.
class DocumentExporter
{
public:
    enum class Format { Rtf, Xhtml, Xml };

    explicit DocumentExporter(CScintillaCtrl& control) : m_control(control) {}

    // 1 written, 0 failed.
    int exportTo(Format format, const QString& fileName);
    // The RTF of the selection ("" when the selection is empty).
    QByteArray selectionRtf();
    // Replaces the clipboard's content by the selection's RTF; an empty selection leaves it empty.
    void copyRtf();
    QByteArray build(Format format, const QByteArray& fileName);

private:
    int property(const char* name, int defaultValue);
    void prepare();

    CScintillaCtrl& m_control;
};
