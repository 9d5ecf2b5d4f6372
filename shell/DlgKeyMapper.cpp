/*
 * Lists the main menu's commands with their keys and lets the user change them. The flat menu
 * table is folded once into categories, and the selected category's rows are rebuilt from it and
 * from the frame's current shortcut table whenever something may have changed. The assignment
 * dialog turns a captured key into a table entry, looks for a clash, and hands the frame a
 * complete new table. The frame's table is thus the only place where keys are kept; the lists are
 * just views of it.
 */
#include "shell/DlgKeyMapper.h"

#include "shell/CMainFrame.h"
#include "shell/CommandTable.h"
#include "shell/kit/CSeparator.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace ShellIds;

namespace {

QString withoutMnemonics(QString text)
{
    // A doubled && stands for a real ampersand, so it is parked as a control character while the
    // single marks are removed: "Save && &Close" becomes "Save & Close".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// Decides which stored entries become rows: popup headings, recent-file and recent-project slots,
// and captions that begin with "ID_" are left out.
bool listed(const DlgKeyMapper::Command& c)
{
    if (c.id == 0 || c.popup)
        return false;
    if ((c.id >= ID_RECENT_FILE_FIRST && c.id <= ID_RECENT_FILE_LAST) || (c.id >= ID_RECENT_PROJECT_FIRST && c.id <= ID_RECENT_PROJECT_LAST))
        return false;
    return !c.caption.startsWith(QLatin1String("ID_"));
}

// Gives the first key found for the command. A command with several entries shows only that one,
// and one without a key gives an empty text.
QString keyText(const QList<Accel>& table, int id)
{
    for (const Accel& a : table)
        if (a.command == id)
            return AccelTable::toKeySequence(a).toString(QKeySequence::PortableText);
    return QString();
}

} // namespace

// Walks the flat list with a depth counter. A popup at depth 0 picks the category; deeper popups
// only add a heading entry, and their items go into the same category. For File > Recent > item
// the depth goes 0, 1, 2, and the item lands in File.
QList<DlgKeyMapper::Category> DlgKeyMapper::BuildCategories(const QStringList& excluded)
{
    QList<Category> categories;
    Category* current = nullptr;
    int depth = 0;
    for (const CommandTable::MenuEntry& e : CommandTable::mainMenu()) {
        switch (e.kind) {
        case CommandTable::MenuEntry::Popup:
            if (depth == 0) {
                const QString name = withoutMnemonics(e.caption);
                // Cleared first, so that when this menu is excluded its items and nested popups
                // are skipped instead of joining the previous category.
                current = nullptr;
                if (!excluded.contains(name, Qt::CaseInsensitive)) {
                    // A second top-level menu with the same name continues the existing category
                    // rather than opening another.
                    for (Category& c : categories)
                        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                            current = &c;
                    if (!current) {
                        categories.append(Category{ name, {} });
                        // This pointer refers into the list and an append may move the elements,
                        // so it is taken after the append. The list grows only here, where the
                        // pointer is renewed at once.
                        current = &categories.last();
                    }
                }
            } else if (current) {
                // The heading carries id 0 and the popup flag; listed() keeps it out of the
                // visible rows.
                current->commands.append(Command{ 0, e.caption, true });
            }
            ++depth;
            break;
        case CommandTable::MenuEntry::End:
            --depth;
            break;
        case CommandTable::MenuEntry::Item:
            if (current && e.id != 0)
                current->commands.append(Command{ e.id, e.caption, false });
            break;
        case CommandTable::MenuEntry::Separator:
            break;
        }
    }
    return categories;
}

DlgKeyMapper::DlgKeyMapper(CMainFrame* frame, QWidget* parent)
    : VemtoDialog(IDD, parent), m_frame(frame), m_categoryData(BuildCategories())
{
    setWindowTitle(QStringLiteral("Shortcut Mapper"));
    setHelpTopic(QStringLiteral("ShortcutMap.html"));
    m_categories = new QTreeWidget(this);
    m_categories->setObjectName(QString::number(IDC_CATEGORIES));
    m_categories->setRootIsDecorated(false);
    m_categories->setHeaderLabels({ QString() });
    m_categories->setColumnWidth(0, 100);
    m_commands = new QTreeWidget(this);
    m_commands->setObjectName(QString::number(IDC_COMMANDS));
    m_commands->setRootIsDecorated(false);
    m_commands->setHeaderLabels({ QStringLiteral("Command"), QStringLiteral("Key") });
    // Rows keep the menu's order until a header is clicked.
    m_commands->header()->setSectionsClickable(true);
    m_commands->header()->setSortIndicatorShown(true);
    connect(m_commands->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // A click on the column sorted last reverses the order; another column starts ascending.
        // The initial column of -1 makes the first click ascending on either one.
        const bool ascending = column == m_sortColumn ? !m_sortAscending : true;
        m_sortColumn = column;
        m_sortAscending = ascending;
        m_commands->sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        m_commands->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    auto* separator = new CSeparator(this);
    separator->setObjectName(QString::number(IDC_SEPARATOR));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    auto* restore = new QPushButton(QStringLiteral("&Restore to Default"), this);
    restore->setObjectName(QString::number(IDC_RESTORE));

    // The client size is set before the controls are placed, as their positions are given relative
    // to it.
    SetClientSize(300, 150);
    AddAnchoredControlDlu(m_categories, 4, 4, 70, 116, 15);
    AddAnchoredControlDlu(m_commands, 78, 4, 218, 116, 15);
    AddAnchoredControlDlu(separator, 4, 120, 392, 12, 15);
    AddAnchoredControlDlu(ok, 246, 132, 50, 14, 15);
    AddAnchoredControlDlu(restore, 4, 132, 80, 14, 15);
    m_commands->setColumnWidth(0, 170);
    // The key column takes the width left beside the command column, but at least 40 pixels, so it
    // needs the list's final width from the placement above.
    m_commands->setColumnWidth(1, qMax(40, m_commands->width() - 190));
    SetDefaultButton(this, ok);

    connect(ok, &QPushButton::clicked, this, &DlgKeyMapper::accept);
    connect(restore, &QPushButton::clicked, this, &DlgKeyMapper::OnRestoreDefault);
    connect(m_categories, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        SelectCategory(m_categories->indexOfTopLevelItem(item));
    });
    connect(m_commands, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        AssignKey(m_commands->indexOfTopLevelItem(item));
    });

