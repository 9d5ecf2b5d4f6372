#include "shell/ShellPrompts.h"

#include "shell/kit/DesktopOpener.h"

#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include "resources/ResourceIds.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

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
    default: break;
    }
    PromptService::messageBox(text, style);
}

ProjectPrompts::Answer ShellPrompts::askYesNo(const QString& text, const QString& yesLabel, const QString& noLabel)
{
    const int r = PromptService::messageBox(text, PromptService::MB_ICONQUESTION,
                                            { { PromptService::IDYES, orDefault(yesLabel, "&Yes") },
                                              { PromptService::IDNO, orDefault(noLabel, "&No") } });
    return r == PromptService::IDYES ? Yes : No;
}

ProjectPrompts::Answer ShellPrompts::askYesNoCancel(const QString& text, const QString& yesLabel, const QString& noLabel)
{
    const int r = PromptService::messageBox(text, PromptService::MB_ICONQUESTION,
                                            { { PromptService::IDYES, orDefault(yesLabel, "&Yes") },
                                              { PromptService::IDNO, orDefault(noLabel, "&No") },
                                              { PromptService::IDCANCEL, LoadResourceString(StringIds::Cancel) } });
    return r == PromptService::IDYES ? Yes : r == PromptService::IDNO ? No : Cancel;
}

ProjectPrompts::Answer ShellPrompts::askYesNoWithCheckBox(const QString& text, const QString& checkLabel, bool& checked)
{
    PromptService::Request r;
    r.text = text;
    r.style = PromptService::MB_ICONQUESTION;
    r.buttons = PromptService::standardButtons(PromptService::MB_YESNO);
    r.checkBoxLabel = checkLabel;
    r.checkBoxChecked = checked;
    const int answer = PromptService::backend().ask(m_owner, r);
    checked = r.checkBoxChecked;
    return answer == PromptService::IDYES ? Yes : No;
}

QString ShellPrompts::askSaveFileName(const QString& initialPath, const QString& defaultExtension, const QString& filter)
{
    QString name = PromptService::saveFileName(initialPath, filter);
    if (!name.isEmpty() && !defaultExtension.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += defaultExtension.startsWith(QLatin1Char('.')) ? defaultExtension : QLatin1Char('.') + defaultExtension;
    return name;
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
    // Through the desktop opener, which tests replace.
    DesktopOpener::open(QUrl::fromUserInput(url).toString());
}
