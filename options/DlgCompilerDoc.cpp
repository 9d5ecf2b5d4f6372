/*
 * Sets up the shared list page for documentation folders and addresses, with the help topic left
 * to the dialog that uses it.
 */
#include "options/DlgCompilerDoc.h"

#include "options/ProfileIds.h"

#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/VemtoListBox.h"

DlgCompilerDoc::DlgCompilerDoc(QDialog* owner, const QString& helpTopic)
    : ProfileListPage(owner, ProfileIds::CompilerDocPage, QStringLiteral("Javadoc"), helpTopic, new VemtoListBox, ProfileIds::DocList,
                      {{ProfileIds::DocAddFolder, "Add &Folder", AddFolder}, {ProfileIds::DocAddUrl, "Add &URL", AddUrl},
                       {ProfileIds::DocExclude, "&Exclude", Exclude}, {ProfileIds::DocUp, "&Up", Up}, {ProfileIds::DocDown, "&Down", Down}})
{
}

VemtoListBox* DlgCompilerDoc::list() const
{
    // Valid because the constructor passed a VemtoListBox to the base class.
    return static_cast<VemtoListBox*>(listWidget());
}
