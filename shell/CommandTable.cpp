/*
 * Holds the fixed descriptions of the shell's commands: the main menu as a flat list, the
 * toolbars, the New drop-down, and the caption and icon name of a command. The command id is the
 * key that joins them: a toolbar lists bare ids, and their texts and icons are then looked up
 * through caption() and iconName(). Captions come from the menu rows first and from toolTips()
 * second, so mainMenu() feeds caption(), which feeds plainCaption(). Each table is a
 * function-local static, built on the first call that needs it and unchanged afterwards, so the
 * references handed out stay valid while the program runs.
 */
#include "shell/CommandTable.h"

#include "shell/ShellIds.h"
#include "resources/ResourceIds.h"
#include "shell/kit/StringTable.h"

#include <QHash>

using namespace ShellIds;

namespace {

// Short names with the values of MenuEntry's kinds, so that a row's int can be cast back to
// MenuEntry::Kind in mainMenu().
enum { P = CommandTable::MenuEntry::Popup, E = CommandTable::MenuEntry::End,
       I = CommandTable::MenuEntry::Item, S = CommandTable::MenuEntry::Separator };

// A menu row in plain form: two numbers and a pointer to a literal, so the array needs no QString
// until mainMenu() converts it.
struct RawEntry
{
    // Must be one of the four kinds above; mainMenu() casts it without a check.
    int kind;
    int id;
    // UTF-16 text ending in a zero, or null for a row without a caption.
    const char16_t* caption;
};

// The order of the rows is the order of the menu, and mainMenu() keeps it. The array takes its
// length from the included rows, so there is no count to adjust when one is added.
const RawEntry kMenu127[] = {
#include "resources/Menu127.inc"
};

// Tooltips of commands that have no item in menu 127.
const QHash<int, QString>& toolTips()
{
    // Only a fallback for caption(): a text given here for an id that also has a menu item is not
    // shown, because the menu is asked first. The texts may carry "&" and a closing "...", as menu
    // captions do; plainCaption() takes both out.
    static const QHash<int, QString> tips = {
        { ID_NEW_FILE, QStringLiteral("New File") },
        { ID_OPEN_PROJECT, QStringLiteral("Open project") },
        { ID_FILE_CLOSE, QStringLiteral("Close") },
        { ID_FILE_PRINT_PREVIEW, QStringLiteral("Print Preview") },
        { ID_ZOOM_IN, QStringLiteral("Zoom &In") },
        { ID_ZOOM_OUT, QStringLiteral("Zoom &Out") },
        { ID_ZOOM_RESTORE, QStringLiteral("&Restore Original Zoom Level") },
        { ID_RUN, QStringLiteral("Run") },
        { ID_DEBUG_RUN, QStringLiteral("Debug Run") },
        { ID_STOP_RUNNING, QStringLiteral("Terminate") },
        { ID_REMOTE_DEBUG, QStringLiteral("Run to Cursor") }, // 16263 (its id keeps an older name)
        { ID_DEBUG_PROFILES, QStringLiteral("Profiles...") },
        { ID_SHOW_PROJECT_MANAGER, QStringLiteral("Project Manager") },
        { ID_SHOW_OUTLINE, QStringLiteral("Outline") },
        { ID_SHOW_PACKAGE_VIEW, QStringLiteral("Package View") },
        { ID_FULL_SCREEN_TOGGLE, QStringLiteral("Full Screen Mode") },
        { ID_DEBUG_RUN_NO_MENU, QStringLiteral("Debug Run") },
        // the editor frame's toolbar
        { ID_SEARCH_NEXT, QStringLiteral("Search Next") },
        { ID_SEARCH_PREVIOUS, QStringLiteral("Search Previous") },
        { ID_QUICK_MATCH_CASE, QStringLiteral("Match Case") },
        { ID_QUICK_WRAP_FILE, QStringLiteral("Wrap File") },
        { ID_INCREMENTAL_SEARCH, QStringLiteral("Incremental Search") },
        { ID_NAVIGATE_BACK, QStringLiteral("Back") },
        { ID_NAVIGATE_FORWARD, QStringLiteral("Forward") },
        { ID_COMMENT_SELECTION, QStringLiteral("Comment") },
        { ID_UNCOMMENT_SELECTION, QStringLiteral("Uncomment") },
        { ID_COLLAPSE_ALL_COMMENTS, QStringLiteral("Collapse All Comment") },
        { ID_EXPAND_ALL_COMMENTS, QStringLiteral("Expand All Comment") },
        { ID_TOGGLE_BREAKPOINT, QStringLiteral("Toggle Breakpoint") },
        { EditorIds::ID_GOTO_LINE, QStringLiteral("Go To Line") },
        { EditorIds::ID_TOGGLE_BOOKMARK, QStringLiteral("Toggle Bookmark") },
        // the editor's own commands of the key table and its text menu
        { EditorIds::ID_SNIPPET_COMPLETION, QStringLiteral("Snippet Completion") },
        { EditorIds::ID_SNIPPET_SUGGESTION, QStringLiteral("Snippet Suggestion") },
        { EditorIds::ID_TEXT_COPY, QStringLiteral("Copy") },
        { EditorIds::ID_TEXT_CUT, QStringLiteral("Cut") },
        { EditorIds::ID_TEXT_PASTE, QStringLiteral("Paste") },
    };
    return tips;
}

} // namespace

