/*
 * Extends the shared search page with a replacement text, kept in step with the options by
 * readControls and loadControls, and with actions that replace one match or all of them.
 */
#pragma once

#include "editors/search/TextSearchPage.h"

class QLineEdit;

// The replace page: Find Next, Replace and Replace All.
class VemtoDlgReplace : public TextSearchPage
{
    Q_OBJECT
public:
    VemtoDlgReplace(SearchOptions& options, SearchTxtUtil& engine, SearchEditors& editors, SearchPageOwner& owner,
                    QWidget* parent = nullptr);

    void readControls() override;
    void loadControls() override;

    void OnReplace();
    void OnReplaceAll();
    virtual void OnFindAll();

protected:
    void onLookInChanged() override;

private:
    QLineEdit* m_replace;
};
