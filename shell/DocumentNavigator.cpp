#include "shell/DocumentNavigator.h"

#include "editors/VemtoView.h"
#include "shell/CTarnGuiApp.h"
#include "shell/kit/ShellDocument.h"

bool DocumentNavigator::gotoCompilerPosition(const QString& path, int line, int column, qint64 textStamp)
{
    (void)textStamp;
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
    const long lastLine = qMax(0L, editor->SendMessage(QsciScintillaBase::SCI_GETLINECOUNT) - 1);
    const long l = qBound(0L, long(line), lastLine);
    // The column is the caret's on the line; -1 (none) and columns past the end keep to the line.
    const long start = editor->SendMessage(QsciScintillaBase::SCI_POSITIONFROMLINE, l);
    const long end = editor->SendMessage(QsciScintillaBase::SCI_GETLINEENDPOSITION, l);
    const long position = column < 0 ? start : qMin(editor->SendMessage(QsciScintillaBase::SCI_FINDCOLUMN, l, column), end);
    editor->GotoLineEnsureVisible(int(l));
    editor->SendMessage(QsciScintillaBase::SCI_GOTOPOS, position);
    editor->setFocus();
    return true;
}
