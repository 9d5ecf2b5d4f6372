/*
 * Builds the page for the compiler command and reports to its owner through signals; it computes
 * no command itself. DlgJDKProfile answers shown by refreshing the text and customEditClicked by
 * switching between computed and hand-edited mode.
 */
#include "options/DlgCompilerCommand.h"

#include "options/ProfileIds.h"

#include "projectui/PageControls.h"
#include "resources/ResourceIds.h"
#include "shell/kit/StringTable.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

DlgCompilerCommand::DlgCompilerCommand(QDialog* owner)
    : DlgWizardPane(ProfileIds::CompilerCommandPage, owner)
{
    SetClientSize(300, 200);
    setWindowTitle(LoadResourceString(ProfileIds::Strings::PageCommand));
    setHelpTopic(QStringLiteral("JDKProCom.html"));
    m_command = pagecontrols::place(this, new QPlainTextEdit(this), ProfileIds::CompilerCommand, 4, 4, 292, 174, 15);
    m_command->setReadOnly(true);
    m_command->installEventFilter(this);
    m_custom = pagecontrols::place(this, new QCheckBox(QStringLiteral("Custom Edit"), this), ProfileIds::CompilerCustomEdit,
                                   4, 182, 80, 14, VemtoDialog::AnchorLeft | VemtoDialog::AnchorBottom);
    // Forwards clicked, not toggled: a setChecked from code emits no clicked, so the dialog can
    // restore the tick without being asked again.
    connect(m_custom, &QCheckBox::clicked, this, &DlgCompilerCommand::customEditClicked);
}

void DlgCompilerCommand::showEvent(QShowEvent* event)
{
    DlgWizardPane::showEvent(event);
    emit shown();
}

bool DlgCompilerCommand::eventFilter(QObject* watched, QEvent* event)
{
    // Escape in the multi-line command still cancels the dialog.
    if (watched == m_command && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        // Returning true ends the handling here, so the editor does not get the key as well.
        return true;
    }
    return DlgWizardPane::eventFilter(watched, event);
}
