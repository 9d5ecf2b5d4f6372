#pragma once

#include "shell/kit/DlgWizardPane.h"

class AdmServer;
class QLineEdit;
class QRadioButton;
class VemtoComboBox;

// The server a web project runs on: a server profile of the IDE, or an external server at
// an address.
class DlgProjectWebServer : public DlgWizardPane
{
    Q_OBJECT
public:
    explicit DlgProjectWebServer(QDialog* owner);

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
    QRadioButton* m_profileChoice = nullptr;
    QRadioButton* m_external = nullptr;
    QLineEdit* m_address = nullptr;
    VemtoComboBox* m_servers = nullptr;
};
