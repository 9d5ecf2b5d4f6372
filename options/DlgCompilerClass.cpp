/*
 * Sets up the shared list page with a class path list box and six command buttons; ProfileListPage
 * does the work behind them. The JDK profile dialog locks the page through setEditable while the
 * command is edited by hand.
 */
#include "options/DlgCompilerClass.h"

#include "options/ProfileIds.h"

#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/StringTable.h"
#include "shell/kit/VemtoQJavaListBox.h"

DlgCompilerClass::DlgCompilerClass(QDialog* owner)
    : ProfileListPage(owner, ProfileIds::CompilerClassPage, LoadResourceString(ProfileIds::Strings::PageClasspath),
                      QStringLiteral("JDKProClass.html"), new VemtoQJavaListBox, ProfileIds::CompilerClassList,
                      {{ProfileIds::CompilerClassAdd, "&Add", AddFolder}, {ProfileIds::CompilerClassAddArchive, "Add &Archive", AddArchive},
                       {ProfileIds::CompilerClassExclude, "&Exclude", Exclude}, {ProfileIds::CompilerClassUp, "&Up", Up},
                       {ProfileIds::CompilerClassDown, "&Down", Down}, {ProfileIds::CompilerClassNew, "&New", NewEntry}})
{
}

VemtoQJavaListBox* DlgCompilerClass::list() const
{
    // The cast holds because the constructor handed the base class a list box of this type.
    return static_cast<VemtoQJavaListBox*>(listWidget());
}

void DlgCompilerClass::setEditable(bool on)
{
    listWidget()->setEnabled(on);
    setButtonsEnabled(on);
}
