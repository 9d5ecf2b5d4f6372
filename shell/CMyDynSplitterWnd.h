#pragma once

#include <QPointer>
#include <QSplitter>

#include <functional>

// The editing area of an editor frame: one view, or an upper and a lower view of the same
// document. Dragging the bar at the top down splits; dragging a pane shut joins again.
class CMyDynSplitterWnd : public QSplitter
{
    Q_OBJECT
public:
    using ViewFactory = std::function<QWidget*(QWidget* parent)>;

    // first: the document's own view; makeView: a further view sharing its text (none: no split).
    CMyDynSplitterWnd(QWidget* first, ViewFactory makeView, QWidget* parent = nullptr);

    // Splits with an upper pane of the given height; true when the split happened.
    bool SplitRow(int height);
    // One column only: nothing to split, the framework's answer.
    bool SplitColumn(int width);
    // Back to one view, the document's own.
    void Unsplit();

    bool isSplit() const { return m_second != nullptr; }
    int rowCount() const { return isSplit() ? 2 : 1; }
    // The view of a row; null when there is none.
    QWidget* pane(int row) const;
    // The row of the pane that last had the focus (0 when split panes were joined).
    int activeRow() const { return m_activeRow; }
    void setActiveRow(int row);
    QWidget* activePane() const { return pane(m_activeRow); }

signals:
    void activePaneChanged(QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onBarMoved(int position);
    void watch(QWidget* view);

    QPointer<QWidget> m_first;
    QPointer<QWidget> m_second;
    QPointer<QWidget> m_splitBox; // the empty top pane whose bar is dragged to split
    ViewFactory m_makeView;
    int m_activeRow = 0;
    bool m_rearranging = false;
};
