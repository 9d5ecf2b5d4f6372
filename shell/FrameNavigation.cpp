#include "shell/FrameNavigation.h"

#include "project/AdmCompiler.h"
#include "project/AdmProject.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/kit/ShellDocument.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include "resources/ResourceIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <Qsci/qsciscintilla.h>

FrameNavigation::FrameNavigation(CMainFrame& frame) : frame(frame) {}

QsciScintilla* FrameNavigation::editorOf(ShellDocument* document)
{
    QWidget* view = document ? document->view() : nullptr;
    if (!view)
        return nullptr;
    if (auto* editor = qobject_cast<QsciScintilla*>(view))
        return editor;
    return view->findChild<QsciScintilla*>();
}

std::optional<NavigationHistory::Place> FrameNavigation::activePlace(int line)
{
    ShellDocument* document = frame.activeDocument();
    QsciScintilla* editor = editorOf(document);
    if (!document || !editor || document->path().isEmpty())
        return std::nullopt;
    int caretLine = 0;
    int caretIndex = 0;
    editor->getCursorPosition(&caretLine, &caretIndex);
    return NavigationHistory::Place{document->path(), line < 0 ? caretLine : line, caretIndex};
}

bool FrameNavigation::fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool FrameNavigation::openAt(const NavigationHistory::Place& place)
{
    return openAtPosition(place.path, place.line, place.column, false);
}

void FrameNavigation::reportMissing(const QString& path)
{
    PromptService::messageBox(FormatResourceString(StringIds::FileNotFound, {path}), PromptService::MB_OK | PromptService::MB_ICONERROR);
}

void FrameNavigation::addNavigationPoint(int line)
{
    frame.AddNavigationPoint(line);
}

bool FrameNavigation::openSourceAt(const QString& path, int line, int column)
{
    return openAtPosition(path, line - 1, column - 1, false);
}

QString FrameNavigation::entryFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(QStringLiteral("quendrail-sources"));
}

bool FrameNavigation::openReadOnlyText(const QString& title, const QString& text, int line, int column)
{
    // The entry goes to a private file named like the entry, so that its editor shows the
    // entry's name and colours it by its extension; the editor is made read-only.
    const QString path = QDir(entryFolder()).filePath(title);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    if (ShellDocument* open = frame.FindOpenDocument(path))
        return openAtPosition(path, line - 1, column - 1, true) || open;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
        return false;
    return openAtPosition(path, line - 1, column - 1, true);
}

QString FrameNavigation::jdkHome() const
{
    AdmCompiler* jdk = nullptr;
    if (AdmProject* project = frame.activeProject())
        jdk = project->getCompiler();
    if (!jdk)
        jdk = frame.defaultJdkProfile();
    return jdk ? jdk->getHomePath() : QString();
}

ShellDocument* FrameNavigation::openOrActivate(CMainFrame& frame, const QString& path)
{
    CTarnGuiApp* app = CTarnGuiApp::instance();
    ShellDocument* document = frame.FindOpenDocument(path);
    if (!document && app)
        document = app->OpenDocumentFile(path);
    if (document)
        frame.activateDocument(document);
    return document;
}

bool FrameNavigation::openAtPosition(const QString& path, int line, int column, bool readOnly)
{
    ShellDocument* document = openOrActivate(frame, path);
    if (!document)
        return false;
    QsciScintilla* editor = editorOf(document);
    if (!editor)
        return true;
    if (readOnly)
        editor->setReadOnly(true);
    const int l = qBound(0, line, qMax(0, editor->lines() - 1));
    QString lineText = editor->text(l);
    while (lineText.endsWith(QLatin1Char('\n')) || lineText.endsWith(QLatin1Char('\r')))
        lineText.chop(1);
    editor->setCursorPosition(l, qBound(0, column, int(lineText.size())));
    editor->ensureLineVisible(l);
    editor->setFocus();
    return true;
}
