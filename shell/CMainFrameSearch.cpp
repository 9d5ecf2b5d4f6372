// The Edit menu's find commands, the editor's share of the clipboard routing, snippet
// insertion and the View menu's editor switches.
#include "shell/CMainFrame.h"

#include "editors/VemtoView.h"
#include "shell/DynamicMenuControls.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/EditorViewSwitches.h"
#include "shell/FrameTextSearch.h"
#include "shell/ShellIds.h"
#include "shell/kit/EditorStatusTarget.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace ShellIds;

void CMainFrame::buildSearchCommands()
{
    // Both helpers are created before the commands are registered, because the handlers below use
    // them without a null check.
    m_textSearch = std::make_unique<FrameTextSearch>(*this);
    // The switches get a function, not a list, so the set of views can be collected afresh when it
    // is needed.
    m_viewSwitches = std::make_unique<EditorViewSwitches>([this] { return CollectAllViews(*this); });

    on(ID_EDIT_FIND, [this] { m_textSearch->OnFindReplace(ID_EDIT_FIND); });
    on(ID_EDIT_REPLACE, [this] { m_textSearch->OnFindReplace(ID_EDIT_REPLACE); });
    on(ID_FIND_NEXT, [this] { m_textSearch->OnFindNext(); });
    on(ID_FIND_PREVIOUS, [this] { m_textSearch->OnFindPrevious(); });
    // The flag is the direction: false searches forwards, true backwards.
    on(ID_FIND_SELECTED_NEXT, [this] { m_textSearch->OnFindSelected(false); });
    on(ID_FIND_SELECTED_PREVIOUS, [this] { m_textSearch->OnFindSelected(true); });
    on(ID_MARK_ALL, [this] { m_textSearch->OnMarkAll(); });
    on(ID_UNMARK_ALL, [this] { m_textSearch->OnUnmarkAll(); });

    for (int id : {ID_VIEW_TABS_AND_SPACES, ID_VIEW_LINE_BREAKS, ID_VIEW_LINE_NUMBERS, ID_VIEW_OCCURRENCES,
                   ID_VIEW_INDENT_GUIDE, ID_VIEW_CURRENT_LINE}) {
        // The id is captured by value, because the handler runs long after the loop variable is
        // gone.
        on(id, [this, id] { m_viewSwitches->toggle(id); });
        onUpdate(id, [this, id](CmdUI& ui) { ui.SetCheck(m_viewSwitches->isOn(id)); });
    }
    for (int id : {ID_WRAP_NONE, ID_WRAP_WORDS, ID_WRAP_CHARACTERS}) {
        on(id, [this, id] { m_viewSwitches->setWrap(id); });
        // The wrap mode is compared with the id's distance from ID_WRAP_NONE, which itself gives
        // 0. The three ids must therefore keep the same order and spacing as the values that
        // wrap() returns.
        onUpdate(id, [this, id](CmdUI& ui) { ui.SetCheck(m_viewSwitches->wrap() == id - ID_WRAP_NONE); });
    }
    // Both ends are included, so the six ids from TIME0 to TIME5 must stay consecutive. The
    // caption is computed by a callback instead of being fixed here.
    for (int id = EditorIds::ID_EDIT_DATE_TIME0; id <= EditorIds::ID_EDIT_DATE_TIME5; ++id)
        onCaption(id, [this, id] { return m_viewSwitches->dateCaption(id); });

    // A search of the current document or method follows the active editor.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { ResetSearchToActiveDocument(); });
}

void CMainFrame::ResetSearchToActiveDocument()
{
    // May be called before buildSearchCommands has created the search; then there is nothing to
    // reset.
    if (m_textSearch)
        m_textSearch->ResetSearchToActiveDocument();
}

int CMainFrame::OnInsertSnippet(const QString& code)
{
    if (EditorStatusTarget* view = DynamicMenuControl::activeEditorView(this))
        view->insertSnippet(code);
    // The result is 1 even when no editor was active and nothing was inserted.
    return 1;
}

bool CMainFrame::editorClipboard(int id, CmdUI* ui)
{
    // Only an editor view that has the focus takes the command. False leaves it unhandled, as in
    // projectTreeClipboard.
    VemtoView* view = GetFocusedEditorView(*this);
    if (!view)
        return false;
    if (ui) {
        // Paste needs a writable document and something to paste. The other commands stay enabled
        // even without a selection.
        if (id == ID_EDIT_PASTE)
            ui->Enable(!view->SendMessage(QsciScintillaBase::SCI_GETREADONLY) && view->SendMessage(QsciScintillaBase::SCI_CANPASTE));
        else
            ui->Enable(true);
        return true;
    }
    switch (id) {
    case ID_EDIT_COPY: view->SendMessage(QsciScintillaBase::SCI_COPY); break;
    case ID_EDIT_CUT: view->SendMessage(QsciScintillaBase::SCI_CUT); break;
    case ID_EDIT_PASTE: view->SendMessage(QsciScintillaBase::SCI_PASTE); break;
    // Any id other than copy, cut and paste selects all, so callers must pass only clipboard ids
    // or Select All.
    default: view->SendMessage(QsciScintillaBase::SCI_SELECTALL); break;
    }
    return true;
}
