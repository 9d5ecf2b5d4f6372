// The Java view's context menu and its commands that reach other parts of the program:
// find all references, add watch, run to cursor.
#include "editors/CJavaEditorView.h"

#include "editors/CJavaEditorDoc.h"
#include "editors/EditorHost.h"
#include "project/AdmFile.h"
#include "project/AdmProject.h"
#include "project/AdmWorkspace.h"
#include "refactor/RefactorCommandIds.h"
#include "resources/ResourceIds.h"
#include "shell/kit/CommandTarget.h"
#include "shell/kit/StringTable.h"

#include <QDateTime>
#include <QMenu>

namespace {

constexpr int StyleIdentifier = 11;
// The Debug menu's run to cursor (the debugger's drop-down shares the id).
constexpr int RunToCursorCommand = ShellIds::ID_REMOTE_DEBUG;

// The command id travels in the action's data; nothing is connected here, so whoever shows the
// menu has to read the id back from the chosen action.
QAction* addCommand(QMenu* menu, const QString& text, int id)
{
    QAction* action = menu->addAction(text);
    action->setData(id);
    return action;
}

// The refactorings of the Refactor pop-up; the main window runs them.
struct RefactorCommand
{
    int id;
    const char* text;
};
// This table fills the Refactor pop-up and also decides, through isRefactorCommand, which ids the
// two refactoring handlers below accept. A new row therefore extends the menu and the handlers
// together.
constexpr RefactorCommand RefactorCommands[] = {
    {RefactorCommandIds::ID_REFACTOR_RENAME, "Rename"},
    {RefactorCommandIds::ID_REFACTOR_CHANGE_SIGNATURE, "Change Method Signature"},
    {RefactorCommandIds::ID_REFACTOR_EXTRACT_METHOD, "Extract Method"},
    {RefactorCommandIds::ID_REFACTOR_EXTRACT_INTERFACE, "Extract Interface"},
    {RefactorCommandIds::ID_REFACTOR_EXTRACT_SUPERCLASS, "Extract Superclass"},
};

bool isRefactorCommand(int id)
{
    for (const RefactorCommand& c : RefactorCommands)
        if (c.id == id)
            return true;
    return false;
}

// States 1 and 3 count as suspended. The project is dereferenced unchecked, so callers test it for
// null first.
bool isSuspended(const AdmProject* project)
{
    return project->debugState == 1 || project->debugState == 3;
}

} // namespace

void CJavaEditorView::AddContextMenuItems(QMenu* menu, QMenu* snippetMenu)
{
    (void)snippetMenu;
    menu->addSeparator();
    addCommand(menu, LoadResourceString(OutlineStrings::GoToDefinition), JavaEditorIds::ID_GOTO_DEFINITION);
    addCommand(menu, QStringLiteral("Organize Imports"), JavaEditorIds::ID_ORGANIZE_IMPORTS);
    addCommand(menu, QStringLiteral("Find All Reference"), JavaEditorIds::ID_FIND_ALL_REFERENCES);
    AdmFile* node = document() ? document()->GetAdmFile() : nullptr;
    // The pop-up is offered only for a file in a source folder; a view without a document or file
    // node gets the other entries alone.
    if (node && node->getKind() == AdmFile::InSourceFolder) {
        QMenu* refactor = menu->addMenu(QStringLiteral("Refactor"));
        for (const RefactorCommand& c : RefactorCommands)
            addCommand(refactor, QString::fromLatin1(c.text), c.id);
        // The pop-up's entries follow their commands' update rules like the menu's own.
        for (QAction* action : refactor->actions()) {
            CmdUI ui;
            ui.id = action->data().toInt();
            // An id that no update handler answers keeps its action enabled, as it was created.
            if (OnUpdateCmdUI(ui))
                action->setEnabled(ui.enabled);
        }
    }
    menu->addSeparator();
    addCommand(menu, QStringLiteral("Run to Cursor"), RunToCursorCommand);
    addCommand(menu, QStringLiteral("Add Watch"), JavaEditorIds::ID_ADD_WATCH);
}

// Looks at the character before the caret as well, so a caret just behind a name still counts: in
// "foo;" with the caret at 3, the style at 2 decides. The test for a caret above 0 keeps the
// lookup from going before the text. The mask keeps the low five bits of the style byte, which are
// compared with the identifier style.
bool CJavaEditorView::identifierAtCaret()
{
    const int caret = int(SendMessage(SCI_GETCURRENTPOS));
    return (styleAt(caret) & 0x1F) == StyleIdentifier || (caret > 0 && (styleAt(caret - 1) & 0x1F) == StyleIdentifier);
}

