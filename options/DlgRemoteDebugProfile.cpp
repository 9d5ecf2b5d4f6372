/*
 * Edits an existing remote debug profile or creates a new one, with two more fields for web
 * projects. The constructor fills the fields from the profile, or from settings and proposals when
 * there is none. Nothing is written until OK is accepted with a valid port; a new profile is
 * created at that point and waits in the dialog until the caller takes it.
 */
#include "options/DlgRemoteDebugProfile.h"

#include "options/ProfileIds.h"

#include "project/AdmRemoteDebugProfile.h"
#include "project/CGlobalSetting.h"
#include "projectui/PageControls.h"
#include "shell/kit/CSeparator.h"
#include "shell/kit/GoneObjectNotice.h"
#include "foundation/PortNumber.h"
#include "shell/kit/IntegerEntry.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QIntValidator>

// m_editsExisting records at the start whether a profile was given, because m_profile can become
// null later and would then look like a new profile.
DlgRemoteDebugProfile::DlgRemoteDebugProfile(AdmRemoteDebugProfile* profile, bool webProject, const QString& serverAddress, QWidget* parent)
    : VemtoDialog(177, parent), m_profile(profile), m_editsExisting(profile != nullptr)
{
    SetClientSize(300, webProject ? 126 : 90);
    setWindowTitle(QStringLiteral("Remote Debug Profile"));
    setHelpTopic(QStringLiteral("RemoteDebugProfile.html"));
    using namespace pagecontrols;
    label(this, 260, QStringLiteral("&Name"), 6, 8, 74, 14);
    m_name = edit(this, 265, 80, 8, 214, 14);
    label(this, 268, QStringLiteral("&Host"), 6, 26, 74, 14);
    m_host = edit(this, 271, 80, 26, 214, 14);
    label(this, 273, QStringLiteral("&Port"), 6, 44, 74, 14);
    m_port = edit(this, 276, 80, 44, 80, 14);
    // The validator has no port range of its own; the limits are applied in accept.
    m_port->setValidator(new QIntValidator(m_port));
    addField(QStringLiteral("name"), m_name);
    addField(QStringLiteral("host"), m_host);
    addField(QStringLiteral("port"), m_port);
    // The two web rows take 18 units each, so the buttons move from 72 to 108 and the height grows
    // from 90 to 126.
    const int buttonsY = webProject ? 108 : 72;
    if (webProject) {
        label(this, 317, QStringLiteral("&Source Lookup Path"), 6, 62, 74, 14);
        m_sourcePath = edit(this, 318, 80, 62, 200, 14);
        auto* browse = button(this, 1467, QStringLiteral("..."), 280, 62, 14, 14);
        label(this, 1448, QStringLiteral("Start&up URL"), 6, 80, 74, 14);
        m_startup = edit(this, 245, 80, 80, 214, 14);
        addField(QStringLiteral("source"), m_sourcePath);
        addField(QStringLiteral("url"), m_startup);
        connect(browse, &QPushButton::clicked, this, [this] {
            const QString folder = PromptService::chooseFolder(LoadResourceString(ProfileIds::Strings::SelectTheFolder), m_sourcePath->text());
            // An empty result means no folder was chosen, and the typed path stays.
            if (!folder.isEmpty())
                m_sourcePath->setText(folder);
        });
    }
    auto* line = new CSeparator(this);
    line->setObjectName(QStringLiteral("1198"));
    AddAnchoredControlDlu(line, 0, buttonsY - 8, 300, 1, 13);
    auto* ok = button(this, PromptService::IDOK, QStringLiteral("&OK"), 192, buttonsY, 50, 14);
    ok->setDefault(true);
    auto* cancel = button(this, PromptService::IDCANCEL, QStringLiteral("&Cancel"), 246, buttonsY, 50, 14);
    connect(ok, &QPushButton::clicked, this, &DlgRemoteDebugProfile::accept);
    connect(cancel, &QPushButton::clicked, this, &DlgRemoteDebugProfile::reject);
    pairLabels(this);

    CGlobalSetting* settings = CGlobalSetting::getInstance();
    m_name->setText(m_profile ? m_profile->getName() : QString());
    m_host->setText(m_profile ? m_profile->host : QStringLiteral("127.0.0.1"));
    m_port->setText(QString::number(m_profile ? m_profile->port : settings->port));
    if (webProject) {
        m_sourcePath->setText(m_profile ? m_profile->sourceLookupPath : settings->getDefaultPath());
        m_startup->setText(m_profile ? m_profile->startupPath : startupUrlFor(serverAddress));
    }
}

// Defined here, where AdmRemoteDebugProfile is a complete type, as the unique_ptr member needs for
// deletion.
DlgRemoteDebugProfile::~DlgRemoteDebugProfile() = default;

// Hands ownership to the caller. The result is null if an existing profile was edited or OK never
// succeeded, and a second call gives null as well.
std::unique_ptr<AdmRemoteDebugProfile> DlgRemoteDebugProfile::takeCreated()
{
    return std::move(m_created);
}

// "server:8080//" becomes "server:8080/index.jsp"; an empty address gives just "/index.jsp".
QString DlgRemoteDebugProfile::startupUrlFor(const QString& serverAddress)
{
    QString address = serverAddress;
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address + QStringLiteral("/index.jsp");
}

void DlgRemoteDebugProfile::accept()
{
    // The dialog was opened on a profile that has since gone. Without this test the code below
    // would create a new one in its place.
    if (m_editsExisting && !m_profile) {
        GoneObjectNotice::tell(QStringLiteral("project"));
        VemtoDialog::reject();
        return;
    }
    int port = 0;
    // A port that cannot be read within the limits leaves the dialog open, before any field is
    // written or a profile created.
    if (!IntegerEntry::read(m_port->text(), PortNumber::Lowest, PortNumber::Highest, port))
        return;
    if (!m_profile) {
        m_created = std::make_unique<AdmRemoteDebugProfile>();
        // From here a new profile is written by the same code as an existing one; m_created
        // remains its owner.
        m_profile = m_created.get();
    }
    AdmRemoteDebugProfile* profile = m_profile.get();
    profile->setName(m_name->text());
    profile->host = m_host->text();
    profile->port = port;
    // The field exists just for web projects, so otherwise the profile's source path and startup
    // page are left untouched.
    if (m_sourcePath) {
        profile->sourceLookupPath = m_sourcePath->text();
        profile->startupPath = m_startup->text();
    }
    VemtoDialog::accept();
}
