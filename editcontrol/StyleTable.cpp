/*
 * Copies the attributes of the control's styles into a vector once, indexed by style number, so
 * that at() answers without asking the control again; a later style change in the control needs a
 * new table.
 */
#include "editcontrol/StyleTable.h"

#include "editcontrol/CScintillaCtrl.h"

namespace {
// Scintilla keeps colours as 0xBBGGRR.
int toRgb(long bgr)
{
    // Swaps the outer bytes and leaves green in place: 0x332211 becomes 0x112233.
    return static_cast<int>(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
}
} // namespace

StyleTable::StyleTable(CScintillaCtrl& control, int count)
{
    m_styles.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const unsigned long style = static_cast<unsigned long>(i);
        Style& s = m_styles[static_cast<size_t>(i)];
        s.fore = toRgb(control.SendMessage(QsciScintillaBase::SCI_STYLEGETFORE, style));
        s.back = toRgb(control.SendMessage(QsciScintillaBase::SCI_STYLEGETBACK, style));
        s.bold = control.SendMessage(QsciScintillaBase::SCI_STYLEGETBOLD, style) != 0;
        s.italic = control.SendMessage(QsciScintillaBase::SCI_STYLEGETITALIC, style) != 0;
        s.underline = control.SendMessage(QsciScintillaBase::SCI_STYLEGETUNDERLINE, style) != 0;
        s.size = static_cast<int>(control.SendMessage(QsciScintillaBase::SCI_STYLEGETSIZE, style));
        s.visible = control.SendMessage(QsciScintillaBase::SCI_STYLEGETVISIBLE, style) != 0;
        s.characterSet = static_cast<int>(control.SendMessage(QsciScintillaBase::SCI_STYLEGETCHARACTERSET, style));
        s.exported = control.styleExported(i);
        QByteArray font(256, '\0');
        const long length = control.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, style, static_cast<void*>(font.data()));
        // The reported length is held to 0 to 255 so that it stays inside the 256 bytes of the
        // buffer, and the name is then cut at its first zero byte.
        s.font = font.left(static_cast<qsizetype>(std::max(0L, std::min(length, 255L))));
        const qsizetype zero = s.font.indexOf('\0');
        if (zero >= 0)
            s.font.truncate(zero);
    }
}

const StyleTable::Style& StyleTable::at(int style) const
{
    static const Style none;
    // A number outside the table gets a default Style, visible but not exported, so the returned
    // reference is valid for any argument.
    return style >= 0 && style < count() ? m_styles[static_cast<size_t>(style)] : none;
}

QByteArray StyleTable::colourText(int rgb)
{
    // Each channel is padded to two digits: 0x0A00FF gives "#0a00ff".
    return QByteArray("#") + QByteArray::number((rgb >> 16) & 0xFF, 16).rightJustified(2, '0')
        + QByteArray::number((rgb >> 8) & 0xFF, 16).rightJustified(2, '0') + QByteArray::number(rgb & 0xFF, 16).rightJustified(2, '0');
}
