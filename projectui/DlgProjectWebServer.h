#pragma once

#include "shell/kit/DlgWizardPane.h"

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

private:
    QRadioButton* m_profileChoice = nullptr;
    QRadioButton* m_external = nullptr;
    QLineEdit* m_address = nullptr;
    VemtoComboBox* m_servers = nullptr;
};
