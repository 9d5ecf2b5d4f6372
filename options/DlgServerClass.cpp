/*
 * Fills the server class-path page and ties its rows to class-path containers. The container's
 * pointer sits in the row item's own data, written by setContainerOf and read back by containerOf.
 * The page reads no profile and writes none: its user adds the rows and later turns them into
 * containers.
 */
#include "options/DlgServerClass.h"

#include "options/DlgLibrarySelection.h"
#include "options/ProfileIds.h"

#include "project/AdmLibrary.h"
#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoQJavaListBox.h"

namespace {
// A role of its own, so the pointer does not disturb the row's text.
const int ContainerRole = Qt::UserRole + 9;
}

DlgServerClass::DlgServerClass(QDialog* owner)
    : ProfileListPage(owner, ProfileIds::ServerClassPage, LoadResourceString(ProfileIds::Strings::PageClasspath),
                      QStringLiteral("ServerProClasspathTomcat.html"), new VemtoQJavaListBox, ProfileIds::ServerClassList,
                      {{ProfileIds::ServerClassAdd, "Add", AddFolder}, {ProfileIds::ServerClassAddArchive, "Add Archive", AddArchive},
                       {ProfileIds::ServerClassAddLibrary, "Add Library", AddLibrary}, {ProfileIds::ServerClassExclude, "Exclude", Exclude},
                       {ProfileIds::ServerClassUp, "Up", Up}, {ProfileIds::ServerClassDown, "Down", Down},
                       {ProfileIds::ServerClassNew, "New", NewEntry}})
{
}

VemtoQJavaListBox* DlgServerClass::list() const
{
    // The cast holds because the constructor hands the base a VemtoQJavaListBox.
    return static_cast<VemtoQJavaListBox*>(listWidget());
}

void DlgServerClass::addLine(const QString& text, AdmLibraryContainer* container)
{
    setContainerOf(new QListWidgetItem(text, listWidget()), container);
}

AdmLibraryContainer* DlgServerClass::containerOf(const QListWidgetItem* item)
{
    // A row without this data yields an invalid QVariant, which reads as null: no container yet.
    return static_cast<AdmLibraryContainer*>(item->data(ContainerRole).value<void*>());
}

void DlgServerClass::setContainerOf(QListWidgetItem* item, AdmLibraryContainer* container)
{
    // The pointer must be stored from an AdmLibraryContainer*, as containerOf casts back to that
    // type.
    item->setData(ContainerRole, QVariant::fromValue(static_cast<void*>(container)));
}

void DlgServerClass::OnAddLibrary()
{
    DlgLibrarySelection selection(window());
    if (PromptService::execDialog(&selection) != QDialog::Accepted || !selection.chosenLibrary())
        return;
    AdmLibrary* library = selection.chosenLibrary();
    // The exact row text decides, so a library already listed is not added twice.
    if (!listWidget()->findItems(library->getName(), Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        return;
    addLine(library->getName(), library);
}
