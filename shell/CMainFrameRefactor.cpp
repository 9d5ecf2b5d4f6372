// The Refactor menu: the preview pane, starting a rename, applying and undoing.
#include "shell/CMainFrame.h"

#include "editors/CGenericEditorView.h"
#include "editors/VemtoDoc.h"
#include "project/CGlobalSetting.h"
#include "refactor/RefactorCommandIds.h"
#include "refactor/ExtractInterface.h"
#include "refactor/ExtractMethod.h"
#include "refactor/ExtractSuperclass.h"
#include "refactor/FieldsMethodsCopier.h"
#include "refactor/ParameterModifier.h"
#include "refactor/Renamer.h"
#include "refactor/ui/EditorOpenDocuments.h"
#include "refactor/ui/PanRefactorPreview.h"
#include "refactor/ui/RefactorPromptService.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectDirectoryChanges.h"
#include "shell/CChildFrame.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/FrameRefactorContext.h"
#include "shell/ShellIds.h"
#include "shell/kit/ShellDocument.h"

#include <QDockWidget>

using namespace ShellIds;
using namespace RefactorCommandIds;

void CMainFrame::createRefactorPane()
{
    // Read once, when the pane is built; without a settings object the width is 4.
    const int tab = CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance()->tabAndIndent.tabWidth : 4;
    m_refactorPrompts = std::make_unique<RefactorPromptService>();
    // Three callbacks let the refactoring code find, reload and close editors without knowing the
    // frame: the first looks a view up by path, the second reloads its text and keeps the marks,
    // the third closes its window.
    m_refactorDocuments = std::make_unique<EditorOpenDocuments>(
        [this](const QString& path) { return FindOpenDocumentView(*this, path); },
        [this](CGenericEditorView* view) { ReloadDocumentKeepMarks(view->GetDocument()); },
        [](CGenericEditorView* view) {
            // The child frame is reached as the parent of the view's document. A view with no
            // document, or one whose document has another kind of parent, is left open.
            if (auto* child = view->GetDocument() ? qobject_cast<CChildFrame*>(view->GetDocument()->parent()) : nullptr)
                child->closeWithoutPrompt();
        },
        tab);
    // Files that an apply or an undo renames, creates or deletes: the project tree's nodes
    // (and the build's file list) follow at once, not only when the disk's events come.
    const auto changes = [this]() -> ProjectDirectoryChanges* { return m_projectManager ? &m_projectManager->changes() : nullptr; };
    // Each handler holds its own copy of the lookup, which reads m_projectManager when the event
    // comes. The refactor pane may therefore be built before the project manager; while there is
    // none, the events are dropped.
    m_refactorDocuments->setFileEvents({[changes](const QString& from, const QString& to) {
                                            if (ProjectDirectoryChanges* c = changes())
                                                c->On_FileNameChanged(from, to);
                                        },
                                        [changes](const QString& path) {
                                            if (ProjectDirectoryChanges* c = changes())
                                                c->On_FileAdded(path);
                                        },
                                        [changes](const QString& path) {
                                            if (ProjectDirectoryChanges* c = changes())
                                                c->On_FileRemoved(path);
                                        }});
    // The pane takes references to the documents and the prompts, and the context takes one to the
    // pane, which fixes the order of creation here.
    m_refactorPreview = new PanRefactorPreview(*m_refactorDocuments, *m_refactorPrompts, refactorBackupRoot, this);
    m_refactorContext = std::make_unique<FrameRefactorContext>(*this, *m_refactorPreview);
    setPaneWidget(PaneRefactorPreview, m_refactorPreview);
    connect(m_refactorPreview, &PanRefactorPreview::showRequested, this, [this] { showRefactorPreview(); });
    // Apply and Undo take their enabled state, and Undo its text too, from the pane, so each
    // change of its state has to refresh the commands.
    connect(m_refactorPreview, &PanRefactorPreview::stateChanged, this, [this] { updateCommandUI(); });
    // Apply or Cancel clicked in the pane: the keys go to the editor in front again.
    connect(m_refactorPreview, &PanRefactorPreview::previewClosed, this, [this] {
        if (CChildFrame* frame = activeChildFrame())
            frame->focusView();
    });
    m_refactorPreview->openInEditor = [this](const QString& path, int line, int column) {
        ActivateOrOpenDocument(*this, path, true, false);
        // Looked up again after the activation, because the path may not have been open before. If
        // there is still no view, the caret and the focus stay where they are.
        if (CGenericEditorView* view = FindOpenDocumentView(*this, path)) {
            // SCI_FINDCOLUMN turns the line and column into a document position and counts a tab
            // by its width, so the column must be a visual one. Both numbers count from 0.
            view->SendMessage(QsciScintillaBase::SCI_GOTOPOS, view->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, line, column));
            // Unfolds the line if it lies inside a collapsed block; otherwise the caret could
            // stand on a hidden line.
            view->SendMessage(QsciScintillaBase::SCI_ENSUREVISIBLE, line);
            view->setFocus();
        }
    };
}

