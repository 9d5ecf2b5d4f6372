#pragma once

// Numbers of the edit control's added messages, notifications, label kinds and styles.
// Several of them mean other things inside Scintilla 3.10 (2538, 4012, lexer 89), so the
// control answers them itself before anything reaches Scintilla.
namespace EditMsg {

// Messages to the control.
constexpr unsigned int SCI_AUTOCSETHEIGHT = 2062;
constexpr unsigned int SCI_VCEND = 2472;
constexpr unsigned int SCI_GETLABELPOS = 2521;
constexpr unsigned int SCI_SETLABELPOS = 2522;
constexpr unsigned int SCI_GETLINEKEYVALUE = 2523;
constexpr unsigned int SCI_SETLINEKEYVALUE = 2524;
constexpr unsigned int SCI_SETFOLDLABELMODE = 2525;
constexpr unsigned int SCI_SETFOLDLABELTEXT = 2526;
constexpr unsigned int SCI_GETLABELKIND = 2527;
constexpr unsigned int SCI_SETLABELKIND = 2528;
constexpr unsigned int SCI_GETFOLDLABELMODE = 2529;
constexpr unsigned int SCI_BRACEENCLOSINGBACK = 2530;
constexpr unsigned int SCI_BRACEENCLOSINGFORWARD = 2531;
constexpr unsigned int SCI_BRACEENCLOSINGBACKSTRICT = 2532;
constexpr unsigned int SCI_BRACEENCLOSINGFORWARDSTRICT = 2533;
constexpr unsigned int SCI_TAGHIGHLIGHT = 2534;
constexpr unsigned int SCI_TAGHIGHLIGHT2 = 2535;
constexpr unsigned int SCI_GETBRACEHIGHLIGHTSTYLE = 2536;
constexpr unsigned int SCI_TAGBADLIGHT = 2537;
constexpr unsigned int SCI_SETHOTSPOTHOVER = 2538;
constexpr unsigned int SCI_UNUSED_2539 = 2539;
constexpr unsigned int SCI_SETANCHORMODE = 2540;
constexpr unsigned int SCI_EXPORTRTF = 2541;
constexpr unsigned int SCI_EXPORTHTML = 2542;
constexpr unsigned int SCI_EXPORTXML = 2543;
constexpr unsigned int SCI_STYLESETEXPORTED = 2544;
constexpr unsigned int SCI_COPYRTF = 2545;
constexpr unsigned int SCI_AUTOCSETSELECTNEAREST = 2546;
constexpr unsigned int SCI_AUTOCGETSELECTNEAREST = 2547;
constexpr unsigned int SCI_SETPARENTSCROLLBARS = 2600;
constexpr unsigned int SCI_SETOWNSDOCUMENT = 4012;
// The name the other subsystems use for 4012.
constexpr unsigned int SCI_SETRELEASEDOCUMENT = SCI_SETOWNSDOCUMENT;

// Messages the control sends to its parent (as Qt signals).
constexpr int SCPM_GETSCROLLINFO = 2700;
constexpr int SCPM_SETSCROLLINFO = 2701;
constexpr int SCROLLBAR_VERTICAL = 0x8000;
constexpr int SCROLLBAR_HORIZONTAL = 0x4000;

// Notifications (as Qt signals).
constexpr int SCN_AUTOCLISTRESIZED = 2061;
constexpr int SCN_FOLDHOVER = 2063;
constexpr int SCN_MOUSEDOWN = 2529;

// Lexer ids of the control's own modules.
constexpr int SCLEX_PHP = 30;
constexpr int SCLEX_JAVA = 89;
constexpr int SCLEX_JS = 90;
constexpr int SCLEX_JSP = 91;
// Stock lexers that get the label pass.
constexpr int SCLEX_CPP = 3;
constexpr int SCLEX_HTML = 4;
constexpr int SCLEX_XML = 5;

// Marker symbols the control draws itself.
constexpr int SC_MARK_LEFTRECT = 27;
constexpr int SC_MARK_BOXPLUSCONNECTEDBELOW = 28;
constexpr int SC_MARK_BOXPLUSCONNECTEDABOVE = 29;
// Fold-margin markers set on collapsed headers.
constexpr int MARKER_FOLDEND_BASE = 24;
constexpr int MARKER_FOLD_INNER = 22;
// Mask of the fold margins.
constexpr unsigned int FOLD_MARGIN_MASK = 0xFF400000u;

// Fold-label kinds (also the styles the labels are drawn in) and tag-highlight styles.
constexpr int FOLDLABEL_DEFAULT = 39;
constexpr int FOLDLABEL_COMMENT = 129;
constexpr int FOLDLABEL_DOCCOMMENT = 130;
constexpr int FOLDLABEL_IMPORTS = 131;
constexpr int FOLDLABEL_CLASS = 132;
constexpr int FOLDLABEL_METHOD = 133;
constexpr int FOLDLABEL_EXTRA1 = 137;
constexpr int FOLDLABEL_EXTRA2 = 138;
constexpr int STYLE_TAGLIGHT = 134;
constexpr int STYLE_TAGBAD = 135;

// Fold levels.
constexpr int FOLD_BASE = 0x400;
constexpr int FOLD_WHITE = 0x1000;
constexpr int FOLD_HEADER = 0x2000;
constexpr int FOLD_NUMBER_MASK = 0x0FFF;

// Indicator of the mark-all search marks, cleared by the exports.
constexpr int INDICATOR_OCCURRENCES = 8;

} // namespace EditMsg

namespace EditMsg {
// Indicators that draw the tag highlight: the text colour and the background of the style.
constexpr int INDICATOR_TAG_FORE = 30;
constexpr int INDICATOR_TAG_BACK = 31;
constexpr int STYLE_BRACELIGHT = 34;
constexpr int STYLE_BRACEBAD = 35;
// The markup lexers' tag style: the only style the first tag range highlights.
constexpr int STYLE_TAG = 1;
} // namespace EditMsg

// The filter of the enclosing-bracket messages (their lParam): true when a bracket of the style
// (masked with the lexer's style bits) is to be ignored.
using BraceStyleFilter = bool (*)(int style);
