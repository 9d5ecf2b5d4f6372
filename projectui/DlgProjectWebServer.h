#pragma once

#include "shell/kit/DlgWizardPane.h"

class AdmServer;
class ProfileDialogsRole;
class QLineEdit;
class QRadioButton;
class VemtoComboBox;

// The server a web project runs on: a server profile of the IDE, or an external server at
// an address.
class DlgProjectWebServer : public DlgWizardPane
{
    Q_OBJECT
public:
    // profiles: opens the Server Monitor from "&Profiles" (disabled without).
    explicit DlgProjectWebServer(QDialog* owner, ProfileDialogsRole* profiles = nullptr);

    bool isExternalServer() const;
    void setExternalServer(bool external);
    QString address() const;
    void setAddress(const QString& address);
    // Whether the program offers server profiles to choose from.
    bool hasServerProfiles() const;
    // The server profile chosen in the list (the settings' profiles, in order); none when
    // the list is empty or the profile left the settings meanwhile.
    AdmServer* selectedServer() const;
    // Selects a profile of the list; none selects the default profile.
    void selectServer(const AdmServer* server);

private:
    // The settings' profiles, the chosen one (else the default) selected.
    void fillServers(quint64 chosenSerial);

    QRadioButton* m_profileChoice = nullptr;
    QRadioButton* m_external = nullptr;
    QLineEdit* m_address = nullptr;
    VemtoComboBox* m_servers = nullptr;
};
