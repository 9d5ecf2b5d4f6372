/*
 * Adapts the editable list to source folders and class-path entries. The inherited menu commands
 * arrive through the OnAdd and OnNew overrides. The page found among the list's parents decides
 * whether the context menu appears and which mode a new entry's editor gets. Starting paths come
 * from the global settings, or are empty while no settings instance exists.
 */
#include "shell/kit/VemtoQJavaListBox.h"

#include "shell/kit/CLBQJavaEditorWnd.h"
#include "shell/kit/PromptService.h"
#include "shell/kit/StringTable.h"

#include "project/CGlobalSetting.h"

#include <QContextMenuEvent>
#include <QMenu>

VemtoQJavaListBox::VemtoQJavaListBox(QWidget* parent)
    : VemtoListBox(parent)
{
    setEntriesArePaths(true);
}

ClassPathPageRole::Kind VemtoQJavaListBox::pageKind() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* role = dynamic_cast<ClassPathPageRole*>(w))
            return role->classPathPageKind();
    return ClassPathPageRole::OtherPage;
}

QMenu* VemtoQJavaListBox::ShowContextMenu(const QPoint& globalPoint)
{
    if (!noEditRunning() || pageKind() == ClassPathPageRole::OtherPage)
        return nullptr;
    QMenu* menu = createContextMenu(this);
    menu->popup(globalPoint);
    return menu;
}

void VemtoQJavaListBox::contextMenuEvent(QContextMenuEvent* event)
{
    ShowContextMenu(event->globalPos());
}

void VemtoQJavaListBox::NewEntry()
{
    SetCurSel(-1);
    const int mode = pageKind() == ClassPathPageRole::ProjectSourcePage ? SourceFolder : ClassPathEntry;
    const QString path = CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance()->getDefaultPath() : QString();
    AddAndEdit(path, mode);
    setNoEditRunning(false);
}

void VemtoQJavaListBox::AddFolder()
{
    const QString start = CGlobalSetting::hasInstance() ? CGlobalSetting::getInstance()->getLastVisitPath() : QString();
    const QString chosen = PromptService::chooseFolder(LoadResourceString(StringIds::SelectTheFolder), start, true);
    // An empty result adds no line and leaves the remembered folder as it was.
    if (chosen.isEmpty())
        return;
    addItem(chosen);
    if (CGlobalSetting::hasInstance())
        CGlobalSetting::getInstance()->setLastBrowseFolder(chosen);
}

void VemtoQJavaListBox::AddAndEdit(const QString& text, int mode)
{
    addItem(text);
    if (activeEditor())
        return;
    auto* editor = new CLBQJavaEditorWnd(this, mode);
    // m_editor is private to the base class, so this editor is registered through setActiveEditor,
    // and before StartEdit as in the base version.
    setActiveEditor(editor);
    editor->StartEdit(count() - 1);
}