// Null unless the file lies in a source folder and its project is the workspace's active one. The
// update rules of Add Watch and Run to Cursor rest on this, so both are disabled for files of
// other projects.
AdmProject* CJavaEditorView::activeProjectOfSource() const
{
    AdmFile* node = document() ? document()->GetAdmFile() : nullptr;
    AdmWorkspace* ws = host().workspace();
    if (!node || node->getKind() != AdmFile::InSourceFolder || !ws)
        return nullptr;
    AdmProject* project = node->getProject();
    return project && project == ws->getActiveProject() ? project : nullptr;
}

void CJavaEditorView::OnFindAllReferences()
{
    const qint64 started = QDateTime::currentSecsSinceEpoch();
    AdmFile* node = document() ? document()->GetAdmFile() : nullptr;
    AdmProject* project = node ? node->getProject() : nullptr;
    // A file outside the projects borrows the active project, so that a search can start from it
    // too.
    if (!project && node && node->getKind() == AdmFile::Outside && host().workspace())
        project = host().workspace()->getActiveProject();
    // When the wait reports failure the command ends without a search. The symbol is resolved only
    // after a successful wait, so the lookup does not run ahead of the parsers.
    if (!project || !project->waitForBackgroundParsing())
        return;
    host().findAllReferences(project, ResolveSymbolAtCaret(), started);
}

// The id is tested first, so the main window is never asked to run a foreign command from here.
// False means either that the id is no refactoring or that the main window did not run it.
bool CJavaEditorView::OnRefactorCommand(int id)
{
    return isRefactorCommand(id) && host().runMainWindowCommand(id);
}

// The result says whether the id belongs here, not whether the command is available: a disabled
// refactoring still returns true, with the state set in ui.
bool CJavaEditorView::OnUpdateRefactorCommand(CmdUI& ui)
{
    if (!isRefactorCommand(ui.id))
        return false;
    // The main window decides (a workspace, a Java editor of a project file; the later
    // refactorings stay disabled until they exist).
    ui.Enable(host().commandEnabled(ui.id));
    return true;
}

LSymbolRef CJavaEditorView::ResolveSymbolAtCaret()
{
    int position = int(SendMessage(SCI_GETCURRENTPOS));
    // Steps back one place when the caret does not stand on an identifier, so a caret right behind
    // a name resolves that name. The character stepped onto is not tested; the engine is asked in
    // either case.
    if (position > 0 && (styleAt(position) & 0x1F) != StyleIdentifier)
        --position;
    return engine().symbolAt(lineOf(position, true), columnOf(position, true));
}

QString CJavaEditorView::WatchExpression()
{
    const int start = int(SendMessage(SCI_GETSELECTIONSTART));
    const int end = int(SendMessage(SCI_GETSELECTIONEND));
    if (end > start) {
        // One byte more than the selection, for the terminating zero that SCI_GETTEXTRANGE writes.
        // A selection from 4 to 9 needs 6 bytes, of which 5 become the expression. Positions count
        // bytes, so the text is decoded as UTF-8 afterwards.
        QByteArray buffer(end - start + 1, '\0');
        SendScintilla(SCI_GETTEXTRANGE, start, end, buffer.data());
        return QString::fromUtf8(buffer.constData(), end - start);
    }
    // Without a selection, the qualified word at the caret is watched instead.
    return GetQualifiedWordAt(int(SendMessage(SCI_GETCURRENTPOS)));
}

// True means the id was handled here, even when the command itself found nothing to do; false
// leaves the id to other handlers. Run to Cursor also returns false when the view has no document.
bool CJavaEditorView::OnReferenceCommand(int id)
{
    switch (id) {
    case JavaEditorIds::ID_FIND_ALL_REFERENCES: OnFindAllReferences(); return true;
    case JavaEditorIds::ID_ADD_WATCH: host().addWatch(WatchExpression()); return true;
    case RunToCursorCommand:
        if (!document())
            return false;
        document()->RunToCursor(GetCurrentLine() + 1);
        return true;
    default: return false;
    }
}

// Answers for the same three ids as OnReferenceCommand, so an id added to one switch needs its
// case in the other.
bool CJavaEditorView::OnUpdateReferenceCommand(CmdUI& ui)
{
    switch (ui.id) {
    case JavaEditorIds::ID_FIND_ALL_REFERENCES: ui.Enable(sourceFile() && identifierAtCaret()); return true;
    case JavaEditorIds::ID_ADD_WATCH: {
        AdmProject* project = activeProjectOfSource();
        // The null test must come first, because isSuspended reads the project's state.
        ui.Enable(project && isSuspended(project) && identifierAtCaret());
        return true;
    }
    case RunToCursorCommand: {
        AdmProject* project = activeProjectOfSource();
        // Allowed in state 0 as well as in the suspended states 1 and 3, so a project in state 2
        // has the command disabled.
        ui.Enable(project && (project->debugState == 0 || isSuspended(project)));
        return true;
    }
    default: return false;
    }
}
