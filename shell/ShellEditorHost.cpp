/*
 * Answers the editors' requests by forwarding them to the application object or to the main frame
 * and its panes. Each method that needs the frame fetches it anew and checks it, and most also
 * check the pane or debugger behind it, so a call made while these are absent does nothing or
 * returns null, false, 0 or an empty text. Line numbers arrive counted from 1 and go to the
 * debugger counted from 0. Two groups of calls depend on order: the release of an external file
 * from the panes, and the pause of a folder watch around an editor's write.
 */
#include "shell/ShellEditorHost.h"

#include "shell/AccelTable.h"
#include "shell/CChildFrame.h"
#include "editors/VemtoPanBookmark.h"
#include "shell/CMainFrame.h"
#include "shell/FrameDebugger.h"
#include "shell/FrameOutlines.h"
#include "assist/ui/PanOutlines.h"
#include "assist/ui/PanPackageView.h"
#include "assist/ui/SearchSybUtil.h"
#include "projectui/PanProjectManager.h"
#include "projectui/ProjectDirectoryWatcher.h"
#include "shell/kit/PromptService.h"
#include "project/AdmPackageManagerBinding.h"
#include "project/AdmProcessLauncher.h"
#include "project/AdmProject.h"
#include "rundebug/ui/DebugPaneSet.h"
#include "rundebug/ui/DebugValueHover.h"
#include "rundebug/ui/PanBreakpoint.h"
#include "rundebug/ui/PanWatch.h"
#include "shell/CTarnGuiApp.h"
#include "shell/EditorDocumentFunctions.h"
#include "editors/CGenericEditorView.h"
#include "shell/kit/ShellDocument.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>

AdmWorkspace* ShellEditorHost::workspace() const
{
    return m_app.mainFrame() ? m_app.mainFrame()->workspace() : nullptr;
}

QWidget* ShellEditorHost::mainWindow() const
{
    return m_app.mainFrame();
}

void ShellEditorHost::addIdleView(CIdleView* view)
{
    m_app.AddEditorView(view);
}

void ShellEditorHost::removeIdleView(CIdleView* view)
{
    m_app.RemoveEditorView(view);
}

void ShellEditorHost::addRecentFile(const QString& entry)
{
    m_app.addRecentFile(entry);
}

// Acts only on a document that is open and whose parent is a CChildFrame. The user is not asked,
// so the caller must have settled what happens to unsaved text.
void ShellEditorHost::closeDocumentOf(const QString& path)
{
    if (CMainFrame* frame = m_app.mainFrame())
        if (ShellDocument* open = frame->FindOpenDocument(path))
            if (auto* child = qobject_cast<CChildFrame*>(open->parent()))
                child->closeWithoutPrompt();
}

void ShellEditorHost::reportBackupFailure(const QString& line)
{
    if (CMainFrame* frame = m_app.mainFrame())
        frame->reportBackgroundWriteFailure(line);
}

bool ShellEditorHost::selectAllInFocus()
{
    // An output pane's or a box's text with the focus takes Select All; an editor view does not.
    QWidget* focus = QApplication::focusWidget();
    // The three text widgets have no common base with selectAll(), so each is tried in turn. With
    // no focus widget the casts all give null and the answer is false.
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        line->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        plain->selectAll();
    else
        return false;
    return true;
}

void ShellEditorHost::showStatusText(const QString& text)
{
    if (CMainFrame* frame = m_app.mainFrame())
        frame->statusBar()->showMessage(text);
}

void ShellEditorHost::showStatusProgress(int done, int total, int messageId)
{
    if (CMainFrame* frame = m_app.mainFrame())
        frame->ShowStatusProgress(done, total, messageId);
}

// The first entry for the command wins when the table gives it several keys. The text is in the
// platform's own notation, meant for display and not for storing.
QString ShellEditorHost::shortcutText(int command) const
{
    CMainFrame* frame = m_app.mainFrame();
    if (!frame)
        return QString();
    for (const Accel& accel : frame->accelerators())
        if (accel.command == command)
            return AccelTable::toKeySequence(accel).toString(QKeySequence::NativeText);
    return QString();
}