    // Rows are added in the order of the category data. FillCommandList uses the row number as an
    // index into that data, so this list must not be sorted.
    for (const Category& c : m_categoryData)
        new QTreeWidgetItem(m_categories, { c.name });
    SelectCategory(0);
}

void DlgKeyMapper::SelectCategory(int row)
{
    // A row out of range gives null and leaves the selection alone; the command list is refilled
    // either way.
    if (QTreeWidgetItem* item = m_categories->topLevelItem(row))
        m_categories->setCurrentItem(item);
    FillCommandList();
}

void DlgKeyMapper::FillCommandList()
{
    m_commands->clear();
    const int row = m_categories->indexOfTopLevelItem(m_categories->currentItem());
    // With nothing selected the index is -1, and the command list stays empty.
    if (row < 0 || row >= m_categoryData.size())
        return;
    const QList<Accel>& table = m_frame->accelerators();
    for (const Command& c : m_categoryData.at(row).commands) {
        if (!listed(c))
            continue;
        auto* item = new QTreeWidgetItem(m_commands, { withoutMnemonics(c.caption), keyText(table, c.id) });
        // The command id travels with the row, because sorting by a header breaks any link between
        // row number and menu order.
        item->setData(0, Qt::UserRole, c.id);
    }
    if (m_commands->topLevelItemCount() > 0)
        m_commands->setCurrentItem(m_commands->topLevelItem(0));
}

void DlgKeyMapper::OnRestoreDefault()
{
    const int answer = PromptService::messageBox(
        QStringLiteral("Are you sure you want to reset the key assignments?  This action will remove all custom key assignments at the text level."),
        PromptService::MB_ICONWARNING,
        { { PromptService::IDYES, LoadResourceString(StringIds::Reset) }, { PromptService::IDCANCEL, LoadResourceString(StringIds::Cancel) } });
    // Only the Reset button answers IDYES; any other answer leaves the table as it is.
    if (answer != PromptService::IDYES)
        return;
    // The default table goes to the frame at once, so the refill below already shows its keys.
    m_frame->setAccelerators(m_frame->defaultAccelerators());
    FillCommandList();
}

void DlgKeyMapper::AssignKey(int row)
{
    QTreeWidgetItem* item = m_commands->topLevelItem(row);
    if (!item)
        return;
    // The id and key text are read from the row now, since the refill after the dialog deletes
    // this item. The pointer must not be used past that point.
    DlgKeyAssign assign(m_frame, item->data(0, Qt::UserRole).toInt(), item->text(1), this);
    PromptService::execDialog(&assign);
    // Runs after a cancel as well, which simply rebuilds the same rows.
    FillCommandList();
    m_commands->setFocus();
    if (QTreeWidgetItem* again = m_commands->topLevelItem(row)) {
        m_commands->setCurrentItem(again);
        m_commands->scrollToItem(again);
    }
}

