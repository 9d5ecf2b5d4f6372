// Layouts of the main frame: the layout file's sections, the two built-in arrangements,
// Hide All Panes and the toolbar reset.
#include "shell/CMainFrame.h"

#include "shell/ShellIds.h"

#include "project/CGlobalSetting.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QToolBar>

using namespace ShellIds;

namespace {
// Bumped when the Qt state layout of the "DockingPane" subsection changes.
constexpr int kStateVersion = 1;

// Null until the settings exist; each caller has its own default for that case.
CGlobalSetting* settingsOrNull()
{
    return CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance() : nullptr;
}
} // namespace

// Works in both directions, despite its name: with loading it applies the section to the window,
// otherwise it fills the section from the window. The element and attribute names in the two
// halves must stay the same, or saved layouts are no longer understood.
void CMainFrame::LoadLayoutSection(bool controls, bool loading, LayoutFile::Element& section)
{
    (void)controls; // the command bars' controls are fixed by the command table
    if (loading) {
        // A section that lacks these parts leaves the toolbars as they are, and a bar with an
        // unknown name is skipped. Only the value "0" hides a bar.
        if (const LayoutFile::Element* bars = section.child(QStringLiteral("CommandBars")))
            if (const LayoutFile::Element* layout = bars->child(QStringLiteral("Layout")))
                for (const LayoutFile::Element& bar : layout->children)
                    if (QToolBar* t = toolbar(bar.attribute(QStringLiteral("Name"))))
                        t->setVisible(bar.attribute(QStringLiteral("Visible")) != QLatin1String("0"));
        if (const LayoutFile::Element* docking = section.child(QStringLiteral("DockingPane"))) {
            // restoreState() refuses a state saved under another version number and changes
            // nothing then, so after a bump of kStateVersion the current arrangement simply stays.
            const QByteArray state = QByteArray::fromBase64(docking->text.toLatin1());
            if (!state.isEmpty())
                restoreState(state, kStateVersion);
        }
        return;
    }
    section.children.clear();
    LayoutFile::Element bars{ QStringLiteral("CommandBars"), {}, {}, {} };
    LayoutFile::Element layout{ QStringLiteral("Layout"), {}, {}, {} };
    // isHidden() is asked and not isVisible(), because the latter is also false for every bar
    // while the main window itself is not shown, and all bars would then be saved as hidden.
    for (QToolBar* t : std::as_const(m_toolbars))
        layout.children.append({ QStringLiteral("Bar"),
                                 { { QStringLiteral("Name"), t->objectName() },
                                   { QStringLiteral("Visible"), t->isHidden() ? QStringLiteral("0") : QStringLiteral("1") } },
                                 {}, {} });
    bars.children.append(layout);
    section.children.append(bars);
    CGlobalSetting* settings = settingsOrNull();
    // Written for the file only: the loading half does not read it back. Missing settings count as
    // customizable.
    section.children.append({ QStringLiteral("Options"),
                              { { QStringLiteral("Customizable"),
                                  (!settings || settings->customizeToolbar) ? QStringLiteral("1") : QStringLiteral("0") } },
                              {}, {} });
    section.children.append({ QStringLiteral("DockingPane"), {}, QString::fromLatin1(saveState(kStateVersion).toBase64()), {} });
}

// Writes the current arrangement as the section of m_layoutMode and carries over the section of
// the other mode. It therefore has to run while m_layoutMode still names the arrangement on
// screen.
void CMainFrame::saveLayout()
{
    const QString path = layoutFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    LayoutFile old;
    // Read before the file is replaced, as it is the source of the other mode's section. In mode
    // 1, for example, section 1 is taken from the window and section 0 from here. If loading
    // fails, only the current mode is written.
    const bool loaded = old.load(path);
    LayoutFile fresh;
    LayoutFile::Element section{ LayoutFile::modeName(m_layoutMode), {}, {}, {} };
    LoadLayoutSection(false, false, section);
    fresh.putSection(section);
    if (loaded)
        for (int mode = 0; mode <= 1; ++mode) {
            if (mode == m_layoutMode)
                continue;
            if (const LayoutFile::Element* other = old.section(mode))
                fresh.putSection(*other);
        }
    fresh.save(path); // a failed write keeps the old file; it is not reported
}

