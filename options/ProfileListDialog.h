#pragma once

#include "shell/kit/VemtoDialog.h"
#include "shell/kit/VemtoEventContainer.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class BoldRowDelegate;
class QMenu;
class QPushButton;
class QTreeWidgetItem;
class VemtoListCtrl;

// The frame of the profile list dialogs: a report list over the dialog, the command buttons
// at the bottom left, a separator and Close at the bottom right. A double click edits, a right
// click opens the dialog's context menu, a header click sorts by that column's text (a second
// click on the sorted column reverses it). The row whose data is the dialog's default entry is
// drawn bold. Escape and the close box are Close.
class ProfileListDialog : public VemtoDialog, public VemtoEventContainer
{
    Q_OBJECT
public:
    // The commands the list dialogs offer (each dialog implements those it has).
    enum Command { Add, Edit, Delete, Duplicate, SetDefault, AutoDetect, ViewJavadoc, TurnOff, Close };

    ProfileListDialog(int templateId, int listId, QWidget* parent);

    VemtoListCtrl* list() const { return m_list; }
    int rowCount() const;
    QStringList rowTexts(int row) const;
    bool rowIsBold(int row) const;
    // Selects exactly these rows; the first becomes the selection mark.
    void selectRows(const QList<int>& rows);

    // Runs a command; false when the dialog has none of that kind.
    virtual bool runCommand(Command command) = 0;
    // The context menu shown last (none yet).
    QMenu* contextMenu() const { return m_menu; }

    void OnListDoubleClick() override { runCommand(Edit); }
    void OnListRightClick(Qt::KeyboardModifiers keys, int x, int y) override;
    void reject() override { runCommand(Close); }

protected:
    // The data of the default entry, none when the list has no default.
    virtual const void* defaultData() const { return nullptr; }
    // The context menu's items, in order; an empty text is a separator.
    virtual QList<QPair<Command, QString>> contextMenuItems() const { return {}; }
    virtual bool commandEnabled(Command command) const { (void)command; return true; }

    QPushButton* addButton(int id, const QString& text, int x, int y, int w, int h, int anchors, Command command);
    // The layout of the JDK, library and server lists in a 300 x 200 client area: the list,
    // Add, Edit, Delete (and Auto Detect) under it, a separator and Close.
    void placeListAndButtons(bool autoDetect);
    void setColumns(const QStringList& titles, const QList<int>& widths);
    void clearRows();
    QTreeWidgetItem* appendRow(const QStringList& texts, const void* data);
    void* rowData(int row) const;
    // The entry of the list that the row stands for; none when it left the list meanwhile.
    template <class T>
    T* entryAt(int row, const std::vector<std::unique_ptr<T>>& entries) const
    {
        const void* data = rowData(row);
        for (const auto& e : entries)
            if (data && e.get() == data)
                return e.get();
        return nullptr;
    }
    // The entry of the first selected row.
    template <class T>
    T* firstSelectedEntry(const std::vector<std::unique_ptr<T>>& entries) const
    {
        const QList<int> rows = selectedRows();
        return rows.isEmpty() ? nullptr : entryAt(rows.first(), entries);
    }
    // The entries of the selected rows, in list order.
    template <class T>
    QList<T*> selectedEntries(const std::vector<std::unique_ptr<T>>& entries) const
    {
        QList<T*> chosen;
        for (int row : selectedRows())
            if (T* e = entryAt(row, entries))
                chosen << e;
        return chosen;
    }
    // A row for each entry of the list (texts gives its columns), the selection mark on the
    // list's default entry.
    template <class List, class Texts>
    void appendEntryRows(List& list, Texts texts)
    {
        for (const auto& entry : list.profiles()) {
            appendRow(texts(*entry), entry.get());
            if (entry.get() == list.defaultProfile())
                setMarkRow(rowCount() - 1);
        }
    }
    // What Delete does with an entry that must stay: go on with the next one or stop there.
    enum class Refusal { None, Skip, Stop };
    // Delete: the selected entries, in list order, each let go by forget and then removed from
    // the list; one that refuse reports on stays. True when any went.
    template <class List, class Refuse, class Forget>
    bool removeSelected(List& list, Refuse refuse, Forget forget)
    {
        bool removed = false;
        for (auto* entry : selectedEntries(list.profiles())) {
            const Refusal refusal = refuse(entry);
            if (refusal == Refusal::Stop)
                break;
            if (refusal == Refusal::Skip)
                continue;
            forget(entry);
            list.remove(entry);
            removed = true;
        }
        return removed;
    }
    // Close: the list written when it changed (changed is cleared when the write went well),
    // the program told, the dialog ended.
    void closeSaving(bool& changed, const std::function<bool()>& save, const std::function<void()>& listsChanged);
    // Set As Default: the entry at the selection mark becomes the list's default, every row
    // is drawn again, the list focused and changed set; nothing without a marked entry.
    template <class List>
    void makeMarkedDefault(List& list, bool& changed)
    {
        auto* entry = entryAt(markRow(), list.profiles());
        if (!entry)
            return;
        list.setDefaultProfile(entry);
        showDefaultChanged();
        changed = true;
    }
    // The default changed: every row drawn again and the list focused.
    void showDefaultChanged();
    // The selected rows in list order.
    QList<int> selectedRows() const;
    // The row of the selection mark (the current row), -1 without one.
    int markRow() const;
    void setMarkRow(int row);
    void redrawRows();
    // Ends the dialog with IDOK.
    void finish();

private:
    void sortByColumn(int column);

    VemtoListCtrl* m_list = nullptr;
    BoldRowDelegate* m_delegate = nullptr;
    QMenu* m_menu = nullptr;
    int m_sortedColumn = -1;
    bool m_ascending = true;
};
