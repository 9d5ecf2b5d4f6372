#pragma once

#include "projectui/DlgExportSetting.h"

#include "shell/kit/DlgWizard1.h"

// The export wizard: one page, "&Start" runs the export and "&Finish" closes after a success.
class DlgExport : public DlgWizard1
{
    Q_OBJECT
public:
    DlgExport(ExportSources sources, QWidget* parent = nullptr);

    DlgExportSetting* page() const { return m_page; }
    QPushButton* startButton() const;
    QPushButton* finishButton() const;
    void OnOK();
    void accept() override;

private:
    DlgExportSetting* m_page = nullptr;
};
