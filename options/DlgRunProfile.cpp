/*
 * Edits one run profile through wizard pages chosen by the project's type: 0 for applications, 1
 * for applets, 2 for web projects. The pages fill themselves from the profile, this class links
 * them by computing a command line from their current fields, and accept writes the fields back.
 * For types 0 and 1 the command is either that computed preview or text edited by hand, and
 * setCustomMode switches what can be edited to suit. A built-in profile can be viewed but nothing
 * is written to it.
 */
#include "options/DlgRunProfile.h"

#include "options/DlgRunProfileAdvanced.h"
#include "options/DlgRunProfileCommand.h"
#include "options/DlgRunProfileGeneral.h"
#include "options/ProfileIds.h"

#include "project/AdmAptRunProfile.h"
#include "project/AdmProject.h"
#include "shell/kit/GoneObjectNotice.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {
// Put in place of the default class marker when a command is handed over for editing by hand.
const QString ClassPlaceholder = QStringLiteral("REPLACE_TO_CLASSNAME");
}

DlgRunProfile::DlgRunProfile(AdmProject* project, AdmRunProfile* profile, QWidget* parent)
    : DlgWizard3(parent), m_project(project), m_profile(profile)
{
    setWindowTitle(QStringLiteral("Run Profile"));
    setHelpTopic(QStringLiteral("RunProfile.html"));
    m_kind = project->getProjectType();
    // Without a profile the dialog owns a new one in m_created, and m_profile only refers to it.
    // Unless takeCreated is called, it is destroyed with the dialog.
    if (!profile) {
        m_created = project->createRunProfile();
        m_profile = m_created.get();
    }
    m_general = new DlgRunProfileGeneral(this, *project, *m_profile.get(), m_kind);
    AddPage(m_general);
    addField(QStringLiteral("name"), m_general->name());
    // A web project gets only the General page, so m_advanced and m_command stay null. Code that
    // uses them has to rule out type 2 first.
    if (m_kind == 2) {
        addField(QStringLiteral("path"), m_general->runningPath());
        addField(QStringLiteral("index"), m_general->directoryIndex());
    } else {
        m_advanced = new DlgRunProfileAdvanced(this, *m_profile.get(), m_kind);
        m_command = new DlgRunProfileCommand(this);
        AddPage(m_advanced);
        AddPage(m_command);
        addField(QStringLiteral("exe"), m_advanced->exe());
        addField(QStringLiteral("cp"), m_advanced->classPath());
        addField(QStringLiteral("custom"), m_command->customEdit());
        addField(QStringLiteral("command"), m_command->commandEdit());
        if (m_kind == 0) {
            addField(QStringLiteral("main"), m_general->mainClass());
            addField(QStringLiteral("args"), m_general->parameters());
        } else {
            addField(QStringLiteral("url"), m_general->url());
            addField(QStringLiteral("applet"), m_general->appletClass());
            addField(QStringLiteral("useclass"), m_general->appletRadio());
        }
        const bool builtIn = m_profile->isAutoCreated();
        const bool custom = m_profile->isCustomEdit();
        m_command->customEdit()->setChecked(custom);
        // The preview reads the General and Advanced fields, so both pages must be built by now.
        m_command->commandEdit()->setPlainText(custom ? m_profile->getCustomCommand() : commandPreview());
        setCustomMode(custom);
        // This has to follow setCustomMode, which makes the command writable whenever custom is
        // true, even for a built-in profile.
        if (builtIn) {
            m_command->commandEdit()->setReadOnly(true);
            m_command->customEdit()->setEnabled(false);
        }
        connect(m_command, &DlgCompilerCommand::customEditClicked, this, &DlgRunProfile::OnCustomEdit);
        // The preview is computed afresh each time the page is shown, as the other pages may have
        // changed meanwhile. Text edited by hand is left alone.
        connect(m_command, &DlgCompilerCommand::shown, this, [this] {
            if (!m_command->customEdit()->isChecked())
                m_command->commandEdit()->setPlainText(commandPreview());
        });
    }
    ShowTab(0);
}

// Defined here because the header only forward-declares AdmRunProfile, and destroying the
// unique_ptr needs the complete type.
DlgRunProfile::~DlgRunProfile() = default;

std::unique_ptr<AdmRunProfile> DlgRunProfile::takeCreated()
{
    // Leaves m_created empty, so a second call returns null. It also returns null when an existing
    // profile was edited.
    return std::move(m_created);
}

QString DlgRunProfile::commandPreview() const
{
    if (m_kind == 0)
        return AdmRunProfile::expandCommandLine(m_project.get(), m_advanced->exe()->text(), m_advanced->classPath()->text(),
                                                m_general->mainClass()->currentText(), m_general->parameters()->text(), false);
    if (m_kind == 1) {
        // The radio button decides which box supplies the target: the applet class when it is
        // checked, the page address otherwise.
        const bool useClass = m_general->appletRadio()->isChecked();
        return AdmAptRunProfile::expandCommandLine(m_project.get(), m_advanced->exe()->text(), useClass,
                                                   useClass ? m_general->appletClass()->currentText() : m_general->url()->currentText(), false);
    }
    return QString();
}

