/*
 * Adds a folder chooser to the grid page and passes stored settings on to the running program
 * after each save.
 */
#include "options/DlgOptionsGeneral.h"

#include "options/OptionsEffects.h"
#include "platform/AppFolders.h"
#include "project/CGlobalSetting.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/PropertyGrid.h"


#include <QDir>

DlgOptionsGeneral::DlgOptionsGeneral(QDialog* owner, OptionsEffects& effects)
    : DlgOptionsGridPage(20, QStringLiteral("System"), QStringLiteral("OptionSystem.html"), owner, effects)
{
    connect(grid(), &PropertyGrid::inPlaceButtonClicked, this, &DlgOptionsGeneral::OnGridNotify);
}

void DlgOptionsGeneral::OnGridNotify(const QString& caption)
{
    if (caption != QLatin1String("Default Path"))
        return;
    // The chooser starts in the documents folder, which is created first if it does not exist;
    // cancelling leaves the item as it was.
    const QString docs = AppFolders::documentsFolder();
    QDir().mkpath(docs);
    const QString chosen = PromptService::chooseFolder(QStringLiteral("Select Path"), docs, true);
    if (!chosen.isEmpty())
        grid()->setText(caption, chosen, true);
}

void DlgOptionsGeneral::OnApplied(const QSet<QString>&)
{
    const CGlobalSetting& s = *CGlobalSetting::getInstance();
    // With no choice selected the stored position was not updated by this save, so it is not
    // passed on.
    if (grid()->choiceIndex(QStringLiteral("New Document Position")) >= 0)
        effects().setNewTabPosition(s.newDocPos);
    effects().setRecentListSizes(s.maxRecentFile, s.maxRecentWorkspace);
}
