#pragma once

#include <QPointer>
#include <QWidget>

class CBrowserView;
class QLineEdit;
class QToolBar;

// What a browser page's child frame holds: the "ChildFrame Toolbar" (Refresh, Stop) with
// the "Address:" box, and the view below. The address box follows the frame's width.
class CBrowserFrm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ToolbarId = 16834;
    static constexpr int AddressBoxId = 1348;

    // withToolbar false: the start page's frame, without toolbar and address box.
    CBrowserFrm(CBrowserView* view, bool withToolbar, QWidget* parent = nullptr);

    CBrowserView* view() const { return m_view; }
    QToolBar* toolbar() const { return m_toolbar; }
    QLineEdit* addressBox() const { return m_address; }
    void SetAddressText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CBrowserView* m_view;
    QToolBar* m_toolbar = nullptr;
    QLineEdit* m_address = nullptr;
};
