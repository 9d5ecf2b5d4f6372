#pragma once

#include "options/ProfileListDialog.h"

class AdmProject;
class AdmRemoteDebugProfile;

// "Remote Debug Profiles": the remote-debug profiles of one project with Add, Edit and
// Delete; every change writes the project file at once.
class DlgRemoteDebugProfiles : public ProfileListDialog
{
    Q_OBJECT
public:
    explicit DlgRemoteDebugProfiles(AdmProject* project, QWidget* parent = nullptr);

    bool runCommand(Command command) override;
    void RefreshList();

private:
    AdmRemoteDebugProfile* selectedProfile() const;
    void save();

    AdmProject* m_project;
};
