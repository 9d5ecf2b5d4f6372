// The generic editor view's commands: whole-line cut and copy, go to line, the last change,
// paragraph moves, the bookmark and breakpoint commands of the editor and its margin menu.
#include "editors/CGenericEditorView.h"

#include "editors/EditorHost.h"
#include "editors/ViewMatching.h"
#include "editors/CGenericEditorDoc.h"
#include "project/AdmFile.h"
#include "project/CGlobalSetting.h"
#include "resources/ResourceIds.h"
#include "shell/kit/DlgGotoLine.h"
#include "shell/kit/PromptService.h"

using namespace EditorIds;

namespace {
// Without settings the answer is false, and cut and copy act on the selection alone.
bool wholeLineCutCopy()
{
    return CGlobalSetting::hasInstance() && CGlobalSetting::getInstance()->tabAndIndent.smartCopyCut;
}
} // namespace

// With nothing selected and smartCopyCut on, the caret's whole line is cut; with the setting off,
// a cut of an empty selection changes nothing.
void CGenericEditorView::OnEditCut()
{
    const bool empty = SendMessage(SCI_GETSELECTIONSTART) == SendMessage(SCI_GETSELECTIONEND);
    SendMessage(wholeLineCutCopy() && empty ? SCI_LINECUT : SCI_CUT);
}

void CGenericEditorView::OnEditCopy()
{
    const bool empty = SendMessage(SCI_GETSELECTIONSTART) == SendMessage(SCI_GETSELECTIONEND);
    SendMessage(wholeLineCutCopy() && empty ? SCI_LINECOPY : SCI_COPY);
}

void CGenericEditorView::OnGotoLine()
{
    DlgGotoLine dialog(this);
    const int lines = int(SendMessage(SCI_GETLINECOUNT));
    dialog.m_nLineNumber = GetCurrentLine() + 1;
    dialog.m_nMaxLine = lines;
    dialog.m_strPrompt = QStringLiteral("Please enter line number:(1 - %1)").arg(lines);
    // Numbers below 1 are treated like a cancel, as they would become negative lines.
    const bool accepted = PromptService::execDialog(&dialog) == QDialog::Accepted && dialog.m_nLineNumber >= 1;
    // The keys after the dialog move in the text (Home, Shift+Down), wherever the focus was.
    setFocus(Qt::OtherFocusReason);
    if (!accepted)
        return;
    // Folds around the line open first, so that the caret doesn't land in hidden text.
    SendMessage(SCI_ENSUREVISIBLEENFORCEPOLICY, dialog.m_nLineNumber - 1);
    SendMessage(SCI_GOTOLINE, dialog.m_nLineNumber - 1);
}

