#pragma once

#include <QList>
#include <QString>

// The data of the main menu (menu 127), the four toolbars and the captions of commands
// that appear only on toolbars or as shortcuts.
namespace CommandTable {

struct MenuEntry
{
    enum Kind { Popup, End, Item, Separator };
    Kind kind;
    int id;
    QString caption;
};

// Menu 127 as a flat list: a Popup entry opens a sub-menu that the next End entry closes.
const QList<MenuEntry>& mainMenu();

struct Toolbar
{
    int resourceId;
    QString name;
    QList<int> buttons; // 0 is a separator
};

// "File" (127), "View" (923), "Build" (124), "Debug" (201), in that order.
const QList<Toolbar>& toolbars();

// Menu caption of a command (with "&"), else its tooltip text; empty when unknown.
QString caption(int id);
// Caption without "&" mnemonics and without "...".
QString plainCaption(int id);

// Drop-down of the "New File" split button: { id, caption string id }, 0 for a separator.
const QList<QPair<int, int>>& newFileDropDown();

// Freedesktop icon name of a command; empty when it has none.
QString iconName(int id);

} // namespace CommandTable
