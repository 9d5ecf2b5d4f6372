/*
 * Dresses the tab bar that QMdiArea makes for its documents: a proxy style paints the tabs, an
 * event filter serves clicks and tooltips, and the settings decide shape, icons and the place of a
 * new tab. The work starts in attach(), which may be called again and again and does nothing while
 * a tab bar is already held. Painting, menu and clicks go from a tab index to a frame through
 * frameAt(), so they depend on the tabs and the area's window list keeping the same order.
 */
#include "shell/DocumentTabBar.h"

#include "shell/CChildFrame.h"
#include "shell/CMainFrame.h"
#include "shell/ShellIds.h"

#include "project/CGlobalSetting.h"

#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionTab>
#include <QTabBar>

using namespace ShellIds;

namespace {

// Paints a tab's shape in the colour its frame gives, lighter when it is the current tab.
class TabColourStyle : public QProxyStyle
{
public:
    explicit TabColourStyle(DocumentTabBar& owner) : m_owner(owner) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override
    {
        // The tab is recognised by its rectangle. When none matches, or the window behind it is no
        // program frame, the base style draws the shape.
        if (element == CE_TabBarTabShape && widget == m_owner.tabBar()) {
            const QTabBar* tabs = m_owner.tabBar();
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabRect(i) == option->rect) {
                    if (CCustomFrameWndBase* frame = m_owner.frameAt(i)) {
                        QColor colour = frame->GetTabColor();
                        // darker(115) divides the brightness by 1.15, so a value of 230 becomes
                        // 200 on a tab that is not current.
                        if (i != tabs->currentIndex())
                            colour = colour.darker(115);
                        painter->fillRect(option->rect.adjusted(0, 0, -1, 0), colour);
                        painter->setPen(colour.darker(150));
                        // An outline one pixel wide reaches one pixel beyond its rectangle to the
                        // right and below, so the rectangle is shrunk by one to stay inside the
                        // tab.
                        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
                        return;
                    }
                    break;
                }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    DocumentTabBar& m_owner;
};

// The tab menu: Select, the closes, save, file commands, print, folder and path, tab groups.
const int kTabMenu[] = {
    ID_SELECT_IN_PROJECT_TREE, 0, ID_CLOSE_DOCUMENT, ID_CLOSE_OTHER_DOCUMENTS, ID_CLOSE_ALL_DOCUMENTS, 0,
    ID_SAVE, ID_SAVE_AS, ID_RELOAD_FROM_DISK, ID_RENAME_FILE, ID_DELETE_FILE, 0, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, 0,
    ID_OPEN_CONTAINING_FOLDER, ID_COPY_FILE_PATH, 0, ID_NEW_HORIZONTAL_TAB_GROUP, ID_NEW_VERTICAL_TAB_GROUP,
    ID_MOVE_TO_PREVIOUS_TAB_GROUP, ID_MOVE_TO_NEXT_TAB_GROUP,
};

// Parallel to kTabMenu: entry i here captions id i there, with nullptr where the id is 0. Change
// both together, since menuAt() takes its count from the ids alone and a shorter caption list
// would be read past its end.
const char* const kTabMenuCaptions[] = {
    "Select", nullptr, "Close", "Close Others", "Close All", nullptr, "Save", "Save as...", "Reload from Disk",
    "Rename...", "Delete", nullptr, "Print", "Print Preview", nullptr, "Open Containing Folder",
    "Copy File Path to Clipboard", nullptr, "New Horizontal Tab Group", "New Vertical Tab Group",
    "Move to Previous Tab Group", "Move to Next Tab Group",
};

} // namespace

DocumentTabBar::DocumentTabBar(CMainFrame& frame)
    : m_frame(frame)
{
    attach();
    // QMdiArea makes its tab bar with the first document.
    if (QMdiArea* area = frame.mdiArea())
        connect(area, &QMdiArea::subWindowActivated, this, [this] {
            // Repeats the attempt for a bar that did not exist at construction. The repaint is
            // needed because a tab's shade depends on which one is current.
            attach();
            if (m_tabs)
                m_tabs->update();
        });
}

DocumentTabBar::~DocumentTabBar() = default;

QTabBar* DocumentTabBar::tabBar() const
{
    return m_tabs;
}

void DocumentTabBar::attach()
{
    // The guarded pointer turns null when the tab bar is destroyed, so a later call can take over
    // a new one.
    if (m_tabs)
        return;
    QMdiArea* area = m_frame.mdiArea();
    m_tabs = area ? area->findChild<QTabBar*>() : nullptr;
    if (!m_tabs)
        return;
    auto* style = new TabColourStyle(*this);
    // setStyle() takes no ownership; with the tab bar as parent the style is deleted along with
    // it.
    style->setParent(m_tabs);
    m_tabs->setStyle(style);
    m_tabs->installEventFilter(this);
    m_watchedTabs = m_tabs;
    // A call made before there was a tab bar could set only the area's tab shape, so the rest is
    // caught up here.
    ApplyTabBarSettings();
}

CCustomFrameWndBase* DocumentTabBar::frameAt(int index) const
{
    QMdiArea* area = m_frame.mdiArea();
    if (!area || index < 0)
        return nullptr;
    // Creation order is the one that matches the tabs; stacking or activation order would return
    // the wrong frame. Negative indexes are answered above, so the -1 of tabAt() can be passed in
    // unchecked.
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    return index < windows.size() ? qobject_cast<CCustomFrameWndBase*>(windows.at(index)) : nullptr;
}

QMenu* DocumentTabBar::menuAt(const QPoint& point)
{
    if (!m_tabs)
        return nullptr;
    const int index = m_tabs->tabAt(point);
    auto* menu = new QMenu(m_tabs);
    if (index < 0) {
        QAction* closeAll = menu->addAction(QStringLiteral("&Close All"));
        connect(closeAll, &QAction::triggered, &m_frame, [this] { m_frame.routeCommand(ID_CLOSE_ALL_DOCUMENTS); });
        return menu;
    }
    auto* frame = qobject_cast<CChildFrame*>(frameAt(index));
    if (!frame) {
        delete menu;
        return nullptr;
    }
    // queryCommand() and routeCommand() receive just an id and no document, so the clicked tab's
    // frame is activated and its pane focused before the states are asked for.
    m_frame.mdiArea()->setActiveSubWindow(frame);
    if (QWidget* view = frame->GetActiveSplitterPane())
        view->setFocus();
    for (size_t i = 0; i < std::size(kTabMenu); ++i) {
        const int id = kTabMenu[i];
        if (id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* item = menu->addAction(QString::fromLatin1(kTabMenuCaptions[i]));
        item->setData(id);
        const CmdUI ui = m_frame.queryCommand(id);
        item->setEnabled(ui.enabled);
        connect(item, &QAction::triggered, &m_frame, [this, id] { m_frame.routeCommand(id); });
    }
    return menu;
}

bool DocumentTabBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedTabs) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint point = mouse->position().toPoint();
            if (mouse->button() == Qt::RightButton) {
                if (QMenu* menu = menuAt(point)) {
                    menu->exec(m_tabs->mapToGlobal(point));
                    delete menu;
                    return true;
                }
            } else if (mouse->button() == Qt::MiddleButton) {
                if (CCustomFrameWndBase* frame = frameAt(m_tabs->tabAt(point)))
                    frame->close(); // the frame's own close, which asks about unsaved changes
                // A middle press is consumed even off the tabs, where tabAt() gives -1 and
                // frameAt() null.
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // A click on a tab sends the keys into its text, also on the tab in front (the
            // keys may be in a pane).
            const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
            // Only the active frame gets the focus: a release over some other tab leaves it where
            // it is. The event still goes on to the tab bar.
            if (auto* frame = qobject_cast<CChildFrame*>(frameAt(m_tabs->tabAt(point))); frame && frame == m_frame.mdiArea()->activeSubWindow())
                frame->focusView();
        } else if (event->type() == QEvent::ToolTip) {
            // The text is set just ahead of the tab bar's own handling of this same event, so the
            // tip it shows is current.
            auto* help = static_cast<QHelpEvent*>(event);
            if (auto* frame = qobject_cast<CChildFrame*>(frameAt(m_tabs->tabAt(help->pos()))))
                m_tabs->setTabToolTip(m_tabs->tabAt(help->pos()), frame->tabToolTip());
        }
    }
    return QObject::eventFilter(watched, event);
}

