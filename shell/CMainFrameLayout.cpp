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

CGlobalSetting* settingsOrNull()
{
    return CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance() : nullptr;
}
} // namespace

void CMainFrame::LoadLayoutSection(bool controls, bool loading, LayoutFile::Element& section)
{
    (void)controls; // the command bars' controls are fixed by the command table
    if (loading) {
        if (const LayoutFile::Element* bars = section.child(QStringLiteral("CommandBars")))
            if (const LayoutFile::Element* layout = bars->child(QStringLiteral("Layout")))
                for (const LayoutFile::Element& bar : layout->children)
                    if (QToolBar* t = toolbar(bar.attribute(QStringLiteral("Name"))))
                        t->setVisible(bar.attribute(QStringLiteral("Visible")) != QLatin1String("0"));
        if (const LayoutFile::Element* docking = section.child(QStringLiteral("DockingPane"))) {
            const QByteArray state = QByteArray::fromBase64(docking->text.toLatin1());
            if (!state.isEmpty())
                restoreState(state, kStateVersion);
        }
        return;
    }
    section.children.clear();
    LayoutFile::Element bars{ QStringLiteral("CommandBars"), {}, {}, {} };
    LayoutFile::Element layout{ QStringLiteral("Layout"), {}, {}, {} };
    for (QToolBar* t : std::as_const(m_toolbars))
        layout.children.append({ QStringLiteral("Bar"),
                                 { { QStringLiteral("Name"), t->objectName() },
                                   { QStringLiteral("Visible"), t->isHidden() ? QStringLiteral("0") : QStringLiteral("1") } },
                                 {}, {} });
    bars.children.append(layout);
    section.children.append(bars);
    CGlobalSetting* settings = settingsOrNull();
    section.children.append({ QStringLiteral("Options"),
                              { { QStringLiteral("Customizable"),
                                  (!settings || settings->customizeToolbar) ? QStringLiteral("1") : QStringLiteral("0") } },
                              {}, {} });
    section.children.append({ QStringLiteral("DockingPane"), {}, QString::fromLatin1(saveState(kStateVersion).toBase64()), {} });
}

void CMainFrame::saveLayout()
{
    const QString path = layoutFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    LayoutFile old;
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
    if (m_fullScreen) {
        m_fullScreen = false;
        showNormal();
    }
    saveLayout();
    if (mode == m_layoutMode)
        return;
    LayoutFile file;
    if (!file.load(layoutFilePath()))
        return;
    if (const LayoutFile::Element* section = file.section(mode)) {
        LayoutFile::Element copy = *section;
        LoadLayoutSection(false, true, copy);
    } else {
        ApplyDefaultLayout(mode);
    }
    m_layoutMode = mode;
}

void CMainFrame::arrangeCreatedPanes()
{
    auto p = [this](int id) { return pane(id); };
    addDockWidget(Qt::LeftDockWidgetArea, p(16856));
    addDockWidget(Qt::LeftDockWidgetArea, p(16846));
    addDockWidget(Qt::BottomDockWidgetArea, p(16832));
    splitDockWidget(p(16832), p(136), Qt::Horizontal);
    // Watch and Refactor Preview stay beside the output group.
    splitDockWidget(p(16832), p(16828), Qt::Horizontal);
    splitDockWidget(p(16828), p(16945), Qt::Horizontal);
    for (int id : { 16858, 16859, 16825, 16827, 36089, 16833 })
        tabifyDockWidget(p(16832), p(id));
    splitDockWidget(p(16856), p(16846), Qt::Vertical);
    tabifyDockWidget(p(16856), p(16826));
    for (int id : { 16832, 16856, 16846 })
        p(id)->raise();
}

void CMainFrame::ApplyDefaultLayout(int mode)
{
    if (mode != 0 && mode != 1)
        return;
    auto p = [this](int id) { return pane(id); };
    setUpdatesEnabled(false);
    if (mode == 0) {
        for (int id : { 136, 16858, 36089, 16827, 16859, 16825, 16828, 16856, 16846, 16826, 16832, 16833, 16945 })
            if (isPaneClosed(id))
                p(id)->show();
        // A split beside a tabbed pane would make a tab, so Properties goes to the right of
        // Outputs before the others join Outputs as tabs.
        addDockWidget(Qt::BottomDockWidgetArea, p(16832));
        splitDockWidget(p(16832), p(136), Qt::Horizontal);
        for (int id : { 16858, 36089, 16833, 16945, 16827, 16859, 16825, 16828 })
            tabifyDockWidget(p(16832), p(id));
        p(16832)->raise();
        for (int id : { 16859, 16828, 16825 })
            p(id)->hide();
        addDockWidget(Qt::LeftDockWidgetArea, p(16856));
        splitDockWidget(p(16856), p(16846), Qt::Vertical);
        tabifyDockWidget(p(16846), p(16826));
        for (int id : { 16856, 16846, 16832 })
            p(id)->raise();
    } else {
        for (int id : { 16858, 36089, 136, 16833, 16945 })
            if (!isPaneClosed(id))
                p(id)->hide();
        for (int id : { 16856, 16846, 16826, 16827, 16859, 16825, 16828, 16832, 16833 })
            if (isPaneClosed(id))
                p(id)->show();
        addDockWidget(Qt::LeftDockWidgetArea, p(16856));
        tabifyDockWidget(p(16856), p(16846));
        tabifyDockWidget(p(16856), p(16826));
        p(16856)->raise();
        addDockWidget(Qt::BottomDockWidgetArea, p(16832));
        splitDockWidget(p(16832), p(16859), Qt::Horizontal);
        splitDockWidget(p(16859), p(16827), Qt::Horizontal);
        tabifyDockWidget(p(16859), p(16828));
        tabifyDockWidget(p(16827), p(16825));
        tabifyDockWidget(p(16832), p(16833));
        p(16832)->raise();
    }
    // Sizes a first start can live with: the output group a fifth of the height.
    resizeDocks({ p(16856) }, { 220 }, Qt::Horizontal);
    resizeDocks({ p(16832) }, { qMax(160, height() / 5) }, Qt::Vertical);
    setUpdatesEnabled(true);
}

bool CMainFrame::allPanesHidden() const
{
    // The setting says what the command did last; a pane shown since then un-hides.
    CGlobalSetting* settings = settingsOrNull();
    if (!settings || !settings->hideAllPanes)
        return false;
    for (int id : PaneIdStrip)
        if (!isPaneClosed(id))
            return false;
    return true;
}

void CMainFrame::OnHideAllPanes()
{
    CGlobalSetting* settings = settingsOrNull();
    const bool hidden = allPanesHidden();
    if (hidden) {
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
        SwitchLayout(m_layoutMode);
        for (int id : PaneIdStrip)
            if (!isPaneClosed(id))
                closePane(id);
    }
    if (settings)
        settings->hideAllPanes = !hidden;
}

void CMainFrame::ResetToolbars()
{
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