void DlgRunProfile::setCustomMode(bool custom)
{
    // The fields that feed the preview are open only when the command is computed and the profile
    // is not built in. The command box is the reverse of custom mode, and accept relies on its
    // read-only state to decide whether to store the text.
    const bool builtIn = m_profile && m_profile->isAutoCreated();
    m_general->setKindControlsEnabled(!custom && !builtIn);
    m_advanced->setEditable(!custom && !builtIn);
    m_command->commandEdit()->setReadOnly(!custom);
}

void DlgRunProfile::OnCustomEdit(bool checked)
{
    QPlainTextEdit* text = m_command->commandEdit();
    if (checked) {
        setCustomMode(true);
        // A command stored earlier wins over the preview, so turning custom mode off and on again
        // brings back the stored text, not edits made since the dialog opened.
        const QString kept = m_profile ? m_profile->getCustomCommand() : QString();
        QString command = kept.isEmpty() ? commandPreview() : kept;
        // A command containing <default> gets REPLACE_TO_CLASSNAME at that spot, showing the user
        // where to type a real class name.
        command.replace(DlgRunProfileGeneral::DefaultClass, ClassPlaceholder);
        text->setPlainText(command);
        return;
    }
    // Leaving custom mode discards the text in the box, so it is confirmed first. On any answer
    // but yes the box is checked again, and the text and mode stay as they were.
    const int answer = PromptService::messageBox(
        LoadResourceString(ProfileIds::Strings::RestoreDefaultCommand), PromptService::MB_ICONQUESTION,
        {{PromptService::IDYES, LoadResourceString(ProfileIds::Strings::Delete)}, {PromptService::IDNO, LoadResourceString(ProfileIds::Strings::Cancel)}});
    if (answer != PromptService::IDYES) {
        m_command->customEdit()->setChecked(true);
        return;
    }
    setCustomMode(false);
    text->setPlainText(commandPreview());
}

void DlgRunProfile::accept()
{
    // All checks run before the first setter, so a refused OK leaves the profile unchanged and the
    // dialog open.
    AdmProject* project = m_project.get();
    AdmRunProfile* profile = m_profile.get();
    if (!project || !profile) {
        GoneObjectNotice::tell(QStringLiteral("project"));
        // Closing as rejected keeps the caller from treating the result as an accepted edit.
        DlgWizard3::reject();
        return;
    }
    const QString name = m_general->name()->text();
    if (name.trimmed().isEmpty()) { // a name of blanks names nothing either
        PromptService::messageBox(QStringLiteral("Error: Please enter run profile name."), PromptService::MB_ICONERROR);
        return;
    }
    if (m_kind == 2) {
        const QString index = m_general->directoryIndex()->text();
        if (index.isEmpty()) {
            PromptService::messageBox(QStringLiteral("Please enter directory index."), PromptService::MB_ICONERROR);
            return;
        }
        // The index is looked up relative to the web root: with root /srv/web and index start.jsp,
        // the file /srv/web/start.jsp must exist.
        if (!QFileInfo::exists(project->getWebRoot() + QLatin1Char('/') + index)) {
            PromptService::messageBox(QStringLiteral("Directory index file not exist."), PromptService::MB_ICONERROR);
            return;
        }
    }
    const bool builtIn = profile->isAutoCreated();
    if (!builtIn)
        profile->setName(name);
    if (m_kind == 2) {
        if (!builtIn) {
            // Web profiles reuse the main class fields: the running path is stored as the main
            // class and the directory index as its parameter. DlgRunProfileGeneral reads them back
            // the same way.
            profile->setMainClass(m_general->runningPath()->text());
            profile->setMainClassParameter(m_general->directoryIndex()->text());
        }
    } else if (!builtIn) {
        if (m_kind == 0) {
            const QString main = m_general->mainClass()->currentText();
            // The marker is stored as an empty main class, whatever its case, so <Default> also
            // gives an empty string. The General page turns empty back into the marker.
            profile->setMainClass(main.compare(DlgRunProfileGeneral::DefaultClass, Qt::CaseInsensitive) == 0 ? QString() : main);
            profile->setMainClassParameter(m_general->parameters()->text());
        } else {
            // The cast relies on projects of type 1 holding only AdmAptRunProfile objects.
            auto* applet = static_cast<AdmAptRunProfile*>(profile);
            applet->setUsesAppletClass(m_general->appletRadio()->isChecked());
            // Only the chosen target is written. The other field keeps its stored value, so text
            // typed beside the unchecked radio button is not saved.
            if (applet->usesAppletClass())
                applet->setMainClassParameter(m_general->appletClass()->currentText());
            else
                applet->setMainClass(m_general->url()->currentText());
        }
        profile->setJavaExe(m_advanced->exe()->text());
        profile->setClassPath(m_advanced->classPath()->text());
        profile->setCustomEdit(m_command->customEdit()->isChecked());
        // A read-only box holds the computed preview, which must not replace the stored custom
        // command.
        if (!m_command->commandEdit()->isReadOnly())
            profile->setCustomCommand(m_command->commandEdit()->toPlainText());
    }
    DlgWizard3::accept();
}
