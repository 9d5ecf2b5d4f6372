/*
 * Sets up the class-path list page of a library: the base class receives the list box and a table
 * that ties each button's id and caption to a command, and does the rest.
 */
#include "options/DlgLibraryClass.h"

#include "options/ProfileIds.h"

#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoListBox.h"

DlgLibraryClass::DlgLibraryClass(QDialog* owner)
    : ProfileListPage(owner, ProfileIds::LibraryClassPage, LoadResourceString(ProfileIds::Strings::PageClasspath),
                      QStringLiteral("LibraryManClass.html"), new VemtoListBox, ProfileIds::LibraryClassList,
                      {{ProfileIds::LibraryAddFolder, "&Add Folder", AddFolder}, {ProfileIds::LibraryAddArchive, "Add A&rchive", AddArchive},
                       {ProfileIds::LibraryExclude, "Exclude", Exclude}, {ProfileIds::LibraryUp, "&Up", Up},
                       {ProfileIds::LibraryDown, "&Down", Down}})
{
    list()->setEntriesArePaths(true);
}

VemtoListBox* DlgLibraryClass::list() const
{
    // The cast holds because the constructor gives the base class a VemtoListBox.
    return static_cast<VemtoListBox*>(listWidget());
}
