#pragma once

#include "options/ProfileDialogContext.h"
#include "options/ProfileFieldEditor.h"

#include "shell/kit/DlgWizard3.h"

#include <memory>

class AdmServer;
class DlgServerClass;
class DlgServerGeneral;

// "Edit Server Profile" / "Add Server Profile": a server profile on the pages General and
// Classpath. A profile of the list is changed only on OK; a new or copied profile belongs to
// the dialog until OK hands it to the caller, and goes with the dialog otherwise.
class DlgServerProfile : public DlgWizard3, public ProfileFieldEditor
{
    Q_OBJECT
public:
    // A profile of the settings' server list.
    DlgServerProfile(AdmServer* listed, const ProfileDialogContext& context = ProfileDialogContext::quiet(), QWidget* parent = nullptr);
    // A new profile, or a copy, not yet in the list.
    DlgServerProfile(std::unique_ptr<AdmServer> created, const ProfileDialogContext& context = ProfileDialogContext::quiet(),
                     QWidget* parent = nullptr);
    ~DlgServerProfile() override;

    AdmServer* profile() const { return m_profile; }
    // After OK for a new or copied profile: the profile, handed to the caller.
    std::unique_ptr<AdmServer> takeCreated();
    DlgServerGeneral* generalPage() const { return m_general; }
    DlgServerClass* classPage() const { return m_class; }

    void accept() override;

private:
    void init();
    // What the Classpath page shows for a container.
    QString lineText(const class AdmLibraryContainer* container, const QString& home) const;
    void applyContainers();

    AdmServer* m_profile;
    std::unique_ptr<AdmServer> m_created;
    const ProfileDialogContext& m_context;
    DlgServerGeneral* m_general = nullptr;
    DlgServerClass* m_class = nullptr;
};
