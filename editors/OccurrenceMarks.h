#pragma once

#include <QString>

class VemtoView;

// Marks every occurrence of the selected text from the idle step, at most every 1500 ms and
// only when the selection or the text changed; a text found once is not marked.
class OccurrenceMarks
{
public:
    explicit OccurrenceMarks(VemtoView& view) : m_view(view) {}

    // The idle step: refreshes when marking is on and 1500 ms have passed since the last time.
    void OnIdle();
    void RefreshOccurrenceMarks();
    // A text change of this view (used when the view has no document to keep the tick).
    void noteEdit(qint64 tick) { m_lastEdit = tick; }
    const QString& lastMarkedText() const { return m_lastMarked; }

private:
    qint64 lastEditTick() const;

    VemtoView& m_view;
    QString m_lastMarked;
    qint64 m_lastMarkTick = 0;
    qint64 m_lastRefresh = 0;
    qint64 m_lastEdit = 0;
};
