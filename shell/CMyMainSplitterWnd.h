#pragma once

#include <QPointer>
#include <QSplitter>

// The editor frame's static splitter: the editing area in column 0 and the overview ruler,
// a narrow strip, in column 1. The columns follow the frame's client width, not the user.
class CMyMainSplitterWnd : public QSplitter
{
    Q_OBJECT
public:
    explicit CMyMainSplitterWnd(int rulerWidth, QWidget* parent = nullptr);

    // Column 0's content (the dynamic splitter).
    void setEditingArea(QWidget* area);
    // Puts a ruler widget into column 1 (replacing and deleting an earlier one); null empties it.
    void setRuler(QWidget* ruler);
    QWidget* ruler() const { return m_ruler; }

    int rulerWidth() const { return m_rulerWidth; }
    bool isRulerShown() const { return m_rulerShown; }
    // Stores the flag and sets the column widths for the given client width.
    void SetRulerShown(bool shown, int clientWidth);
    // Width column 0 gets for a client width.
    int editingWidthFor(int clientWidth) const;

private:
    QWidget* m_slot;
    QPointer<QWidget> m_ruler;
    int m_rulerWidth;
    bool m_rulerShown = true;
};
