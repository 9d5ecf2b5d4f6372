// The commands on one open document and on the document tabs.
#include "shell/CMainFrame.h"
#include "shell/FrameOutlines.h"

#include "shell/CChildFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/DlgAboutBox.h"
#include "shell/DocumentTabBar.h"
#include "shell/FrameNavigation.h"
#include "shell/VemtoDlgSave.h"
#include "shell/kit/CVemtoPageSetupDialog.h"
#include "shell/kit/DesktopOpener.h"
#include "shell/kit/FileCommands.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/ShellDocument.h"
#include "shell/kit/StringTable.h"

#include "editors/CGenericEditorDoc.h"
#include "editors/VemtoDoc.h"
#include "foundation/PathUtils.h"
#include "project/AdmCompiler.h"
#include "project/AdmFile.h"
#include "project/AdmWorkspace.h"
#include "project/CGlobalSetting.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectManagerTreeCtrl.h"
#include "projectui/ProjectTreeItem.h"
#include "resources/ResourceIds.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

#include <Qsci/qsciscintillabase.h>
#include <QUrl>

using namespace ShellIds;

namespace {

// A null document gives null, as qobject_cast accepts it, so callers can pass activeDocument() on
// without a test.
CGenericEditorDoc* editorDocument(ShellDocument* document)
{
    return qobject_cast<CGenericEditorDoc*>(document);
}

} // namespace

void CMainFrame::buildDocumentCommands()
{
    on(ID_SELECT_IN_PROJECT_TREE, [this] { OnSelectInProjectTree(); });
    onUpdate(ID_SELECT_IN_PROJECT_TREE, [this](CmdUI& ui) {
        CGenericEditorDoc* d = editorDocument(activeDocument());
        AdmFile* node = d ? d->GetAdmFile() : nullptr;
        // A document may have a node of the kind Outside. That one does not enable the command,
        // although the handler itself only asks for a node.
        ui.Enable(node && node->getKind() != AdmFile::Outside);
    });
    on(ID_CLOSE_DOCUMENT, [this] { OnCloseActiveDocument(); });
    on(ID_CLOSE_ALL_DOCUMENTS, [this] { OnCloseAllDocuments(); });
    on(ID_CLOSE_OTHER_DOCUMENTS, [this] { OnCloseOtherDocuments(); });
    on(ID_CLOSE_ITEM, [this] { OnCloseItem(); });
    onUpdate(ID_CLOSE_ITEM, [this](CmdUI& ui) { OnUpdateCloseItem(ui); });
    auto editorActive = [this](CmdUI& ui) { ui.Enable(editorDocument(activeDocument()) != nullptr); };
    on(ID_RELOAD_FROM_DISK, [this] { OnReloadFromDisk(); });
    onUpdate(ID_RELOAD_FROM_DISK, editorActive);
    on(ID_RENAME_FILE, [this] { OnRenameFile(); });
    onUpdate(ID_RENAME_FILE, editorActive);
    on(ID_DELETE_FILE, [this] { OnDeleteFile(); });
    onUpdate(ID_DELETE_FILE, editorActive);
    on(ID_OPEN_CONTAINING_FOLDER, [this] { OnOpenContainingFolder(); });
    onUpdate(ID_OPEN_CONTAINING_FOLDER, [this](CmdUI& ui) {
        ui.Enable(activeDocument() && !activeDocument()->path().isEmpty());
    });
    on(ID_COPY_FILE_PATH, [this] { OnCopyFilePath(); });
    on(ID_PAGE_SETUP, [this] { OnPageSetup(); });
    // One tab group only: the tab-group commands have nothing to act on.
    // The documents show as tabs, never side by side: tiling has nothing to arrange either.
    for (int id : { ID_MOVE_TO_PREVIOUS_TAB_GROUP, ID_MOVE_TO_NEXT_TAB_GROUP, ID_NEW_HORIZONTAL_TAB_GROUP,
                    ID_NEW_VERTICAL_TAB_GROUP, ID_CANCEL_ALL_TAB_GROUPS, ID_TILE_VERTICAL, ID_TILE_HORIZONTAL })
        onUpdate(id, [](CmdUI& ui) { ui.Enable(false); });
    on(ID_APP_ABOUT, [this] {
        AdmCompiler* jdk = defaultJdkProfile();
        CTarnGuiApp* app = CTarnGuiApp::instance();
        // Both texts fall back to an empty string, so the box also opens without a default JDK or
        // an application object.
        DlgAboutBox about(jdk ? jdk->getName() : QString(), app ? app->programFolder() : QString(), this);
        PromptService::execDialog(&about);
    });
    m_tabMenu = std::make_unique<DocumentTabBar>(*this);
}

