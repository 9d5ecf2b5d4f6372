/*
 * Hands the pop-up animation from the global settings to the running program when applied.
 */
#include "options/DlgOptionsAppearanceMenu.h"

#include "options/OptionsEffects.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/PropertyGrid.h"

void DlgOptionsAppearanceMenu::OnApplied(const QSet<QString>&)
{
    effects().setMenuAnimation(CGlobalSetting::getInstance()->popoupStyle);
}