const QList<CommandTable::MenuEntry>& CommandTable::mainMenu()
{
    // The lambda runs once, on the first call; later calls return the same list without converting
    // the rows again.
    static const QList<MenuEntry> menu = [] {
        QList<MenuEntry> m;
        // QString::fromUtf16() reads up to the closing zero and copies the text. A null caption is
        // tested first and becomes an empty string. Rows of every kind are taken over, so the
        // Popup and End rows stay in their places around the items.
        for (const RawEntry& r : kMenu127)
            m.append(MenuEntry{ MenuEntry::Kind(r.kind), r.id, r.caption ? QString::fromUtf16(r.caption) : QString() });
        return m;
    }();
    return menu;
}

// Each bar is its id, its title and its command ids in the order listed. The ids carry no text or
// icon of their own, so a command added here also needs a caption in the menu or in toolTips(),
// and a name in iconName().
const QList<CommandTable::Toolbar>& CommandTable::toolbars()
{
    // The 0 in the File bar divides the print commands from the clipboard ones. Code that walks a
    // list has to expect it in place of a command id.
    static const QList<Toolbar> bars = {
        { ToolbarIds::File, QStringLiteral("File"),
          { ID_NEW_FILE, ID_OPEN_FILES, ID_SAVE, ID_SAVE_ALL, ID_FILE_CLOSE, ID_CLOSE_ALL, ID_FILE_PRINT,
            ID_FILE_PRINT_PREVIEW, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE } },
        { ToolbarIds::View, QStringLiteral("View"),
          { ID_VIEW_ALWAYS_ON_TOP, ID_VIEW_FULL_SCREEN, ID_ZOOM_IN, ID_ZOOM_OUT, ID_ZOOM_RESTORE, ID_VIEW_CURRENT_LINE,
            ID_VIEW_LINE_NUMBERS, ID_VIEW_LINE_BREAKS, ID_VIEW_TABS_AND_SPACES, ID_VIEW_INDENT_GUIDE,
            ID_VIEW_OCCURRENCES } },
        { ToolbarIds::Build, QStringLiteral("Build"), { ID_BUILD_PROJECT, ID_REBUILD_PROJECT, ID_CANCEL_BUILD } },
        { ToolbarIds::Debug, QStringLiteral("Debug"),
          { ID_RUN_EXECUTE, ID_DEBUG_EXECUTE, ID_RUN, ID_DEBUG_RUN, ID_DEBUG_SUSPEND, ID_STOP_RUNNING, ID_REMOTE_DEBUG,
            ID_STEP_OVER, ID_STEP_INTO, ID_STEP_OUT, ID_EXECUTE_ANT, ID_STOP_ANT } },
    };
    return bars;
}