void CMainFrame::OnSelectInProjectTree()
{
    CGenericEditorDoc* d = editorDocument(activeDocument());
    AdmFile* node = d ? d->GetAdmFile() : nullptr;
    if (!node || !m_projectManager)
        return;
    // The pane is brought up before the selection is made, so that the user sees the selected
    // node.
    ShowProjectManagerPane();
    m_projectManager->SelectFileNode(node);
}

void CMainFrame::OnCloseActiveDocument()
{
    if (CChildFrame* child = activeChildFrame())
        child->close();
}

// Closes the open documents, with keepActive all but the active one. The question about unsaved
// changes is asked once for the whole group and before anything is closed, so a refusal leaves
// every frame open.
void CMainFrame::closeDocuments(bool keepActive)
{
    if (!PromptSaveModified(this, keepActive))
        return;
    // Remembered before the loop, because closing frames can change which document is active.
    ShellDocument* active = activeDocument();
    // The loop walks a copy, since closing a frame takes its document out of m_documents. A
    // pointer in the copy may be stale by its turn, so it is only compared until m_documents is
    // found to contain it.
    const QList<ShellDocument*> documents = m_documents;
    // Keeps the class view from being filled again for each document that becomes active on the
    // way. The matching resume follows the loop; there is no return between the two, and none may
    // be added without resuming.
    if (FrameOutlines* outlines = outlineRole())
        outlines->suspendClassViewFill();
    for (ShellDocument* d : documents) {
        if (keepActive && d == active)
            continue;
        if (!m_documents.contains(d))
            continue; // closed by the prompt already
        // The frames are looked up by document, so if several frames show the same one they are
        // all asked to close. subWindowList() returns its own list, which closing does not
        // disturb.
        for (QMdiSubWindow* sub : m_mdi->subWindowList())
            if (auto* frame = qobject_cast<CChildFrame*>(sub); frame && frame->document() == d)
                frame->close();
    }
    if (FrameOutlines* outlines = outlineRole())
        outlines->resumeClassViewFill();
}

void CMainFrame::OnCloseAllDocuments()
{
    closeDocuments(false);
}

void CMainFrame::OnCloseOtherDocuments()
{
    closeDocuments(true);
}

// Null means either that the tree lacks the focus or that nothing is selected in it. Callers that
// treat these two cases differently test the focus themselves.
AdmBase* CMainFrame::focusedTreeObject() const
{
    if (!m_projectManager || !m_projectManager->tree() || !m_projectManager->tree()->hasFocus())
        return nullptr;
    return m_projectManager->GetSelectedObject();
}

void CMainFrame::OnCloseItem()
{
    // With the focus in the tree the command belongs to the tree alone. If the selected object has
    // nothing to close, the active document is deliberately not closed in its place, hence the
    // return at the end of this block.
    if (m_projectManager && m_projectManager->tree() && m_projectManager->tree()->hasFocus()) {
        AdmBase* object = focusedTreeObject();
        if (object && object == m_workspace) {
            CloseWorkspace();
        } else if (auto* file = dynamic_cast<AdmFile*>(object)) {
            // Only an editor document is closed this way. Its frame is found as the document's
            // parent.
            if (ShellDocument* open = FindOpenDocument(file->getPath()); open && open->kind() == ShellDocument::EditorDocument)
                if (auto* frame = qobject_cast<CChildFrame*>(open->parent()))
                    frame->close();
        }
        return;
    }
    OnCloseActiveDocument();
}

void CMainFrame::OnUpdateCloseItem(CmdUI& ui)
{
    const QString closePrefix = LoadResourceString(StringIds::ClosePrefix);
    // The neutral text and the disabled state are set first and replaced by the branches that find
    // a target. A tree selection that is neither the workspace nor a file keeps them.
    ui.SetText(LoadResourceString(StringIds::CloseSelectedItem) + QStringLiteral("..."));
    ui.Enable(false);
    if (m_projectManager && m_projectManager->tree() && m_projectManager->tree()->hasFocus()) {
        AdmBase* object = focusedTreeObject();
        if (object && object == m_workspace) {
            ui.SetText(QStringLiteral("%1 %2").arg(closePrefix, LoadResourceString(StringIds::TreeWorkspace)));
            ui.Enable(true);
        } else if (auto* file = dynamic_cast<AdmFile*>(object)) {
            ui.SetText(closePrefix + file->getFileName());
            // A file can be selected in the tree without being open; its name is then shown but
            // the command stays off.
            ui.Enable(FindOpenDocument(file->getPath()) != nullptr);
        }
        return;
    }
    ShellDocument* d = activeDocument();
    if (d && d->kind() != ShellDocument::SystemBrowserDocument) {
        ui.SetText(closePrefix + d->title());
        ui.Enable(true);
    }
}