// 0 means that there is no frame to look the key up in.
int ShellEditorHost::commandOfKey(const QKeyCombination& key) const
{
    CMainFrame* frame = m_app.mainFrame();
    return frame ? AccelTable::commandOf(frame->accelerators(), key) : 0;
}

// Goes through the frame's routing, unlike runMainWindowCommand(), which addresses the frame
// alone.
bool ShellEditorHost::runCommand(int id)
{
    CMainFrame* frame = m_app.mainFrame();
    return frame && frame->routeCommand(id);
}

// The enabled check comes first, and a disabled command is not run but answered with false, as is
// one that the frame does not handle.
bool ShellEditorHost::runMainWindowCommand(int id)
{
    CMainFrame* frame = m_app.mainFrame();
    return frame && frame->frameCommandEnabled(id) && frame->OnCmdMsg(id);
}

// The frame's command works at the caret of the active editor, not on a view passed to it. A view
// that is not the active one is therefore refused, or the member of another editor would be moved.
bool ShellEditorHost::pushDownMember(CGenericEditorView* view)
{
    CMainFrame* frame = m_app.mainFrame();
    return frame && view && GetActiveEditorView(*frame) == view && frame->PushDownAtCaret();
}

bool ShellEditorHost::commandEnabled(int id) const
{
    CMainFrame* frame = m_app.mainFrame();
    return frame && frame->frameCommandEnabled(id);
}

BookmarkKeeper* ShellEditorHost::bookmarkKeeper() const
{
    return m_app.mainFrame() ? m_app.mainFrame()->bookmarkPane() : nullptr;
}

ClassViewSelection* ShellEditorHost::classViewSelection() const
{
    return m_app.mainFrame() ? m_app.mainFrame()->outlineRole() : nullptr;
}

// The frame gives a reference, so its address is taken only when there is a frame; callers must be
// ready for null.
NavigationHost* ShellEditorHost::navigationHost() const
{
    return m_app.mainFrame() ? &m_app.mainFrame()->navigationHost() : nullptr;
}

void ShellEditorHost::toggleBreakpoint(const QString& path, int line)
{
    if (CMainFrame* frame = m_app.mainFrame(); frame && frame->debugger())
        frame->debugger()->toggleBreakpoint(path, line - 1);
}

// Takes the record itself, so no line conversion is needed here or in dropBreakpoint().
void ShellEditorHost::refreshBreakpointRow(ADMBREAKPOINT* record)
{
    if (CMainFrame* frame = m_app.mainFrame(); frame && frame->debugger() && record)
        frame->debugger()->panes().breakpoints()->updateBreakpointRow(record);
}

void ShellEditorHost::dropBreakpoint(ADMBREAKPOINT* record)
{
    if (CMainFrame* frame = m_app.mainFrame(); frame && frame->debugger() && record)
        frame->debugger()->panes().breakpoints()->removeBreakpointRecord(record);
}

// True means that the request was handed to the debugger, not that the line was reached. The
// project is only required to be there; the debugger gets the path and the line.
bool ShellEditorHost::runToCursor(AdmProject* project, const QString& path, int line)
{
    CMainFrame* frame = m_app.mainFrame();
    if (!frame || !frame->debugger() || !project)
        return false;
    frame->debugger()->runToCursor(path, line - 1);
    return true;
}

void ShellEditorHost::addWatch(const QString& expression)
{
    if (CMainFrame* frame = m_app.mainFrame(); frame && frame->debugger() && !expression.isEmpty())
        frame->debugger()->panes().watch()->addWatch(expression, nullptr);
}

// True only if the debugger really produced a pop-up for the expression.
bool ShellEditorHost::showValue(const QString& expression, QWidget* owner)
{
    CMainFrame* frame = m_app.mainFrame();
    (void)owner; // the pop-up belongs to the main window, which outlives the editors
    return frame && frame->debugger() && frame->debugger()->hover().showValue(expression, frame) != nullptr;
}

