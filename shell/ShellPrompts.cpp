/*
 * Puts the project model's questions to the user and turns the button ids that come back into the
 * model's own answers. Most questions go through PromptService's short calls; the one with a check
 * box fills in a request itself, and the list choice builds a dialog. An answer that matches no
 * offered button is taken as the most reserved one: No, Cancel or Exit. Opening a page also
 * belongs here, and remembers in m_toldNoBrowser whether the lack of a browser was already
 * reported.
 */
#include "shell/ShellPrompts.h"

#include "shell/kit/DesktopOpener.h"

#include "project/AdmProcessLauncher.h"
#include "shell/CMainFrame.h"

#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include "resources/ResourceIds.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QInputDialog>
#include <QUrl>

namespace {

// An empty label asks for the standard one; the "&" in it marks the shortcut letter.
QString orDefault(const QString& label, const char* standard)
{
    return label.isEmpty() ? QString::fromLatin1(standard) : label;
}

} // namespace

void ShellPrompts::showMessage(const QString& text, Icon icon)
{
    int style = PromptService::MB_OK;
    switch (icon) {
    case ErrorIcon: style |= PromptService::MB_ICONERROR; break;
    case WarningIcon: style |= PromptService::MB_ICONWARNING; break;
    case InformationIcon: style |= PromptService::MB_ICONINFORMATION; break;
    case QuestionIcon: style |= PromptService::MB_ICONQUESTION; break;
    // Other values leave the box with its OK button and no icon.
    default: break;
    }
    PromptService::messageBox(text, style);
}

ProjectPrompts::Answer ShellPrompts::askYesNo(const QString& text, const QString& yesLabel, const QString& noLabel)
{
    const int r = PromptService::messageBox(text, PromptService::MB_ICONQUESTION,
                                            { { PromptService::IDYES, orDefault(yesLabel, "&Yes") },
                                              { PromptService::IDNO, orDefault(noLabel, "&No") } });
    // Whatever is not the yes button counts as No, so callers may act on Yes alone as consent.
    return r == PromptService::IDYES ? Yes : No;
}

ProjectPrompts::Answer ShellPrompts::askYesNoCancel(const QString& text, const QString& yesLabel, const QString& noLabel)
{
    const int r = PromptService::messageBox(text, PromptService::MB_ICONQUESTION,
                                            { { PromptService::IDYES, orDefault(yesLabel, "&Yes") },
                                              { PromptService::IDNO, orDefault(noLabel, "&No") },
                                              { PromptService::IDCANCEL, LoadResourceString(StringIds::Cancel) } });
    // Only the two explicit buttons give Yes or No; everything else becomes Cancel.
    return r == PromptService::IDYES ? Yes : r == PromptService::IDNO ? No : Cancel;
}

// The check box is read and written: its value sets the first state and receives the final one.
ProjectPrompts::Answer ShellPrompts::askYesNoWithCheckBox(const QString& text, const QString& checkLabel, bool& checked)
{
    PromptService::Request r;
    r.text = text;
    r.style = PromptService::MB_ICONQUESTION;
    r.buttons = PromptService::standardButtons(PromptService::MB_YESNO);
    r.checkBoxLabel = checkLabel;
    r.checkBoxChecked = checked;
    // The request is passed to the backend directly because the state of the box comes back in it.
    // It is copied out whichever button was pressed, so a No also changes the caller's value.
    const int answer = PromptService::backend().ask(m_owner, r);
    checked = r.checkBoxChecked;
    return answer == PromptService::IDYES ? Yes : No;
}

QString ShellPrompts::askSaveFileName(const QString& initialPath, const QString& defaultExtension, const QString& filter)
{
    QString name = PromptService::saveFileName(initialPath, filter);
    // Adds the extension only to a name without one, with or without its point given: "report"
    // becomes "report.txt" for both "txt" and ".txt", while "report.md" stays. A cancelled
    // dialog's empty name stays empty, so that callers can recognise it.
    if (!name.isEmpty() && !defaultExtension.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += defaultExtension.startsWith(QLatin1Char('.')) ? defaultExtension : QLatin1Char('.') + defaultExtension;
    return name;
}

// An empty result means that there was nothing to choose or that the dialog was not accepted. The
// first item is preselected, which is why an empty list must return early.
QString ShellPrompts::chooseItem(const QString& title, const QString& text, const QStringList& items)
{
    if (items.isEmpty())
        return QString();
    QInputDialog dialog(m_owner);
    dialog.setWindowTitle(title);
    dialog.setLabelText(text);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    dialog.setTextValue(items.first());
    if (PromptService::execDialog(&dialog) != QDialog::Accepted)
        return QString();
    const QString chosen = dialog.textValue();
    // Only a text from the list gets out, even if the dialog hands back something else.
    return items.contains(chosen) ? chosen : QString();
}

ProjectPrompts::VersionAnswer ShellPrompts::askNewerSettingsVersion(const QString& text)
{
    const int r = PromptService::messageBox(text, PromptService::MB_ICONQUESTION,
                                            { { PromptService::IDYES, QStringLiteral("Upgrade") },
                                              { PromptService::IDNO, QStringLiteral("Continue") },
                                              { PromptService::IDCANCEL, QStringLiteral("Exit") } });
    return r == PromptService::IDYES ? Upgrade : r == PromptService::IDNO ? Continue : Exit;
}

void ShellPrompts::openUrl(const QString& url)
{
    // Through the desktop opener, which tests replace. The pages of web runs come on every
    // run, also while the debugger holds the server: without a browser the Server pane says
    // once where the page is, rather than a message box each time.
    auto* frame = qobject_cast<CMainFrame*>(m_owner.data());
    AdmProcessLauncher* launcher = frame ? frame->processLauncher() : nullptr;
    if (!launcher) {
        DesktopOpener::open(QUrl::fromUserInput(url).toString());
        return;
    }
    // The opener stands first in the condition, so each call tries to open the page even after the
    // notice was given. Only the result NoHandler leads to the notice; other results end here.
    if (DesktopOpener::open(QUrl::fromUserInput(url).toString(), DesktopOpener::Quiet) != DesktopOpener::NoHandler || m_toldNoBrowser)
        return;
    m_toldNoBrowser = true;
    launcher->showOutput(AdmProcessLauncher::Server);
    launcher->appendOutput(AdmProcessLauncher::Server, NoBrowserText.arg(url), AdmProcessLauncher::DarkRed);
}