void CMainFrame::OnReloadFromDisk()
{
    CGenericEditorDoc* d = editorDocument(activeDocument());
    if (!d)
        return;
    // The text can only be read again from an existing file, so a document without a path and one
    // whose file has gone from the disk get the same message.
    if (d->path().isEmpty() || !QFileInfo(d->path()).isFile()) {
        PromptService::messageBox(QStringLiteral("In memory file cannot be reloaded."), PromptService::MB_OK | PromptService::MB_ICONINFORMATION);
        return;
    }
    QString question = QStringLiteral("Confirmation: Reload ") + d->path() + QStringLiteral(" ?");
    // The warning is added as a second line only when there are changes to lose. An unmodified
    // document gets just the plain question.
    if (d->isModified())
        question += QLatin1Char('\n') + CGenericEditorDoc::UnsavedChangesLostText();
    if (PromptService::messageBox(question, PromptService::MB_YESNO | PromptService::MB_ICONQUESTION) != PromptService::IDYES)
        return;
    ReloadDocumentKeepMarks(d);
}

void CMainFrame::OnRenameFile()
{
    CGenericEditorDoc* d = editorDocument(activeDocument());
    if (!d)
        return;
    // An empty result means that nothing was renamed, and the document and the recent files stay
    // as they are.
    const QString newPath = RenameFileCommand(d->path());
    if (newPath.isEmpty())
        return;
    // The document still has its old path here, since the command worked on the file alone. It has
    // to be read before takePath() replaces it, because the recent file entries are looked up by
    // it.
    const QString oldPath = d->path();
    d->takePath(newPath);
    if (CTarnGuiApp* app = CTarnGuiApp::instance()) {
        app->RenameRecentFileEntries(oldPath, newPath);
        app->addRecentFile(newPath);
    }
    OnUpdateFrameTitle();
}

void CMainFrame::OnDeleteFile()
{
    CGenericEditorDoc* d = editorDocument(activeDocument());
    // The file is deleted first and the document closed afterwards, so a deletion that did not
    // take place leaves the document open.
    if (!d || !DeleteFilesCommand(d->path()))
        return;
    // A copy, because the document may be gone once its frame is closed, and the path is still
    // needed for the recent files.
    const QString path = d->path();
    CloseDocumentsOfDeletedPath(path);
    if (CTarnGuiApp* app = CTarnGuiApp::instance())
        app->RemoveRecentFileEntries(path);
}

namespace {

// A document of that file, or of a file below that folder.
bool isDocumentOfPath(const ShellDocument* document, const QString& path)
{
    // The slash added to the folder keeps out neighbours with the same beginning: for /w/src the
    // document /w/src/A.java matches, but /w/src2/A.java does not. A document without a path
    // matches nothing.
    const QString own = document->path();
    return !own.isEmpty() && (pathsEqual(own, path) || QDir::cleanPath(own).startsWith(QDir::cleanPath(path) + QLatin1Char('/')));
}

} // namespace

// Moves a document to another template when its path now calls for one, for example after a save
// under another extension. The frame is closed and the file opened again, while the selection, the
// scroll position and the place among the tabs are carried over.
void CMainFrame::ReopenInTheKindOfItsFile(ShellDocument* document)
{
    CTarnGuiApp* app = CTarnGuiApp::instance();
    // Closed, or edited again since the save (the text on disk is not the editor's): it stays.
    if (!app || !m_documents.contains(document) || document->isModified() || document->path().isEmpty())
        return;
    DocTemplate* kind = app->templateForFile(document->path());
    auto* frame = qobject_cast<CChildFrame*>(document->parent());
    if (!kind || kind == document->docTemplate() || !frame || !m_mdi)
        return;
    // Path, selection and tab position are all taken before the close, as neither the document nor
    // its frame may be used after it.
    const QString path = document->path();
    long caret = 0;
    long anchor = 0;
    long firstLine = 0;
    if (QsciScintillaBase* editor = FrameNavigation::editorOf(document)) {
        caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        anchor = editor->SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
        firstLine = editor->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    }
    const int tab = int(m_mdi->subWindowList(QMdiArea::CreationOrder).indexOf(frame));
    // No question is needed: the test above let only an unmodified document through, so the file
    // on disk holds the same text.
    frame->closeWithoutPrompt();
    ShellDocument* again = app->openWithTemplate(kind, path);
    // If the file cannot be opened again, the old frame is already closed and there is nothing to
    // restore.
    if (!again)
        return;
    if (QsciScintillaBase* editor = FrameNavigation::editorOf(again)) {
        // The anchor goes first and the caret second, which keeps the direction of the selection.
        // The scroll position is set afterwards, because SCI_SETSEL scrolls the caret into view
        // and would undo it.
        editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, anchor, caret);
        editor->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, firstLine);
    }
    // The reopened window is the newest and so the last tab. With four windows and an old position
    // of 1, tab 3 is moved to 1. If the old one was last already, tab equals last and nothing
    // moves.
    const int last = int(m_mdi->subWindowList(QMdiArea::CreationOrder).size()) - 1;
    if (auto* tabs = m_mdi->findChild<QTabBar*>(); tabs && tab >= 0 && tab < last && last < tabs->count())
        tabs->moveTab(last, tab);
    activateDocument(again);
}

