#pragma once

#include "options/ProfileDialogContext.h"
#include "options/ProfileListDialog.h"

// "External Tools Profiles": the settings' nine external tools; a double click edits one.
// The "extToolProfiles" section is written on Close when a tool was changed.
class DlgExtToolProfiles : public ProfileListDialog
{
    Q_OBJECT
public:
    explicit DlgExtToolProfiles(const ProfileDialogContext& context = ProfileDialogContext::quiet(), QWidget* parent = nullptr);

    bool runCommand(Command command) override;
    void RefreshList();

private:
    const ProfileDialogContext& m_context;
    bool m_listChanged = false;
};
