/*
 * Edits a JDK profile on four pages and ties them together: the default compiler command is
 * derived from the home and the class path, so these are locked while the command is edited by
 * hand. The profile itself is untouched until accept has passed its checks. A null profile means a
 * new one, which accept creates and the caller collects with takeCreated. A custom command given
 * up for the default is remembered, so ticking the box again brings it back.
 */
#include "options/DlgJDKProfile.h"

#include "options/ProfileIds.h"

#include "options/DlgCompilerClass.h"
#include "options/DlgCompilerCommand.h"
#include "options/DlgCompilerDoc.h"
#include "options/DlgCompilerGeneral.h"

#include "foundation/PathUtils.h"
#include "project/AdmCompiler.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/VemtoQJavaListBox.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// The run-time jar of an old JDK; a JDK without it gets its classes from jmods/.
const QString RuntimeJarItem = QStringLiteral("./lib/rt.jar");
}

// Profile and context are not owned here and must outlive the dialog.
DlgJDKProfile::DlgJDKProfile(AdmCompiler* profile, const ProfileDialogContext& context, QWidget* parent)
    : DlgWizard3(parent), m_profile(profile), m_context(context)
{
    setWindowTitle(LoadResourceString(ProfileIds::Strings::JdkProfile));
    setHelpTopic(QStringLiteral("JDKProfile.html"));
    m_general = new DlgCompilerGeneral(this);
    m_class = new DlgCompilerClass(this);
    m_command = new DlgCompilerCommand(this);
    m_doc = new DlgCompilerDoc(this, QStringLiteral("JDKProJavadoc.html"));
    AddPage(m_general);
    AddPage(m_class);
    AddPage(m_command);
    AddPage(m_doc);
    addField(QStringLiteral("name"), m_general->nameEdit());
    addField(QStringLiteral("home"), m_general->homeEdit());
    addField(QStringLiteral("cp"), m_class->list());
    addField(QStringLiteral("docs"), m_doc->list());
    addField(QStringLiteral("custom"), m_command->customEdit());
    addField(QStringLiteral("command"), m_command->commandEdit());

    if (m_profile) {
        m_general->nameEdit()->setText(m_profile->getName());
        m_general->homeEdit()->setText(m_profile->getHomePath());
        for (const auto& entry : m_profile->entries())
            m_class->list()->addItem(m_profile->relativeToHome(entry->getPath()));
        m_doc->list()->addItems(m_profile->docs());
    } else {
        m_class->list()->addItem(RuntimeJarItem);
        m_doc->list()->addItem(CGlobalSetting::getInstance()->getDefaultJavadocLocation());
    }
    const bool custom = m_profile && m_profile->isCustomEdit;
    m_command->customEdit()->setChecked(custom);
    // Has to follow the filling of the home and the class path, because GetDefaultCommand reads
    // both from the controls.
    m_command->commandEdit()->setPlainText(custom ? m_profile->getCustomCommand() : GetDefaultCommand());
    SetCustomEditMode(custom);
    connect(m_command, &DlgCompilerCommand::customEditClicked, this, &DlgJDKProfile::OnCustomEdit);
    connect(m_command, &DlgCompilerCommand::shown, this, &DlgJDKProfile::showCommand);
    ShowTab(0);
}

DlgJDKProfile::~DlgJDKProfile() = default;

QString DlgJDKProfile::GetDefaultCommand() const
{
    // Uses what the pages show now, not what the profile has stored.
    return AdmCompiler::defaultCommand(m_general->homeEdit()->text(), m_class->items());
}

void DlgJDKProfile::SetCustomEditMode(bool custom)
{
    // Exactly one side can be edited: either the inputs of the command or its text.
    m_class->setEditable(!custom);
    m_general->homeEdit()->setReadOnly(custom);
    m_general->browseButton()->setEnabled(!custom);
    m_command->commandEdit()->setReadOnly(!custom);
}

std::unique_ptr<AdmCompiler> DlgJDKProfile::takeCreated()
{
    // Null unless accept stored a new profile; a second call returns null, as ownership has moved
    // to the caller.
    return std::move(m_created);
}

