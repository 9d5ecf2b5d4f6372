/*
 * Batches fold-level changes per line until they settle.
 */
#include "editors/FoldChangeMap.h"

void FoldChangeMap::record(int line, int levelNow, int levelPrev, int lastChild, qint64 now)
{
    auto it = changes.find(line);
    if (it != changes.end())
        it->second.levelNow = levelNow;
    else
        changes.emplace(line, CFoldChangeNotification{ levelNow, levelPrev, lastChild });
    tick = now;
}

FoldChangeMap::Changes FoldChangeMap::takeDue(qint64 now)
{
    // Checked before the quiet time: after an edit at 1000 and a change at 1100, the batch is
    // handed out from 1151 to 1500 and discarded later.
    if (now - lastEdit > StaleMs) {
        changes.clear();
        return {};
    }
    if (changes.empty() || now - tick <= QuietMs)
        return {};
    Changes due;
    due.swap(changes);
    return due;
}