DlgKeyAssign::DlgKeyAssign(CMainFrame* frame, int commandId, const QString& currentKey, QWidget* parent)
    : VemtoDialog(IDD, parent), m_frame(frame), m_command(commandId)
{
    setWindowTitle(QStringLiteral("Assigning Hotkey"));
    setHelpTopic(QStringLiteral("ShortcutMap.html"));
    auto* group = new QGroupBox(this);
    group->setObjectName(QString::number(ControlIds::KeyAssignGroup));
    auto* existingLabel = new QLabel(QStringLiteral("&Existing Hotkey"), this);
    existingLabel->setObjectName(QString::number(ControlIds::KeyAssignExistingLabel));
    auto* newLabel = new QLabel(QStringLiteral("&New Hotkey"), this);
    newLabel->setObjectName(QString::number(ControlIds::KeyAssignNewLabel));
    // Shows the key the mapper listed for the command; it is read-only and plays no part in the
    // assignment.
    auto* current = new QLineEdit(currentKey, this);
    current->setObjectName(QString::number(ControlIds::KeyAssignCurrent));
    current->setReadOnly(true);
    m_capture = new QKeySequenceEdit(this);
    m_capture->setObjectName(QString::number(ControlIds::KeyAssignNew));
    existingLabel->setBuddy(current);
    newLabel->setBuddy(m_capture);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    connect(ok, &QPushButton::clicked, this, &DlgKeyAssign::accept);
    connect(cancel, &QPushButton::clicked, this, &DlgKeyAssign::reject);

    SetClientSize(200, 80);
    AddAnchoredControlDlu(group, 4, 4, 192, 54, 15);
    AddAnchoredControlDlu(existingLabel, 12, 16, 60, 14, 15);
    AddAnchoredControlDlu(newLabel, 12, 36, 60, 14, 15);
    AddAnchoredControlDlu(current, 88, 16, 100, 14, 15);
    AddAnchoredControlDlu(m_capture, 88, 36, 100, 14, 15);
    AddAnchoredControlDlu(ok, 92, 62, 50, 14, 15);
    AddAnchoredControlDlu(cancel, 146, 62, 50, 14, 15);
    SetDefaultButton(this, ok);
    // The key box takes the focus so that the user can press the new key straight away.
    m_capture->setFocus();
}

// Builds a new list and leaves the input untouched. Take A for command 1, B for command 2 and C
// for command 1, and assign D to command 1. Target 3, the table's size, gives B, D; target 1
// replaces B and gives only D. A null accel gives B alone, which is how all keys of a command are
// removed.
QList<Accel> DlgKeyAssign::Assign(const QList<Accel>& table, const Accel* accel, int commandId, int target)
{
    QList<Accel> result;
    for (int i = 0; i < table.size(); ++i) {
        // The target is tested before the command, so an entry there that already belongs to this
        // command is replaced in its position rather than dropped.
        if (accel && i == target)
            result.append(*accel);
        else if (table.at(i).command != commandId)
            result.append(table.at(i));
    }
    // Without a clash the target lies past the last entry, which the loop never reaches, so the
    // new key is appended here.
    if (accel && target >= table.size())
        result.append(*accel);
    return result;
}

void DlgKeyAssign::accept()
{
    const QList<Accel>& table = m_frame->accelerators();
    const QKeySequence keys = m_capture->keySequence();
    Accel accel;
    // Only the first key combination of the sequence is used; a table entry holds one. The command
    // id is stored in 16 bits.
    const bool captured = !keys.isEmpty() && AccelTable::fromKeySequence(keys[0], quint16(m_command), accel);
    if (!keys.isEmpty() && !captured)
        return; // a key without a virtual-key code cannot be stored: keep the dialog open
    // Starts as "append" and changes only if an entry with the same key is found.
    int target = table.size();
    if (captured) {
        // FNOINVERT is set on both sides of the comparison, so two entries that differ only in
        // that flag count as the same key. The other flags, such as the modifiers, must match
        // exactly.
        const quint8 flags = accel.flags | Accel::FNOINVERT;
        for (int i = 0; i < table.size(); ++i)
            if (table.at(i).key == accel.key && (table.at(i).flags | Accel::FNOINVERT) == flags) {
                const int answer = PromptService::messageBox(
                    QStringLiteral("This shortcut is currently assigned.\nDo you want to re-assign this shortcut?"),
                    PromptService::MB_ICONWARNING,
                    { { PromptService::IDYES, LoadResourceString(StringIds::Reassign) },
                      { PromptService::IDNO, LoadResourceString(StringIds::Override) } });
                // Only Override, which answers IDNO, goes on to take the key. Any other answer
                // returns with the table unchanged and this dialog still open.
                if (answer != PromptService::IDNO)
                    return; // the user picks another key
                target = i;
                break;
            }
    }
    // An empty key box arrives here as a null accel and removes the command's keys. The new table
    // is complete before the frame receives it, so the reference to the old one is no longer
    // needed.
    m_frame->setAccelerators(Assign(table, captured ? &accel : nullptr, m_command, target));
    VemtoDialog::accept();
}
