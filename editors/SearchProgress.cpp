/*
 * Measures a running job from construction and, at each step, decides from the clock whether to
 * show, move or leave the progress window. Short jobs never create the dialog.
 */
#include "editors/SearchProgress.h"

#include "platform/TickClock.h"
#include "shell/kit/DlgGeneralProgress.h"

namespace {
constexpr qint64 ShowAfterMs = 1500;
constexpr qint64 UpdateEveryMs = 500;
} // namespace

SearchProgress::SearchProgress(QWidget* owner, QString caption)
    : m_owner(owner), m_caption(std::move(caption)), m_started(TickClock::now())
{
}

SearchProgress::~SearchProgress() = default;

void SearchProgress::step(long position, long end)
{
    const qint64 now = TickClock::now();
    if (now - m_started <= ShowAfterMs)
        return;
    if (!m_dialog) {
        m_dialog = std::make_unique<DlgGeneralProgress>(m_owner);
        m_dialog->setWindowTitle(m_caption);
        m_dialog->show();
    } else if (now - m_lastUpdate < UpdateEveryMs) {
        return;
    }
    // Also set when the window has just opened, so the next move waits its full interval.
    m_lastUpdate = now;
    // Position 50 of 200 gives 25; an end of 0 gives 100 instead of dividing by zero.
    m_dialog->SetPercent(end > 0 ? int(qint64(position) * 100 / end) : 100);
    // Painted at once: no events are run in the middle of an edit.
    m_dialog->repaint();
}
