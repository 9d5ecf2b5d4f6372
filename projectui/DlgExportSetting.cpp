/*
 * Collects what to export and where, runs the export and logs its progress. The two check boxes
 * drive updateEnabling(), which also switches the Start button of the wizard that owns the page.
 * RunExport() takes the chosen exports one after the other; each must pass the folder check and
 * the test against exporting into a copied folder before ExportEngine does the work. Messages from
 * the page and from the engine meet in AppendLog().
 */
#include "projectui/DlgExportSetting.h"

#include "projectui/PageControls.h"

#include "foundation/FileUtils.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/DlgWizard1.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

using namespace pagecontrols;

namespace {

// The wait cursor for the length of a run.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

DlgExportSetting::DlgExportSetting(QDialog* owner, ExportSources sources)
    : DlgWizardPane(DialogIds::ExportSetting, owner), m_sources(std::move(sources))
{
    SetClientSize(300, 136);
    setWindowTitle(QStringLiteral("Export"));
    setDescription(QStringLiteral("Configure export setting."));
    setHelpTopic(QStringLiteral("ExportTool.html"));
    // The folders and the log take the room when the wizard is made larger.
    const int stretch = AnchorLeft | AnchorTop | AnchorRight;
    const int right = AnchorTop | AnchorRight;
    m_exportWorkspace = check(this, ControlIds::ExportWorkspace, QStringLiteral("Export &Workspace"), 4, 4, 100, 14);
    m_workspaceFolder = edit(this, ControlIds::ExportWorkspaceFolder, 108, 4, 172, 14, stretch);
    m_browseWorkspace = button(this, ControlIds::ExportWorkspaceBrowse, QStringLiteral("..."), 282, 4, 14, 14, right);
    m_exportProgram = check(this, ControlIds::ExportProgram, QStringLiteral("Export &Quendrail "), 4, 20, 100, 14);
    m_programFolder = edit(this, ControlIds::ExportProgramFolder, 108, 20, 172, 14, stretch);
    m_browseProgram = button(this, ControlIds::ExportProgramBrowse, QStringLiteral("..."), 282, 20, 14, 14, right);
    label(this, ControlIds::ExportOptionsLabel, QStringLiteral("&Addional options:"), 4, 38, 100, 12);
    m_overwrite = check(this, ControlIds::ExportOverwrite, QStringLiteral("&Overwrite existing files"), 108, 38, 188, 12);
    m_detailLog = check(this, ControlIds::ExportDetailLog, QStringLiteral("&Show detail log"), 108, 50, 188, 12);
    m_log = place(this, new QTextEdit(this), ControlIds::ExportLog, 4, 68, 292, 65, stretch | AnchorBottom);
    m_log->setReadOnly(true);
    m_log->setAcceptRichText(false);
    pairLabels(this);

    // Reads m_sources, as the sources parameter has been moved from. Without a workspace the user
    // cannot tick this box, while the other export stays available.
    m_exportWorkspace->setEnabled(m_sources.workspace != nullptr);
    m_workspaceFolder->setText(m_sources.documentsFolder);
    m_programFolder->setText(m_sources.documentsFolder);
    connect(m_exportWorkspace, &QCheckBox::clicked, this, [this] { OnExportWorkspaceClicked(); });
    connect(m_exportProgram, &QCheckBox::clicked, this, [this] { OnExportProgramClicked(); });
    connect(m_browseWorkspace, &QPushButton::clicked, this, [this] { OnBrowseWorkspaceFolder(); });
    connect(m_browseProgram, &QPushButton::clicked, this, [this] { OnBrowseProgramFolder(); });
    updateEnabling();
}

// Each check box governs its own folder field and browse button, and Start needs at least one
// tick: Workspace ticked and the other clear enables the workspace row and Start. If the owner is
// no DlgWizard1, the Start step is skipped.
void DlgExportSetting::updateEnabling()
{
    const bool workspace = m_exportWorkspace->isChecked();
    const bool program = m_exportProgram->isChecked();
    m_workspaceFolder->setEnabled(workspace);
    m_browseWorkspace->setEnabled(workspace);
    m_programFolder->setEnabled(program);
    m_browseProgram->setEnabled(program);
    if (auto* wizard = qobject_cast<DlgWizard1*>(owner()))
        if (QPushButton* start = wizard->button(PromptService::IDOK))
            start->setEnabled(workspace || program);
}

void DlgExportSetting::OnExportWorkspaceClicked()
{
    updateEnabling();
}

void DlgExportSetting::OnExportProgramClicked()
{
    updateEnabling();
}

void DlgExportSetting::browse(QLineEdit* edit)
{
    CGlobalSetting* settings = CGlobalSetting::getInstance();
    const QString folder = PromptService::chooseFolder(LoadResourceString(StringIds::SelectTheFolder), settings->getLastVisitPath());
    // An empty answer means no folder was chosen; the field and the remembered folder then stay as
    // they are.
    if (folder.isEmpty())
        return;
    edit->setText(folder);
    settings->setLastBrowseFolder(folder);
}

void DlgExportSetting::OnBrowseWorkspaceFolder()
{
    browse(m_workspaceFolder);
}

void DlgExportSetting::OnBrowseProgramFolder()
{
    browse(m_programFolder);
}

// No line break is added, so callers end their lines themselves. The text is placed at the end
// even if the user has moved the cursor or selected something in the log.
void DlgExportSetting::AppendLog(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextCursor end = m_log->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(plain);
    // textCursor() returned a copy, so the moved cursor has to be set back on the widget.
    m_log->setTextCursor(end);
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

// Accepts an existing folder, or a missing one that the user agrees to create and that can be
// created. With /data/out missing, IDYES leads to CreateFolderPath and, if that succeeds, to true.
bool DlgExportSetting::ValidateExportDirectory(const QString& path)
{
    if (path.isEmpty()) {
        PromptService::messageBox(QStringLiteral("Please select export directory."), PromptService::MB_ICONERROR);
        return false;
    }
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        PromptService::messageBox(QStringLiteral("Invalid export directory?"), PromptService::MB_ICONERROR);
        return false;
    }
    if (info.isDir())
        return true;
    const int answer = PromptService::messageBox(
        QStringLiteral("Export directory does not exist."), PromptService::MB_ICONQUESTION,
        { { PromptService::IDYES, LoadResourceString(StringIds::CreateDirectory) },
          { PromptService::IDNO, LoadResourceString(StringIds::Cancel) } });
    if (answer != PromptService::IDYES)
        return false;
    // A folder that could not be made takes no export.
    if (!CreateFolderPath(path)) {
        AppendLog(QStringLiteral(">Cannot create the folder %1.\r\n").arg(path));
        return false;
    }
    return true;
}

// True means refused, so the callers negate it. An export into a folder it is copying would meet
// its own output: with /work copied and /work/out as the target, the holder is /work and the run
// is stopped with a log line and a message.
bool DlgExportSetting::refuseFolderInsideCopy(const QString& folder, const QStringList& copiedFolders)
{
    const QString holder = ExportEngine::folderHolding(copiedFolders, folder);
    if (holder.isEmpty())
        return false;
    const QString text = QStringLiteral("The export folder %1 lies inside %2, which the export copies.").arg(folder, holder);
    AppendLog(QLatin1Char('>') + text + QStringLiteral("\r\n"));
    PromptService::messageBox(text, PromptService::MB_ICONERROR);
    return true;
}

bool DlgExportSetting::RunExport()
{
    WaitCursor wait;
    m_log->clear();
    // A ticked box alone is not enough: the workspace must be there, since it is dereferenced
    // below.
    const bool workspace = m_exportWorkspace->isChecked() && m_exportWorkspace->isEnabled() && m_sources.workspace;
    const bool program = m_exportProgram->isChecked();
    if (!workspace && !program) {
        AppendLog(QStringLiteral(">Please configure export setting.\r\n"));
        return false;
    }
    ExportEngine::Options options;
    options.overwrite = m_overwrite->isChecked();
    options.detailLog = m_detailLog->isChecked();
    ExportEngine engine(options, [this](const QString& text) { AppendLog(text); });
    // Starts as true so that an export not chosen does not count as failed.
    bool workspaceOk = true;
    if (workspace) {
        const QString folder = m_workspaceFolder->text().trimmed();
        // The order matters: && stops at the first failure, so the engine is not started on a
        // folder that was refused or could not be created.
        workspaceOk = ValidateExportDirectory(folder)
            && !refuseFolderInsideCopy(folder, ExportEngine::workspaceCopiedFolders(*m_sources.workspace))
            && engine.ExportWorkspace(*m_sources.workspace, folder);
    }
    // The program export runs even if the workspace export failed; neither depends on the other's
    // result.
    bool programOk = true;
    if (program) {
        const QString folder = m_programFolder->text().trimmed();
        programOk = ValidateExportDirectory(folder)
            && !refuseFolderInsideCopy(folder, ExportEngine::programCopiedFolders(m_sources.program))
            && engine.ExportProgram(m_sources.program, folder);
    }
    // One failure makes the whole run fail, so DlgExport keeps Start visible: workspace false and
    // program true give false.
    return workspaceOk && programOk;
}
