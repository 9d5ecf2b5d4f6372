#pragma once

class CScintillaCtrl;

// The tips of an edit control and the menus opened over its text: a tip showing when a menu
// opens goes, and no tip shows while a menu is up.
class TipWindows
{
public:
    // Takes the control's tips off the screen: a menu opens over the text.
    static void hide(CScintillaCtrl& control);
    // True while a menu is up; a tip asked for then (by a rest of the mouse before the menu
    // opened) is dropped.
    static bool menuIsUp();
};
