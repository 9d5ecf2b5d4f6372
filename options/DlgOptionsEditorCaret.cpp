/*
 * Requests a view refresh as soon as any caret item changed.
 */
#include "options/DlgOptionsEditorCaret.h"

#include "options/OptionsEffects.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/PropertyGrid.h"

bool DlgOptionsEditorCaret::NeedsViewRefresh()
{
    return grid()->anyChanged();
}
