#pragma once

#include "editors/search/ScopePage.h"
#include "editors/search/VemtoDlgFindText.h"

// The find page the main frame creates: Mark All switches the occurrence marks on, Find
// All shows the Search pane.
class DlgFindText : public ScopePage<VemtoDlgFindText>
{
public:
    DlgFindText(SearchOptions& options, SearchTxtUtil& engine, SearchEditors& editors, SearchPageOwner& owner,
                QWidget* parent = nullptr);

    void OnMarkAll() override;
    void OnFindAll() override;
};
