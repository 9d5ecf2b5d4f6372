#include "shell/CommandTable.h"

#include "shell/kit/StringTable.h"

#include <QHash>

namespace {

enum { P = CommandTable::MenuEntry::Popup, E = CommandTable::MenuEntry::End,
       I = CommandTable::MenuEntry::Item, S = CommandTable::MenuEntry::Separator };

struct RawEntry
{
    int kind;
    int id;
    const char16_t* caption;
};

const RawEntry kMenu127[] = {
#include "resources/Menu127.inc"
};

// Tooltips of commands that have no item in menu 127.
const QHash<int, QString>& toolTips()
{
    static const QHash<int, QString> tips = {
        { 16215, QStringLiteral("New File") },
        { 16062, QStringLiteral("Open project") },
        { 57602, QStringLiteral("Close") },
        { 57609, QStringLiteral("Print Preview") },
        { 35049, QStringLiteral("Zoom &In") },
        { 35050, QStringLiteral("Zoom &Out") },
        { 35051, QStringLiteral("&Restore Original Zoom Level") },
        { 16092, QStringLiteral("Run") },
        { 16001, QStringLiteral("Debug Run") },
        { 16233, QStringLiteral("Terminate") },
        { 16263, QStringLiteral("Remote Debug") },
        { 16138, QStringLiteral("Profiles...") },
        { 16265, QStringLiteral("Project Manager") },
        { 16266, QStringLiteral("Outline") },
        { 16267, QStringLiteral("Package View") },
        { 16875, QStringLiteral("Full Screen Mode") },
        { 16147, QStringLiteral("Debug Run") },
    };
    return tips;
}

} // namespace

const QList<CommandTable::MenuEntry>& CommandTable::mainMenu()
{
    static const QList<MenuEntry> menu = [] {
        QList<MenuEntry> m;
        for (const RawEntry& r : kMenu127)
            m.append(MenuEntry{ MenuEntry::Kind(r.kind), r.id, r.caption ? QString::fromUtf16(r.caption) : QString() });
        return m;
    }();
    return menu;
}

const QList<CommandTable::Toolbar>& CommandTable::toolbars()
{
    static const QList<Toolbar> bars = {
        { 127, QStringLiteral("File"), { 16215, 16240, 16059, 16044, 57602, 16063, 57607, 57609, 0, 16102, 16103, 16104 } },
        { 923, QStringLiteral("View"), { 16869, 16873, 35049, 35050, 35051, 16299, 35027, 35029, 35028, 35035, 35061 } },
        { 124, QStringLiteral("Build"), { 16021, 16193, 16234 } },
        { 201, QStringLiteral("Debug"), { 16126, 16108, 16092, 16001, 16145, 16233, 16263, 16121, 16122, 16124, 16295, 16291 } },
    };
    return bars;
}

QString CommandTable::caption(int id)
{
    static const QHash<int, QString> captions = [] {
        QHash<int, QString> c;
        for (const MenuEntry& e : mainMenu())
            if (e.kind == MenuEntry::Item && !c.contains(e.id))
                c.insert(e.id, e.caption);
        return c;
    }();
    auto it = captions.constFind(id);
    if (it != captions.constEnd())
        return *it;
    return toolTips().value(id);
}

QString CommandTable::plainCaption(int id)
{
    QString c = caption(id);
    c.remove(QLatin1Char('&'));
    if (c.endsWith(QLatin1String("...")))
        c.chop(3);
    return c;
}

const QList<QPair<int, int>>& CommandTable::newFileDropDown()
{
    static const QList<QPair<int, int>> items = { { 16099, 16633 }, { 16100, 16531 }, { 0, 0 },
                                                  { 16220, 16624 }, { 16221, 16634 }, { 16242, 16635 } };
    return items;
}

QString CommandTable::iconName(int id)
{
    // Names of the freedesktop icon theme, one distinct icon for every toolbar command.
    static const QHash<int, QString> names = {
        // File
        { 16215, QStringLiteral("document-new") }, { 16223, QStringLiteral("tab-new") },
        { 16061, QStringLiteral("folder-new") }, { 16240, QStringLiteral("document-open") },
        { 16062, QStringLiteral("folder-open") }, { 16059, QStringLiteral("document-save") },
        { 16058, QStringLiteral("document-save-as") }, { 16044, QStringLiteral("media-floppy") },
        { 57602, QStringLiteral("window-close") }, { 16063, QStringLiteral("edit-clear-all") },
        { 57607, QStringLiteral("document-print") }, { 57609, QStringLiteral("document-print-preview") },
        { 16102, QStringLiteral("edit-cut") }, { 16103, QStringLiteral("edit-copy") },
        { 16104, QStringLiteral("edit-paste") }, { 35026, QStringLiteral("edit-select-all") },
        { 57643, QStringLiteral("edit-undo") }, { 57644, QStringLiteral("edit-redo") },
        { 16065, QStringLiteral("edit-find") }, { 16066, QStringLiteral("edit-find-replace") },
        // View
        { 16869, QStringLiteral("go-top") }, { 16873, QStringLiteral("view-fullscreen") },
        { 35049, QStringLiteral("zoom-in") }, { 35050, QStringLiteral("zoom-out") },
        { 35051, QStringLiteral("zoom-original") }, { 16299, QStringLiteral("format-justify-fill") },
        { 35027, QStringLiteral("format-justify-right") }, { 35029, QStringLiteral("format-justify-left") },
        { 35028, QStringLiteral("insert-text") }, { 35035, QStringLiteral("format-indent-more") },
        { 35061, QStringLiteral("mark-location") },
        // Build
        { 16021, QStringLiteral("applications-engineering") }, { 16193, QStringLiteral("view-refresh") },
        { 16234, QStringLiteral("process-stop") },
        // Debug
        { 16126, QStringLiteral("media-playback-start") }, { 16108, QStringLiteral("media-seek-forward") },
        { 16092, QStringLiteral("go-next") }, { 16001, QStringLiteral("media-skip-forward") },
        { 16145, QStringLiteral("media-playback-pause") }, { 16233, QStringLiteral("media-playback-stop") },
        { 16263, QStringLiteral("network-workgroup") }, { 16121, QStringLiteral("go-jump") },
        { 16122, QStringLiteral("go-down") }, { 16124, QStringLiteral("go-up") },
        { 16295, QStringLiteral("system-run") }, { 16291, QStringLiteral("call-stop") },
        // Help, exit
        { 16288, QStringLiteral("help-contents") }, { 57664, QStringLiteral("help-about") },
        { 57665, QStringLiteral("application-exit") },
    };
    return names.value(id);
}
