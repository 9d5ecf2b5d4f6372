#pragma once

#include "shell/AccelTable.h"
#include "shell/kit/VemtoDialog.h"

#include "resources/ResourceIds.h"

#include <QList>
#include <QString>

class CMainFrame;
class QTreeWidget;
class QTreeWidgetItem;

// The shortcut mapper: the main menu's commands by menu category with their keys. A
// double-click on a command assigns it a new key (DlgKeyAssign); every change goes to the
// frame's shortcut table at once.
class DlgKeyMapper : public VemtoDialog
{
    Q_OBJECT
public:
    enum { IDD = DialogIds::KeyMapper, IDC_RESTORE = ControlIds::KeyMapperRestore, IDC_CATEGORIES = ControlIds::KeyMapperCategories,
           IDC_COMMANDS = ControlIds::KeyMapperCommands, IDC_SEPARATOR = ControlIds::KeyMapperSeparator };

    struct Command
    {
        int id;
        QString caption; // the menu caption with its mnemonic marks
        bool popup;
    };
    struct Category
    {
        QString name;
        QList<Command> commands;
    };

    DlgKeyMapper(CMainFrame* frame, QWidget* parent = nullptr);

    // The categories of menu 127: one per top-level menu (names without mnemonics, the same
    // name compared without case is one category), each with its items and their popups' items.
    static QList<Category> BuildCategories(const QStringList& excluded = {});

    QTreeWidget* categoryList() const { return m_categories; }
    QTreeWidget* commandList() const { return m_commands; }
    void SelectCategory(int row);
    void FillCommandList();
    // Asks, and on "Reset" restores the default table.
    void OnRestoreDefault();
    // Runs the key assignment for a command row, then refills and reselects the row.
    void AssignKey(int row);

private:
    CMainFrame* m_frame;
    QList<Category> m_categoryData;
    QTreeWidget* m_categories;
    QTreeWidget* m_commands;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
};

// Captures a new key for one command. OK writes it to the frame's shortcut table (asking
// before taking a key of another command) and removes the command's other keys; OK with an
// empty key box removes all its keys.
class DlgKeyAssign : public VemtoDialog
{
    Q_OBJECT
public:
    enum { IDD = DialogIds::KeyAssign };

    DlgKeyAssign(CMainFrame* frame, int commandId, const QString& currentKey, QWidget* parent = nullptr);

    class QKeySequenceEdit* keyEdit() const { return m_capture; }
    void accept() override;

    // The table after assigning accel to its command: it replaces the entry at target (or is
    // appended when target is the table's size), and the command's other entries are removed.
    static QList<Accel> Assign(const QList<Accel>& table, const Accel* accel, int commandId, int target);

private:
    CMainFrame* m_frame;
    int m_command;
    class QKeySequenceEdit* m_capture;
};
