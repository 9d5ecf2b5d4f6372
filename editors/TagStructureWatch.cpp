/*
 * Decides whether the tags of an earlier parse still hold after edits, and translates a current
 * position back into the parsed text. beforeChange() judges the surroundings and any text about to
 * go, and afterChange() adds the inserted text and records the tick of a change that may touch
 * tags, so the two must run as a pair around each change. placeInParse() compares those ticks with
 * the parse's tick and hands the later changes to locate(), which undoes their effect on line and
 * column.
 */
#include "editors/TagStructureWatch.h"

#include "editors/CJavaBaseView.h"

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

// Text between tags, an entity, client script: an edit there leaves the tags alone as long as
// it holds no '<', '>' or '%'.
bool plainStyle(int style)
{
    return style == 0 || style == 10 || (style >= 40 && style <= 52);
}

bool tagCharacter(int c)
{
    return c == '<' || c == '>' || c == '%';
}

int styleAt(CJavaBaseView& view, int position)
{
    return int(view.SendMessage(Sci::SCI_GETSTYLEAT, position)) & 0xFF;
}

// Whether an edit between the characters at before and after (the first one after the edit)
// stays in plain text: each side plain, or a tag's '>' before, a tag's '<' after. The styles
// must be known there.
bool plainSurroundings(CJavaBaseView& view, int before, int after)
{
    const int length = int(view.SendMessage(Sci::SCI_GETLENGTH));
    // A character not yet styled has no style to rely on, so the edit counts as one that may
    // change tags.
    if (after < length && int(view.SendMessage(Sci::SCI_GETENDSTYLED)) <= after)
        return false;
    // A negative before means the edit starts at the beginning of the text, where there is no
    // neighbour to object.
    const bool beforeOk = before < 0 || plainStyle(styleAt(view, before)) || view.charAt(before, true) == '>';
    const bool afterOk = after >= length || plainStyle(styleAt(view, after)) || view.charAt(after, true) == '<';
    return beforeOk && afterOk;
}

struct Range
{
    int start, end, lines;
};

struct Removal
{
    int at, lines;
};

} // namespace

void TagStructureWatch::beforeChange(CJavaBaseView& view, int position, int length, int type)
{
    if (type & Sci::SC_MOD_BEFOREINSERT) {
        // Nothing is inserted yet, so the new text's right neighbour is still the character at
        // position.
        m_pendingPlain = plainSurroundings(view, position - 1, position);
    } else if (type & Sci::SC_MOD_BEFOREDELETE) {
        bool plain = plainSurroundings(view, position - 1, position + length);
        // The characters must be read here because they are gone by the time afterChange() runs.
        for (int p = position; plain && p < position + length; ++p)
            plain = plainStyle(styleAt(view, p)) && !tagCharacter(view.charAt(p, true));
        m_pendingPlain = plain;
    }
}

void TagStructureWatch::afterChange(CJavaBaseView& view, int position, int length, int type, uint32_t tick)
{
    const bool insert = (type & Sci::SC_MOD_INSERTTEXT) != 0;
    if (!insert && !(type & Sci::SC_MOD_DELETETEXT))
        return;
    // An undo or redo counts as a possible tag change whatever text it brings or takes.
    bool plain = m_pendingPlain && !(type & (Sci::SC_PERFORMED_UNDO | Sci::SC_PERFORMED_REDO));
    for (int p = position; plain && insert && p < position + length; ++p)
        plain = !tagCharacter(view.charAt(p, true));
    // The finding serves one change; it must not carry over to the next.
    m_pendingPlain = true;
    if (plain)
        return;
    // The older tick is kept so that placeInParse() can tell a lone typed '<' from one that
    // follows another tag change.
    m_priorTick = m_lastTick;
    m_lastTick = tick;
    m_lastPosition = insert && length == 1 && view.charAt(position, true) == '<' ? position : -1;
}

bool TagStructureWatch::placeInParse(CJavaBaseView& view, uint32_t parseTick, int position, bool typedTagOpen, int& line,
                                     int& column) const
{
    if (parseTick == 0)
        return false;
    // With a typed '<', that must be the sole tag change since the parse and must sit exactly at
    // position. For a parse at tick 50 and a '<' at 60, an earlier change at 45 passes and one at
    // 55 fails. Otherwise no tag change may be newer than the parse.
    if (typedTagOpen ? !(m_lastPosition == position && m_lastTick > parseTick && m_priorTick <= parseTick) : m_lastTick > parseTick)
        return false;
    std::vector<DocumentModification> changes;
    for (const DocumentModification& m : view.modifications())
        if (m.tick > parseTick)
            changes.push_back(m);
    // The width is at least 1 because locate() divides by it.
    return locate(changes, position, int(std::max(1L, view.SendMessage(Sci::SCI_GETTABWIDTH))),
                  [&view](int p) { return view.charAt(p, true); }, [&view](int p) { return view.lineOf(p, true); }, line, column);
}

