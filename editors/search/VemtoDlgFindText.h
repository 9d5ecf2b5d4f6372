#pragma once

#include "editors/search/TextSearchPage.h"

// The find page: Find Next, Mark All and Find All, with the "String only" mode.
class VemtoDlgFindText : public TextSearchPage
{
    Q_OBJECT
public:
    VemtoDlgFindText(SearchOptions& options, SearchTxtUtil& engine, SearchEditors& editors, SearchPageOwner& owner,
                     QWidget* parent = nullptr);

    void readControls() override;
    void loadControls() override;
    void pageHidden() override;

    virtual void OnMarkAll();
    virtual void OnFindAll();

protected:
    void onLookInChanged() override;
    void onStringOnly();
    void commitLookIn() override;

private:
    QCheckBox* m_stringOnly;
    QComboBox* m_quotes;
};