// True means the command was dealt with here, even if it had nothing to do; on false,
// contextMenuEvent passes the id to the host.
bool CGenericEditorView::OnCmdMsg(int id)
{
    // Snippet ids form a range, so they are tested ahead of the switch. The range may be longer
    // than the list; InsertSnippet checks the index.
    if (id >= ID_SNIPPET_FIRST && id < ID_SNIPPET_FIRST + 39) {
        InsertSnippet(id - ID_SNIPPET_FIRST);
        return true;
    }
    switch (id) {
    case ShellIds::ID_EDIT_CUT:
    case ID_TEXT_CUT: OnEditCut(); return true;
    case ShellIds::ID_EDIT_COPY:
    case ID_TEXT_COPY: OnEditCopy(); return true;
    case ID_TEXT_PASTE: SendMessage(SCI_PASTE); return true;
    case ID_EDIT_CLEAR: SendMessage(SCI_CLEAR); return true;
    case ID_GOTO_LINE: OnGotoLine(); return true;
    // A negative position means there is no change to go to; OnUpdateCmdUI disables the command in
    // that case.
    case ID_GOTO_LAST_CHANGE: SendMessage(SCI_GOTOPOS, m_lastChangePosition); return true;
    case ID_PREVIOUS_PARAGRAPH: SendMessage(SCI_PARAUP); return true;
    case ID_NEXT_PARAGRAPH: SendMessage(SCI_PARADOWN); return true;
    case ID_SELECT_PREVIOUS_PARAGRAPH: SendMessage(SCI_PARAUPEXTEND); return true;
    case ID_SELECT_NEXT_PARAGRAPH: SendMessage(SCI_PARADOWNEXTEND); return true;
    case ID_TOGGLE_BOOKMARK:
    case ID_MARGIN_TOGGLE_BOOKMARK: OnToggleBookmark(); return true;
    case ID_MARGIN_TOGGLE_LINE_NUMBER: m_host.runCommand(ShellIds::ID_VIEW_LINE_NUMBERS); return true;
    case ID_MARGIN_TOGGLE_BREAKPOINT: OnToggleBreakpoint(); return true;
    // The line is the one BuildContextMenu recorded for the click.
    case ID_MARGIN_TOGGLE_FOLD: ToggleFoldAt(contextLine(), false, false); return true;
    case ID_PREVIOUS_FOLD_EDGE:
    case ID_NEXT_FOLD_EDGE:
        // A negative edge means none was found and the caret stays. Passing the edge as both ends
        // gives an empty selection, which is a plain caret move.
        if (const long edge = FindFoldEdge(id == ID_PREVIOUS_FOLD_EDGE); edge >= 0)
            matching().SelectRangeShowingEnd(edge, edge);
        return true;
    // The search for a bookmark starts at the recorded context line, not at the caret.
    case ID_MARGIN_NEXT_BOOKMARK: GotoNextBookmark(contextLine()); return true;
    case ID_MARGIN_PREVIOUS_BOOKMARK: GotoPreviousBookmark(contextLine()); return true;
    case ID_SNIPPET_COMPLETION: OnSnippetCompletion(); return true;
    case ID_SNIPPET_SUGGESTION: OnSnippetSuggestion(); return true;
    // Counted as handled, so the placeholder entry never reaches the base class or the host.
    case ID_SNIPPET_NOT_AVAILABLE: return true;
    case ShellIds::ID_COMMENT_SELECTION: Comment(); return true;
    case ShellIds::ID_UNCOMMENT_SELECTION: Uncomment(); return true;
    default: return VemtoView::OnCmdMsg(id);
    }
}

// True means that this view, or its base class, has set the enabled state. BuildContextMenu
// applies the state on true and leaves the entry as it is on false.
bool CGenericEditorView::OnUpdateCmdUI(CmdUI& ui)
{
    switch (ui.id) {
    case ShellIds::ID_EDIT_CUT:
    case ShellIds::ID_EDIT_COPY:
    case ID_TEXT_CUT:
    case ID_TEXT_COPY:
    case ID_SNIPPET_COMPLETION:
    // Cut and copy stay enabled without a selection because smartCopyCut lets them act on the
    // caret's line.
    case ID_SNIPPET_SUGGESTION: ui.Enable(true); return true;
    case ID_TEXT_PASTE: ui.Enable(SendMessage(SCI_CANPASTE)); return true;
    case ID_EDIT_CLEAR: ui.Enable(SendMessage(SCI_GETSELECTIONSTART) != SendMessage(SCI_GETSELECTIONEND)); return true;
    case ID_GOTO_LINE: ui.Enable(SendMessage(SCI_GETTEXTLENGTH) != 0); return true;
    case ID_GOTO_LAST_CHANGE: ui.Enable(m_lastChangePosition >= 0); return true;
    case ID_PREVIOUS_FOLD_EDGE:
    case ID_NEXT_FOLD_EDGE: ui.Enable(SendMessage(SCI_GETTEXTLENGTH) != 0); return true;
    case ID_TOGGLE_BOOKMARK:
    case ID_MARGIN_TOGGLE_BOOKMARK: ui.Enable(CanToggleBookmark()); return true;
    // Two conditions hold together: the view must take breakpoints and the host must have a
    // workspace.
    case ID_MARGIN_TOGGLE_BREAKPOINT: ui.Enable(TakesBreakpoints() && m_host.workspace()); return true;
    case ID_SNIPPET_NOT_AVAILABLE: ui.Enable(false); return true;
    case ShellIds::ID_COMMENT_SELECTION:
    case ShellIds::ID_UNCOMMENT_SELECTION: {
        // Loose files outside every project are only looked at, not commented.
        const AdmFile* file = document() ? document()->GetAdmFile() : nullptr;
        // A view without a document or without a project file may be commented; a file of the kind
        // Outside is what disables the commands.
        ui.Enable(!file || file->getKind() != AdmFile::Outside);
        return true;
    }
    default: return VemtoView::OnUpdateCmdUI(ui);
    }
}
