/*
 * Puts one step before two actions of the find page: a setting is switched on or a pane shown,
 * then the base page's own action runs.
 */
#include "editors/search/DlgFindText.h"

#include "editors/search/SearchPageOwner.h"
#include "project/CGlobalSetting.h"

DlgFindText::DlgFindText(SearchOptions& options, SearchTxtUtil& engine, SearchEditors& editors, SearchPageOwner& owner,
                         QWidget* parent)
    : ScopePage<VemtoDlgFindText>(options, engine, editors, owner, parent)
{
}

void DlgFindText::OnMarkAll()
{
    CGlobalSetting::getInstance()->showOccurrenceMarker = true;
    VemtoDlgFindText::OnMarkAll();
}

void DlgFindText::OnFindAll()
{
    m_owner.showSearchPane();
    VemtoDlgFindText::OnFindAll();
}
