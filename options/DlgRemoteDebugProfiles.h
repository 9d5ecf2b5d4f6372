#pragma once

#include "options/ProfileListDialog.h"
#include "project/AdmRef.h"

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
    // The project, or null after saying that it went and closing the dialog.
    AdmProject* projectOrClose();
    void save(AdmProject& project);

    // The project goes when the workspace closes under the dialog: its commands then write
    // nothing and the dialog closes.
    AdmRef<AdmProject> m_project;
};
