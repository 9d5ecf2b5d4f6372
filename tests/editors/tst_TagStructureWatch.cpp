// Where a place of the edited text was in the text of the last parse: typed text, removed
// text and new lines since that parse, and the cases where the place cannot be told.

#include "editors/TagStructureWatch.h"

#include <Qsci/qsciscintillabase.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// One edit made after the parse: text inserted at a position, or length characters removed.
struct Edit
{
    // Counted in the text as the earlier edits of the same case left it, not in the parsed text.
    int position;
    const char* inserted; // null: a removal
    int removed;
};

struct LocateCase
{
    const char* name;
    const char* parsed;
    std::vector<Edit> edits;
    int position; // in the edited text
    bool known;
    // Both count from 0 in the parsed text and mean something only when known is true.
    int line, column;
};

int newlines(const std::string& s)
{
    int n = 0;
    for (char c : s)
        n += c == '\n';
    return n;
}

TEST(TagStructureWatchTest, LocatesAPlaceInTheParsedText)
{
    const LocateCase cases[] = {
        { "a '<' typed on an empty line", "<ul>\n<li>a\n\nend", { { 11, "<", 0 } }, 11, true, 2, 0 },
        { "after that '<'", "<ul>\n<li>a\n\nend", { { 11, "<", 0 } }, 12, true, 2, 0 },
        { "text typed in front on the line", "ab\ncd", { { 3, "xyz", 0 } }, 8, true, 1, 2 },
        { "new lines typed above", "abc\ndef", { { 1, "\n\n", 0 } }, 7, true, 1, 1 },
        { "inside typed lines", "abc", { { 1, "X\nY", 0 } }, 3, true, 0, 1 },
        { "older lines removed above", "a\nbb\ncc\ndd", { { 2, nullptr, 3 } }, 6, true, 3, 1 },
        { "older lines removed right above", "a\nbb\ncc", { { 2, nullptr, 3 } }, 3, false, 0, 0 },
        { "older text removed behind the place", "abcd", { { 2, nullptr, 1 } }, 1, true, 0, 1 },
        { "older text removed in front on the line", "abcd", { { 1, nullptr, 1 } }, 2, false, 0, 0 },
        { "typed text taken back", "ab", { { 1, "xy", 0 }, { 2, nullptr, 1 } }, 3, true, 0, 2 },
        { "typed and older text removed together", "abc", { { 1, "x", 0 }, { 1, nullptr, 2 } }, 1, false, 0, 0 },
        { "a tab before the place", "\tab", { { 3, "z", 0 } }, 4, true, 0, 10 },
        { "typing below the place", "ab\ncd", { { 4, "\nq", 0 } }, 1, true, 0, 1 },
    };
    for (const LocateCase& c : cases) {
        std::string text = c.parsed;
        std::vector<DocumentModification> changes;
        for (const Edit& e : c.edits) {
            DocumentModification m;
            m.position = e.position;
            if (e.inserted) {
                const std::string s = e.inserted;
                // The flags are the ones Scintilla reports for a user's edit, so the list looks
                // like one recorded from a live editor.
                m.type = Sci::SC_MOD_INSERTTEXT | Sci::SC_PERFORMED_USER;
                m.length = int(s.size());
                m.linesAdded = newlines(s);
                text.insert(size_t(e.position), s);
            } else {
                m.type = Sci::SC_MOD_DELETETEXT | Sci::SC_PERFORMED_USER;
                m.length = e.removed;
                // The newlines must be counted before the erase below, while the removed text is
                // still there. A removal carries a negative number.
                m.linesAdded = -newlines(text.substr(size_t(e.position), size_t(e.removed)));
                text.erase(size_t(e.position), size_t(e.removed));
            }
            changes.push_back(m);
        }
        // Both helpers see the text after the last edit, which is the text the place is given in.
        // Outside it charAt returns 0, and the unsigned cast keeps bytes above 127 from turning
        // negative.
        const auto charAt = [&text](int p) { return p >= 0 && size_t(p) < text.size() ? int(static_cast<unsigned char>(text[size_t(p)])) : 0; };
        const auto lineOf = [&text](int p) { return newlines(text.substr(0, size_t(p))); };
        int line = -1;
        int column = -1;
        // The 8 is the tab width: in "\tab" the tab fills columns 0 to 7, so the place after "b"
        // is column 10.
        const bool known = TagStructureWatch::locate(changes, c.position, 8, charAt, lineOf, line, column);
        EXPECT_EQ(known, c.known) << c.name;
        if (known && c.known) {
            EXPECT_EQ(line, c.line) << c.name;
            EXPECT_EQ(column, c.column) << c.name;
        }
    }
}

} // namespace
