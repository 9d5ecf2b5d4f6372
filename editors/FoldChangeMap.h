#pragma once

#include <QtGlobal>

#include <map>

// Fold-level changes of lines, gathered from the edit control's notifications and handled
// together once they stop coming; changes that no recent edit caused are dropped.
class FoldChangeMap
{
public:
    // Quiet time after the last change before the batch is handled.
    static constexpr qint64 QuietMs = 50;
    // Changes later than this after the last edit were not caused by it.
    static constexpr qint64 StaleMs = 500;

    struct CFoldChangeNotification
    {
        int levelNow = 0;
        int levelPrev = 0;
        int lastChild = -1;
    };
    using Changes = std::map<int, CFoldChangeNotification>;

    // A second change of a line keeps its first previous level and block end.
    void record(int line, int levelNow, int levelPrev, int lastChild, qint64 now);
    void noteEdit(qint64 now) { lastEdit = now; }
    // The batch to handle now, the map emptied; empty while changes still come.
    Changes takeDue(qint64 now);
    bool empty() const { return changes.empty(); }

private:
    Changes changes;
    qint64 tick = 0;
    qint64 lastEdit = 0;
};
