#pragma once

#include "options/ProfileFieldEditor.h"

#include "project/AdmRef.h"
#include "shell/kit/DlgWizard3.h"

#include <memory>

class AdmProject;
class AdmRunProfile;
class DlgRunProfileGeneral;
class DlgRunProfileAdvanced;
class DlgRunProfileCommand;

// "Run Profile": one run profile of a project on the pages General, Advanced and Command
// (the last two for applications and applets). Without a profile a new one of the project's
// kind is made, handed to the caller after OK.
class DlgRunProfile : public DlgWizard3, public ProfileFieldEditor
{
    Q_OBJECT
public:
    DlgRunProfile(AdmProject* project, AdmRunProfile* profile, QWidget* parent = nullptr);
    ~DlgRunProfile() override;

    AdmRunProfile* profile() const { return m_profile.get(); }
    std::unique_ptr<AdmRunProfile> takeCreated();
    // The command line of what the pages show now.
    QString commandPreview() const;

    DlgRunProfileGeneral* generalPage() const { return m_general; }
    DlgRunProfileAdvanced* advancedPage() const { return m_advanced; }
    DlgRunProfileCommand* commandPage() const { return m_command; }

    void accept() override;

private:
    void OnCustomEdit(bool checked);
    void setCustomMode(bool custom);

    // The project and its profile go when the workspace closes under the dialog: OK then
    // writes nothing.
    AdmRef<AdmProject> m_project;
    AdmRef<AdmRunProfile> m_profile;
    std::unique_ptr<AdmRunProfile> m_created;
    int m_kind = 0;
    DlgRunProfileGeneral* m_general = nullptr;
    DlgRunProfileAdvanced* m_advanced = nullptr;
    DlgRunProfileCommand* m_command = nullptr;
};