void CMainFrame::SwitchLayout(int mode)
{
    // Full screen is left first, so that its temporary arrangement is not what gets saved.
    OnLeaveFullScreen();
    saveLayout();
    // For the current mode the call is thus just a save, which OnHideAllPanes() relies on.
    if (mode == m_layoutMode)
        return;
    LayoutFile file;
    if (!file.load(layoutFilePath()))
        return;
    if (const LayoutFile::Element* section = file.section(mode)) {
        LayoutFile::Element copy = *section;
        LoadLayoutSection(false, true, copy);
    } else {
        // The file has no section for this mode yet, as on the first switch to it, so the built-in
        // arrangement is used.
        ApplyDefaultLayout(mode);
    }
    // Set last: saveLayout() above had to store the old arrangement under the old mode.
    m_layoutMode = mode;
}

// The first placement of the panes, which must all have been created. The order of the calls
// matters: a pane must be docked before another can be split from it or tabbed onto it, and the
// splits come before the tabs, because splitting a tabbed pane would only add a tab.
void CMainFrame::arrangeCreatedPanes()
{
    auto p = [this](int id) { return pane(id); };
    addDockWidget(Qt::LeftDockWidgetArea, p(PaneProjectManager));
    addDockWidget(Qt::LeftDockWidgetArea, p(PaneOutline));
    addDockWidget(Qt::BottomDockWidgetArea, p(PaneOutputs));
    splitDockWidget(p(PaneOutputs), p(PaneProperties), Qt::Horizontal);
    // Watch and Refactor Preview stay beside the output group.
    splitDockWidget(p(PaneOutputs), p(PaneWatch), Qt::Horizontal);
    splitDockWidget(p(PaneWatch), p(PaneRefactorPreview), Qt::Horizontal);
    for (int id : { PaneSearch, PaneLocals, PaneCallStack, PaneBreakpoints, PaneBookmarks, PaneError })
        tabifyDockWidget(p(PaneOutputs), p(id));
    splitDockWidget(p(PaneProjectManager), p(PaneOutline), Qt::Vertical);
    tabifyDockWidget(p(PaneProjectManager), p(PanePackageView));
    // Brings these panes to the front of their tab groups.
    for (int id : { PaneOutputs, PaneProjectManager, PaneOutline })
        p(id)->raise();
}

void CMainFrame::ApplyDefaultLayout(int mode)
{
    // An unknown mode has to return here, before updates are switched off, as they are switched on
    // again only at the end.
    if (mode != 0 && mode != 1)
        return;
    auto p = [this](int id) { return pane(id); };
    setUpdatesEnabled(false);
    if (mode == 0) {
        for (int id : { PaneProperties, PaneSearch, PaneBookmarks, PaneBreakpoints, PaneLocals,
                        PaneCallStack, PaneWatch, PaneProjectManager, PaneOutline, PanePackageView,
                        PaneOutputs, PaneError, PaneRefactorPreview })
            if (isPaneClosed(id))
                p(id)->show();
        // A split beside a tabbed pane would make a tab, so Properties goes to the right of
        // Outputs before the others join Outputs as tabs.
        addDockWidget(Qt::BottomDockWidgetArea, p(PaneOutputs));
        splitDockWidget(p(PaneOutputs), p(PaneProperties), Qt::Horizontal);
        for (int id : { PaneSearch, PaneBookmarks, PaneError, PaneRefactorPreview, PaneBreakpoints,
                        PaneLocals, PaneCallStack, PaneWatch })
            tabifyDockWidget(p(PaneOutputs), p(id));
        p(PaneOutputs)->raise();
        // Hidden only after they joined the tabs, so that they appear in the output group when
        // they are shown later.
        for (int id : { PaneLocals, PaneWatch, PaneCallStack })
            p(id)->hide();
        addDockWidget(Qt::LeftDockWidgetArea, p(PaneProjectManager));
        splitDockWidget(p(PaneProjectManager), p(PaneOutline), Qt::Vertical);
        tabifyDockWidget(p(PaneOutline), p(PanePackageView));
        for (int id : { PaneProjectManager, PaneOutline, PaneOutputs })
            p(id)->raise();
    } else {
        for (int id : { PaneSearch, PaneBookmarks, PaneProperties, PaneError, PaneRefactorPreview })
            if (!isPaneClosed(id))
                p(id)->hide();
        for (int id : { PaneProjectManager, PaneOutline, PanePackageView, PaneBreakpoints, PaneLocals,
                        PaneCallStack, PaneWatch, PaneOutputs, PaneError })
            if (isPaneClosed(id))
                p(id)->show();
        addDockWidget(Qt::LeftDockWidgetArea, p(PaneProjectManager));
        tabifyDockWidget(p(PaneProjectManager), p(PaneOutline));
        tabifyDockWidget(p(PaneProjectManager), p(PanePackageView));
        p(PaneProjectManager)->raise();
        addDockWidget(Qt::BottomDockWidgetArea, p(PaneOutputs));
        // The splits first make three columns, Outputs, Locals and Breakpoints; Watch, the call
        // stack and the errors then join them as tabs.
        splitDockWidget(p(PaneOutputs), p(PaneLocals), Qt::Horizontal);
        splitDockWidget(p(PaneLocals), p(PaneBreakpoints), Qt::Horizontal);
        tabifyDockWidget(p(PaneLocals), p(PaneWatch));
        tabifyDockWidget(p(PaneBreakpoints), p(PaneCallStack));
        tabifyDockWidget(p(PaneOutputs), p(PaneError));
        p(PaneOutputs)->raise();
    }
    // Sizes a first start can live with: the output group a fifth of the height.
    resizeDocks({ p(PaneProjectManager) }, { 220 }, Qt::Horizontal);
    // The fifth has a lower bound of 160: a height of 1000 gives 200, while 700 would give 140 and
    // is raised to 160.
    resizeDocks({ p(PaneOutputs) }, { qMax(160, height() / 5) }, Qt::Vertical);
    setUpdatesEnabled(true);
}

