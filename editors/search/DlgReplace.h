#pragma once

#include "editors/search/ScopePage.h"
#include "editors/search/VemtoDlgReplace.h"

// The replace page the main frame creates; its Find All shows the Search pane first.
class DlgReplace : public ScopePage<VemtoDlgReplace>
{
public:
    DlgReplace(SearchOptions& options, SearchTxtUtil& engine, SearchEditors& editors, SearchPageOwner& owner,
               QWidget* parent = nullptr);

    void OnFindAll() override;
};
