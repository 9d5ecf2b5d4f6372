/*
 * Answers the refactorings' questions about the active editor and runs their dialogs. Nothing
 * about the editor is cached: each query starts again from the frame's active view and goes on to
 * its document, bound project file and project, giving null, false or an empty symbol where a link
 * is missing. The dialogs share two templates, which differ in whether the editor's text is passed
 * along, and both send the finished operation to the preview pane.
 */
#include "shell/FrameRefactorContext.h"

#include "editors/CGenericEditorDoc.h"
#include "editors/CJavaEditorView.h"
#include "project/AdmFile.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProject.h"
#include "project/CGlobalSetting.h"
#include "refactor/RefactorOperation.h"
#include "refactor/RefactorStrategy.h"
#include "refactor/Renamer.h"
#include "refactor/ExtractInterface.h"
#include "refactor/ExtractMethod.h"
#include "refactor/ExtractSuperclass.h"
#include "refactor/ParameterModifier.h"
#include "refactor/ui/DlgChangeMethodParam.h"
#include "refactor/ui/DlgExtractInterface.h"
#include "refactor/ui/DlgExtractMethod.h"
#include "refactor/ui/DlgExtractSuperclass.h"
#include "refactor/ui/DlgRefactorRename.h"
#include "refactor/ui/VemtoEditText.h"
#include "refactor/ui/PanRefactorPreview.h"
#include "shell/CMainFrame.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/kit/PromptService.h"

namespace {

// Null both without a view and for a view whose document is of another type.
CGenericEditorDoc* documentOf(VemtoView* view)
{
    return view ? dynamic_cast<CGenericEditorDoc*>(view->GetDocument()) : nullptr;
}

} // namespace

FrameRefactorContext::FrameRefactorContext(CMainFrame& owner, PanRefactorPreview& pane)
    : frame(owner), preview(pane), text(std::make_unique<VemtoEditText>())
{
}

// Defined here because the header only forward declares VemtoEditText, and unique_ptr needs the
// complete type to delete it.
FrameRefactorContext::~FrameRefactorContext() = default;

AdmProject* FrameRefactorContext::activeProject() const
{
    CGenericEditorDoc* document = documentOf(GetActiveEditorView(frame));
    // The first bound file decides. A document bound to files of projects P and then Q counts as
    // belonging to P.
    AdmFile* node = document && !document->boundFiles().empty() ? document->boundFiles().front() : nullptr;
    return node ? node->getProject() : nullptr;
}

bool FrameRefactorContext::canStart() const
{
    VemtoView* view = GetActiveEditorView(frame);
    // Collects three facts, namely an open workspace, a Java editor in front and a project behind
    // it, and leaves the rule itself to canStartRefactoring.
    return canStartRefactoring(frame.workspace() != nullptr, dynamic_cast<CJavaEditorView*>(view) != nullptr, activeProject() != nullptr);
}

void FrameRefactorContext::reparseActiveIfChanged()
{
    if (CGenericEditorDoc* document = documentOf(GetActiveEditorView(frame)))
        document->Reparse(true);
}

bool FrameRefactorContext::checkDocumentInProject()
{
    // Without an editor the check fails silently; the message is only for an open document that
    // has no project.
    if (!GetActiveEditorView(frame))
        return false;
    if (activeProject())
        return true;
    PromptService::messageBox(QStringLiteral("This document does not belong to a project."), PromptService::MB_OK);
    return false;
}

PackageManager* FrameRefactorContext::activeScope()
{
    AdmProject* project = activeProject();
    // Only a package manager of the binding type has a code model to offer. The pointer returned
    // refers to the binding's own model, so the caller must not delete it.
    auto* binding = project ? dynamic_cast<AdmPackageManagerBinding*>(project->packageManager()) : nullptr;
    return binding ? &binding->codeModel() : nullptr;
}

LSymbolRef FrameRefactorContext::symbolAtCaret()
{
    auto* view = dynamic_cast<CJavaEditorView*>(GetActiveEditorView(frame));
    // The caret is resolved only once the document has source file info; before that the result is
    // an empty reference.
    return view && view->document() && view->document()->GetSourceFileInfo() ? view->ResolveSymbolAtCaret() : LSymbolRef();
}

