/*
 * Lets the user choose between a stored server profile and an external server given by its
 * address. The profile list is a copy of the global settings, and each row carries a serial
 * number, not a pointer. fillServers rebuilds the rows, selectServer moves the selection, and
 * selectedServer looks the serial up again in the settings, so a result is as current as the
 * settings are.
 */
#include "projectui/DlgProjectWebServer.h"

#include "projectui/PageControls.h"

#include "project/AdmServer.h"
#include "project/CGlobalSetting.h"
#include "projectui/ProfileDialogsRole.h"

#include "resources/ResourceIds.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoComboBox.h"

#include <QPlainTextEdit>
#include <QRadioButton>

using namespace pagecontrols;

DlgProjectWebServer::DlgProjectWebServer(QDialog* owner, ProfileDialogsRole* profiles)
    : DlgWizardPane(DialogIds::ProjectWebServerPage, owner)
{
    SetClientSize(300, 200);
    setWindowTitle(QStringLiteral("Web Server"));
    setDescription(LoadResourceString(StringIds::PageWebServerDescription));
    setHelpTopic(QStringLiteral("ProPropWeb.html"));
    m_profileChoice = place(this, new QRadioButton(QStringLiteral("&Server Profile in Quendrail IDE for Java"), this),
                            ControlIds::ProjectServerProfileChoice, 4, 4, 238, 14);
    // The list, its information and the address take the width when the dialog is made wider.
    const int stretch = AnchorLeft | AnchorTop | AnchorRight;
    m_servers = place(this, new VemtoComboBox(this), ControlIds::ProjectServerList, 15, 22, 227, 14, stretch);
    // The serial 0 stands for no choice made yet, which lets the default profile be selected.
    fillServers(0);
    auto* info = place(this, new QPlainTextEdit(this), ControlIds::ProjectServerInfo, 15, 40, 281, 50, stretch);
    info->setReadOnly(true);
    QPushButton* monitor = button(this, ControlIds::ProjectServerProfiles, QStringLiteral("&Profiles"), 246, 22, 50, 14,
                                  AnchorTop | AnchorRight);
    monitor->setEnabled(profiles != nullptr);
    if (profiles)
        connect(monitor, &QPushButton::clicked, this, [this, profiles] {
            // Only the serial is kept across the call, because the monitor may remove the profile
            // and the pointer could then dangle. The refill shows the changed profiles and
            // restores the choice if it still exists. The captured profiles pointer must outlive
            // this page.
            const AdmServer* chosen = selectedServer();
            const quint64 serial = chosen ? chosen->serial() : 0;
            profiles->runServerMonitor(window());
            fillServers(serial);
        });
    m_external = place(this, new QRadioButton(QStringLiteral("&External Server "), this), ControlIds::ProjectExternalServer, 4, 94, 292, 14);
    label(this, ControlIds::ProjectServerAddressLabel, QStringLiteral("&Domain Address:"), 15, 110, 70, 14);
    m_address = edit(this, ControlIds::ProjectServerAddress, 89, 108, 207, 14, stretch);
    // The two radio buttons share a parent and so exclude each other; checking one clears the
    // other. setExternalServer relies on this, and isExternalServer needs to ask only one of them.
    m_profileChoice->setChecked(true);
    pairLabels(this);
}

// Clearing drops the old selection, so the caller has to pass the serial of the row it wants back.
void DlgProjectWebServer::fillServers(quint64 chosenSerial)
{
    m_servers->clear();
    // Each row keeps its profile's serial number: a profile removed meanwhile is not handed out.
    for (const auto& server : CGlobalSetting::getInstance()->serverProfiles().profiles()) {
        m_servers->AddString(server->getName());
        // The serial goes on the last row, so the list must keep the order in which names are
        // added. Profiles of the same name stay apart by their serials.
        m_servers->setItemData(m_servers->count() - 1, QVariant::fromValue(server->serial()));
    }
    m_servers->setEnabled(m_servers->count() > 0);
    // A serial that is no longer found gives null here, and selectServer then turns to the default
    // profile.
    selectServer(CGlobalSetting::getInstance()->serverProfiles().find(chosenSerial));
}

bool DlgProjectWebServer::isExternalServer() const { return m_external->isChecked(); }
void DlgProjectWebServer::setExternalServer(bool external) { (external ? m_external : m_profileChoice)->setChecked(true); }
QString DlgProjectWebServer::address() const { return m_address->text(); }
void DlgProjectWebServer::setAddress(const QString& address) { m_address->setText(address); }
bool DlgProjectWebServer::hasServerProfiles() const { return m_servers->count() > 0; }

// Ask again after the settings may have changed, and do not keep the pointer: the profile belongs
// to the settings.
AdmServer* DlgProjectWebServer::selectedServer() const
{
    if (m_servers->currentIndex() < 0)
        return nullptr;
    return CGlobalSetting::getInstance()->serverProfiles().find(m_servers->currentData().value<quint64>());
}

void DlgProjectWebServer::selectServer(const AdmServer* server)
{
    if (!server)
        server = CGlobalSetting::getInstance()->serverProfiles().defaultProfile();
    if (!server)
        return;
    // The serial is wrapped as the same type as the stored row data so that the two compare equal.
    // A profile without a row leaves the selection unchanged.
    const int row = m_servers->findData(QVariant::fromValue(server->serial()));
    if (row >= 0)
        m_servers->setCurrentIndex(row);
}
