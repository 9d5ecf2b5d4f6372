#pragma once

// Ids of the main frame's panes, status-bar panes and the commands the shell itself
// handles. Stored shortcut tables and layout files refer to them: keep them stable.
namespace ShellIds {

// Docking panes, in the order of the pane icon strip.
inline constexpr int PaneProjectManager = 16856;
inline constexpr int PaneOutline = 16846;
inline constexpr int PanePackageView = 16826;
inline constexpr int PaneOutputs = 16832;
inline constexpr int PaneSearch = 16858;
inline constexpr int PaneBookmarks = 36089;
inline constexpr int PaneBreakpoints = 16827;
inline constexpr int PaneLocals = 16859;
inline constexpr int PaneCallStack = 16825;
inline constexpr int PaneProperties = 136;
inline constexpr int PaneError = 16833;
inline constexpr int PaneWatch = 16828;
inline constexpr int PaneRefactorPreview = 16945;

inline constexpr int PaneIdStrip[13] = { 16856, 16846, 16826, 16832, 16858, 36089, 16827,
                                         16859, 16825, 136, 16833, 16828, 16945 };

// Status-bar panes, in order (0 is the stretched message pane).
inline constexpr int StatusPanes[11] = { 0, 16202, 16303, 35053, 35043, 35042, 35046, 35045, 59140, 59137, 35044 };
inline constexpr int StatusDebugger = 16202;
inline constexpr int StatusProgress = 16303;
inline constexpr int StatusZoom = 35042;

// Timer of the main frame.
inline constexpr int MainTimerId = 99000;
inline constexpr int MainTimerPeriodMs = 5000;

// Commands.
enum Command : int {
    ID_FILE_CLOSE = 57602,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,

    ID_NEW_PROJECT = 16061,
    ID_NEW_FILE_MENU = 16223,
    ID_NEW_FILE = 16215,
    ID_OPEN_FILES = 16240,
    ID_OPEN_PROJECT = 16062,
    ID_CLOSE_ALL = 16063,
    ID_SAVE = 16059,
    ID_SAVE_AS = 16058,
    ID_SAVE_ALL = 16044,
    ID_NEW_CLASS = 16099,
    ID_NEW_INTERFACE = 16100,
    ID_OPENED_DOC_FIRST = 16031,
    ID_OPENED_DOC_LAST = 16040,
    ID_NEW_JAVA = 16220,
    ID_NEW_TEXT = 16221,
    ID_NEW_HTML = 16242,

    ID_VIEW_PROJECT_MANAGER = 16130,
    ID_VIEW_OUTLINE = 16747,
    ID_VIEW_PACKAGE_VIEW = 16177,
    ID_VIEW_OUTPUTS = 16298,
    ID_VIEW_ERROR = 16131,
    ID_VIEW_SEARCH = 16115,
    ID_VIEW_REFACTOR_PREVIEW = 40093,
    ID_VIEW_LOCALS = 16128,
    ID_VIEW_WATCH = 16876,
    ID_VIEW_CALL_STACK = 16148,
    ID_VIEW_BREAKPOINTS = 16197,
    ID_VIEW_BOOKMARKS = 16196,
    ID_VIEW_PROPERTIES = 16027,
    ID_SHOW_PROJECT_MANAGER = 16265,
    ID_SHOW_OUTLINE = 16266,
    ID_SHOW_PACKAGE_VIEW = 16267,

    ID_TOOLBAR_FILE = 40018,
    ID_TOOLBAR_VIEW = 40017,
    ID_TOOLBAR_BUILD = 40019,
    ID_TOOLBAR_DEBUG = 40020,
    ID_CUSTOMIZE = 35001,

    ID_BUILD_PROJECT = 16021,
    ID_CLEAN_PROJECT = 16185,
    ID_REBUILD_PROJECT = 16193,
    ID_COMPILE_FILE = 16022,
    ID_CANCEL_BUILD = 16234,

    ID_RUN = 16092,
    ID_RUN_EXECUTE = 16126,
    ID_DEBUG_RUN = 16001,
    ID_DEBUG_EXECUTE = 16108,
    ID_DEBUG_RUN_NO_MENU = 16147,
    ID_DISCONNECT = 16156,
    ID_REMOTE_PROFILES = 16139,
    ID_RUN_PROFILES = 16107,
    ID_RUN_PROFILES_LIST = 16118,
    ID_DEBUG_PROFILES = 16138,
    ID_JDK_PROFILES = 16029,
    ID_SERVER_MONITOR = 16734,
    ID_CONFIGURATION = 16026,

    ID_EXECUTE_LAST_BUILD = 16307,
    ID_TERMINATE = 16144,
    ID_STOP_RUNNING = 16233,
    ID_EXECUTE_ANT = 16295,
    ID_STOP_ANT = 16291,

    ID_RESET_TOOLBARS = 16903,
    ID_DEFAULT_PANE_LAYOUT = 16192,
    ID_HIDE_ALL_PANES = 16174,

    ID_LANGUAGE_FIRST = 28416,
    ID_LANGUAGE_LAST = 28671,
    ID_RECENT_PROJECT_FIRST = 36115,
    ID_RECENT_PROJECT_LAST = 36130,
    ID_RECENT_FILE_FIRST = 36131,
    ID_RECENT_FILE_LAST = 36146,
    ID_RUN_PROFILE_FIRST = 12000,
    ID_RUN_PROFILE_LAST = 12999,
    ID_DEBUG_PROFILE_FIRST = 13000,
    ID_DEBUG_PROFILE_LAST = 13999,
    ID_REMOTE_PROFILE_FIRST = 14000,
    ID_REMOTE_PROFILE_LAST = 14999,
};

// Status-bar indicators that the frame updates itself when no editor does.
inline constexpr int EditorIndicators[7] = { 35045, 35043, 35046, 59140, 35042, 35044, 35053 };

} // namespace ShellIds
