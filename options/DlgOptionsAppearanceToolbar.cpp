/*
 * Reads both toolbar settings from the global settings and hands them to the running program,
 * whichever item changed.
 */
#include "options/DlgOptionsAppearanceToolbar.h"

#include "options/OptionsEffects.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/PropertyGrid.h"

void DlgOptionsAppearanceToolbar::OnApplied(const QSet<QString>&)
{
    const CGlobalSetting& s = *CGlobalSetting::getInstance();
    effects().setToolbarCustomization(s.customizeToolbar);
    effects().setToolbarIconAnimation(s.iconAntimation);
}
