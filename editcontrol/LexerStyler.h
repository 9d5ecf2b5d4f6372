#pragma once

#include "editcontrol/LineLabelData.h"
#include "editcontrol/WordList.h"

#include <array>
#include <vector>

class QsciScintillaBase;

// What a container lexer reads and writes of the edit control's document during one pass:
// the text, the styles (buffered for the pass and written at once), line states, fold levels,
// the per-line label data, properties and keyword lists.
class LexerStyler
{
public:
    static constexpr int KeywordListCount = 9;
    using KeywordLists = std::array<WordList, KeywordListCount>;

    LexerStyler(QsciScintillaBase& editor, LineLabelData& labels, KeywordLists& keywords);

    // Starts a pass over [start, start + length): takes the text and clears the style buffer.
    void startPass(int start, int length);
    // Writes the styles coloured during the pass.
    void flushStyles();

    int documentLength() const { return m_length; }
    char charAt(int position) const
    {
        return position >= 0 && position < m_length ? m_text[position] : '\0';
    }
    const char* text() const { return m_text; }
    int styleAt(int position) const;

    // Colouring by segments: [segment start, position] takes the style.
    void startSegment(int position) { m_segmentStart = position; }
    int segmentStart() const { return m_segmentStart; }
    void colourTo(int position, int style);

    int lineFromPosition(int position) const;
    int lineStart(int line) const;
    int lineCount() const;
    int lineState(int line) const;
    void setLineState(int line, int state);
    int level(int line) const;
    void setLevel(int line, int level);

    LineLabelData& labels() { return m_labels; }
    int property(const char* name, int defaultValue) const;
    WordList& keywords(int list) { return m_keywords[static_cast<size_t>(list)]; }

private:
    QsciScintillaBase& m_editor;
    LineLabelData& m_labels;
    KeywordLists& m_keywords;
    const char* m_text = nullptr;
    int m_length = 0;
    int m_passStart = 0;
    int m_segmentStart = 0;
    std::vector<char> m_styles;
    int m_styledEnd = 0; // end of the coloured part of the buffer (absolute)
};
