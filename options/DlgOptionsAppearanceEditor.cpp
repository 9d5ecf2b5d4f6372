/*
 * Passes the saved tab bar look and child-frame toolbar setting to the running program, and asks
 * for a view refresh when any grid item changed.
 */
#include "options/DlgOptionsAppearanceEditor.h"

#include "options/OptionsEffects.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/PropertyGrid.h"

void DlgOptionsAppearanceEditor::OnApplied(const QSet<QString>&)
{
    const CGlobalSetting& s = *CGlobalSetting::getInstance();
    effects().showChildFrameToolbars(s.showChildFrameToolbar);
    effects().setTabLook(s.titleIcon, s.multilineTabBar, s.tabtheme);
}

bool DlgOptionsAppearanceEditor::NeedsViewRefresh()
{
    return grid()->anyChanged();
}