bool FrameRefactorContext::hasModifiedDocuments()
{
    return frame.HasModifiedDocuments();
}

void FrameRefactorContext::saveActiveProjectDocuments()
{
    frame.SaveActiveProjectDocuments();
}

bool FrameRefactorContext::waitForBackgroundParsing()
{
    AdmProject* project = activeProject();
    // No active project gives false, the same answer as a wait that did not succeed.
    return project && project->waitForBackgroundParsing();
}

int FrameRefactorContext::tabWidth()
{
    // Without a settings object the width is 4.
    return CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance()->tabAndIndent.tabWidth : 4;
}

namespace {

// Shows a strategy's dialog modally; its OK hands the computed operation to the preview.
template <class Dialog, class Strategy>
void runStrategyDialog(Strategy& strategy, int kind, int tabWidth, PanRefactorPreview& preview, QWidget* parent)
{
    PanRefactorPreview* pane = &preview;
    // The callback takes the pane pointer and the kind by value. The operation has a single owner
    // and is moved on into the pane, so the dialog no longer holds it afterwards.
    Dialog dialog(strategy, tabWidth, [pane, kind](std::unique_ptr<RefactorOperation> operation) {
        pane->ShowOperation(std::move(operation), kind, false);
    }, parent);
    // The dialog's return code is not needed, as the result has already left through the callback.
    PromptService::execDialog(&dialog);
}

} // namespace

void FrameRefactorContext::runRenameDialog(Renamer& renamer)
{
    // Only the dialog type is named; the strategy type is deduced from the argument. The kind must
    // match the dialog, since the preview receives it with the operation.
    runStrategyDialog<DlgRefactorRename>(renamer, RefactorStrategy::Rename, tabWidth(), preview, &frame);
}

void FrameRefactorContext::runChangeSignatureDialog(ParameterModifier& modifier)
{
    runStrategyDialog<DlgChangeMethodParam>(modifier, RefactorStrategy::ChangeMethodSignature, tabWidth(), preview, &frame);
}

void FrameRefactorContext::runExtractMethodDialog(ExtractMethod& extractor)
{
    runStrategyDialog<DlgExtractMethod>(extractor, RefactorStrategy::ExtractMethod, tabWidth(), preview, &frame);
}

namespace {

// The extract dialogs read the active editor's text as well.
template <class Dialog, class Strategy>
void runExtractTypeDialog(Strategy& strategy, EditText* text, int kind, int tabWidth, PanRefactorPreview& preview, QWidget* parent)
{
    // Null means that no editor view is active, and then no dialog is shown.
    if (!text)
        return;
    PanRefactorPreview* pane = &preview;
    // The dialog gets a reference to the context's one text adapter, not a copy of the text.
    // ShowOperation is called with true here, where the other template passes false.
    Dialog dialog(strategy, *text, tabWidth, [pane, kind](std::unique_ptr<RefactorOperation> operation) {
        pane->ShowOperation(std::move(operation), kind, true);
    }, parent);
    PromptService::execDialog(&dialog);
}

} // namespace

void FrameRefactorContext::runExtractInterfaceDialog(ExtractInterface& extractor)
{
    runExtractTypeDialog<DlgExtractInterface>(extractor, activeText(), RefactorStrategy::ExtractInterface, tabWidth(), preview, &frame);
}

void FrameRefactorContext::runExtractSuperclassDialog(ExtractSuperclass& extractor)
{
    runExtractTypeDialog<DlgExtractSuperclass>(extractor, activeText(), RefactorStrategy::ExtractSuperclass, tabWidth(), preview, &frame);
}

EditText* FrameRefactorContext::activeText()
{
    // One adapter serves all calls and is pointed at the active view each time. A pointer from an
    // earlier call is therefore the same object and follows the new view, so do not keep it across
    // a change of editor.
    text->setView(GetActiveEditorView(frame));
    return text->view() ? text.get() : nullptr;
}

SourceFileInfo* FrameRefactorContext::activeSourceFile()
{
    CGenericEditorDoc* document = documentOf(GetActiveEditorView(frame));
    return document ? document->GetSourceFileInfo() : nullptr;
}
