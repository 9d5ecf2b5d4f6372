#pragma once

#include "options/ProfileListDialog.h"

class AdmLibrary;

// "Select Library": picks one library of the settings for a class-path page.
class DlgLibrarySelection : public ProfileListDialog
{
    Q_OBJECT
public:
    explicit DlgLibrarySelection(QWidget* parent = nullptr);

    bool runCommand(Command command) override;
    // The library of the row marked at OK; none without a mark.
    AdmLibrary* chosenLibrary() const { return m_chosen; }
    void accept() override;

private:
    AdmLibrary* m_chosen = nullptr;
};