// Looks an id up in the menu items, then in toolTips(); an id known to neither gives an empty
// string. The text comes back raw, with its "&" marks and dots.
QString CommandTable::caption(int id)
{
    static const QHash<int, QString> captions = [] {
        QHash<int, QString> c;
        // Rows of other kinds are left out, so the id of a popup or separator cannot pass for a
        // command's. When an id occurs in several items the first one in menu order counts;
        // without the contains() test, insert() would replace it with the last.
        for (const MenuEntry& e : mainMenu())
            if (e.kind == MenuEntry::Item && !c.contains(e.id))
                c.insert(e.id, e.caption);
        return c;
    }();
    // The search asks whether the id is present, not whether its text is empty: a menu item with
    // an empty caption gives that empty caption and does not fall through to the tooltips.
    auto it = captions.constFind(id);
    if (it != captions.constEnd())
        return *it;
    return toolTips().value(id);
}

// The caption for places that show no mnemonic: "Zoom &In" becomes "Zoom In" and "Profiles..."
// becomes "Profiles".
QString CommandTable::plainCaption(int id)
{
    QString c = caption(id);
    // Every "&" goes, so a doubled "&&" disappears as a whole and leaves no literal ampersand.
    c.remove(QLatin1Char('&'));
    // Three separate dots at the very end are meant; dots inside the text and the single ellipsis
    // character stay.
    if (c.endsWith(QLatin1String("...")))
        c.chop(3);
    return c;
}

// Pairs of a command id and the string-table id of its text, in display order. Unlike the tables
// above it holds no texts, so the caller has to load them by the second number. The pair of zeros
// parts the class and interface entries from the plain files and names neither a command nor a
// string.
const QList<QPair<int, int>>& CommandTable::newFileDropDown()
{
    static const QList<QPair<int, int>> items = { { ID_NEW_CLASS, StringIds::NewClass },
                                                  { ID_NEW_INTERFACE, StringIds::NewInterface },
                                                  { 0, 0 },
                                                  { ID_NEW_JAVA, StringIds::NewJavaSource },
                                                  { ID_NEW_TEXT, StringIds::NewTextDocument },
                                                  { ID_NEW_HTML, StringIds::NewHtmlFile } };
    return items;
}

