#pragma once

#include "rundebug/session/BreakpointRequests.h"
#include "rundebug/session/DebugRoles.h"
#include "rundebug/ui/DebugPaneContext.h"

#include <QWidget>

#include <memory>

class CTreeGridCtrl;
class QTreeWidgetItem;
struct ADMBREAKPOINT;

// The "Breakpoints" pane: one row per breakpoint of the workspace, and the one place
// through which breakpoints are added, removed and set in the debuggee, including the
// run-to-cursor breakpoint and the delayed list of classes not loaded yet.
class PanBreakpoint : public QWidget, public DebugBreakpoints
{
    Q_OBJECT
public:
    explicit PanBreakpoint(DebugPaneContext context, QWidget* parent = nullptr);
    ~PanBreakpoint() override;

    // Rows count from 1, as the records' debuggerIndex does.
    int addBreakpointRow(ADMBREAKPOINT* record);
    int removeBreakpointRow(ADMBREAKPOINT* record);
    void updateBreakpointRow(ADMBREAKPOINT* record);
    void reloadBreakpoints();
    ADMBREAKPOINT* addBreakpointRecord(const QString& file, int line);
    void removeBreakpointRecord(const QString& file, int line);
    // Removes the record with its marker, row and request from the workspace.
    void removeBreakpointRecord(ADMBREAKPOINT* record);
    ADMBREAKPOINT* findRecord(const QString& file, int line) const;

    int insertBreakpoint(const QString& file, int line);
    int deleteBreakpoint(const QString& file, int line);
    // Command 16183: off when the line has one, else on; the line in use or 0.
    int toggleBreakpoint(const QString& file, int line);
    void removeAllBreakpoints();
    int runToCursor(const QString& file, int line);
    const ADMBREAKPOINT* temporaryBreakpoint() const { return temporary_.get(); }

    int setBreakpointInVM(const QString& file, int line, int mode);
    int requestBreakpointAt(const QString& signature, int line, int mode);
    bool requestBreakpoint(ADMBREAKPOINT* record);

    // DebugBreakpoints
    bool requestAllBreakpoints() override;
    int setRemoteBreakpoints() override;
    void onClassPrepared(const QString& signature) override;
    bool clearTemporaryBreakpoint() override;

    BreakpointRequests& requests() { return requests_; }
    int rowCount() const;
    QString rowText(int row) const; // row from 1
    CTreeGridCtrl* grid() const { return grid_; }
    // The double click: opens the file at the row's line.
    void showBreakpoint(int row);

private:
    static QString rowTextOf(const ADMBREAKPOINT* record, bool fullPath);
    DebugEditorView* editorOf(const QString& file) const;

    DebugPaneContext context_;
    BreakpointRequests requests_;
    CTreeGridCtrl* grid_;
    std::unique_ptr<ADMBREAKPOINT> temporary_;
};