bool CMainFrame::allPanesHidden() const
{
    // The setting says what the command did last; a pane shown since then un-hides.
    CGlobalSetting* settings = settingsOrNull();
    // Without settings nothing can be remembered, so the answer is false and the command always
    // hides.
    if (!settings || !settings->hideAllPanes)
        return false;
    for (int id : PaneIdStrip)
        if (!isPaneClosed(id))
            return false;
    return true;
}

// Hides the panes or brings them back, depending on allPanesHidden(). If the user has opened a
// single pane since the last hiding, the command hides again and does not restore.
void CMainFrame::OnHideAllPanes()
{
    CGlobalSetting* settings = settingsOrNull();
    const bool hidden = allPanesHidden();
    if (hidden) {
        // The arrangement comes back from the file written just before the hiding. The built-in
        // one is used only when that file cannot be loaded.
        LayoutFile file;
        if (file.load(layoutFilePath())) {
            if (const LayoutFile::Element* section = file.section(m_layoutMode)) {
                LayoutFile::Element copy = *section;
                LoadLayoutSection(true, true, copy);
            }
        } else {
            ApplyDefaultLayout(m_layoutMode);
        }
    } else {
        // Called with the current mode, this leaves full screen and saves. It must come before the
        // panes are closed, otherwise the file would hold the empty arrangement and there would be
        // nothing to bring back.
        SwitchLayout(m_layoutMode);
        for (int id : PaneIdStrip)
            if (!isPaneClosed(id))
                closePane(id);
    }
    // hidden is the state from before the command, so its opposite is what holds now.
    if (settings)
        settings->hideAllPanes = !hidden;
}

void CMainFrame::ResetToolbars()
{
    // All bars are removed before the first is added again, so they line up in the order of
    // m_toolbars. removeToolBar() hides a bar without deleting it, which is why show() is needed
    // below.
    for (QToolBar* t : std::as_const(m_toolbars))
        removeToolBar(t);
    for (QToolBar* t : std::as_const(m_toolbars)) {
        addToolBar(Qt::TopToolBarArea, t);
        t->show();
    }
}

void CMainFrame::loadInitialLayout()
{
    const QString path = layoutFilePath();
    const QFileInfo info(path);
    // A file with content is taken as the user's own layout. If it cannot be read or has no
    // section for the current mode, the window keeps the arrangement it already has; the defaults
    // below are for a missing or empty file.
    if (info.exists() && info.size() > 0) {
        LayoutFile file;
        if (file.load(path))
            if (const LayoutFile::Element* section = file.section(m_layoutMode)) {
                LayoutFile::Element copy = *section;
                LoadLayoutSection(true, true, copy);
            }
        return;
    }
    ResetToolbars();
    ApplyDefaultLayout(0);
}
