/*
 * Gives a lexer one buffered pass over the editor's document. startPass fetches the text and sizes
 * a style buffer, colourTo fills it segment by segment, and flushStyles hands the result to
 * Scintilla. Positions are absolute throughout; subtracting the pass start gives the buffer index.
 * Line states and fold levels bypass the buffer and reach the editor at once.
 */
#include "editcontrol/LexerStyler.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

LexerStyler::LexerStyler(QsciScintillaBase& editor, LineLabelData& labels, KeywordLists& keywords)
    : m_editor(editor), m_labels(labels), m_keywords(keywords)
{
}

void LexerStyler::startPass(int start, int length)
{
    // The pointer belongs to Scintilla and holds only until the text changes, so each pass fetches
    // it again.
    m_text = reinterpret_cast<const char*>(m_editor.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    m_length = static_cast<int>(m_editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    m_passStart = start;
    m_segmentStart = start;
    m_styledEnd = start;
    // A negative length would wrap to a huge size_t, so it becomes an empty buffer.
    m_styles.assign(static_cast<size_t>(std::max(length, 0)), 0);
}

void LexerStyler::flushStyles()
{
    // Only the part up to m_styledEnd is written. Positions inside it that startSegment jumped
    // over go out as style 0.
    const int count = m_styledEnd - m_passStart;
    if (count <= 0)
        return;
    m_editor.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, static_cast<unsigned long>(m_passStart), 0x1f);
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(count), m_styles.data());
}

int LexerStyler::styleAt(int position) const
{
    // Styles of this pass exist only in the buffer until the flush, so the buffer is asked first:
    // with a pass from 100, position 105 is m_styles[5].
    if (position >= m_passStart && position < m_styledEnd)
        return static_cast<unsigned char>(m_styles[static_cast<size_t>(position - m_passStart)]);
    if (position < 0 || position >= m_length)
        return 0;
    return static_cast<int>(m_editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(position)));
}

void LexerStyler::colourTo(int position, int style)
{
    // A token may run past the pass: from 100 with length 10, colouring to 115 stops at 109.
    const int last = std::min(position, m_passStart + static_cast<int>(m_styles.size()) - 1);
    for (int p = std::max(m_segmentStart, m_passStart); p <= last; ++p)
        m_styles[static_cast<size_t>(p - m_passStart)] = static_cast<char>(style);
    // The end only grows, so recolouring an earlier stretch does not shorten what is flushed.
    if (last + 1 > m_styledEnd)
        m_styledEnd = last + 1;
    m_segmentStart = position + 1;
}

int LexerStyler::lineFromPosition(int position) const
{
    return static_cast<int>(m_editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position)));
}

int LexerStyler::lineStart(int line) const
{
    return static_cast<int>(m_editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
}

int LexerStyler::lineCount() const
{
    return static_cast<int>(m_editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
}

int LexerStyler::lineState(int line) const
{
    return static_cast<int>(m_editor.SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, static_cast<unsigned long>(line)));
}

void LexerStyler::setLineState(int line, int state)
{
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, static_cast<unsigned long>(line), static_cast<long>(state));
}

int LexerStyler::level(int line) const
{
    return static_cast<int>(m_editor.SendScintilla(QsciScintillaBase::SCI_GETFOLDLEVEL, static_cast<unsigned long>(line)));
}

void LexerStyler::setLevel(int line, int level)
{
    m_editor.SendScintilla(QsciScintillaBase::SCI_SETFOLDLEVEL, static_cast<unsigned long>(line), static_cast<long>(level));
}

int LexerStyler::property(const char* name, int defaultValue) const
{
    return static_cast<int>(m_editor.SendScintilla(QsciScintillaBase::SCI_GETPROPERTYINT, reinterpret_cast<unsigned long>(name), static_cast<long>(defaultValue)));
}
