#pragma once

#include "resources/ResourceIds.h"

#include "rundebug/process/AdmError.h"
#include "rundebug/process/CompilerMessageParser.h"

#include <QList>
#include <QWidget>

class CompilerPositionNavigator;
class QAction;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// The error list: the compiler messages of the last build, filled while the compiler
// runs, optionally grouped into errors and warnings. A double click on a row opens the
// source at the message's line and caret column; the selected rows can be copied.
class PanError : public QWidget
{
    Q_OBJECT
public:
    using Command = ErrorListIds::Command;
    static constexpr Command CmdShowErrors = ErrorListIds::CmdShowErrors, CmdShowWarnings = ErrorListIds::CmdShowWarnings,
                             CmdGroupView = ErrorListIds::CmdGroupView, CmdCopy = ErrorListIds::CmdCopy;
    enum Group { ErrorGroup = 1, WarningGroup = 2 };

    explicit PanError(QWidget* parent = nullptr);

    void setNavigator(CompilerPositionNavigator* navigator) { m_navigator = navigator; }

    // A piece of the build's standard error: adds a row for each message it completes.
    void parseCompilerOutput(const QString& text);
    // The build has ended: what its last lines started becomes rows; nothing stays pending.
    void completeCompilerOutput();
    // Empties the pending text, the rows and the message counter (a build starts).
    void clearErrors();
    // After the build-finished notice: sizes the columns to their content when auto-size is on.
    void onBuildFinished();

    void setTextVersionStamp(qint64 stamp) { m_textStamp = stamp; }
    qint64 textVersionStamp() const { return m_textStamp; }

    // The records of the rows, in the order they were added.
    const QList<AdmError>& records() const { return m_records; }
    QString pendingText() const { return m_parser.pendingText(); }

    // The toolbar commands.
    void toggleGroup(Group group);
    bool hasGroup(Group group) const { return group == ErrorGroup ? m_showErrors : m_showWarnings; }
    void setGroupView(bool on);
    bool groupView() const { return m_groupView; }
    // Copies the selected rows: one line each, "Error N: " and the three cells after tabs.
    void copySelection();
    QString selectionText() const;
    // Opens the row's source (the record at that index).
    void jumpToRecord(int index);
    bool autoSize() const { return m_autoSize; }
    void toggleAutoSize();

    QTreeWidget* list() const { return m_list; }
    QToolBar* toolBar() const { return m_toolBar; }
    QAction* action(int command) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addRow(const AdmError& record);
    QTreeWidgetItem* groupItem(Group group);
    bool rowVisible(const AdmError& record) const;
    void rebuild();
    void updateActions();
    void restoreColumnWidths();

    QToolBar* m_toolBar;
    QTreeWidget* m_list;
    CompilerMessageParser m_parser;
    QList<AdmError> m_records;
    CompilerPositionNavigator* m_navigator = nullptr;
    QTreeWidgetItem* m_errorGroup = nullptr;
    QTreeWidgetItem* m_warningGroup = nullptr;
    qint64 m_textStamp = 0;
    bool m_autoSize = false;
    bool m_groupView = false;
    bool m_showErrors = true;
    bool m_showWarnings = true;
};
