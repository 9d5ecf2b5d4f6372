#pragma once

#include "foundation/TextSource.h"

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// The text of an editor document as a parse on a worker thread sees it: the edit component is
// used on the user-interface thread only, so the document hands over its UTF-8 bytes, the byte
// position where each line starts, its tab width and its modification tick.
// As a text source it can be read through the editor-text stream, which a parse of the
// document takes as is (no second copy of the text).
class TextSnapshot : public TextSource
{
public:
    TextSnapshot() = default;
    // Line starts computed from the bytes (line ends "\r\n", "\r" or "\n", as the edit component
    // and the lexer count them).
    TextSnapshot(std::string bytes, int tabWidth, uint32_t tick = 0);
    TextSnapshot(std::string bytes, std::vector<int> lineStarts, int tabWidth, uint32_t tick);

    static TextSnapshot fromStream(std::istream& text, int tabWidth, uint32_t tick = 0);
    static std::vector<int> computeLineStarts(const std::string& bytes);

    const std::string& bytes() const { return text; }
    qint64 length() const override { return static_cast<qint64>(text.size()); }
    qint64 copyRange(qint64 start, qint64 end, char* destination) const override;
    const std::vector<int>& lineStarts() const { return starts; }
    int tabWidth() const { return tabs; }
    uint32_t tick() const { return modificationTick; }

    // Line of a byte position, counted from 0 (the edit component's line-from-position).
    int lineFromPosition(int position) const;
    // Column of a byte position, counted from 0: characters from the line start with a tab moving
    // to the next tab stop (the edit component's column of a position; the lexer counts alike).
    int columnAt(int position) const;
    // The column reached at `to` when `from` (on the same line) has column `column`.
    int advanceColumn(int column, int from, int to) const;
    // The byte position of a line and column (both from 0), as the lexer counts them: the first
    // character that reaches the column, or the line's end when the line is shorter.
    int positionAt(int line, int column) const;

private:
    std::string text;
    std::vector<int> starts{0};
    int tabs = 8;
    uint32_t modificationTick = 0;
};
