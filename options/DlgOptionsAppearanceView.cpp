/*
 * Puts the docking settings into effect: the theme each time, the other four only when their item
 * is among the changed ones.
 */
#include "options/DlgOptionsAppearanceView.h"

#include "options/OptionsEffects.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/PropertyGrid.h"

void DlgOptionsAppearanceView::OnApplied(const QSet<QString>& changed)
{
    const CGlobalSetting& s = *CGlobalSetting::getInstance();
    effects().setDockingTheme(s.dockingTheme);
    // The set holds item captions, so these strings must equal the captions in the grid.
    if (changed.contains(QStringLiteral("Simplified Docking Panes")))
        effects().setSimplifiedDocking(s.useVemtoDockingStyle);
    if (changed.contains(QStringLiteral("Themed Floating Panes")))
        effects().setThemedFloatingPanes(s.themedFloatingPanes);
    if (changed.contains(QStringLiteral("Transparent Floating Panes")))
        effects().setFloatingPaneOpacity(s.transparentFloatingPanes);
    if (changed.contains(QStringLiteral("Views Icon")))
        effects().setPaneIcons(s.showPanesIcon);
}
