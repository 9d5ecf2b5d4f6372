/*
 * Stores label data per line and uses it to find the fold header that a block's last line belongs
 * to. All three arrays are reached through entry, which grows them on demand. collapsedHeader
 * takes the level that chooseFoldLevel picks from a line's key/value list and walks upwards
 * through the FoldingView to a matching header.
 */
#include "editcontrol/LineLabelData.h"

#include "editcontrol/EditControlIds.h"

template <typename T> T& LineLabelData::entry(std::vector<T>& array, int line)
{
    // Negative lines share this dummy, which is reset on each such access, so a value written to
    // it is not read back later.
    static T none{};
    if (line < 0) {
        none = T{};
        return none;
    }
    const size_t index = static_cast<size_t>(line);
    if (index >= array.size())
        array.resize(index + 1);
    // The reference lasts only until the same array grows again.
    return array[index];
}

int LineLabelData::labelPos(int line) { return entry(m_positions, line); }

int LineLabelData::setLabelPos(int line, int position)
{
    int& slot = entry(m_positions, line);
    const int previous = slot;
    slot = position;
    return previous;
}

int LineLabelData::labelKind(int line) { return entry(m_kinds, line); }

int LineLabelData::setLabelKind(int line, int kind)
{
    int& slot = entry(m_kinds, line);
    const int previous = slot;
    slot = kind;
    return previous;
}

int LineLabelData::lineKeyValue(int line, int key)
{
    for (const KeyValue& node : entry(m_lists, line))
        if (node.key == key)
            return node.value;
    return -1;
}

int LineLabelData::setLineKeyValue(int line, int value, int key)
{
    std::vector<KeyValue>& list = entry(m_lists, line);
    // Since -1 means delete here and absent in lineKeyValue, it cannot be stored as a value.
    if (value == -1) {
        list.clear();
        list.shrink_to_fit();
        return 1;
    }
    for (KeyValue& node : list)
        if (node.key == key) {
            // An update leaves the expanded flag alone; a new node starts expanded.
            node.value = value;
            return 1;
        }
    list.push_back(KeyValue{key, value, true});
    return 1;
}

void LineLabelData::setLineKeyExpanded(int line, int key, bool expanded)
{
    for (KeyValue& node : entry(m_lists, line))
        if (node.key == key)
            node.expanded = expanded;
}

void LineLabelData::deleteLineKeyValues(int line) { setLineKeyValue(line, -1, 0); }

const std::vector<LineLabelData::KeyValue>& LineLabelData::keyValues(int line) { return entry(m_lists, line); }

int LineLabelData::chooseFoldLevel(int line)
{
    const std::vector<KeyValue>& list = entry(m_lists, line);
    if (list.empty())
        return -1;
    // With keys 1 (expanded), 2 and 3 (both collapsed) the candidate ends as 3, giving 1027.
    const KeyValue* candidate = &list.front();
    for (const KeyValue& node : list)
        if (!node.expanded && node.key < 100)
            candidate = &node;
    return candidate->key + EditMsg::FOLD_BASE;
}

int LineLabelData::collapsedHeader(int position, const FoldingView& folding)
{
    const int startLine = folding.lineFromPosition(position);
    const int wanted = chooseFoldLevel(startLine);
    if (wanted == -1)
        return -1;
    auto isHeaderAtMost = [&](int line) {
        const int level = folding.foldLevel(line);
        return (level & EditMsg::FOLD_HEADER) && (level & EditMsg::FOLD_NUMBER_MASK) <= wanted;
    };
    int line = startLine;
    for (;;) {
        --line;
        if (line < 0)
            return -1;
        while (line > 0 && !isHeaderAtMost(line))
            --line;
        const int level = folding.foldLevel(line);
        const int number = level & EditMsg::FOLD_NUMBER_MASK;
        if (!(level & EditMsg::FOLD_HEADER) || number > wanted)
            return -1;
        // The high 16 bits of the level above are compared with this header's own number. A hidden
        // header at 1025 below a line carrying 1026 there is passed over, and the search goes on
        // upwards.
        const int nextAbove = line > 0 ? (folding.foldLevel(line - 1) >> 16) & 0xFFFF : EditMsg::FOLD_BASE;
        if (!folding.lineVisible(line) && number < nextAbove)
            continue;
        return line;
    }
}
