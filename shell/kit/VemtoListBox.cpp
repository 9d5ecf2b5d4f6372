/*
 * Runs a single-selection list whose lines can be moved, deleted, copied, opened on the desktop
 * and edited in place. The context menu's items go through OnCommand, which calls the virtual
 * OnAdd and OnNew, so a subclass changes those commands by overriding them. An index of -1 means
 * no selection. m_editor refers to the open editor until OnEditorClosed clears it, while
 * m_noEditRunning decides whether a right click may move the selection.
 */
#include "shell/kit/VemtoListBox.h"

#include "shell/kit/CLBEditorWnd.h"
#include "shell/kit/DesktopOpener.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include "foundation/PathUtils.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QUrl>

VemtoListBox::VemtoListBox(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

VemtoListBox::~VemtoListBox() = default;

int VemtoListBox::GetCurSel() const
{
    // Asks for the selection, not the current row, since a row can stay current after its
    // selection is cleared.
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void VemtoListBox::SetCurSel(int index)
{
    // Clearing first means that -1, or an index past the end, leaves nothing selected.
    clearSelection();
    if (index >= 0 && index < count()) {
        setCurrentRow(index);
        item(index)->setSelected(true);
    }
}

QString VemtoListBox::GetItemText(int index) const
{
    const QListWidgetItem* i = item(index);
    return i ? i->text() : QString();
}

void VemtoListBox::MoveSelectedUp()
{
    const int sel = GetCurSel();
    if (sel <= 0)
        return;
    // takeItem removes the item without deleting it, so the same object goes back in and keeps its
    // data.
    QListWidgetItem* moved = takeItem(sel);
    insertItem(sel - 1, moved);
    SetCurSel(sel - 1);
}

void VemtoListBox::MoveSelectedDown()
{
    const int sel = GetCurSel();
    if (sel < 0 || sel >= count() - 1)
        return;
    QListWidgetItem* moved = takeItem(sel);
    // The index counts in the list already shortened: with A, B, C and A taken from 0, inserting
    // at 1 gives B, A, C.
    insertItem(sel + 1, moved);
    SetCurSel(sel + 1);
}

void VemtoListBox::DeleteSelected()
{
    const int sel = GetCurSel();
    if (sel < 0)
        return;
    // takeItem passes ownership to the caller, so the item must be deleted here.
    delete takeItem(sel);
    if (count() == 0) {
        SetCurSel(-1);
        return;
    }
    // The line that slid into the gap is selected, or the new last one: deleting index 2 of 3
    // lines selects 1.
    SetCurSel(sel < count() ? sel : count() - 1);
}

void VemtoListBox::AddAndEdit(const QString& text, int mode)
{
    addItem(text);
    if (m_editor)
        return;
    auto* editor = new CLBEditorWnd(this, mode, m_paths);
    // Stored before StartEdit, so that activeEditor() already returns this editor while the edit
    // starts.
    m_editor = editor;
    editor->StartEdit(count() - 1);
}

void VemtoListBox::OnEditorClosed(CLBEditorWnd* editor)
{
    // An editor that is no longer the current one must not clear the pointer to its successor.
    if (m_editor == editor)
        m_editor = nullptr;
}

void VemtoListBox::OnAdd()
{
    const QString folder = PromptService::chooseFolder(LoadResourceString(StringIds::SelectTheFolder), GetProgramFolder());
    if (!folder.isEmpty())
        addItem(folder);
}

void VemtoListBox::OnNew()
{
    SetCurSel(-1);
    AddAndEdit(GetProgramFolder(), -1);
    m_noEditRunning = false;
}

bool VemtoListBox::OnCommand(int id)
{
    switch (id) {
    case KitIds::CmdListAdd:
        OnAdd();
        return true;
    case KitIds::CmdListNew:
        OnNew();
        return true;
    case KitIds::CmdListBrowse: {
        const int sel = GetCurSel();
        const QString path = GetItemText(sel);
        if (sel >= 0 && QFileInfo::exists(path))
            DesktopOpener::open(QUrl::fromLocalFile(path).toString());
        return true;
    }
    case KitIds::CmdListCopy: {
        const QString text = GetItemText(GetCurSel());
        if (text.trimmed().isEmpty())
            return true;
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(text);
        // setText returns no result, so a failed copy is noticed by reading the text back.
        if (clipboard->text() != text)
            PromptService::messageBox(LoadResourceString(StringIds::ClipboardError), PromptService::MB_OK | PromptService::MB_ICONERROR);
        return true;
    }
    default:
        return false;
    }
}

QMenu* VemtoListBox::createContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QString::number(IDM_MENU));
    // popup() returns while the menu is still open, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool selected = GetCurSel() >= 0;
    const struct { int id; const char* caption; bool enabled; } items[] = {
        { KitIds::CmdListBrowse, "&Browse", selected }, { KitIds::CmdListAdd, "&Add", true },
        { KitIds::CmdListNew, "&New", true }, { KitIds::CmdListCopy, "&Copy", selected },
    };
    for (const auto& i : items) {
        QAction* a = menu->addAction(QString::fromLatin1(i.caption));
        a->setData(i.id);
        a->setEnabled(i.enabled);
        connect(a, &QAction::triggered, this, [this, id = i.id] { OnCommand(id); });
    }
    return menu;
}

void VemtoListBox::contextMenuEvent(QContextMenuEvent* event)
{
    createContextMenu(this)->popup(event->globalPos());
}

void VemtoListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // While an entry is edited the selection stays where the editor is.
        if (m_noEditRunning) {
            // The press comes before the context menu is built, so Browse and Copy are enabled for
            // the line under the mouse; a press on empty space deselects and disables them.
            const QModelIndex index = indexAt(event->position().toPoint());
            SetCurSel(index.isValid() ? index.row() : -1);
        }
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}
