/*
 * Runs an export from a single settings page. Start and Finish are the dialog's OK and Cancel
 * buttons laid on the same spot: Start is shown until an export succeeds, then Finish takes its
 * place and becomes the default. accept() is redirected to OnOK(), so OK runs the export and does
 * not close the wizard.
 */
#include "projectui/DlgExport.h"

#include "shell/kit/PromptService.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

DlgExport::DlgExport(ExportSources sources, QWidget* parent)
    : DlgWizard1(parent)
{
    SetClientSize(300, 200);
    for (QPushButton* b : { startButton(), finishButton() })
        AddAnchoredControlDlu(b, 246, 182, 50, 14, AnchorRight | AnchorBottom);
    finishButton()->setText(QStringLiteral("&Finish"));
    finishButton()->hide();
    startButton()->setText(QStringLiteral("&Start"));
    m_page = new DlgExportSetting(this, std::move(sources));
    AddPage(m_page);
    ShowCurrentPage();
    setHelpTopic(QStringLiteral("ExportTool.html"));
    setWindowTitle(QStringLiteral("Export"));
    const QRect picture = dluToPixels(QRect(0, 0, 100, 64));
    pictureLabel()->setAlignment(Qt::AlignCenter);
    pictureLabel()->setPixmap(QIcon::fromTheme(QStringLiteral("document-send"), QIcon::fromTheme(QStringLiteral("document-save-as")))
                                  .pixmap(qMin(picture.height(), pictureLabel()->height())));
    // Start is enabled by the page's choices; nothing is chosen at first.
    m_page->OnExportWorkspaceClicked();
}

QPushButton* DlgExport::startButton() const
{
    return button(PromptService::IDOK);
}

QPushButton* DlgExport::finishButton() const
{
    return button(PromptService::IDCANCEL);
}

void DlgExport::accept()
{
    OnOK();
}

void DlgExport::OnOK()
{
    // Enter can reach accept() without a click on Start, so a hidden or disabled button stops the
    // run here. A failed run changes no button, which lets the user try again.
    if (startButton()->isHidden() || !startButton()->isEnabled())
        return;
    if (m_page->RunExport()) {
        finishButton()->show();
        startButton()->hide();
        SetDefaultButton(this, finishButton());
    }
}
