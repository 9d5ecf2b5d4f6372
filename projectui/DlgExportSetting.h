#pragma once

#include "projectui/ExportEngine.h"

#include "shell/kit/DlgWizardPane.h"

class AdmWorkspace;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

// What the export wizard exports: the open workspace (none: its choice is disabled) and the
// program with the default profiles.
struct ExportSources
{
    const AdmWorkspace* workspace = nullptr;
    ExportEngine::ProgramSources program;
    QString documentsFolder; // where both export folders start
};

// The page of the export wizard: what to export where, the options and the log.
class DlgExportSetting : public DlgWizardPane
{
    Q_OBJECT
public:
    DlgExportSetting(QDialog* owner, ExportSources sources);
    const ExportSources& sources() const { return m_sources; }

    QCheckBox* exportWorkspaceCheck() const { return m_exportWorkspace; }
    QCheckBox* exportProgramCheck() const { return m_exportProgram; }
    QLineEdit* workspaceFolderEdit() const { return m_workspaceFolder; }
    QLineEdit* programFolderEdit() const { return m_programFolder; }
    QCheckBox* overwriteCheck() const { return m_overwrite; }
    QCheckBox* detailLogCheck() const { return m_detailLog; }
    QTextEdit* logView() const { return m_log; }

    void OnExportWorkspaceClicked();
    void OnExportProgramClicked();
    void OnBrowseWorkspaceFolder();
    void OnBrowseProgramFolder();
    // The chosen exports; true when every one of them succeeded.
    bool RunExport();
    void AppendLog(const QString& text);
    // True when the path can take an export (asks to create a missing folder).
    bool ValidateExportDirectory(const QString& path);

private:
    void browse(QLineEdit* edit);
    void updateEnabling();
    // False (with a message) when the folder lies inside a folder the part copies.
    bool refuseFolderInsideCopy(const QString& folder, const QStringList& copiedFolders);

    ExportSources m_sources;
    QCheckBox* m_exportWorkspace = nullptr;
    QLineEdit* m_workspaceFolder = nullptr;
    QPushButton* m_browseWorkspace = nullptr;
    QCheckBox* m_exportProgram = nullptr;
    QLineEdit* m_programFolder = nullptr;
    QPushButton* m_browseProgram = nullptr;
    QCheckBox* m_overwrite = nullptr;
    QCheckBox* m_detailLog = nullptr;
    QTextEdit* m_log = nullptr;
};