// Closes the modified documents of a file or of a folder, each with its own question; unmodified
// ones stay open. False means the user refused one, and the caller should then not go on.
// Documents closed before the refusal stay closed.
bool CMainFrame::CloseEditedDocumentsOfPath(const QString& path)
{
    if (path.isEmpty())
        return true;
    for (ShellDocument* document : documentList()) {
        if (!isDocumentOfPath(document, path) || !document->isModified())
            continue;
        auto* frame = qobject_cast<CChildFrame*>(document->parent());
        if (!frame)
            continue;
        activateDocument(document); // the user sees the text the question is about
        if (!frame->close())
            return false;
    }
    return true;
}

void CMainFrame::CloseDocumentsOfDeletedPath(const QString& path)
{
    // Without this test an empty path would turn into the prefix "/" in isDocumentOfPath() and
    // match every document with an absolute Unix path. CloseEditedDocumentsOfPath() has the same
    // guard.
    if (path.isEmpty())
        return;
    for (ShellDocument* document : documentList()) {
        if (!isDocumentOfPath(document, path))
            continue;
        if (auto* editor = qobject_cast<VemtoDoc*>(document))
            editor->SetSaveState(0);
        // Closed without a question, since the file has been deleted and the user has already
        // decided about it.
        if (auto* frame = qobject_cast<CChildFrame*>(document->parent()))
            frame->closeWithoutPrompt();
    }
}

void CMainFrame::OnOpenContainingFolder()
{
    ShellDocument* d = activeDocument();
    if (d && !d->path().isEmpty())
        DesktopOpener::open(QUrl::fromLocalFile(GetFolderOfPath(d->path())).toString());
}

void CMainFrame::OnCopyFilePath()
{
    ShellDocument* d = activeDocument();
    // The cast also covers the case of no active document: null stays null and path() is not
    // called.
    const QString text = qobject_cast<VemtoDoc*>(d) ? d->path() : QString();
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard) {
        PromptService::messageBox(QStringLiteral("Error in accessing the clipboard"), PromptService::MB_OK | PromptService::MB_ICONERROR);
        return;
    }
    clipboard->setText(text);
}

// Replaces the editor's text without asking, so a caller has to get the user's consent first, as
// OnReloadFromDisk() does. A document without a path is left alone.
void CMainFrame::ReloadDocumentKeepMarks(ShellDocument* document)
{
    // Bookmarks and breakpoints live in the workspace and are put back by line when the
    // text is read again.
    if (document && !document->path().isEmpty())
        document->OnOpenDocument(document->path());
}

void CMainFrame::ShowChildFrameToolbars()
{
    // Toolbars are shown when there are no settings yet. Frames that do not hold an editor are
    // passed over below.
    const bool show = !CGlobalSetting::hasInstance() || CGlobalSetting::getInstance()->showChildFrameToolbar;
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::StackingOrder))
        if (auto* frame = qobject_cast<CChildFrame*>(sub); frame && frame->isEditorFrame())
            frame->showToolbar(show);
}

void CMainFrame::OnPageSetup()
{
    if (!CGlobalSetting::hasInstance())
        return;
    CGlobalSetting* s = CGlobalSetting::getInstance();
    // The stored order is top, bottom, left, right.
    using M = CVemtoPageSetupDialog::Margin;
    // This table ties the stored index to the dialog's side, so printMargins[2] is the left
    // margin. Loading and storing both go through it; a change of the order would give existing
    // settings another meaning.
    const M order[4] = { M::Top, M::Bottom, M::Left, M::Right };
    CVemtoPageSetupDialog dialog(this);
    for (int i = 0; i < 4; ++i)
        dialog.setMargin(order[i], s->printMargins[i]);
    // Cancelling returns before the second loop, so the stored margins are changed either together
    // or not at all.
    if (PromptService::execDialog(&dialog) != QDialog::Accepted)
        return;
    for (int i = 0; i < 4; ++i)
        s->printMargins[i] = dialog.margin(order[i]);
}
