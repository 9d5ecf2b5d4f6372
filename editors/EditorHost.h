#pragma once

#include "codemodel/LSymbol.h"

#include <QString>

class AdmFile;
class AdmProject;
class BuildOutputTarget;
class AdmWorkspace;
class BookmarkKeeper;
struct ADMBREAKPOINT;
class CIdleView;
class CGenericEditorView;
class ClassViewSelection;
class DebugValueSource;
class NavigationHost;
class QKeyCombination;
class QWidget;

// What the editors need of the program around them: the open workspace, the idle step of
// the views, the recent-file list, closing another editor, and run to cursor (which the
// debugger fills later). The shell implements it; the quiet default serves tools and tests.
class EditorHost
{
public:
    virtual ~EditorHost() = default;
    static EditorHost& quiet();

    virtual AdmWorkspace* workspace() const { return nullptr; }
    virtual QWidget* mainWindow() const { return nullptr; }
    virtual void addIdleView(CIdleView* view) { (void)view; }
    virtual void removeIdleView(CIdleView* view) { (void)view; }
    // "path;project" entry of a closed file.
    virtual void addRecentFile(const QString& entry) { (void)entry; }
    // Closes the editor of that path without asking (its file is about to be replaced).
    virtual void closeDocumentOf(const QString& path) { (void)path; }
    // The build output pane and JDK of the Java editor's commands; null: none.
    virtual BuildOutputTarget* buildOutput() const { return nullptr; }
    // The project manager rebuilds its external-files node.
    virtual void refreshExternalFiles() {}
    // A node of the program's own list of loose files, for a document of no project (an
    // archive's entry); the program owns it until it is handed back. Null: none.
    virtual AdmFile* addExternalFile(const QString& path) { (void)path; return nullptr; }
    virtual void removeExternalFile(AdmFile* node) { (void)node; }
    // The project tree stops following a folder tree on disk while an editor writes into it,
    // so that the editor's own save is no outside change; true when it was followed.
    virtual bool unwatchFolder(const QString& folder) { (void)folder; return false; }
    virtual void watchFolder(const QString& folder) { (void)folder; }
    // The workspace's bookmarks and breakpoints of a file just read get their markers.
    virtual void reattachMarkers(CGenericEditorView* view) { (void)view; }
    // A newly opened text holds characters that are no text (a binary file, most likely).
    virtual void reportUnexpectedCharacters() {}
    // The main window selects all in another text that has the focus; false when none has.
    virtual bool selectAllInFocus() { return false; }
    // Text in the main window's first status pane.
    virtual void showStatusText(const QString& text) { (void)text; }
    // A line in the output pane telling that a background write (an automatic backup) failed.
    virtual void reportBackupFailure(const QString& line) { (void)line; }
    // Progress of a long step in the status bar: done of total, with the string's text.
    virtual void showStatusProgress(int done, int total, int messageId) { (void)done, (void)total, (void)messageId; }
    // The keyboard shortcut of a command as the user reads it; empty when it has none.
    virtual QString shortcutText(int command) const { (void)command; return QString(); }
    // The command the key table binds to a key pressed in the main window; 0: none.
    virtual int commandOfKey(const QKeyCombination& key) const { (void)key; return 0; }
    // Runs the project to the line in the debugger; false when the debugger cannot.
    virtual bool runToCursor(AdmProject* project, const QString& path, int line)
    {
        (void)project, (void)path, (void)line;
        return false;
    }
    // A command of the main window (the margin menu's line-number toggle).
    virtual bool runCommand(int id) { (void)id; return false; }
    // A command of the main window's own (not routed through the views again), and whether
    // its update handler enables it: the Java view's Refactor pop-up.
    virtual bool runMainWindowCommand(int id) { (void)id; return false; }
    virtual bool commandEnabled(int id) const { (void)id; return false; }
    // Copies the member at the view's caret into the subclasses of its class at once (the
    // refactoring's push-down, without preview or undo record); false when nothing was done.
    virtual bool pushDownMember(CGenericEditorView* view) { (void)view; return false; }
    // Bookmarks and breakpoints of the workspace: their panes keep the records.
    virtual BookmarkKeeper* bookmarkKeeper() const { return nullptr; }
    // Inserts or deletes the breakpoint of a line (from 1) through the breakpoint pane.
    virtual void toggleBreakpoint(const QString& path, int line) { (void)path, (void)line; }
    // A breakpoint's line changed without an edit of its view (discarded edits): its row follows.
    virtual void refreshBreakpointRow(ADMBREAKPOINT* record) { (void)record; }
    // A breakpoint placed on a line that discarded edits had typed in goes, row and all.
    virtual void dropBreakpoint(ADMBREAKPOINT* record) { (void)record; }
    // The outline's class view that follows the caret; null: none.
    virtual ClassViewSelection* classViewSelection() const { return nullptr; }
    // Where go to definition opens declarations and records the place it leaves; null: none.
    virtual NavigationHost* navigationHost() const { return nullptr; }
    // The debugger's values for hovers over a suspended program; null: none.
    virtual DebugValueSource* debugValues() const { return nullptr; }
    // A watch expression for the debugger's watch pane.
    virtual void addWatch(const QString& expression) { (void)expression; }
    // Lists the references to the symbol in the search output; the start time is when the
    // command began (before it waited for the parsers).
    virtual void findAllReferences(AdmProject* project, const LSymbolRef& symbol, qint64 startSeconds)
    {
        (void)project, (void)symbol, (void)startSeconds;
    }
};
