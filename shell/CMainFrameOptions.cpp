// Tools > Configuration and the re-parse that the editor options ask for.
#include "shell/CMainFrame.h"

#include "editors/CGenericEditorDoc.h"
#include "editors/CJavaBaseView.h"
#include "options/DlgOptions.h"
#include "shell/EditorDocumentFunctions.h"
#include "shell/CTarnGuiApp.h"
#include "shell/FrameOptionsEffects.h"
#include "shell/ShellIds.h"
#include "shell/kit/PromptService.h"

using namespace ShellIds;

void CMainFrame::buildOptionsCommands()
{
    on(ID_CONFIGURATION, [this] { OnConfiguration(); });
}

void CMainFrame::OnConfiguration()
{
    FrameOptionsEffects effects(*this);
    DlgOptions dialog(this, &effects);
    PromptService::execDialog(&dialog);
}

void CMainFrame::ReparseAllSources()
{
    CTarnGuiApp* app = CTarnGuiApp::instance();
    if (!app)
        return;
    TouchJavaViews(*app); // the text is as good as new: tabs count in the model's columns
    for (CIdleView* idle : app->editorViews())
        if (auto* view = dynamic_cast<CJavaBaseView*>(idle))
            if (CGenericEditorDoc* document = view->document())
                document->Reparse(true);
}
