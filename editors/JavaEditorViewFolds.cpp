// The Java view's tracking of fold-level changes: an edit that turns a collapsed block's
// header into plain text, or puts a line into a collapsed block, must not leave text hidden.
#include "editors/CJavaEditorView.h"

#include "platform/TickClock.h"

void CJavaEditorView::OnFoldNotification(int position, int type, int length, int line, int levelNow, int levelPrev)
{
    if (!m_foldTracking)
        return;
    if (type & SC_MOD_CHANGEFOLD) {
        const int lastChild = int(SendMessage(SCI_GETLASTCHILD, line, levelPrev & SC_FOLDLEVELNUMBERMASK));
        m_foldChanges.record(line, levelNow, levelPrev, lastChild, TickClock::now());
    }
    if (type & SC_MOD_BEFOREDELETE) {
        // A deletion reaching into a collapsed block shows the block first, so hidden text
        // is never removed unseen.
        const int endLine = int(SendMessage(SCI_LINEFROMPOSITION, position + length));
        if ((SendMessage(SCI_GETFOLDLEVEL, endLine) & SC_FOLDLEVELHEADERFLAG) && !SendMessage(SCI_GETFOLDEXPANDED, endLine))
            SendMessage(SCI_TOGGLEFOLD, endLine);
    }
}

void CJavaEditorView::ProcessFoldChanges()
{
    if (!m_foldTracking)
        return;
    const FoldChangeMap::Changes due = m_foldChanges.takeDue(TickClock::now());
    for (const auto& [line, change] : due) {
        if (change.levelNow == change.levelPrev)
            continue;
        const bool wasHeader = change.levelPrev & SC_FOLDLEVELHEADERFLAG;
        const bool isHeader = change.levelNow & SC_FOLDLEVELHEADERFLAG;
        if (!wasHeader || isHeader) {
            const int parent = int(SendMessage(SCI_GETFOLDPARENT, line));
            if (!SendMessage(SCI_GETLINEVISIBLE, line) && parent >= 0 && !SendMessage(SCI_GETFOLDEXPANDED, parent)) {
                const int anchor = int(SendMessage(SCI_GETANCHOR));
                const int caret = int(SendMessage(SCI_GETCURRENTPOS));
                SendMessage(SCI_TOGGLEFOLD, parent);
                SendMessage(SCI_GOTOPOS, caret);
                SendMessage(SCI_SETANCHOR, anchor);
            }
        } else {
            SendMessage(SCI_SETFOLDEXPANDED, line, 1);
            if (change.lastChild >= line)
                SendMessage(SCI_SHOWLINES, line, change.lastChild);
        }
    }
}
