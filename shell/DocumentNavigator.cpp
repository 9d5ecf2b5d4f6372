#include "shell/DocumentNavigator.h"

#include "shell/CPlainTextDoc.h"
#include "shell/CTarnGuiApp.h"

#include <Qsci/qsciscintilla.h>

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
    auto* text = qobject_cast<CPlainTextDoc*>(document);
    QsciScintilla* editor = text ? text->editor() : nullptr;
    if (!editor)
        return true;
    const int lastLine = qMax(0, editor->lines() - 1);
    const int l = qBound(0, line, lastLine);
    // The column is the caret's on the line; -1 (none) and columns past the end keep to the line.
    QString lineText = editor->text(l);
    while (lineText.endsWith(QLatin1Char('\n')) || lineText.endsWith(QLatin1Char('\r')))
        lineText.chop(1);
    const int c = column < 0 ? 0 : qMin(column, int(lineText.size()));
    editor->setCursorPosition(l, c);
    editor->ensureLineVisible(l);
    editor->setFocus();
    return true;
}
