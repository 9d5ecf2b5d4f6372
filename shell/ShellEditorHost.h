/*
 * Declares the one object through which editors reach the shell, so that they depend on interfaces
 * and not on the main frame. It plays three roles: host and outline refresher openly, and source
 * of debug values privately. The build output is a separate member object, handed out by pointer.
 * Besides that member it stores only the reference to the application.
 */
#pragma once

#include "editors/DebugValueSource.h"
#include "editors/EditorHost.h"
#include "editors/OutlineRefresher.h"
#include "shell/ShellBuildOutput.h"

class CTarnGuiApp;

// The editors' view of the program: the main frame's workspace, the application's idle
// views and recent files, closing another editor, and the outline pane of the language
// documents.
class ShellEditorHost : public EditorHost, public OutlineRefresher, private DebugValueSource
{
public:
    // Both the host and its build output keep a reference to the application, which must outlive
    // them.
    explicit ShellEditorHost(CTarnGuiApp& app) : m_app(app), m_buildOutput(app) {}

    AdmWorkspace* workspace() const override;
    QWidget* mainWindow() const override;
    void addIdleView(CIdleView* view) override;
    void removeIdleView(CIdleView* view) override;
    void addRecentFile(const QString& entry) override;
    void closeDocumentOf(const QString& path) override;
    bool selectAllInFocus() override;
    void showStatusText(const QString& text) override;
    void reportBackupFailure(const QString& line) override;
    void showStatusProgress(int done, int total, int messageId) override;
    QString shortcutText(int command) const override;
    // Gives 0 when there is no main frame.
    int commandOfKey(const QKeyCombination& key) const override;
    bool runCommand(int id) override;
    bool runMainWindowCommand(int id) override;
    bool commandEnabled(int id) const override;
    bool pushDownMember(CGenericEditorView* view) override;
    BookmarkKeeper* bookmarkKeeper() const override;
    void toggleBreakpoint(const QString& path, int line) override;
    void refreshBreakpointRow(ADMBREAKPOINT* record) override;
    void dropBreakpoint(ADMBREAKPOINT* record) override;
    ClassViewSelection* classViewSelection() const override;
    NavigationHost* navigationHost() const override;
    // The line counts from 1, as in toggleBreakpoint().
    bool runToCursor(AdmProject* project, const QString& path, int line) override;
    void addWatch(const QString& expression) override;
    // The base is private, so this conversion works only inside the class and outsiders get the
    // interface from here. The cast is needed because the method is const while the interface's
    // methods are not.
    DebugValueSource* debugValues() const override { return const_cast<ShellEditorHost*>(this); }
    void findAllReferences(AdmProject* project, const LSymbolRef& symbol, qint64 startSeconds) override;
    AdmFile* addExternalFile(const QString& path) override;
    void removeExternalFile(AdmFile* node) override;
    // The result tells whether a watch was removed, and so whether watchFolder() has to follow.
    bool unwatchFolder(const QString& folder) override;
    void watchFolder(const QString& folder) override;
    void reportUnexpectedCharacters() override;
    void reattachMarkers(CGenericEditorView* view) override;
    // Points into this object: valid as long as the host lives, and not to be deleted by the
    // caller.
    BuildOutputTarget* buildOutput() const override { return const_cast<ShellBuildOutput*>(&m_buildOutput); }

    // --- OutlineRefresher (the markup and script views) ---
    void refreshOutline() override;
    void showOutline(Mode mode, AdmFile& file) override;

private:
    // DebugValueSource: the debugger's value pop-up over the locals pane.
    bool showValue(const QString& expression, QWidget* owner) override;
    void closeValue() override;

    CTarnGuiApp& m_app;
    ShellBuildOutput m_buildOutput;
};
