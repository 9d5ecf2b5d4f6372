#pragma once

#include <QObject>
#include <QPointer>

class CMainFrame;
class CCustomFrameWndBase;
class QMenu;
class QTabBar;

// The main frame's document tab bar: each tab painted in its frame's colour with the
// frame's tooltip, the tab menu on a right click (only "Close All" off the tabs), the
// middle click that closes a tab, and the settings' look.
class DocumentTabBar : public QObject
{
    Q_OBJECT
public:
    explicit DocumentTabBar(CMainFrame& frame);
    ~DocumentTabBar() override;

    QTabBar* tabBar() const;
    // The frame of a tab; null when the tab shows no program frame.
    CCustomFrameWndBase* frameAt(int index) const;
    // The tab menu for the tab at a point of the tab bar (the one-item menu off the tabs);
    // null when the tab holds no program frame. The caller runs and deletes it.
    QMenu* menuAt(const QPoint& point);
    // "tabtheme", "titleIcon" and the colours of the settings.
    void ApplyTabBarSettings();
    // Moves the tab just added (the last one, when there is one more than countBefore) where
    // the settings' new document position puts it: 0 right most, 1 left most, 2 next to the
    // tab that was active (activeBefore).
    void PlaceNewTab(int activeBefore, int countBefore);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach();

    CMainFrame& m_frame;
    QPointer<QTabBar> m_tabs;
    // The tab bar as the filter watches it, compared as a plain object: a tab bar in its
    // destruction (which still sends events) is one no longer, and the guard above would read
    // it as one.
    QObject* m_watchedTabs = nullptr;
};
