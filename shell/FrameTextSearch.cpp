/*
 * Connects the text search engine to the frame's editors, the search dialog and the Find commands.
 * The dialog pages and OnFindSelected work on the shared m_findOptions, while setLastFindOptions
 * keeps a separate copy of the last search for Find Next and Find Previous to repeat. The dialog
 * is built on first need and afterwards only hidden or shown again, so its pages keep their state.
 * The engine reaches the editors through this object, which finds, opens and activates views by
 * way of the frame.
 */
#include "shell/FrameTextSearch.h"

#include "assist/ui/SearchSybUtil.h"
#include "editors/VemtoDoc.h"
#include "editors/VemtoView.h"
#include "editors/search/DlgFindText.h"
#include "editors/search/DlgReplace.h"
#include "editors/search/SearchTxtUtil.h"
#include "editors/search/VemtoDlgFindBase.h"
#include "foundation/PathUtils.h"
#include "project/CGlobalSetting.h"
#include "shell/CMainFrame.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/FrameNavigation.h"
#include "shell/ShellIds.h"

#include <QTabWidget>

namespace {
VemtoView* viewOf(ShellDocument* document)
{
    // An editor that is not a VemtoView gives null, so callers must expect null even for an open
    // document.
    return dynamic_cast<VemtoView*>(FrameNavigation::editorOf(document));
}
} // namespace

FrameTextSearch::FrameTextSearch(CMainFrame& frame) : frame(frame), m_engine(std::make_unique<SearchTxtUtil>(*this))
{
    m_engine->setOutputPane(frame.searchPane());
}

FrameTextSearch::~FrameTextSearch()
{
    // The pages were given references to the engine and m_findOptions, so the dialog must go
    // before those members do. If the frame, its parent, has already deleted it, the QPointer is
    // null and nothing happens.
    delete m_dialog.data();
}

void FrameTextSearch::EnsureFindDialog()
{
    if (m_dialog)
        return;
    m_dialog = new VemtoDlgFindBase(&frame);
    m_findPage = new DlgFindText(m_findOptions, *m_engine, *this, *this, m_dialog);
    m_dialog->AddPage(m_findPage);
    // The symbol page is optional, so Replace is at index 1 or 2. It must be added last, because
    // OnFindReplace picks it as the last tab; Find must stay at index 0.
    if (frame.searchUtil())
        m_dialog->AddPage(new DlgFindSymbol(frame.symbolQuery(), *frame.searchUtil(), this, m_dialog));
    m_replacePage = new DlgReplace(m_findOptions, *m_engine, *this, *this, m_dialog);
    m_dialog->AddPage(m_replacePage);
}

void FrameTextSearch::OnFindReplace(int id)
{
    QString text;
    if (VemtoView* view = activeView()) {
        view->setFocus();
        const long start = view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART);
        const long end = view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONEND);
        if (start == end && CGlobalSetting::getInstance()->searchWordUnderCursor) {
            // Borrows the selection to pick the word at the caret: one step to a word start, then
            // extended to a word end. The caret is put back below, so the user sees no new
            // selection.
            const long caret = view->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS);
            view->SendMessage(QsciScintillaBase::SCI_WORDLEFT);
            view->SendMessage(QsciScintillaBase::SCI_WORDRIGHTENDEXTEND);
            const long a = view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART);
            const long b = view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONEND);
            // Selection positions are byte offsets, so the slice is taken from the bytes and
            // decoded afterwards.
            text = QString::fromUtf8(view->GetText().mid(a, b - a));
            // The word steps can run across a line end, which must not get into the search text.
            text.remove(QLatin1Char('\r'));
            text.remove(QLatin1Char('\n'));
            view->SendMessage(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(caret), caret);
        } else if (start != end) {
            const QString selected = QString::fromUtf8(view->GetText().mid(start, end - start));
            // A selection of 256 or more characters is not taken over; the search text is then
            // empty.
            if (selected.size() < 256)
                text = selected;
        }
    }
    EnsureFindDialog();
    const bool shown = m_dialog->isVisible();
    m_dialog->SelectPage(id == ShellIds::ID_EDIT_REPLACE ? m_dialog->tabs()->count() - 1 : 0);
    m_dialog->SetSearchText(text);
    if (shown) { // the page takes the text when it is shown again
        m_dialog->SelectPage(-1);
    } else {
        // The size must be settled first, since centring over the frame uses half of the dialog's
        // size.
        m_dialog->adjustSize();
        m_dialog->move(frame.geometry().center() - m_dialog->rect().center());
        m_dialog->show();
    }
    m_dialog->raise();
    m_dialog->activateWindow();
}

void FrameTextSearch::OnFindNext()
{
    if (m_searchMode == ModeText && !m_lastOptions.findText.isEmpty()) {
        m_engine->setOptions(m_lastOptions);
        m_engine->findNext();
    }
}