void CMainFrame::buildRefactorCommands()
{
    on(ID_REFACTOR_RENAME, [this] {
        // One context object fills two of the three roles. The roles are put together on each run
        // from raw pointers, so the frame's members must outlive a refactoring that is under way.
        RefactorRoles roles{m_refactorPrompts.get(), m_refactorContext.get(), m_refactorContext.get()};
        // The temporary shared pointer is released at the end of this statement. A refactoring
        // that has to live on after run() returns must hold a reference to itself.
        std::make_shared<Renamer>(roles)->run();
    });
    // The context is tested first because the update handler may be asked before
    // createRefactorPane has run.
    onUpdate(ID_REFACTOR_RENAME, [this](CmdUI& ui) { ui.Enable(m_refactorContext && m_refactorContext->canStart()); });
    on(ID_REFACTOR_CHANGE_SIGNATURE, [this] {
        RefactorRoles roles{m_refactorPrompts.get(), m_refactorContext.get(), m_refactorContext.get()};
        std::make_shared<ParameterModifier>(roles)->run();
    });
    on(ID_REFACTOR_EXTRACT_METHOD, [this] {
        RefactorRoles roles{m_refactorPrompts.get(), m_refactorContext.get(), m_refactorContext.get()};
        std::make_shared<ExtractMethod>(roles)->run();
    });
    on(ID_REFACTOR_EXTRACT_INTERFACE, [this] {
        RefactorRoles roles{m_refactorPrompts.get(), m_refactorContext.get(), m_refactorContext.get()};
        std::make_shared<ExtractInterface>(roles)->run();
    });
    on(ID_REFACTOR_EXTRACT_SUPERCLASS, [this] {
        RefactorRoles roles{m_refactorPrompts.get(), m_refactorContext.get(), m_refactorContext.get()};
        std::make_shared<ExtractSuperclass>(roles)->run();
    });
    // These four start under the same condition as Rename. The loop variable need not be captured,
    // since the condition does not depend on the id.
    for (int id : {ID_REFACTOR_CHANGE_SIGNATURE, ID_REFACTOR_EXTRACT_METHOD, ID_REFACTOR_EXTRACT_INTERFACE, ID_REFACTOR_EXTRACT_SUPERCLASS})
        onUpdate(id, [this](CmdUI& ui) { ui.Enable(m_refactorContext && m_refactorContext->canStart()); });
    on(ID_REFACTOR_APPLY, [this] { m_refactorPreview->OnApplyRefactoring(); });
    onUpdate(ID_REFACTOR_APPLY, [this](CmdUI& ui) { ui.Enable(m_refactorPreview && m_refactorPreview->canApply()); });
    on(ID_REFACTOR_UNDO, [this] { m_refactorPreview->UndoLastRefactoring(); });
    onUpdate(ID_REFACTOR_UNDO, [this](CmdUI& ui) {
        ui.Enable(m_refactorPreview && m_refactorPreview->canUndo());
        // The pane supplies the text so that the menu can follow its undo state; the fixed text
        // serves only while there is no pane.
        ui.SetText(m_refactorPreview ? m_refactorPreview->undoMenuText() : QStringLiteral("Undo Refactoring"));
    });
}

bool CMainFrame::PushDownAtCaret()
{
    // The context is null until the refactor pane is created. Once text is non-null the context is
    // known to exist, so the next test can use it directly.
    EditText* text = m_refactorContext ? m_refactorContext->activeText() : nullptr;
    if (!text || !m_refactorContext->canStart())
        return false;
    RefactorRoles roles{m_refactorPrompts.get(), m_refactorContext.get(), m_refactorContext.get()};
    // False can thus mean that nothing was started, or it can be the result of refactor_test_copy
    // itself.
    return refactor_test_copy(roles, *text, *m_refactorDocuments);
}

void CMainFrame::showRefactorPreview()
{
    showPane(PaneRefactorPreview);
    // A preview is read line by line and compared with its file: its pane gets at least two
    // fifths of the window's height (the output group's first-start fifth shows four lines).
    QDockWidget* dock = pane(PaneRefactorPreview);
    // A floating dock has its own window and takes no share of the main window's height, so its
    // size is left alone.
    if (!dock || dock->isFloating())
        return;
    // Integer arithmetic, rounded down: a window 768 high gives 1536 / 5 = 307. A dock of 200 is
    // then raised to 307, while one of 350 keeps its height.
    const int wanted = height() * 2 / 5;
    if (dock->height() < wanted)
        resizeDocks({ dock }, { wanted }, Qt::Vertical);
}
