#pragma once

#include "rundebug/session/DebugRoles.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <Qsci/qsciscintillabase.h>

// The debugger's view of one source editor, on the edit component's messages: marker 5
// marks breakpoints (placed and kept by the editor view), marker 7 the execution line; a
// resting mouse is reported, and breakpoint markers that moved with edited lines too.
class ScintillaDebugEditor : public QObject, public DebugEditorView
{
    Q_OBJECT
public:
    static constexpr int BreakpointMarker = 5;
    static constexpr int ExecutionMarker = 7;
    static constexpr int SymbolMargin = 1;

    ScintillaDebugEditor(QsciScintillaBase* editor, const QString& path);

    QsciScintillaBase* editor() const { return editor_; }
    void setFilePath(const QString& path) { path_ = path; }
    QString filePath() const override { return path_; }
    void AddBreakpointMarker(ADMBREAKPOINT* record) override;
    void RemoveBreakpointMarker(ADMBREAKPOINT* record) override;
    void ShowExecutionLine(int line) override;
    void ClearExecutionMarkers() override;
    bool isSized() const override;
    void setPendingCaretLine(int line) override;
    void gotoLine(int line) override;
    int caretLine() const override;

    bool hasMarker(int line, int marker) const;
    // The expression under a text position: a name with the names joined to it by points
    // before it ("a.b.c" for the "c").
    QString expressionAt(long position) const;

signals:
    void valueHover(const QString& expression, const QPoint& globalPos);
    // A breakpoint's marker moved with inserted or deleted lines (the new line from 0).
    void breakpointMoved(ADMBREAKPOINT* record, int newLine);
    // A breakpoint's marker went with deleted text, or joined another breakpoint's line.
    void breakpointGone(ADMBREAKPOINT* record);
    // Text was inserted or deleted.
    void textChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onModified(int position, int type, const char* text, int length, int linesAdded);
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;

    QPointer<QsciScintillaBase> editor_;
    // The editor as the filter watches it, compared as a plain object: the guard above would
    // read it as an edit component, which it is no longer once its destruction has begun.
    QObject* const watched_;
    QString path_;
    int pendingCaret_ = -1;
};
