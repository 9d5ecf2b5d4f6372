#pragma once

#include <QString>

// What the option pages change in the running program beyond the settings: the main
// frame's bars, panes and tabs, the open editor views and the project tree. The shell hands
// its adapter to the Options dialog; without one nothing but the settings changes.
class OptionsEffects
{
public:
    virtual ~OptionsEffects() = default;

    // Appearance. Command-bar themes, menu animation and icon animation have no Qt
    // counterpart: they are handed on and change nothing else.
    virtual void setCommandBarTheme(int theme) { (void)theme; }
    virtual void setMenuAnimation(int style) { (void)style; }
    virtual void setToolbarCustomization(bool on) { (void)on; }
    virtual void setToolbarIconAnimation(bool on) { (void)on; }
    // The docking panes: theme (kept), the simplified-docking cycle (hide all, change, show
    // again), opacity of floating panes without focus, pane icons.
    virtual void setDockingTheme(int theme) { (void)theme; }
    virtual void setSimplifiedDocking(bool on) { (void)on; }
    virtual void setThemedFloatingPanes(bool on) { (void)on; }
    virtual void setFloatingPaneOpacity(int alpha) { (void)alpha; }
    virtual void setPaneIcons(bool on) { (void)on; }
    // The editor windows: child-frame toolbars, then the tab bar's icons, rows and look.
    virtual void showChildFrameToolbars(bool on) { (void)on; }
    virtual void setTabLook(bool titleIcon, bool multiRow, int theme) { (void)titleIcon, (void)multiRow, (void)theme; }
    virtual void setNewTabPosition(int position) { (void)position; }
    virtual void setRecentListSizes(int files, int workspaces) { (void)files, (void)workspaces; }

    // The open editor views.
    virtual void applyEditorSettings() {}   // tab record, caret settings, current-line highlight
    virtual void reparseAllSources() {}
    virtual void applyCaretSettings() {}
    virtual void applyTextStyles(const QString& face, int size) { (void)face, (void)size; }
    virtual void reloadKeywords() {}

    // The project tree of an open workspace: filter the folders again, rebuild External Files.
    virtual void refilterProjectTree(bool showCompatibleOnly) { (void)showCompatibleOnly; }

    static OptionsEffects& quiet()
    {
        static OptionsEffects none;
        return none;
    }
};
