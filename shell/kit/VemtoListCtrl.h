#pragma once

#include <QTreeWidget>

class VemtoEventContainer;

// A report-style list that hands its double clicks and right clicks to a receiver.
class VemtoListCtrl : public QTreeWidget
{
    Q_OBJECT
public:
    explicit VemtoListCtrl(QWidget* parent = nullptr);

    void setReceiver(VemtoEventContainer* receiver) { m_receiver = receiver; }
    VemtoEventContainer* receiver() const { return m_receiver; }

protected:
    // The receiver's double click replaces the control's own handling.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The control selects the row under the mouse first, then the receiver is told.
    void mousePressEvent(QMouseEvent* event) override;

private:
    VemtoEventContainer* m_receiver = nullptr;
};