QString CommandTable::iconName(int id)
{
    // Names of the freedesktop icon theme, one distinct icon for every toolbar command.
    static const QHash<int, QString> names = {
        // File
        { ID_NEW_FILE, QStringLiteral("document-new") },
        { ID_NEW_FILE_MENU, QStringLiteral("tab-new") },
        { ID_NEW_PROJECT, QStringLiteral("folder-new") },
        { ID_OPEN_FILES, QStringLiteral("document-open") },
        { ID_OPEN_PROJECT, QStringLiteral("folder-open") },
        { ID_SAVE, QStringLiteral("document-save") },
        { ID_SAVE_AS, QStringLiteral("document-save-as") },
        { ID_SAVE_ALL, QStringLiteral("media-floppy") },
        { ID_FILE_CLOSE, QStringLiteral("window-close") },
        { ID_CLOSE_ALL, QStringLiteral("edit-clear-all") },
        { ID_FILE_PRINT, QStringLiteral("document-print") },
        { ID_FILE_PRINT_PREVIEW, QStringLiteral("document-print-preview") },
        { ID_EDIT_CUT, QStringLiteral("edit-cut") },
        { ID_EDIT_COPY, QStringLiteral("edit-copy") },
        { ID_EDIT_PASTE, QStringLiteral("edit-paste") },
        { ID_EDIT_SELECT_ALL, QStringLiteral("edit-select-all") },
        { ID_EDIT_UNDO, QStringLiteral("edit-undo") },
        { ID_EDIT_REDO, QStringLiteral("edit-redo") },
        { ID_EDIT_FIND, QStringLiteral("edit-find") },
        { ID_EDIT_REPLACE, QStringLiteral("edit-find-replace") },
        { ID_NAVIGATE_BACK, QStringLiteral("go-previous") },
        { ID_NAVIGATE_FORWARD, QStringLiteral("go-next") },
        { ID_SEARCH_NEXT, QStringLiteral("go-down") },
        { ID_SEARCH_PREVIOUS, QStringLiteral("go-up") },
        // the editor frame's own buttons
        { ID_TOGGLE_BREAKPOINT, QStringLiteral("media-record") },
        { EditorIds::ID_TOGGLE_BOOKMARK, QStringLiteral("bookmark-new") },
        { EditorIds::ID_GOTO_LINE, QStringLiteral("go-bottom") },
        { EditorIds::ID_EDIT_DECREASE_INDENT, QStringLiteral("format-indent-less") },
        { EditorIds::ID_EDIT_INCREASE_INDENT, QStringLiteral("format-text-direction-ltr") },
        { EditorIds::ID_EDIT_ANCHOR_MODE, QStringLiteral("edit-select") },
        { EditorIds::ID_EDIT_UPPERCASE, QStringLiteral("format-text-bold") },
        { EditorIds::ID_EDIT_LOWERCASE, QStringLiteral("format-text-italic") },
        { EditorIds::ID_EDIT_CAPITALIZE, QStringLiteral("format-text-underline") },
        { EditorIds::ID_EDIT_INVERT_CASE, QStringLiteral("object-flip-vertical") },
        { EditorIds::ID_EDIT_REINDENT, QStringLiteral("view-wrapped") },
        // View
        { ID_VIEW_ALWAYS_ON_TOP, QStringLiteral("go-top") },
        { ID_VIEW_FULL_SCREEN, QStringLiteral("view-fullscreen") },
        { ID_ZOOM_IN, QStringLiteral("zoom-in") },
        { ID_ZOOM_OUT, QStringLiteral("zoom-out") },
        { ID_ZOOM_RESTORE, QStringLiteral("zoom-original") },
        { ID_VIEW_CURRENT_LINE, QStringLiteral("format-justify-fill") },
        { ID_VIEW_LINE_NUMBERS, QStringLiteral("format-justify-right") },
        { ID_VIEW_LINE_BREAKS, QStringLiteral("format-justify-left") },
        { ID_VIEW_TABS_AND_SPACES, QStringLiteral("insert-text") },
        { ID_VIEW_INDENT_GUIDE, QStringLiteral("format-indent-more") },
        { ID_VIEW_OCCURRENCES, QStringLiteral("mark-location") },
        // Build
        { ID_BUILD_PROJECT, QStringLiteral("applications-engineering") },
        { ID_REBUILD_PROJECT, QStringLiteral("view-refresh") },
        { ID_CANCEL_BUILD, QStringLiteral("process-stop") },
        // Debug
        { ID_RUN_EXECUTE, QStringLiteral("media-playback-start") },
        { ID_DEBUG_EXECUTE, QStringLiteral("media-seek-forward") },
        { ID_RUN, QStringLiteral("go-next") },
        { ID_DEBUG_RUN, QStringLiteral("media-skip-forward") },
        { ID_DEBUG_SUSPEND, QStringLiteral("media-playback-pause") },
        { ID_STOP_RUNNING, QStringLiteral("media-playback-stop") },
        { ID_REMOTE_DEBUG, QStringLiteral("go-last") },
        { ID_STEP_OVER, QStringLiteral("go-jump") },
        { ID_STEP_INTO, QStringLiteral("go-down") },
        { ID_STEP_OUT, QStringLiteral("go-up") },
        { ID_EXECUTE_ANT, QStringLiteral("system-run") },
        { ID_STOP_ANT, QStringLiteral("call-stop") },
        // Help, exit
        { ID_HELP_CONTENTS, QStringLiteral("help-contents") },
        { ID_APP_ABOUT, QStringLiteral("help-about") },
        { ID_APP_EXIT, QStringLiteral("application-exit") },
    };
    // Gives just the theme name, such as "document-save" for ID_SAVE; loading the icon is up to
    // the caller. An id without an entry gives an empty string, so callers need to cope with a
    // command that has no icon.
    return names.value(id);
}