void DocumentTabBar::PlaceNewTab(int activeBefore, int countBefore)
{
    attach();
    // Exactly one more tab than before is required: when no tab was added the count is unchanged,
    // and no existing tab may be moved in its place.
    if (!m_tabs || !CGlobalSetting::hasInstance() || m_tabs->count() < 2 || m_tabs->count() != countBefore + 1)
        return;
    const int last = m_tabs->count() - 1;
    int to = last;
    switch (CGlobalSetting::getInstance()->newDocPos) {
    case 1:
        to = 0;
        break;
    case 2:
        // With four old tabs the new one is at 4. If tab 1 was active it goes to 2; if tab 3 was,
        // the target is 4 and nothing moves. Without an active tab it stays last.
        to = activeBefore >= 0 && activeBefore < last ? activeBefore + 1 : last;
        break;
    default:
        break;
    }
    if (to != last)
        m_tabs->moveTab(last, to); // the area's window order follows the tabs
}

void DocumentTabBar::ApplyTabBarSettings()
{
    QMdiArea* area = m_frame.mdiArea();
    if (!area || !CGlobalSetting::hasInstance())
        return;
    const CGlobalSetting* s = CGlobalSetting::getInstance();
    // Themes of the settings: the odd ones have slanted tabs.
    area->setTabShape(s->tabtheme % 2 ? QTabWidget::Triangular : QTabWidget::Rounded);
    if (m_tabs) {
        m_tabs->setIconSize(s->titleIcon ? QSize(16, 16) : QSize(0, 0));
        // Qt's tab bar has one row: "multi-row" shows every tab squeezed, else the tabs scroll.
        m_tabs->setUsesScrollButtons(!s->multilineTabBar);
        // Squeezed tabs may be too narrow for their titles, which are then cut at the right;
        // scrolling tabs keep the full text.
        m_tabs->setElideMode(s->multilineTabBar ? Qt::ElideRight : Qt::ElideNone);
        m_tabs->setExpanding(false);
        m_tabs->update();
    }
}
