/*
 * Carries changed options over to the running main window. Some methods work on the frame's
 * toolbars, panes and tabs, others loop over the open editor views that openViews collects. Where
 * an argument is unnamed, the method just has the frame or tab bar refresh itself. Panes that do
 * not exist are skipped.
 */
#include "shell/FrameOptionsEffects.h"

#include "editors/CGenericEditorView.h"
#include "project/CGlobalSetting.h"
#include "projectui/PanProjectManager.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/DocumentTabBar.h"
#include "shell/ShellIds.h"

#include <QDockWidget>
#include <QMdiArea>
#include <QTabBar>
#include <QToolBar>

namespace {

using Sci = QsciScintillaBase;
using ShellIds::PaneIdStrip;

// Every open editor view of the application, in opening order.
QList<CGenericEditorView*> openViews()
{
    QList<CGenericEditorView*> views;
    if (CTarnGuiApp* app = CTarnGuiApp::instance())
        for (CIdleView* idle : app->editorViews())
            if (auto* view = dynamic_cast<CGenericEditorView*>(idle))
                views.append(view);
    return views;
}

constexpr int LineNumberStyle = 33; // STYLE_LINENUMBER

} // namespace

void FrameOptionsEffects::setToolbarCustomization(bool on)
{
    // Only the frame's direct children are taken, so toolbars nested inside child windows keep
    // their state.
    for (QToolBar* bar : m_frame.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        bar->setMovable(on);
}

void FrameOptionsEffects::setSimplifiedDocking(bool)
{
    // The panes go and come back from the saved layout, as when the style changes.
    m_frame.OnHideAllPanes();
    // The second call undoes the first, so both are needed to end with the panes in view.
    m_frame.OnHideAllPanes();
}

void FrameOptionsEffects::setFloatingPaneOpacity(int alpha)
{
    for (int id : PaneIdStrip)
        if (QDockWidget* dock = m_frame.pane(id); dock && dock->isFloating() && !dock->isActiveWindow())
            dock->setWindowOpacity(qBound(0, alpha, 255) / 255.0);
}

void FrameOptionsEffects::setPaneIcons(bool on)
{
    for (int id : PaneIdStrip)
        if (QDockWidget* dock = m_frame.pane(id); dock && dock->widget())
            dock->setWindowIcon(on ? dock->widget()->windowIcon() : QIcon());
}

void FrameOptionsEffects::showChildFrameToolbars(bool)
{
    m_frame.ShowChildFrameToolbars();
}

void FrameOptionsEffects::setTabLook(bool, bool, int)
{
    // The settings hold the new look already.
    if (DocumentTabBar* tabs = m_frame.documentTabBar())
        tabs->ApplyTabBarSettings();
}

void FrameOptionsEffects::applyEditorSettings()
{
    const CGlobalSetting& s = *CGlobalSetting::getInstance();
    for (CGenericEditorView* view : openViews()) {
        view->ApplyEditorSettings();
        view->ApplyCaretSettings();
        // The current-line marking is sent apart from the two calls above, straight from the
        // global settings, which must hold the new values by now.
        view->SendMessage(Sci::SCI_SETCARETLINEVISIBLE, s.markCurrentLine ? 1 : 0);
        view->SendMessage(Sci::SCI_SETCARETLINEBACK, static_cast<unsigned long>(s.curlineHighlight));
    }
}

void FrameOptionsEffects::reparseAllSources()
{
    m_frame.ReparseAllSources();
}

void FrameOptionsEffects::applyCaretSettings()
{
    for (CGenericEditorView* view : openViews())
        view->ApplyCaretSettings();
}

void FrameOptionsEffects::applyTextStyles(const QString& face, int size)
{
    // Kept in a local because the editor is handed a pointer into these bytes, which must stay
    // valid during the loop.
    const QByteArray f = face.toUtf8();
    for (CGenericEditorView* view : openViews()) {
        view->SendMessage(Sci::SCI_STYLESETSIZE, LineNumberStyle, size);
        view->SendMessage(Sci::SCI_STYLESETFONT, LineNumberStyle, f.constData());
        view->ApplyTextStyles();
    }
}

void FrameOptionsEffects::reloadKeywords()
{
    for (CGenericEditorView* view : openViews())
        view->ReloadKeywords();
}

void FrameOptionsEffects::refilterProjectTree(bool showCompatibleOnly)
{
    PanProjectManager* pane = m_frame.projectManager();
    // Without a workspace there is no tree to filter, and the pane's option stays unchanged.
    if (!pane || !m_frame.workspace())
        return;
    pane->setCompatibleFiles(showCompatibleOnly);
    pane->ApplyCompatibleFilesOption();
    pane->RefreshExternalFiles();
}
