#pragma once

#include "options/ProfileListDialog.h"
#include "project/AdmRef.h"

class AdmProject;
class AdmRunProfile;

// "Run Profiles": the run profiles of one project, with Add, Edit, Delete and, from the
// context menu, Duplicate and Set As Default. Close writes the project file when something
// changed.
class DlgRunProfiles : public ProfileListDialog
{
    Q_OBJECT
public:
    explicit DlgRunProfiles(AdmProject* project, QWidget* parent = nullptr);

    bool runCommand(Command command) override;
    void RefreshList();
    bool modified() const { return m_modified; }

protected:
    const void* defaultData() const override;
    QList<QPair<Command, QString>> contextMenuItems() const override;
    bool commandEnabled(Command command) const override;

private:
    AdmRunProfile* profileAt(int row) const;
    AdmRunProfile* selectedProfile() const;
    QStringList rowOf(AdmRunProfile* profile) const;
    void updateDeleteButton();

    // The project goes when the workspace closes under the dialog: its commands then write
    // nothing and the dialog closes.
    AdmRef<AdmProject> m_project;
    QPushButton* m_delete = nullptr;
    bool m_modified = false;
};