void FrameTextSearch::OnFindPrevious()
{
    if (m_searchMode != ModeText)
        return;
    if (!m_lastOptions.findText.isEmpty()) {
        // The direction is turned in a copy, so m_lastOptions keeps its own: after a forward
        // search, Find Previous runs with 1 and the next Find Next with 0 again.
        SearchOptions reversed = m_lastOptions;
        reversed.searchBackward = reversed.searchBackward ? 0 : 1;
        m_engine->setOptions(reversed);
    }
    m_engine->findNext();
}

QString FrameTextSearch::selectWordIfEmpty(VemtoView* view)
{
    long start = view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART);
    long end = view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONEND);
    if (start == end) {
        const long caret = view->SendMessage(QsciScintillaBase::SCI_GETCURRENTPOS);
        // The 1 limits the scan to word characters. In "int foo" with the caret at 5 it finds 4
        // and 7, so "foo" is selected; with no word character on either side, both ends equal the
        // caret and the result is empty.
        start = view->SendMessage(QsciScintillaBase::SCI_WORDSTARTPOSITION, static_cast<unsigned long>(caret), 1);
        end = view->SendMessage(QsciScintillaBase::SCI_WORDENDPOSITION, static_cast<unsigned long>(caret), 1);
        view->SendMessage(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start), end);
    }
    return QString::fromUtf8(view->GetText().mid(start, end - start));
}

void FrameTextSearch::OnFindSelected(bool upwards)
{
    VemtoView* view = activeView();
    if (!view)
        return;
    // This may change the editor's selection, and the start position passed to the engine below is
    // read from that new selection.
    const QString text = selectWordIfEmpty(view);
    if (text.isEmpty())
        return;
    EnsureFindDialog();
    m_findPage->AddToHistory(text);
    m_findOptions.findText = text;
    m_findOptions.searchBackward = upwards ? 1 : 0;
    // Records the search as the last one, so that Find Next and Find Previous repeat it.
    setLastFindOptions(m_findOptions);
    m_engine->addDocument(view);
    m_engine->setOptions(m_findOptions);
    m_engine->updateStart(int(view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART)), view, text);
    m_engine->findNext();
}

void FrameTextSearch::OnMarkAll()
{
    VemtoView* view = activeView();
    if (!view)
        return;
    const QString text = selectWordIfEmpty(view);
    // The flags ask for matching case but not for whole words.
    if (!text.isEmpty())
        view->MarkOccurrences(0, text, QsciScintillaBase::SCFIND_MATCHCASE, -1);
}

void FrameTextSearch::OnUnmarkAll()
{
    if (VemtoView* view = activeView())
        view->ClearOccurrenceMarks();
}

void FrameTextSearch::ResetSearchToActiveDocument()
{
    const int scope = m_engine->options().scope;
    // With any other scope the engine keeps its document set and range.
    if (scope != 2 && scope != 4)
        return;
    m_engine->clearSet();
    m_engine->addDocument(activeView());
    m_engine->setRange(-1, -1);
}

VemtoView* FrameTextSearch::activeView()
{
    return GetActiveEditorView(frame);
}

VemtoView* FrameTextSearch::openViewFor(const QString& path)
{
    return viewOf(frame.FindOpenDocument(path));
}

VemtoView* FrameTextSearch::openFile(const QString& path)
{
    return viewOf(FrameNavigation::openOrActivate(frame, path));
}

void FrameTextSearch::activateView(VemtoView* view)
{
    if (view && view->GetDocument())
        frame.activateDocument(view->GetDocument());
}

void FrameTextSearch::setLastFindOptions(const SearchOptions& options)
{
    m_lastOptions = options;
    // The stored copy takes the tab width of the global settings, whatever the caller's options
    // hold.
    m_lastOptions.tabWidth = CGlobalSetting::getInstance()->tabAndIndent.tabWidth;
    // OnFindNext and OnFindPrevious do nothing until this mode is set.
    m_searchMode = ModeText;
}

void FrameTextSearch::showSearchPane()
{
    frame.showPane(ShellIds::PaneSearch);
}

AdmWorkspace* FrameTextSearch::workspace()
{
    return frame.workspace();
}

std::vector<VemtoView*> FrameTextSearch::allViews()
{
    return CollectAllViews(frame);
}

bool FrameTextSearch::activeIsJavaDocument()
{
    ShellDocument* document = frame.activeDocument();
    // Case is ignored, so "Main.JAVA" counts too; no active document gives false.
    return document && GetFileExtension(document->path()).compare(QLatin1String(".java"), Qt::CaseInsensitive) == 0;
}

QString FrameTextSearch::getSearchText() const
{
    return m_dialog ? m_dialog->GetSearchText() : QString();
}

void FrameTextSearch::setSearchText(const QString& text)
{
    // Before the dialog exists the text is dropped, not kept for later.
    if (m_dialog)
        m_dialog->SetSearchText(text);
}

void FrameTextSearch::closeSearch()
{
    if (m_dialog)
        m_dialog->hide();
}
