/*
 * Collects search output and keeps a record per output line, so that a double click can lead to
 * the place a result came from. Text gathers in a pending buffer between beginText and flushText
 * and goes to the pane in larger pieces, while setLineInfo stores the records. A double-clicked
 * line's number is used directly as the index into the records, so both must stay in step. One
 * mutex guards buffer and records; it is released before text is appended or the navigator is
 * called.
 */
#include "rundebug/ui/PanOutputSearch.h"

#include "platform/TickClock.h"
#include "rundebug/ui/SearchResultNavigator.h"

#include <QPainter>
#include <QTextBlock>

COutputSearchEdit::COutputSearchEdit(PanOutputSearch* pane, QWidget* parent) : COutputBaseEdit(Typing::Plain, parent), m_pane(pane) {}

// Text, records and highlight go together: a record or veil left behind would apply to whatever
// line next gets that number.
void COutputSearchEdit::clearAll()
{
    m_highlighted = -1;
    if (m_pane)
        m_pane->clearLineInfos();
    COutputBaseEdit::clearAll();
}

void COutputSearchEdit::setHighlightedLine(int line)
{
    m_highlighted = line;
    viewport()->update();
}

void COutputSearchEdit::paintEvent(QPaintEvent* event)
{
    // The text is painted first so that the half-transparent veil lies over it.
    COutputBaseEdit::paintEvent(event);
    if (m_highlighted < 0)
        return;
    const QTextBlock block = document()->findBlockByNumber(m_highlighted);
    if (!block.isValid())
        return;
    // From the line's first character to the right edge, down to the next line's start (the
    // last line: its own height).
    QRectF band = blockBoundingGeometry(block).translated(contentOffset());
    band.setLeft(cursorRect(QTextCursor(block)).left());
    band.setRight(viewport()->width());
    QPainter painter(viewport());
    painter.fillRect(band.intersected(QRectF(viewport()->rect())), QColor(47, 47, 47, 100));
}

PanOutputSearch::PanOutputSearch(QWidget* parent) : PanOutputBase(parent)
{
    m_searchEdit = new COutputSearchEdit(this, this);
    m_searchEdit->setFocusPolicy(Qt::ClickFocus);
    setEdit(m_searchEdit);
    connect(m_searchEdit, &COutputBaseEdit::lineDoubleClicked, this, [this](int block) { jumpFromLine(block); });
}

void PanOutputSearch::clearLineInfos()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_lines.clear();
}

std::vector<OutputSearchLine> PanOutputSearch::lineInfos() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lines;
}

// With 3 records, n = 1 overwrites the second, n = -1 or 4 appends a fourth, and n = 3 returns
// false.
bool PanOutputSearch::setLineInfo(int kind, const QString& file, int n, int position)
{
    OutputSearchLine record{kind, file, position, quint32(TickClock::now())};
    std::lock_guard<std::mutex> guard(m_lock);
    const int count = int(m_lines.size());
    if (n == count)
        return false;
    if (n < 0 || n > count)
        m_lines.push_back(std::move(record));
    else
        m_lines[size_t(n)] = std::move(record);
    return true;
}

void PanOutputSearch::beginText()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_pending = QString();
}

void PanOutputSearch::appendText(const QString& text)
{
    QString block;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Text may arrive without beginText, or after flushText has dropped the buffer.
        if (!m_pending)
            m_pending = QString();
        *m_pending += text;
        // 4096 characters still wait; the 4097th sends the whole buffer. The swap leaves an empty
        // buffer for the next text.
        if (m_pending->size() <= PendingLimit)
            return;
        block.swap(*m_pending);
    }
    // The append queues itself to the UI thread in call order; no need to hold the lock.
    appendOutput(block, 0);
}

void PanOutputSearch::flushText()
{
    QString block;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_pending)
            block.swap(*m_pending);
        m_pending.reset();
    }
    if (!block.isEmpty())
        appendOutput(block, 0);
}

bool PanOutputSearch::jumpFromLine(int line)
{
    OutputSearchLine record;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (line < 0 || size_t(line) >= m_lines.size())
            return false;
        // Copied under the lock, because a worker thread may replace or move the records while the
        // navigator runs.
        record = m_lines[size_t(line)];
    }
    if (record.kind != 1 || !m_navigator)
        return false;
    m_navigator->gotoSearchResult(record.file, record.position, record.tickCount);
    m_searchEdit->setHighlightedLine(line);
    return true;
}
