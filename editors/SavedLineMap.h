#pragma once

#include <QByteArray>
#include <QList>

#include <vector>

// Which line of the saved text each line of the edited text stands for: lines the edits left
// alone map to themselves, a changed line to the line it replaced, a typed-in line to none.
// A bookmark or breakpoint placed while edits are unsaved goes there when they are discarded.
class SavedLineMap
{
public:
    // Both texts as bytes; a line ends with '\n' (a '\r' before it does not count).
    SavedLineMap(const QByteArray& edited, const QByteArray& saved);

    // The saved line (from 1) of an edited line (from 1); 0 when the saved text has none.
    int savedLineOf(int editedLine) const;

private:
    static QList<QByteArray> linesOf(const QByteArray& text);
    // Pairs the lines of the longest common subsequence (the shortest edit script);
    // false when the texts differ in too many lines to pair them cheaply.
    bool pairCommonLines(const QList<QByteArray>& edited, const QList<QByteArray>& saved, int from, int editedEnd, int savedEnd);
    // Lines between two paired ones: the first ones of each side stand for each other.
    void pairReplacedLines(int editedFrom, int editedTo, int savedFrom, int savedTo);

    std::vector<int> m_saved; // per edited line (from 0): saved line from 1, or 0
};
