#include "shell/DocumentNavigator.h"

#include "editors/VemtoView.h"
#include "shell/CTarnGuiApp.h"
#include "shell/kit/ShellDocument.h"

bool DocumentNavigator::gotoCompilerPosition(const QString& path, int line, int column, qint64 textStamp)
{
    CTarnGuiApp* app = CTarnGuiApp::instance();
    if (!app || path.isEmpty())
        return false;
    ShellDocument* document = app->OpenDocumentFile(path);
    if (!document)
        return false;
    if (CMainFrame* frame = app->mainFrame())
        frame->activateDocument(document);
    auto* editor = qobject_cast<VemtoView*>(document->view());
    if (!editor)
        return true;
    // The editor maps the line through the edits made since the stamp and the compiler's
    // tab stops of 8 onto its own tab width.
    editor->GotoCompilerPosition(line, column, textStamp);
    return true;
}
