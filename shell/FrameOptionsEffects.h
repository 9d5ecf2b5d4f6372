#pragma once

#include "options/OptionsEffects.h"

class CMainFrame;

// The Options dialog's effects on the running main window: its panes, tabs and child-frame
// toolbars, the open editor views and the project tree.
class FrameOptionsEffects : public OptionsEffects
{
public:
    explicit FrameOptionsEffects(CMainFrame& frame) : m_frame(frame) {}

    void setToolbarCustomization(bool on) override;
    void setSimplifiedDocking(bool on) override;
    void setFloatingPaneOpacity(int alpha) override;
    void setPaneIcons(bool on) override;
    void showChildFrameToolbars(bool on) override;
    void setTabLook(bool titleIcon, bool multiRow, int theme) override;
    void applyEditorSettings() override;
    void reparseAllSources() override;
    void applyCaretSettings() override;
    void applyTextStyles(const QString& face, int size) override;
    void reloadKeywords() override;
    void refilterProjectTree(bool showCompatibleOnly) override;

private:
    CMainFrame& m_frame;
};
