/*
 * Edits one external tool through plain form fields. The constructor copies the tool's values into
 * the controls, and nothing flows back until accept writes them, so closing the dialog another way
 * leaves the tool as it was. The dialog keeps only a plain pointer to the tool, which must
 * therefore outlive it.
 */
#include "options/DlgExtToolProfile.h"

#include "options/ProfileIds.h"
#include "options/ProfilePageHandlers.h"

#include "project/AdmExtToolProfile.h"
#include "project/CGlobalSetting.h"
#include "projectui/PageControls.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QDir>
#include <QFileInfo>

DlgExtToolProfile::DlgExtToolProfile(AdmExtToolProfile* tool, QWidget* parent)
    : VemtoDialog(ProfileIds::ExtToolDialog, parent), m_tool(tool)
{
    SetClientSize(300, 112);
    setWindowTitle(QStringLiteral("External Tool Profile"));
    setHelpTopic(QStringLiteral("ExternalToolAdd.html"));
    using namespace pagecontrols;
    label(this, 1432, QStringLiteral("&Name"), 4, 4, 80, 14);
    m_name = edit(this, ProfileIds::ExtToolName, 88, 4, 194, 14, 15 & ~AnchorBottom);
    label(this, 1433, QStringLiteral("&Location"), 4, 22, 80, 14);
    m_location = edit(this, ProfileIds::ExtToolLocation, 88, 22, 194, 14, AnchorLeft | AnchorTop | AnchorRight);
    auto* browseLocation = button(this, ProfileIds::ExtToolBrowseLocation, QStringLiteral("..."), 282, 22, 14, 14);
    label(this, 1437, QStringLiteral("&Working Directory"), 4, 40, 80, 14);
    m_workingDir = edit(this, ProfileIds::ExtToolWorkingDir, 88, 40, 194, 14, AnchorLeft | AnchorTop | AnchorRight);
    auto* browseDir = button(this, ProfileIds::ExtToolBrowseWorkingDir, QStringLiteral("..."), 282, 40, 14, 14);
    label(this, 1440, QStringLiteral("&Argument"), 4, 58, 80, 14);
    m_argument = edit(this, ProfileIds::ExtToolArgument, 88, 56, 194, 14, AnchorLeft | AnchorTop | AnchorRight);
    m_console = check(this, ProfileIds::ExtToolConsole, QStringLiteral("A&llocate console"), 4, 76, 200, 14);
    auto* ok = button(this, PromptService::IDOK, QStringLiteral("&OK"), 196, 94, 50, 14);
    ok->setDefault(true);
    auto* close = button(this, PromptService::IDCANCEL, QStringLiteral("&Close"), 246, 94, 50, 14);
    // Comes after the last label and field, since it works on the controls the dialog has by then.
    pairLabels(this);
    connect(ok, &QPushButton::clicked, this, &DlgExtToolProfile::accept);
    connect(close, &QPushButton::clicked, this, &DlgExtToolProfile::reject);
    // Both browse buttons share browseInto and differ only in the field that receives the folder.
    connect(browseLocation, &QPushButton::clicked, this, [this] { browseInto(m_location); });
    connect(browseDir, &QPushButton::clicked, this, [this] { browseInto(m_workingDir); });
    // Registers each field under a short name for the ProfileFieldEditor base, independent of the
    // control ids.
    addField(QStringLiteral("name"), m_name);
    addField(QStringLiteral("location"), m_location);
    addField(QStringLiteral("dir"), m_workingDir);
    addField(QStringLiteral("args"), m_argument);
    addField(QStringLiteral("console"), m_console);
    // Without a tool the fields stay empty and the console box unticked.
    if (m_tool) {
        m_name->setText(m_tool->getName());
        m_location->setText(m_tool->getLocation());
        m_workingDir->setText(m_tool->getWorkingDirectory());
        m_argument->setText(m_tool->getArgument());
        m_console->setChecked(m_tool->allocateconsole);
    }
}

void DlgExtToolProfile::browseInto(QLineEdit* edit)
{
    const QString folder = profilepages::ChooseFolderFromLastVisit();
    // An empty result leaves the field's present text alone.
    if (!folder.isEmpty())
        edit->setText(folder);
}

void DlgExtToolProfile::accept()
{
    const QString dir = m_workingDir->text().trimmed();
    // The trimmed text goes back into the field, so it shows the same path that is checked and
    // stored.
    m_workingDir->setText(dir);
    // An empty working directory is allowed and skips the checks on disk.
    if (!dir.isEmpty()) {
        const QFileInfo info(dir);
        if (info.exists() && !info.isDir()) {
            PromptService::messageBox(QStringLiteral("Invalid working directory"), PromptService::MB_ICONERROR);
        } else if (!info.exists()) {
            const int answer = PromptService::messageBox(
                QStringLiteral("Working directory does not exist."), PromptService::MB_ICONQUESTION,
                {{PromptService::IDYES, LoadResourceString(StringIds::CreateDirectory)}, {PromptService::IDNO, LoadResourceString(StringIds::Cancel)}});
            // mkpath also creates missing parent folders: for a/b/c with only a present, it makes
            // b and then c.
            if (answer == PromptService::IDYES)
                QDir().mkpath(dir);
        }
    }
    // With no tool there is nothing to write to, so OK ends the dialog as rejected and the caller
    // sees no change.
    if (!m_tool)
        return VemtoDialog::reject();
    m_tool->setName(m_name->text());
    m_tool->setLocation(m_location->text());
    m_tool->setWorkingDirectory(dir);
    m_tool->setArgument(m_argument->text());
    m_tool->allocateconsole = m_console->isChecked();
    // Called last, so a caller that sees Accepted finds the new values already in the tool.
    VemtoDialog::accept();
}
