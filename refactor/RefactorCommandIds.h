#pragma once

// The commands of the Refactor menu (the Java view's Refactor pop-up forwards the first five
// to the main window).
namespace RefactorCommandIds {

enum Command : int {
    ID_REFACTOR_RENAME = 40092,
    ID_REFACTOR_CHANGE_SIGNATURE = 16923,
    ID_REFACTOR_EXTRACT_METHOD = 16979,
    ID_REFACTOR_EXTRACT_INTERFACE = 16969,
    ID_REFACTOR_EXTRACT_SUPERCLASS = 16973,
    ID_REFACTOR_APPLY = 40104,
    ID_REFACTOR_UNDO = 40096,
};

} // namespace RefactorCommandIds
