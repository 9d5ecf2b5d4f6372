/*
 * Puts one step before the replace page's Find All: the frame shows its pane, then the base page's
 * search runs.
 */
#include "editors/search/DlgReplace.h"

#include "editors/search/SearchPageOwner.h"

DlgReplace::DlgReplace(SearchOptions& options, SearchTxtUtil& engine, SearchEditors& editors, SearchPageOwner& owner,
                       QWidget* parent)
    : ScopePage<VemtoDlgReplace>(options, engine, editors, owner, parent)
{
}

void DlgReplace::OnFindAll()
{
    m_owner.showSearchPane();
    VemtoDlgReplace::OnFindAll();
}
