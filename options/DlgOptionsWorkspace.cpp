/*
 * Passes the stored compatible-files filter to the project tree on every save.
 */
#include "options/DlgOptionsWorkspace.h"

#include "options/OptionsEffects.h"
#include "project/CGlobalSetting.h"

void DlgOptionsWorkspace::OnApplied(const QSet<QString>&)
{
    effects().refilterProjectTree(CGlobalSetting::getInstance()->showCompatibleFiles);
}
