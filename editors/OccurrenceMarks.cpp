/*
 * Decides when the marks for the selected text are worked out again. The idle step passes through
 * a setting and a time gate, then the selection is read and compared with the text and tick of the
 * last marking. The view does the search; the state kept here only prevents repeated searches.
 */
#include "editors/OccurrenceMarks.h"

#include "editors/VemtoDoc.h"
#include "editors/VemtoView.h"
#include "foundation/TextConversions.h"
#include "platform/TickClock.h"
#include "project/CGlobalSetting.h"

namespace {
using Sci = QsciScintillaBase;
constexpr qint64 RefreshEveryMs = 1500;
} // namespace

// The later of the document's tick and the one given to noteEdit, so either source alone is enough
// to show an edit.
qint64 OccurrenceMarks::lastEditTick() const
{
    const VemtoDoc* document = m_view.GetDocument();
    return std::max<qint64>(m_lastEdit, document ? qint64(document->lastEditTick()) : 0);
}

void OccurrenceMarks::OnIdle()
{
    if (!CGlobalSetting::hasInstance() || !CGlobalSetting::getInstance()->showOccurrenceMarker)
        return;
    const qint64 now = TickClock::now();
    // Zero means no refresh has run yet, so the first idle step is not delayed.
    if (m_lastRefresh != 0 && now - m_lastRefresh < RefreshEveryMs)
        return;
    m_lastRefresh = now;
    RefreshOccurrenceMarks();
}

void OccurrenceMarks::RefreshOccurrenceMarks()
{
    if (m_view.SendMessage(Sci::SCI_SELECTIONISRECTANGLE))
        return;
    const long start = m_view.SendMessage(Sci::SCI_GETSELECTIONSTART);
    const long end = m_view.SendMessage(Sci::SCI_GETSELECTIONEND);
    QByteArray bytes(end - start, Qt::Uninitialized);
    if (end > start)
        m_view.copyRange(start, end, bytes.data());
    const int codePage = CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance()->codePage : 0;
    const QString selected = m_view.SendMessage(Sci::SCI_GETCODEPAGE) == Sci::SC_CP_UTF8
        ? QString::fromUtf8(bytes)
        : MultiByteToCString(bytes.constData(), int(bytes.size()), codePage);
    // Without an edit, clearing the selection leaves the earlier marks standing.
    const bool edited = lastEditTick() > m_lastMarkTick;
    if (!edited && (selected.isEmpty() || selected == m_lastMarked))
        return;
    // After an edit with nothing selected the same word is marked again.
    const QString text = selected.isEmpty() ? m_lastMarked : selected;
    if (text.isEmpty())
        return;
    const int count = m_view.MarkOccurrences(-1, text, Sci::SCFIND_MATCHCASE, -1);
    // Remembered even when the count clears the marks, so a unique word is not searched again
    // until an edit.
    m_lastMarked = text;
    m_lastMarkTick = TickClock::now();
    if (count <= 1)
        m_view.ClearOccurrenceMarks();
}
