/*
 * Builds the wizard pane for a project's name and folders, and fills the later boxes from the
 * earlier ones. A new name rebuilds the project path, and a changed path rebuilds the folders
 * below it, while an edit of the path ends its link to the name. The m_updating flag marks texts
 * that the code sets itself, so that the textChanged handlers do not take them for edits by the
 * user. The path setters raise the same flag, which lets a caller load stored values without
 * ending a link.
 */
#include "projectui/DlgProjectGeneral.h"

#include "projectui/PageControls.h"

#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

using namespace pagecontrols;

DlgProjectGeneral::DlgProjectGeneral(QDialog* owner, const QString& defaultPath, AdmProject* project)
    : DlgWizardPane(DialogIds::ProjectGeneralPage, owner), m_defaultPath(defaultPath), m_existingProject(project != nullptr)
{
    SetClientSize(300, 200);
    setWindowTitle(LoadResourceString(StringIds::PageGeneral));
    setDescription(LoadResourceString(StringIds::PageGeneralDescription));
    setHelpTopic(QStringLiteral("ProjectProp.html"));
    const int stretch = VemtoDialog::AnchorLeft | VemtoDialog::AnchorTop | VemtoDialog::AnchorRight;
    const int right = VemtoDialog::AnchorTop | VemtoDialog::AnchorRight;
    label(this, ControlIds::ProjectNameLabel, QStringLiteral("&Name"), 4, 4, 76, 14);
    m_name = edit(this, ControlIds::ProjectName, 80, 4, 202, 14, stretch);
    label(this, ControlIds::ProjectPathLabel, QStringLiteral("&Path"), 4, 22, 76, 14);
    m_path = edit(this, ControlIds::ProjectPath, 80, 22, 202, 14, stretch);
    QPushButton* browsePath = place(this, new QPushButton(QStringLiteral("..."), this), ControlIds::ProjectBrowsePath, 282, 22, 14, 14, right);
    label(this, ControlIds::ProjectOutputLabel, QStringLiteral("O&utput Path"), 4, 40, 76, 14);
    m_output = edit(this, ControlIds::ProjectOutput, 80, 40, 202, 14, stretch);
    m_output->setReadOnly(true);
    QPushButton* browseOutput = place(this, new QPushButton(QStringLiteral("..."), this), ControlIds::ProjectBrowseOutput, 282, 40, 14, 14, right);
    browseOutput->setEnabled(false);
    QLabel* webLabel = label(this, ControlIds::ProjectWebLabel, QStringLiteral("&Web"), 4, 58, 76, 14);
    m_web = edit(this, ControlIds::ProjectWeb, 80, 58, 202, 14, stretch);
    QPushButton* browseWeb = place(this, new QPushButton(QStringLiteral("..."), this), ControlIds::ProjectBrowseWeb, 282, 58, 14, 14, right);
    m_webControls = {webLabel, m_web, browseWeb};
    // Hidden until a caller asks for them with showWebControls(true); the web box is still filled
    // and kept up to date meanwhile.
    showWebControls(false);
    const QString projects = m_defaultPath + QStringLiteral("/projects");
    m_updating = true;
    m_path->setText(projects);
    m_output->setText(projects + QStringLiteral("/output"));
    m_web->setText(projects + QStringLiteral("/web"));
    m_updating = false;
    // Connected only after the start texts are in place, so filling the boxes above does not count
    // as an edit.
    connect(m_name, &QLineEdit::textChanged, this, [this] { onNameChanged(); });
    connect(m_path, &QLineEdit::textChanged, this, [this] { onPathChanged(); });
    connect(m_output, &QLineEdit::textChanged, this, [this] { if (!m_updating) m_outputFollowsPath = false; });
    connect(m_web, &QLineEdit::textChanged, this, [this] { if (!m_updating) m_webFollowsPath = false; });
    connect(browsePath, &QPushButton::clicked, this, [this] { browse(m_path); });
    connect(browseWeb, &QPushButton::clicked, this, [this] { browse(m_web); });
    pairLabels(this);
}

void DlgProjectGeneral::showWebControls(bool show)
{
    for (QWidget* w : std::as_const(m_webControls))
        w->setVisible(show);
}

// For the default folder "/home/u", the name "Shop" gives the path "/home/u/projects/Shop" and the
// output "/home/u/projects/Shop/output". An empty name falls back to "/home/u/projects" without a
// trailing slash.
void DlgProjectGeneral::onNameChanged()
{
    if (m_existingProject || !m_pathFollowsName)
        return;
    const QString name = m_name->text().trimmed();
    const QString path = m_defaultPath + QStringLiteral("/projects") + (name.isEmpty() ? QString() : QLatin1Char('/') + name);
    // Setting the path below fires onPathChanged; without the flag that would clear
    // m_pathFollowsName, and the path would stop following after the first letter typed.
    m_updating = true;
    m_path->setText(path);
    if (m_outputFollowsPath)
        m_output->setText(path + QStringLiteral("/output"));
    if (m_webFollowsPath)
        m_web->setText(path + QStringLiteral("/web"));
    m_updating = false;
}

void DlgProjectGeneral::onPathChanged()
{
    if (m_updating)
        return;
    // Reached only for a change that did not come from the code, so from here on the name no
    // longer moves the folder.
    m_pathFollowsName = false;
    if (!m_outputFollowsPath)
        return;
    const QString path = m_path->text().trimmed();
    m_updating = true;
    m_output->setText(path + QStringLiteral("/output"));
    m_web->setText(path + QStringLiteral("/web"));
    m_updating = false;
}

void DlgProjectGeneral::browse(QLineEdit* box)
{
    // The dialog opens at the folder now in the box and gives an empty text when nothing was
    // chosen, which leaves the box as it was. A chosen folder is set without m_updating, so it
    // counts as an edit just like typing.
    const QString folder = PromptService::chooseFolder(LoadResourceString(StringIds::SelectTheFolder), box->text());
    if (!folder.isEmpty())
        box->setText(folder);
}

QString DlgProjectGeneral::getName() const { return m_name->text().trimmed(); }
QString DlgProjectGeneral::getPath() const { return m_path->text().trimmed(); }
QString DlgProjectGeneral::getOutputPath() const { return m_output->text().trimmed(); }
QString DlgProjectGeneral::getWebPath() const { return m_web->text(); }

// The name still reaches onNameChanged, which does not test m_updating, so on a new project the
// path moves along while it follows the name. Call setPath after setName when the path must
// differ.
void DlgProjectGeneral::setName(const QString& name)
{
    m_updating = true;
    m_name->setText(name);
    m_updating = false;
}

// Under the flag onPathChanged returns at once: the link to the name survives, and the output and
// web boxes are not recomputed.
void DlgProjectGeneral::setPath(const QString& path)
{
    m_updating = true;
    m_path->setText(path);
    m_updating = false;
}

void DlgProjectGeneral::setOutputPath(const QString& path)
{
    m_updating = true;
    m_output->setText(path);
    m_updating = false;
}

// The flag keeps m_webFollowsPath as it was, so a loaded value is not taken for an edit.
void DlgProjectGeneral::setWebPath(const QString& path)
{
    m_updating = true;
    m_web->setText(path);
    m_updating = false;
}