// Replays the changes in order, keeping the typed ranges and removal points in the coordinates of
// the text after each change, so that at the end they fit the current text. The line is then
// corrected by the lines typed and removed in front, and the column is rebuilt from characters
// that were there at the parse.
bool TagStructureWatch::locate(const std::vector<DocumentModification>& changes, int position, int tabWidth,
                               const std::function<int(int)>& charAt, const std::function<int(int)>& lineOf, int& line, int& column)
{
    // Where the text typed since the parse lies now, and where parsed text was taken out.
    std::vector<Range> typed;
    std::vector<Removal> removed;
    for (const DocumentModification& m : changes) {
        const int at = m.position;
        const int end = m.position + m.length;
        if (m.type & Sci::SC_MOD_INSERTTEXT) {
            bool inside = false;
            for (Range& r : typed) {
                // Text inserted at a range's start pushes it along; strictly inside, it widens the
                // range. At a range's end neither happens, and a new range is added below.
                if (r.start >= at) {
                    r.start += m.length;
                    r.end += m.length;
                } else if (r.end > at) {
                    r.end += m.length;
                    r.lines += m.linesAdded;
                    inside = true;
                }
            }
            for (Removal& r : removed)
                if (r.at > at)
                    r.at += m.length;
            if (!inside)
                typed.push_back({ at, end, m.linesAdded });
        } else if (m.type & Sci::SC_MOD_DELETETEXT) {
            // Half-open ranges: typed [10, 14) holds a removal of [11, 13) and shrinks to [10,
            // 12). A removal reaching over two adjoining ranges has no holder and ends in false.
            auto holder = std::find_if(typed.begin(), typed.end(), [&](const Range& r) { return r.start <= at && end <= r.end; });
            const bool touchesTyped = std::any_of(typed.begin(), typed.end(), [&](const Range& r) { return r.start < end && at < r.end; });
            if (holder != typed.end()) {
                holder->end -= m.length;
                // linesAdded is negative for a removal, so adding it lowers the count; a removal
                // point stores the positive number instead.
                holder->lines += m.linesAdded;
                if (holder->end == holder->start)
                    typed.erase(holder);
            } else if (touchesTyped) {
                return false;
            } else {
                removed.push_back({ at, -m.linesAdded });
            }
            for (Range& r : typed)
                if (r.start >= end) {
                    r.start -= m.length;
                    r.end -= m.length;
                }
            for (Removal& r : removed) {
                // Points behind the removed text move back; points within it fall together at its
                // start.
                if (r.at >= end)
                    r.at -= m.length;
                else if (r.at > at)
                    r.at = at;
            }
        }
    }
    // A place inside typed text was, in the parsed text, where that text went in.
    int place = position;
    for (const Range& r : typed)
        if (r.start < place && place < r.end)
            place = r.start;
    line = lineOf(place);
    for (const Range& r : typed)
        if (r.end <= place)
            line -= r.lines;
    for (const Removal& r : removed)
        if (r.at < place)
            line += r.lines;
    // The parsed line's characters in front of the place: the current ones that are not typed.
    std::vector<char> before;
    // The removal test comes before the checks for the start of text and the line break, so that
    // text removed right at the line's start is noticed too.
    for (int q = place - 1;; --q) {
        if (std::any_of(removed.begin(), removed.end(), [&](const Removal& r) { return r.at == q + 1 && r.at < place; }))
            return false;
        if (q < 0)
            break;
        // Typed line breaks are skipped as well, so the walk goes on to the start of the line as
        // it was parsed.
        if (std::any_of(typed.begin(), typed.end(), [&](const Range& r) { return r.start <= q && q < r.end; }))
            continue;
        const int c = charAt(q);
        if (c == '\n' || c == '\r')
            break;
        before.push_back(char(c));
    }
    column = 0;
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        const unsigned char c = static_cast<unsigned char>(*it);
        // Continuation bytes of a UTF-8 character add no column.
        if ((c & 0xC0) == 0x80)
            continue;
        // With a tab width of 4, a tab at column 5 leads to column 8.
        column = c == '\t' ? (column / tabWidth + 1) * tabWidth : column + 1;
    }
    return line >= 0;
}
