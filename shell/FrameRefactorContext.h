#pragma once

#include "refactor/RefactorEditorContext.h"
#include "refactor/RefactorStrategyDialogs.h"

#include <memory>

class AdmProject;
class VemtoEditText;
class CMainFrame;
class PanRefactorPreview;

// The main window as the refactorings see it: the active Java editor, its project and the
// strategies' dialogs, whose results go to the Refactor Preview pane.
class FrameRefactorContext : public RefactorEditorContext, public RefactorStrategyDialogs
{
public:
    FrameRefactorContext(CMainFrame& frame, PanRefactorPreview& preview);
    ~FrameRefactorContext() override;

    void reparseActiveIfChanged() override;
    bool checkDocumentInProject() override;
    PackageManager* activeScope() override;
    LSymbolRef symbolAtCaret() override;
    bool hasModifiedDocuments() override;
    void saveActiveProjectDocuments() override;
    bool waitForBackgroundParsing() override;
    int tabWidth() override;

    void runRenameDialog(Renamer& renamer) override;
    void runChangeSignatureDialog(ParameterModifier& modifier) override;
    void runExtractMethodDialog(ExtractMethod& extractor) override;
    void runExtractInterfaceDialog(ExtractInterface& extractor) override;
    void runExtractSuperclassDialog(ExtractSuperclass& extractor) override;
    EditText* activeText() override;
    SourceFileInfo* activeSourceFile() override;

    // The enabling rule of the commands that start a refactoring, for the active view.
    bool canStart() const;

private:
    AdmProject* activeProject() const;

    CMainFrame& frame;
    PanRefactorPreview& preview;
    std::unique_ptr<VemtoEditText> text;
};
