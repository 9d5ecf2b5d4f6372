#pragma once

#include <cstddef>
#include <vector>

// What the folding of a view tells the per-line data about lines: levels and visibility.
class FoldingView
{
public:
    virtual ~FoldingView() = default;
    virtual int lineFromPosition(int position) const = 0;
    virtual int foldLevel(int line) const = 0;
    virtual bool lineVisible(int line) const = 0;
};

// Per-line values of one document for fold labels: the label kind, the label position and a
// key/value list (key = a block's fold level relative to 1024, value = where that block ends
// on the line, plus whether the block is expanded). The arrays grow on every access, reads
// included, so a line never written reads 0 or no list. Entries stay at their line numbers
// when lines are inserted or deleted; the folders rewrite them as they run again.
class LineLabelData
{
public:
    struct KeyValue {
        int key = 0;
        int value = 0;
        bool expanded = true;
    };

    int labelPos(int line);
    int setLabelPos(int line, int position); // returns the previous value
    int labelKind(int line);
    int setLabelKind(int line, int kind); // returns the previous value

    // -1 when the line has no list or the key is absent.
    int lineKeyValue(int line, int key);
    // value -1 deletes the line's whole list whatever the key; returns 1.
    int setLineKeyValue(int line, int value, int key);
    void setLineKeyExpanded(int line, int key, bool expanded);
    void deleteLineKeyValues(int line);
    const std::vector<KeyValue>& keyValues(int line);

    // Fold level chosen from the line's list (the last collapsed node below key 100, else the
    // first node) plus 1024; -1 without a list.
    int chooseFoldLevel(int line);
    // The header line whose collapsed block shows a position of the block's tail, or -1.
    int collapsedHeader(int position, const FoldingView& folding);

    size_t labelKindCount() const { return m_kinds.size(); }
    size_t labelPosCount() const { return m_positions.size(); }
    size_t keyValueCount() const { return m_lists.size(); }

private:
    template <typename T> static T& entry(std::vector<T>& array, int line);

    std::vector<int> m_kinds;
    std::vector<int> m_positions;
    std::vector<std::vector<KeyValue>> m_lists;
};