void DlgJDKProfile::showCommand()
{
    // Home or class path may have changed on other pages since the command was last shown; a
    // custom text is left alone.
    if (!m_command->customEdit()->isChecked())
        m_command->commandEdit()->setPlainText(GetDefaultCommand());
}

void DlgJDKProfile::OnCustomEdit(bool checked)
{
    QPlainTextEdit* text = m_command->commandEdit();
    if (checked) {
        SetCustomEditMode(true);
        // Text set aside in this session wins over the profile's stored command. If the chosen one
        // is blank, the default serves as the starting point.
        const QString stored = m_restored ? m_keptCustomCommand : (m_profile ? m_profile->getCustomCommand() : QString());
        // A new profile with nothing set aside keeps the default text already on show.
        if (m_profile || m_restored)
            text->setPlainText(stored.trimmed().isEmpty() ? GetDefaultCommand() : stored);
        return;
    }
    const int answer = PromptService::messageBox(
        LoadResourceString(ProfileIds::Strings::RestoreDefaultCommand), PromptService::MB_ICONQUESTION,
        {{PromptService::IDYES, LoadResourceString(ProfileIds::Strings::Restore)}, {PromptService::IDNO, LoadResourceString(StringIds::Cancel)}});
    if (answer != PromptService::IDYES) {
        // The click has already cleared the box, so declining puts the tick back; the mode and the
        // text were not touched yet.
        m_command->customEdit()->setChecked(true);
        return;
    }
    // Must be saved before the default command replaces the text below.
    m_keptCustomCommand = text->toPlainText();
    m_restored = true;
    SetCustomEditMode(false);
    text->setPlainText(GetDefaultCommand());
}

void DlgJDKProfile::accept()
{
    const QString name = m_general->nameEdit()->text();
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        PromptService::messageBox(LoadResourceString(ProfileIds::Strings::NameNull), PromptService::MB_ICONERROR);
        return;
    }
    AdmCompilerList& list = CGlobalSetting::getInstance()->jdkProfiles();
    // Names are compared trimmed and without regard to case, so " JDK8 " collides with "jdk8". The
    // edited profile is skipped; for a new one m_profile is still null and every entry counts.
    for (const auto& other : list.profiles())
        if (other.get() != m_profile && other->getName().trimmed().compare(trimmed, Qt::CaseInsensitive) == 0) {
            PromptService::messageBox(LoadResourceString(ProfileIds::Strings::NameExists), PromptService::MB_ICONERROR);
            return;
        }
    const bool isNew = !m_profile;
    // Created only after the checks, so a refused name leaves takeCreated with nothing to hand
    // out.
    if (isNew) {
        m_created = std::make_unique<AdmCompiler>();
        m_profile = m_created.get();
    }
    const QString home = m_general->homeEdit()->text();
    m_profile->setName(name);
    m_profile->setHomePath(home);
    QStringList items = m_class->items();
    // A new profile proposes the run-time jar of an old JDK; a JDK without one has none.
    if (isNew && !QFileInfo::exists(MakeAbsolutePath(home, RuntimeJarItem)))
        items.removeAll(RuntimeJarItem);
    m_profile->applyClasspathItems(items);
    m_profile->docs().clear();
    // Drops empty lines and repeats; the first occurrence keeps its place.
    for (const QString& doc : m_doc->items())
        if (!doc.isEmpty() && !m_profile->docs().contains(doc))
            m_profile->docs().append(doc);
    m_profile->isCustomEdit = m_command->customEdit()->isChecked();
    // An editable text means custom mode. Otherwise the text is the computed default and is not
    // stored: a command set aside in this session is saved instead, and without one the profile
    // keeps its earlier custom command.
    if (!m_command->commandEdit()->isReadOnly())
        m_profile->setCustomCommand(m_command->commandEdit()->toPlainText());
    else if (m_restored)
        m_profile->setCustomCommand(m_keptCustomCommand);
    // A sole profile becomes the default when none is set. A new profile is excluded because it is
    // not in the list yet, so a size of 1 would count another one.
    if (!list.defaultProfile() && list.size() == 1 && !isNew)
        list.setDefaultProfile(m_profile);
    // The profile in use may have changed: the code model takes it up again.
    if (AdmCompiler* current = list.currentProfile())
        m_context.codeModel->switchCodeModelJdk(current, false);
    DlgWizard3::accept();
}
