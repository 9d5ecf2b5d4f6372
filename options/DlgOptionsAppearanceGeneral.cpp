/*
 * Hands the command-bar theme from the global settings to the running program when applied.
 */
#include "options/DlgOptionsAppearanceGeneral.h"

#include "options/OptionsEffects.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/PropertyGrid.h"

void DlgOptionsAppearanceGeneral::OnApplied(const QSet<QString>&)
{
    effects().setCommandBarTheme(CGlobalSetting::getInstance()->commandbarTheme);
}
