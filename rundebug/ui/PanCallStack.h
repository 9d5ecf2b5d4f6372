#pragma once

#include "rundebug/ui/DebugPaneContext.h"

#include <QWidget>

class CTreeGridCtrl;
class PanLocal;
class PanWatch;
class QTreeWidgetItem;

namespace jdwp {
class StackFrame;
}

// The "Call Stack" pane: one row per frame of the stopped thread, top frame first. A
// double click shows a frame's line and switches the Locals and Watch panes to it.
class PanCallStack : public QWidget
{
    Q_OBJECT
public:
    PanCallStack(DebugPaneContext context, PanLocal* locals, PanWatch* watch, QWidget* parent = nullptr);

    void clearFrames();
    void addFrame(jdwp::StackFrame* frame);
    // "Main.java: f(int x) Line 12"; empty for a frame without a location.
    static QString frameText(jdwp::StackFrame* frame);
    int rowCount() const;
    QString rowText(int row) const;
    // The row (from 0) whose frame the other panes show; -1 when none.
    int currentRow() const { return current_; }
    QString markedFile() const { return markedFile_; }
    // The double click on a row.
    void showFrame(int row);
    CTreeGridCtrl* grid() const { return grid_; }

private:
    QString sourceOf(jdwp::StackFrame* frame, QString* sourceName) const;
    void setCurrent(int row);

    DebugPaneContext context_;
    PanLocal* locals_;
    PanWatch* watch_;
    CTreeGridCtrl* grid_;
    int current_ = -1;
    QString markedFile_;
};
