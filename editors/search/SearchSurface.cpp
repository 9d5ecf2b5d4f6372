/*
 * Keeps one edit control and reuses it for text after text. The pointer load() returns stays owned
 * by this object, and its content changes with the next load.
 */
#include "editors/search/SearchSurface.h"

#include <Qsci/qsciscintillabase.h>

SearchSurface::SearchSurface() : m_editor(new QsciScintillaBase)
{
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
    // Undo history would otherwise pile up with each loaded text and each replacement.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETLEXER, QsciScintillaBase::SCLEX_NULL);
}

SearchSurface::~SearchSurface()
{
    delete m_editor;
}

QsciScintillaBase* SearchSurface::load(const QByteArray& text, int tabWidth)
{
    // A read-only control would ignore the clearing and adding that follow.
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0UL);
    m_editor->SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    // The length is passed along, so a text with zero bytes inside is loaded whole.
    m_editor->SendScintilla(QsciScintillaBase::SCI_ADDTEXT, static_cast<unsigned long>(text.size()), text.constData());
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETTABWIDTH, static_cast<unsigned long>(tabWidth > 0 ? tabWidth : 4));
    return m_editor;
}

QByteArray SearchSurface::text() const
{
    const long length = m_editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // The control ends the text with a zero byte: 5 bytes of text need a buffer of 6, and the last
    // is chopped.
    QByteArray all(int(length) + 1, '\0');
    m_editor->SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(length + 1), all.data());
    all.chop(1);
    return all;
}