void ShellEditorHost::closeValue()
{
    if (CMainFrame* frame = m_app.mainFrame(); frame && frame->debugger())
        frame->debugger()->hover().close();
}

void ShellEditorHost::findAllReferences(AdmProject* project, const LSymbolRef& symbol, qint64 startSeconds)
{
    CMainFrame* frame = m_app.mainFrame();
    if (!frame || !frame->searchUtil() || !project)
        return;
    // Only a package manager backed by the code model can be searched; with another kind, or none,
    // the cast gives null and the search pane is not brought up.
    auto* binding = dynamic_cast<AdmPackageManagerBinding*>(project->packageManager());
    if (!binding)
        return;
    // The pane is shown before the search starts, so the user has it in view when results come.
    frame->showPane(ShellIds::PaneSearch);
    frame->searchUtil()->findAllReferences(&binding->codeModel(), symbol, startSeconds);
}

AdmFile* ShellEditorHost::addExternalFile(const QString& path)
{
    return m_app.AddExternalFile(path);
}

void ShellEditorHost::removeExternalFile(AdmFile* node)
{
    CMainFrame* frame = m_app.mainFrame();
    // The outline may show the node's classes: it lets go of them first.
    if (PanOutlines* outlines = frame ? frame->outlinePane() : nullptr)
        outlines->ShowNoOutline();
    // Removal comes between the two panes' updates: the outline has already let go of the node,
    // and the package view is given its project again only afterwards, so that it is set up
    // without the node.
    m_app.RemoveExternalFile(node);
    if (PanPackageView* packages = frame ? frame->packageView() : nullptr)
        packages->SetProject(packages->project());
}

// True only if the folder was being watched and is no longer. The caller can use this to call
// watchFolder() after its write just for folders that had a watch before; for others nothing is
// changed.
bool ShellEditorHost::unwatchFolder(const QString& folder)
{
    CMainFrame* frame = m_app.mainFrame();
    PanProjectManager* tree = frame ? frame->projectManager() : nullptr;
    if (!tree || !tree->watcher().isWatching(folder))
        return false;
    // Changes already reported are handed on first: only the editor's own write is skipped.
    tree->watcher().readChanges();
    tree->watcher().unwatch(folder);
    return true;
}

// The counterpart of unwatchFolder(), to be called once the write is done, since changes made to
// the folder in between are not reported.
void ShellEditorHost::watchFolder(const QString& folder)
{
    CMainFrame* frame = m_app.mainFrame();
    if (PanProjectManager* tree = frame ? frame->projectManager() : nullptr)
        tree->watcher().watch(folder);
}

void ShellEditorHost::reportUnexpectedCharacters()
{
    PromptService::messageBox(QStringLiteral("Unexpected characters detected."), PromptService::MB_OK | PromptService::MB_ICONINFORMATION);
    // The frame is looked up after the message box has returned, not before, as messages may be
    // handled while it is open. The project tree is then made usable again.
    if (CMainFrame* frame = m_app.mainFrame(); frame && frame->projectManager())
        frame->projectManager()->setEnabled(true);
}

void ShellEditorHost::reattachMarkers(CGenericEditorView* view)
{
    if (CMainFrame* frame = m_app.mainFrame())
        ReattachMarkers(*frame, view);
}

void ShellEditorHost::refreshOutline()
{
    if (PanOutlines* outlines = m_app.mainFrame() ? m_app.mainFrame()->outlinePane() : nullptr)
        outlines->RefreshOutline();
}

// The mode travels as a plain number, so the values of Mode must match those that the outline pane
// expects.
void ShellEditorHost::showOutline(Mode mode, AdmFile& file)
{
    if (PanOutlines* outlines = m_app.mainFrame() ? m_app.mainFrame()->outlinePane() : nullptr)
        outlines->ShowOutline(int(mode), &file);
}
