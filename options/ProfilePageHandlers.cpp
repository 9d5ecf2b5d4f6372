/*
 * Fills the path lists of profile dialogs from pickers and prompts, and gives those dialogs
 * project traversal, copy names and settings writes. The list handlers append plain text rows to
 * the widget they are given, so the rows are the only result a page has to read back. Folder picks
 * and settings writes go through the one CGlobalSetting instance, which carries the last visited
 * folder from one pick to the next.
 */
#include "options/ProfilePageHandlers.h"

#include "options/ProfileIds.h"

#include "options/DlgURLEntry.h"
#include "options/ProfileDialogContext.h"

#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/VemtoQJavaListBox.h"

#include <QFileInfo>
#include <QListWidget>

#include <tinyxml.h>

// Workspace projects come first, then those outside it; nothing removes duplicates, so a project
// in both lists is visited twice.
void ProfileDialogContext::forEachProject(const std::function<void(AdmProject&)>& visit) const
{
    if (AdmWorkspace* ws = workspace())
        for (const auto& project : ws->projects())
            visit(*project);
    for (AdmProject* project : projectsOutsideWorkspace())
        if (project)
            visit(*project);
}

const ProfileDialogContext& ProfileDialogContext::quiet()
{
    // Built on the first call and shared by all callers, so the returned reference outlives any
    // dialog.
    static const ProfileDialogContext none;
    return none;
}

namespace profilepages {

QString ChooseFolderFromLastVisit()
{
    CGlobalSetting* settings = CGlobalSetting::getInstance();
    const QString folder = PromptService::chooseFolder(LoadResourceString(StringIds::SelectTheFolder), settings->getLastVisitPath());
    // A cancelled picker must not overwrite the remembered folder with an empty path.
    if (!folder.isEmpty())
        settings->setLastBrowseFolder(folder);
    return folder;
}

void OnAddClasspathFolder(QListWidget* list)
{
    const QString folder = ChooseFolderFromLastVisit();
    if (!folder.isEmpty())
        list->addItem(folder);
}

void OnAddClasspathArchive(QListWidget* list)
{
    const QStringList files = PromptService::openFileNames(CGlobalSetting::getInstance()->getDefaultPath(),
                                                           QStringLiteral("Archive Files(*.jar;*.zip)|*.jar;*.zip||"), true);
    for (const QString& file : files) {
        // Tested per file: three picks with one missing give two rows and one message.
        if (QFileInfo::exists(file))
            list->addItem(file);
        else
            PromptService::messageBox(LoadResourceString(ProfileIds::Strings::MaxClasspaths), PromptService::MB_ICONERROR);
    }
}

void OnNewClasspathEntry(VemtoQJavaListBox* list)
{
    list->clearSelection();
    list->NewEntry();
}

void OnAddURL(QListWidget* list)
{
    DlgURLEntry entry(list->window());
    if (PromptService::execDialog(&entry) == QDialog::Accepted)
        list->addItem(entry.GetURL());
}

void ShowItemTips(QListWidget* list)
{
    // Without tracking, itemEntered fires only while a mouse button is held.
    list->setMouseTracking(true);
    // With the list as context object, the connection ends with it and the captured pointer cannot
    // dangle.
    QObject::connect(list, &QListWidget::itemEntered, list, [list](QListWidgetItem* item) {
        list->setToolTip(item ? item->text() : QString());
    });
}

QString CopyName(const QString& name, const std::function<bool(const QString&)>& taken)
{
    const QString suffix = LoadResourceString(ProfileIds::Strings::CopySuffix);
    // Ends only when taken returns false. The lowest free number wins: with 1 and 3 used, the copy
    // gets 2.
    for (int n = 1;; ++n) {
        QString copy = suffix;
        // Filled in before the name is prepended, so a "%d" inside the name survives.
        copy.replace(QLatin1String("%d"), QString::number(n));
        copy.prepend(name);
        if (!taken(copy))
            return copy;
    }
}

void ReportWriteFailure(const QString& path, const QString& reason)
{
    // The reason is joined after arg(), so a "%1" in it stays literal.
    PromptService::messageBox(QStringLiteral("Cannot write %1.").arg(path) + (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason),
                              PromptService::MB_ICONERROR);
}

bool SaveSettingsSection(const TiXmlElement& section)
{
    if (CGlobalSetting::getInstance()->saveSettings(section))
        return true;
    ReportWriteFailure(CGlobalSetting::settingsFilePath(), CGlobalSetting::getInstance()->lastWriteError());
    return false;
}

} // namespace profilepages
