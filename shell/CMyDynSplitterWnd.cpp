/*
 * Holds one view or two stacked views of a text and turns drags of the bar into splits and joins.
 * While single, an empty pane of no height sits above the view; onBarMoved() calls SplitRow() when
 * its bar comes down, and Unsplit() when either of two panes has reached zero height. Both set
 * m_rearranging while they swap children, so bar moves seen meanwhile are ignored. Focus events
 * from the watched views decide the active row.
 */
#include "shell/CMyDynSplitterWnd.h"

#include <QEvent>

#include <Qsci/qsciscintillabase.h>

namespace {

long firstVisibleLine(QWidget* view)
{
    auto* edit = qobject_cast<QsciScintillaBase*>(view);
    return edit ? edit->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE) : 0;
}

} // namespace

CMyDynSplitterWnd::CMyDynSplitterWnd(QWidget* first, ViewFactory makeView, QWidget* parent)
    : QSplitter(Qt::Vertical, parent), m_first(first), m_makeView(std::move(makeView))
{
    setObjectName(QStringLiteral("dynamicSplitter"));
    setChildrenCollapsible(true);
    setHandleWidth(6);
    // The split box: an empty pane of no height above the view, so that its bar sits at the
    // top of the view and dragging it down splits.
    m_splitBox = new QWidget(this);
    m_splitBox->setObjectName(QStringLiteral("splitBox"));
    addWidget(m_splitBox);
    addWidget(first);
    setCollapsible(0, true);
    setCollapsible(1, false);
    setSizes({ 0, 1 });
    // Without a factory no second view can be made, so the bar is locked. Handle 1 is the one
    // between the two panes; Qt keeps handle 0 hidden.
    if (!m_makeView)
        handle(1)->setEnabled(false);
    watch(first);
    connect(this, &QSplitter::splitterMoved, this, [this](int position, int) { onBarMoved(position); });
}

QWidget* CMyDynSplitterWnd::pane(int row) const
{
    if (row == 0)
        return m_first;
    return row == 1 ? m_second : nullptr;
}

void CMyDynSplitterWnd::setActiveRow(int row)
{
    // Clamped to the rows there are: asking for row 1 while unsplit gives row 0.
    row = qBound(0, row, rowCount() - 1);
    if (row == m_activeRow)
        return;
    m_activeRow = row;
    emit activePaneChanged(activePane());
}

void CMyDynSplitterWnd::watch(QWidget* view)
{
    view->installEventFilter(this);
}

bool CMyDynSplitterWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_first)
            setActiveRow(0);
        else if (watched == m_second)
            setActiveRow(1);
    }
    return QSplitter::eventFilter(watched, event);
}

bool CMyDynSplitterWnd::SplitRow(int height)
{
    if (isSplit() || !m_makeView || !m_first)
        return false;
    if (auto* main = qobject_cast<QSplitter*>(parentWidget()))
        main->widget(0)->setFocus(Qt::OtherFocusReason);
    const long top = firstVisibleLine(m_first);
    QWidget* view = m_makeView(this);
    if (!view)
        return false;
    m_rearranging = true;
    const int total = qMax(1, m_first->height() + (m_splitBox ? m_splitBox->height() : 0));
    // Must go before the new view is added, so that the first view becomes pane 0 and the new one
    // pane 1.
    delete m_splitBox.data();
    m_second = view;
    addWidget(view);
    setCollapsible(0, true);
    setCollapsible(1, true);
    // With a total of 400, a height of 150 gives panes of 150 and 250; a height of 900 is cut to
    // 400 and leaves 0 below.
    const int upper = qBound(0, height, total);
    setSizes({ upper, total - upper });
    watch(view);
    view->show();
    // Both views start at the same line.
    if (auto* edit = qobject_cast<QsciScintillaBase*>(view))
        edit->SendScintilla(QsciScintillaBase::SCI_LINESCROLL, 0, top);
    m_rearranging = false;
    // Set before the focus moves, so the focus event finds row 0 already active and the signal
    // below is not doubled.
    m_activeRow = 0;
    m_first->setFocus(Qt::OtherFocusReason);
    emit activePaneChanged(m_first);
    return true;
}

bool CMyDynSplitterWnd::SplitColumn(int width)
{
    (void)width;
    setActiveRow(0);
    return false;
}

void CMyDynSplitterWnd::Unsplit()
{
    if (!isSplit())
        return;
    m_rearranging = true;
    // When the upper view was dragged shut, the lower view's place stays on screen.
    const bool upperShut = m_first->height() == 0;
    const long keep = upperShut ? firstVisibleLine(m_second) : firstVisibleLine(m_first);
    QWidget* gone = m_second;
    // Cleared before hide(), so isSplit() is already false for whatever the hiding sets off.
    // Deletion waits for the event loop, as the view may still be handling an event.
    m_second = nullptr;
    gone->hide();
    gone->deleteLater();
    m_splitBox = new QWidget(this);
    m_splitBox->setObjectName(QStringLiteral("splitBox"));
    insertWidget(0, m_splitBox);
    setCollapsible(0, true);
    setCollapsible(1, false);
    setSizes({ 0, 1 });
    if (auto* edit = qobject_cast<QsciScintillaBase*>(m_first.data()))
        edit->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, keep);
    m_rearranging = false;
    m_activeRow = 0;
    emit activePaneChanged(m_first);
}

void CMyDynSplitterWnd::onBarMoved(int position)
{
    if (m_rearranging)
        return;
    if (!isSplit()) {
        if (position > 0)
            SplitRow(position);
        return;
    }
    const QList<int> s = sizes();
    if (s.size() == 2 && (s[0] == 0 || s[1] == 0))
        Unsplit();
}
