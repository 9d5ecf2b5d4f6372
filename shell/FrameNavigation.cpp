/*
 * Brings a file into an editor and puts the caret where the navigation history or go to definition
 * wants it. The openings of places, sources and archive texts meet in openAtPosition, which gets
 * the document from openOrActivate, finds its editor with editorOf and then moves the caret. Lines
 * and columns count from 0 inside, while openSourceAt and openReadOnlyText take them from 1 and
 * subtract. Columns come in two kinds, tab-expanded or plain character indexes, and the kind
 * decides which caret method runs.
 */
#include "shell/FrameNavigation.h"

#include "foundation/FileUtils.h"
#include "project/AdmCompiler.h"
#include "project/AdmProject.h"
#include "shell/CMainFrame.h"
#include "shell/CTarnGuiApp.h"
#include "shell/kit/ShellDocument.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"
#include "platform/AppFolders.h"

#include "resources/ResourceIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <Qsci/qsciscintillabase.h>

FrameNavigation::FrameNavigation(CMainFrame& frame) : frame(frame) {}

// The view may be the editor itself or a container with the editor somewhere below it, so the view
// is tried first and its children after that. A null document or a document without a view gives
// null.
QsciScintillaBase* FrameNavigation::editorOf(ShellDocument* document)
{
    QWidget* view = document ? document->view() : nullptr;
    if (!view)
        return nullptr;
    if (auto* editor = qobject_cast<QsciScintillaBase*>(view))
        return editor;
    return view->findChild<QsciScintillaBase*>();
}

// Line ends are byte positions, so the result is the raw bytes of the line. A line the editor does
// not have gives a negative start and so an empty array.
QByteArray FrameNavigation::lineBytes(QsciScintillaBase* editor, int line)
{
    const long start = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    if (start < 0 || end < start)
        return QByteArray();
    // Scintilla writes a closing NUL after the range, so the buffer is one byte longer than the
    // line and that byte is cut off again.
    QByteArray text(int(end - start) + 1, '\0');
    editor->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, start, end, text.data());
    text.chop(1);
    return text;
}

void FrameNavigation::placeCaret(QsciScintillaBase* editor, int line, int column)
{
    // Columns count characters with tabs expanded, as the code model counts them.
    const int lines = int(editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    const int l = qBound(0, line, qMax(0, lines - 1));
    const long pos = editor->SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, l, long(qMax(0, column)));
    // Unfolds the line if it sits in a collapsed block, before the caret goes there.
    editor->SendScintilla(QsciScintillaBase::SCI_ENSUREVISIBLEENFORCEPOLICY, l);
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, pos);
    editor->setFocus();
}

// Scintilla positions are bytes, so the characters before the index are encoded back to UTF-8 and
// counted. In a line "é=1", index 2 covers "é=", which is 3 bytes, and the caret goes to the line
// start plus 3.
void FrameNavigation::placeCaretAtCharacter(QsciScintillaBase* editor, int line, int index)
{
    const int lines = int(editor->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    const int l = qBound(0, line, qMax(0, lines - 1));
    const QString text = QString::fromUtf8(lineBytes(editor, l));
    const long start = editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, l);
    const long pos = start + text.left(qBound(0, index, int(text.size()))).toUtf8().size();
    editor->SendScintilla(QsciScintillaBase::SCI_ENSUREVISIBLEENFORCEPOLICY, l);
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, pos);
    editor->setFocus();
}

// A negative line asks for the caret's own line; the column is the caret's in both cases. A
// document without a path gives no place, as nothing could open it again later.
std::optional<NavigationHistory::Place> FrameNavigation::activePlace(int line)
{
    ShellDocument* document = frame.activeDocument();
    QsciScintillaBase* editor = editorOf(document);
    if (!document || !editor || document->path().isEmpty())
        return std::nullopt;
    const long caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int caretLine = int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
    // This column is tab-expanded, the same measure placeCaret turns back into a position when the
    // place is revisited.
    const int caretColumn = int(editor->SendScintilla(QsciScintillaBase::SCI_GETCOLUMN, caret));
    return NavigationHistory::Place{document->path(), line < 0 ? caretLine : line, caretColumn};
}

bool FrameNavigation::fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

// A place already counts from 0, as activePlace made it, so nothing is subtracted here.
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
    // Inside the private temporary folder: a shared, predictable folder would let another user
    // plant the file the read-only editor shows.
    const QString temp = AppFolders::tempFolder();
    return temp.isEmpty() ? QString() : QDir(temp).filePath(QStringLiteral("sources"));
}

bool FrameNavigation::openReadOnlyText(const QString& title, const QString& text, int line, int column)
{
    // The entry goes to a private file named like the entry, so that its editor shows the
    // entry's name and colours it by its extension; the editor is made read-only.
    const QString folder = QDir::cleanPath(entryFolder());
    if (folder.isEmpty())
        return false;
    // An entry name never leads out of the folder ("../" in a damaged archive).
    const QString path = QDir::cleanPath(QDir(folder).filePath(title));
    if (!path.startsWith(folder + QLatin1Char('/')) || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // An entry that is already open is only activated and its caret moved; its file is not written
    // a second time.
    if (ShellDocument* open = frame.FindOpenDocument(path))
        return openAtPosition(path, line - 1, column - 1, true, Columns::Characters) || open;
    // The file has to be on disk before openAtPosition, which opens it by path.
    if (!writeFileAtomically(path, text.toUtf8()))
        return false;
    return openAtPosition(path, line - 1, column - 1, true, Columns::Characters);
}

// The active project's compiler decides; without a project or a compiler of its own the default
// profile does. The result is empty when there is neither.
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

// The result tells whether the document is open, not whether the caret moved: a document whose
// view has no editor still gives true.
bool FrameNavigation::openAtPosition(const QString& path, int line, int column, bool readOnly, Columns columns)
{
    ShellDocument* document = openOrActivate(frame, path);
    if (!document)
        return false;
    QsciScintillaBase* editor = editorOf(document);
    if (!editor)
        return true;
    if (readOnly)
        editor->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 1);
    if (columns == Columns::Characters)
        placeCaretAtCharacter(editor, line, column);
    else
        placeCaret(editor, line, column);
    return true;
}
