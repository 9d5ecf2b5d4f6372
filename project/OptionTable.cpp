/*
 * Describes each stored setting once, as a row that ties a settings field to its XML element and
 * attribute, its reading rule, its initial value and, where it has one, its place in the options
 * dialog. Reading, writing, resetting and the dialog queries all walk this one table. The table is
 * built on first use and not changed afterwards, so pointers to rows can be handed out freely. A
 * load needs setInitialValues first, because several reading rules leave a field as it was when
 * the file says nothing; readOptions and readExitSections then overwrite what the file does hold.
 */
#include "project/OptionTable.h"

#include "foundation/TextFiles.h"
#include "foundation/PortNumber.h"
#include "platform/AppFolders.h"
#include "project/AdmXml.h"
#include "project/PortField.h"
#include "project/ProjectFileFrame.h"

#include <QDir>

#include <tinyxml.h>

#include <algorithm>
#include <cctype>

namespace {

using S = CGlobalSetting;
using R = OptionRead;
using K = OptionKind;
using Sec = OptionSection;

// Each of these helpers fills one member pointer of an OptionField. OptionRow::get and
// OptionRow::set use the first one that is not null, so a field must carry exactly one.
OptionField flagField(bool S::* f) { OptionField r; r.flag = f; return r; }
OptionField numberField(int S::* f) { OptionField r; r.number = f; return r; }
OptionField colourField(AdmColor S::* f) { OptionField r; r.colour = f; return r; }
OptionField textField(QString S::* f) { OptionField r; r.text = f; return r; }
// Points into the nested tabAndIndent struct, whose members are all int here, even those read as
// flags such as useSpace.
OptionField tabField(int S::TabAndIndent::* f) { OptionField r; r.tab = f; return r; }
OptionField placementField(int S::WindowPlacement::* f) { OptionField r; r.placement = f; return r; }

// A value holds a number and a text side by side; numbers, flags and colours use the first, paths
// the second, and the unused half stays 0 or empty.
OptionValue num(int n) { return OptionValue{n, QString()}; }
OptionValue text(const char* t) { return OptionValue{0, QString::fromUtf8(t)}; }

// A row kept in the file only.
OptionRow stored(Sec section, const char* element, const char* attribute, R read, OptionField field, OptionValue initial,
                 OptionWrite write = OptionWrite::Plain)
{
    // The braces fill the row by position, so this order must match the member order of OptionRow.
    OptionRow r{section, element, attribute, read, field, write, initial};
    // Restoring defaults gives the initial value unless restoreTo or restoreRule, applied around
    // this call, says otherwise.
    r.restore = initial;
    return r;
}

// A row that a page of the options dialog shows.
OptionRow item(OptionRow r, int page, int category, int position, K kind, const char* caption, const char* description)
{
    // The page number is what brings a row into pageItems. A row built by stored alone is read and
    // written but not shown there.
    r.page = page;
    // The category counts the entries of the same page in Categories from 0, and the position
    // orders the rows within that category. For page 6, category 1 is "Addition Parameter".
    r.category = category;
    r.position = position;
    r.kind = kind;
    r.caption = caption;
    r.description = description;
    return r;
}
OptionRow spin(OptionRow r, int minimum, int maximum)
{
    // These limits bind more than the dialog: withinLimits also applies them to numbers read from
    // the file.
    r.minimum = minimum;
    r.maximum = maximum;
    return r;
}
OptionRow choices(OptionRow r, std::span<const OptionChoice> pairs)
{
    // Only a view of the array is kept, so the array must outlive the table. The constant arrays
    // below last for the whole run.
    r.choices = pairs;
    return r;
}
OptionRow restoreTo(OptionRow r, OptionValue v)
{
    // Changes only what a restore gives; a fresh settings object still starts from the initial
    // value.
    r.restore = v;
    return r;
}
OptionRow restoreRule(OptionRow r, OptionRestore rule)
{
    // For a restore that a fixed value can't express, such as keeping the current value or asking
    // for a folder at the time of the restore.
    r.restoreRule = rule;
    return r;
}

// In these lists the number is what the settings file stores and the text is what the user sees.
// Changing a number changes the meaning of files already saved; changing the order of entries
// changes only how they are listed.
const OptionChoice CommandBarThemes[] = {{"Office 2000 Theme", 0}, {"Office XP Theme", 1}, {"Office 2003 Theme", 2},
                                         {"Naive Windows XP", 3}, {"Whidbey", 4}};
const OptionChoice PopupStyles[] = {{"Windows default", 0}, {"Random", 1}, {"Unfold top to bottom", 2},
                                    {"Slide in from left", 3}, {"Fade-in", 4}, {"No animation", 5}};
// Number 5 stands twice in this list. choiceText searches from the front, so a stored 5 is given
// the text of the earlier entry.
const OptionChoice DockingThemes[] = {{"Default", 0}, {"Visual Studio .NET", 1}, {"Office 2003", 2}, {"XP Theme", 3},
                                      {"Visual Studio 6", 4}, {"Visual Studio", 5}, {"Visio", 5}, {"Whidbey", 6},
                                      {"Shortcut Bar 2003", 7}, {"Explorer", 8}, {"Visual Studio 2005", 9}, {"Office 2007", 10}};
const OptionChoice TabThemes[] = {{"Office 2000", 0}, {"Office 2000 Selected", 1}, {"Office 2000 Flat", 2}, {"Office 2003", 3},
                                  {"State Button", 4}, {"Visual Studio", 5}, {"Flat", 6}, {"Excel", 7}, {"Visio", 8},
                                  {"Visual Studio 2005", 9}};
// The listed order differs from the numbers here: the second entry stores 2 and the third stores
// 1. Use the number, not the index in the list, as the setting's value.
const OptionChoice EolModes[] = {{"Dos(CR+LF)", 0}, {"Unix(LF)", 2}, {"Mac(CR)", 1}};
const OptionChoice NewDocPositions[] = {{"Left most", 1}, {"Next to Active", 2}, {"Right most", 0}};
// The number is a step in this list, not a count of minutes: 3 means 5 minutes and 10 means 1
// hour. The initial value of both save intervals is 15, which is "Never".
const OptionChoice SaveIntervals[] = {{"1 minute", 0}, {"2 minutes", 1}, {"3 minutes", 2}, {"5 minutes", 3}, {"10 minutes", 4},
                                      {"15 minutes", 5}, {"20 minutes", 6}, {"25 minutes", 7}, {"30 minutes", 8},
                                      {"45 minutes", 9}, {"1 hour", 10}, {"2 hours", 11}, {"3 hours", 12}, {"4 hours", 13},
                                      {"5 hours", 14}, {"Never", 15}};

// The entries of one page must stay in the order of the category numbers used by the rows. Page 8
// has "General", "Blank Line" and "EOL Mode", which its rows call 0, 1 and 2; inserting an entry
// between them would need the rows renumbered.
const OptionCategory Categories[] = {
    {1, "General", "General Setting"},
    {2, "Menu", "Menu Setting"},
    {3, "Toolbar", "Toolbar Setting"},
    {4, "View", "Specify details on View."},
    {5, "General", "General Setting"},
    {6, "Run Target", "Ant Run target setting"},
    {6, "Addition Parameter", "Addition ant parameter setting"},
    {7, "Virtual Machine Connection", "Virtual Machine Connection Setting"},
    {7, "Web Server Connection", "Web Server Connection Setting"},
    {8, "General", "Format Setting"},
    {8, "Blank Line", "Editor general setting"},
    {8, "EOL Mode", "End-Of-Line mode setting"},
    {9, "Caret", "Caret Setting"},
    {10, "Folding", "Folding Setting"},
    {20, "General", "General Setting"},
    {21, "General", "General Workspace Setting"},
};

// Row order sets the order of attributes in the saved XML and of elements in pageElements. The
// dialog order comes from category and position instead, so rows may stand here in a different
// order than on their page.
std::vector<OptionRow> buildRows()
{
    const Sec O = Sec::Options;
    std::vector<OptionRow> t;
    auto add = [&t](OptionRow r) { t.push_back(std::move(r)); };

    // Appearance
    add(choices(item(stored(O, "appearanceGeneral", "commandbarTheme", R::Number, numberField(&S::commandbarTheme), num(2)), 1, 0, 0,
                     K::Choice, "Command Bar Theme", "Set command bar theme"), CommandBarThemes));
    add(item(stored(O, "appearanceGeneral", "disableLunaColors", R::Flag1, flagField(&S::disableLunaColors), num(1)), 1, 0, 1, K::Flag,
             "Disable Luna Colors",
             "Disable the luna (Blue, Olive and Green) colors for Office 2003 theme for Windows XP and later operating systems."));
    add(item(stored(O, "appearanceGeneral", "showSplashScreen", R::Flag1, flagField(&S::showSplashScreen), num(0)), 1, 0, 2, K::Flag,
             "Show Splash Screen", "Show splash screen during application startup."));
    add(item(stored(O, "appearanceGeneral", "showFullPath", R::Flag1, flagField(&S::showFullPath), num(0)), 1, 0, 3, K::Flag,
             "Show Full Path Caption", "Show absolute file path in caption."));
    add(choices(item(stored(O, "appearanceMenu", "popoupStyle", R::Number, numberField(&S::popoupStyle), num(4)), 2, 0, 0, K::Choice,
                     "Popup Style", "Specify default popup style of application main menu."), PopupStyles));
    add(item(stored(O, "appearanceToolbar", "iconAntimation", R::Flag1, flagField(&S::iconAntimation), num(1)), 3, 0, 0, K::Flag,
             "Icon Animation", "Enable animation on toolbar icon."));
    add(item(stored(O, "appearanceToolbar", "customizeToolbar", R::Flag1, flagField(&S::customizeToolbar), num(1)), 3, 0, 1, K::Flag,
             "Toolbar Customization", "Enable customization of tool bars"));
    add(item(stored(O, "appearanceView", "showPanesIcon", R::Flag1, flagField(&S::showPanesIcon), num(1)), 4, 0, 1, K::Flag,
             "Views Icon", "Show icon for Views."));
    add(item(stored(O, "appearanceView", "themedFloatingPanes", R::Flag1, flagField(&S::themedFloatingPanes), num(1)), 4, 0, 3,
             K::Flag, "Themed Floating Panes", "Enable themed floating views."));
    // Opacity above 255 or below 0 in the file is brought back to the nearest limit by
    // withinLimits, so a stored 300 becomes 255.
    add(spin(item(stored(O, "appearanceView", "transparentFloatingPanes", R::Number, numberField(&S::transparentFloatingPanes),
                         num(200)), 4, 0, 4, K::Spin, "Transparent Floating Panes",
                  "Specify opacity (0-255) of floating panes without focus."), 0, 255));
    add(item(stored(O, "appearanceView", "useVemtoDockingStyle", R::Flag1, flagField(&S::useVemtoDockingStyle), num(1)), 4, 0, 2,
             K::Flag, "Simplified Docking Panes", "Use simplified docking pane"));
    add(choices(item(stored(O, "appearanceView", "dockingTheme", R::Number, numberField(&S::dockingTheme), num(2)), 4, 0, 0, K::Choice,
                     "View Theme", ""), DockingThemes));
    // Flag1IfPresent keeps the initial value when the attribute is missing, while plain Flag1
    // turns the flag off. The choice matters for flags that start on, like this one: an element
    // without the attribute leaves it on.
    add(item(stored(O, "appearanceEditor", "showChildFrameToolbar", R::Flag1IfPresent, flagField(&S::showChildFrameToolbar), num(1)),
             5, 0, 2, K::Flag, "Child Frame Toolbar", "Show childframe toolbar."));
    add(item(stored(O, "appearanceEditor", "multilineTabBar", R::Flag1IfPresent, flagField(&S::multilineTabBar), num(0)), 5, 0, 1,
             K::Flag, "Multiline Tab Bar", "Enable multiline MDI tab bar."));
    add(choices(item(stored(O, "appearanceEditor", "tabtheme", R::Number, numberField(&S::tabtheme), num(9)), 5, 0, 0, K::Choice,
                     "Tab Bar Theme", "Set editor tab bar theme."), TabThemes));
    add(item(stored(O, "appearanceEditor", "titleIcon", R::Flag1IfPresent, flagField(&S::titleIcon), num(1)), 5, 0, 3, K::Flag,
             "Title Icon", "Show title icon."));
    add(item(stored(O, "appearanceEditor", "generalTabColor", R::Colour, colourField(&S::generalTabColor),
                    num(int(admRgb(100, 210, 150)))), 5, 0, 4, K::Colour, "General Tab Color", "Specify the color of tab."));

    // Ant and debugger
    add(item(stored(O, "Ant", "useDefaultAnt", R::Flag1IfPresent, flagField(&S::useDefaultAnt), num(1)), 6, 0, 0, K::Flag,
             "Use Default", "Use system default Ant"));
    // The path is written as an empty text while the default Ant is in use. Since TextIfPresent
    // accepts an empty attribute, loading such a file leaves antHome empty.
    add(item(stored(O, "Ant", "antHome", R::TextIfPresent, textField(&S::antHome), text(""), OptionWrite::EmptyWhenDefaultAnt), 6, 0,
             1, K::Path, "Ant Home", "Customize Ant homepath."));
    add(item(stored(O, "Ant", "quiet", R::Flag1IfPresent, flagField(&S::quiet), num(0)), 6, 1, 0, K::Flag, "-quiet",
             "Use parameter -quiet"));
    add(item(stored(O, "Ant", "verbose", R::Flag1IfPresent, flagField(&S::verbose), num(0)), 6, 1, 1, K::Flag, "-verbose",
             "Use parameter -verbose"));
    add(item(stored(O, "Ant", "keepgoing", R::Flag1IfPresent, flagField(&S::keepgoing), num(0)), 6, 1, 2, K::Flag, "-keep-going",
             "Use parameter -keep-going"));
    add(spin(item(stored(O, "Debugger", "initTimeout", R::Number, numberField(&S::initTimeout), num(3000)), 7, 0, 0, K::Spin,
                  "Initialization Timeout(ms)", ""), 0, 10000));
    add(spin(item(stored(O, "Debugger", "connTimeout", R::Number, numberField(&S::connTimeout), num(3000)), 7, 0, 1, K::Spin,
                  "Connection Timeout(ms)", ""), 0, 10000));
    // The Port rule goes through PortField::read with 6000 as the fallback it is given, and can
    // leave a notice for the user. The limits set here are not applied by that branch of readFrom.
    add(spin(item(stored(O, "Debugger", "port", R::Port, numberField(&S::port), num(6000)), 7, 0, 2, K::Number, "Port", ""),
             PortNumber::Lowest, PortNumber::Highest));
    add(spin(item(stored(O, "Debugger", "serverStartupTime", R::Number, numberField(&S::serverStartupTime), num(6000)), 7, 1, 0,
                  K::Spin, "Startup Timeout(ms)", ""), 0, 10000));

    // Editor
    add(spin(item(stored(O, "tab_and_indent", "tabWidth", R::Number, tabField(&S::TabAndIndent::tabWidth), num(4)), 8, 0, 0, K::Spin,
                  "Tab Width", "Set default number of spaces used for Tab block."), 0, 30));
    add(spin(item(stored(O, "tab_and_indent", "indentWidth", R::Number, tabField(&S::TabAndIndent::indentWidth), num(4)), 8, 0, 1,
                  K::Spin, "Indent Width", "Set default number of spaces used for Indent block."), 0, 30));
    // A flag kept in an int field: the reading rule yields just 0 or 1, and set stores that number
    // as it is.
    add(item(stored(O, "tab_and_indent", "useSpace", R::Flag1, tabField(&S::TabAndIndent::useSpace), num(0)), 8, 0, 2, K::Flag,
             "Insert Space instead of Tab",
             "Editor will replace TAB characters with spaces and the Tab Width specified above will determine the number of spaces to use."));
    add(item(stored(O, "tab_and_indent", "backspaceUnindent", R::Flag1, tabField(&S::TabAndIndent::backspaceUnindent), num(0)), 8, 0,
             8, K::Flag, "Smart Backspace",
             "Inside indentation white space, [BACKSPACE] is overridden to unindent rather than delete a character."));
    add(item(stored(O, "tab_and_indent", "smartHome", R::Flag1IfPresent, tabField(&S::TabAndIndent::smartHome), num(1)), 8, 0, 4,
             K::Flag, "Smart Home", "Move caret to the first non-blank character of the line or the start of line"));
    add(item(stored(O, "tab_and_indent", "smartIndent", R::Flag1IfPresent, tabField(&S::TabAndIndent::smartIndent), num(1)), 8, 0, 3,
             K::Flag, "Smart Indent",
             "The tab and backspace keys can be made to indent and unindent rather than insert a tab character or delete a character."));
    add(item(stored(O, "tab_and_indent", "smartEnd", R::Flag1IfPresent, tabField(&S::TabAndIndent::smartEnd), num(1)), 8, 0, 5,
             K::Flag, "Smart End", "Move caret to the last non-blank character of the line or the end of line"));
    add(item(stored(O, "tab_and_indent", "smartCopyCut", R::Flag1IfPresent, tabField(&S::TabAndIndent::smartCopyCut), num(1)), 8, 0,
             6, K::Flag, "Smart Copy and Cut", "Clip the current line if no selection is made."));
    add(item(stored(O, "tab_and_indent", "smartQuote", R::Flag1IfPresent, tabField(&S::TabAndIndent::smartQuote), num(1)), 8, 0, 7,
             K::Flag, "Smart Quote", "Close bracket automatically by inserting a closing pair."));
    // Stored in the tab_and_indent element, but the field lies directly in the settings, not in
    // the nested struct. Element name and field location are independent.
    add(item(stored(O, "tab_and_indent", "autoIndent", R::Flag1IfPresent, flagField(&S::autoIndent), num(1)), 8, 0, 9, K::Flag,
             "Auto Indentation", "Indent a new line automatically"));
    // Colours travel through the number half of OptionValue as an int and become HTML text only in
    // the file.
    add(item(stored(O, "tab_and_indent", "curlineHighlight", R::Colour, colourField(&S::curlineHighlight),
                    num(int(admRgb(110, 245, 170)))), 8, 0, 11, K::Colour, "Current Highlighter",
             "Customize current line highlighter color"));
    // The same field also has a row under System that is read but not written. This row is read
    // later, so its value wins whenever its attribute is present.
    add(item(stored(O, "tab_and_indent", "silentReload", R::Flag1IfPresent, flagField(&S::silentReload), num(0)), 8, 0, 10, K::Flag,
             "Auto Refresh", "Refresh document automatically when it is modified outside application."));
    // A new settings object starts with this off, yet restoring defaults turns it on.
    add(restoreTo(item(stored(O, "tab_and_indent", "selEOLFilled", R::Flag1IfPresent, flagField(&S::selEOLFilled), num(0)), 8, 0, 12,
                       K::Flag, "Selection Filling to End-of-Line", "Highlight full row when an end-of-line is selected."),
                  num(1)));
    add(item(stored(O, "tab_and_indent", "searchWordUnderCursor", R::Flag1IfPresent, flagField(&S::searchWordUnderCursor), num(1)), 8,
             0, 13, K::Flag, "Search Input Word Under Cursor",
             "Input the word under cursor directly when the search dialog is shown."));
    add(item(stored(O, "editorGeneral", "includeTabSpace", R::Flag1, flagField(&S::includeTabSpace), num(1)), 8, 1, 0, K::Flag,
             "Including Tab and Space", "Recognise as a blank line with only tabs and spaces."));
    add(spin(item(stored(O, "editorGeneral", "duplicateLineNum", R::Number, numberField(&S::duplicateLineNum), num(1)), 8, 1, 1,
                  K::Spin, "Redundant Line Number",
                  "Recognise as redundant line if the continuous blank line more than that number."), 1, 100));
    add(choices(item(stored(O, "editorGeneral", "defaultEOL", R::Number, numberField(&S::defaultEOL), num(2)), 8, 2, 0,
                     K::FixedChoice, "Default EOL", "Specify default End-of-Line mode of editing for this application."),
                EolModes));
    // Starts on, but restoring defaults turns it off.
    add(restoreTo(item(stored(O, "editorGeneral", "autoConvert", R::Flag1, flagField(&S::autoConvert), num(1)), 8, 2, 1, K::Flag,
                       "Auto-Conversion",
                       "Convert the inconsistent line endings according to the default setting, if multiple modes are found in a document."),
                  num(0)));
    // Starts at 1 pixel, while a restore gives 2. The limits 0 to 3 also hold for the file, so a
    // stored 7 is read as 3.
    add(restoreTo(spin(item(stored(O, "editorCaret", "caretWidth", R::Number, numberField(&S::caretWidth), num(1)), 9, 0, 0, K::Spin,
                            "Caret Width (pixels)", "Specify the width of caret. Valid range is 0-3 pixels."), 0, 3),
                  num(2)));
    add(spin(item(stored(O, "editorCaret", "caretBlinkingPeriod", R::Number, numberField(&S::caretBlinkingPeriod), num(500)), 9, 0, 1,
                  K::Spin, "Caret Blinking Period (ms)",
                  "Specify the caret blinking period. Setting the period to 0 stops the caret blinking"), 0, 1000));
    add(item(stored(O, "editorCaret", "caretColor", R::Colour, colourField(&S::caretColor), num(int(admRgb(0, 0, 0)))), 9, 0, 2,
             K::Colour, "Caret Color", "Specify the color of caret."));
    add(item(stored(O, "editorFolding", "foldMethods", R::Flag1IfPresent, flagField(&S::foldMethods), num(0)), 10, 0, 0, K::Flag,
             "Method", "Enable initial fold of methods"));
    add(item(stored(O, "editorFolding", "foldInnerClasses", R::Flag1IfPresent, flagField(&S::foldInnerClasses), num(0)), 10, 0, 1,
             K::Flag, "Inner Class", "Enable initial fold of inner classes"));
    add(item(stored(O, "editorFolding", "foldImports", R::Flag1IfPresent, flagField(&S::foldImports), num(0)), 10, 0, 2, K::Flag,
             "Import", "Enable initial fold of import statements"));
    add(item(stored(O, "editorFolding", "foldJavadocs", R::Flag1IfPresent, flagField(&S::foldJavadocs), num(0)), 10, 0, 3, K::Flag,
             "Javadoc", "Enable initial fold of Javadoc"));
    add(item(stored(O, "editorFolding", "foldComments", R::Flag1IfPresent, flagField(&S::foldComments), num(0)), 10, 0, 4, K::Flag,
             "Comment", "Enable initial fold of comment"));

    // System and workspace
    add(restoreRule(item(stored(O, "System", "defaultpath", R::Text, textField(&S::defaultpath), text(""), OptionWrite::DefaultPath),
                         20, 0, 0, K::Path, "Default Path", "Set default path."),
                    OptionRestore::DocumentsFolder));
    add(spin(item(stored(O, "System", "maxRecentWorkspace", R::Number, numberField(&S::maxRecentWorkspace), num(16)), 20, 0, 4, K::Spin,
                  "Recent Workspace Number", "Set max number of recent projects or workspaces."), 0, 16));
    add(spin(item(stored(O, "System", "maxRecentFile", R::Number, numberField(&S::maxRecentFile), num(16)), 20, 0, 3, K::Spin,
                  "Recent File Number", "Set max number of recent files."), 0, 16));
    add(choices(item(stored(O, "System", "newDocPos", R::Number, numberField(&S::newDocPos), num(2)), 20, 0, 2, K::Choice,
                     "New Document Position", "Set new document tab position"), NewDocPositions));
    // Reads the value from its other place in the file and never writes it back. NotWritten also
    // puts the row in the first pass of readOptions. With "1" here and no silentReload under
    // tab_and_indent, the setting is on; with "0" there, it is off.
    add(stored(O, "System", "silentReload", R::Flag1, flagField(&S::silentReload), num(0), OptionWrite::NotWritten));
    // Shown on page 20 with the System options but kept in a section of its own, so
    // pageElements(20) does not name it. It is read by readExitSections and written by
    // startupPageToXml.
    add(item(stored(Sec::StartupPage, "startupPage", "show", R::Flag1, flagField(&S::startupPage), num(1)), 20, 0, 1, K::Flag,
             "Startup Page", "Tick this checkbox to show Startup Page by default."));
    // NumberFlag takes a leading number other than 0 as on, so "2" counts as on. A missing
    // attribute or one without a number keeps the current value.
    add(item(stored(O, "Workspace", "promptForBuild", R::NumberFlag, flagField(&S::promptForBuild), num(1)), 21, 0, 1, K::Flag,
             "Prompt for Build", "Prompt user for confirmation while build."));
    add(item(stored(O, "Workspace", "saveBeforeExit", R::NumberFlag, flagField(&S::saveBeforeExit), num(0)), 21, 0, 0, K::Flag,
             "Save before Exit", "Save modified before exit without prompt"));
    add(item(stored(O, "Workspace", "showExternalFiles", R::NumberFlag, flagField(&S::showExternalFiles), num(1)), 21, 0, 3, K::Flag,
             "Show External Files", "Show External files in Project-Manager pane"));
    add(choices(item(stored(O, "Workspace", "saveWorkspaceInterval", R::Number, numberField(&S::saveWorkspaceInterval), num(15)), 21, 0,
                     5, K::Choice, "Save Workspace Interval", "Save modified workspace automatically in certain time interval"),
                SaveIntervals));
    add(choices(item(stored(O, "Workspace", "saveDocumentInterval", R::Number, numberField(&S::saveDocumentInterval), num(15)), 21, 0,
                     6, K::Choice, "Save Document Interval", "Save modified documents automatically in certain time interval"),
                SaveIntervals));
    add(item(stored(O, "Workspace", "loadLastOpenFiles", R::NumberFlag, flagField(&S::loadLastOpenFiles), num(1)), 21, 0, 4, K::Flag,
             "Remember Open Documents", "Remember current open documents to show in next startup."));
    // Restoring defaults leaves this option as the user has it; its initial value serves new
    // settings only.
    add(restoreRule(item(stored(O, "Workspace", "showCompatibleFiles", R::NumberFlag, flagField(&S::showCompatibleFiles), num(1)), 21,
                         0, 2, K::Flag, "Show Compatible Files Only", "Show Quendrail compatible files only."),
                    OptionRestore::Keep));

    // Exit sections
    add(stored(Sec::View, "view", "showTabsAndSpace", R::Flag1, flagField(&S::showTabsAndSpace), num(0)));
    add(stored(Sec::View, "view", "showLineBreak", R::Flag1, flagField(&S::showLineBreak), num(0)));
    // Flag0 is on unless the attribute is exactly "0", so a view element without this attribute
    // shows line numbers.
    add(stored(Sec::View, "view", "showLineNumber", R::Flag0, flagField(&S::showLineNumber), num(1)));
    add(stored(Sec::View, "view", "showOccurrenceMarker", R::Flag1, flagField(&S::showOccurrenceMarker), num(0)));
    // The initial 1 holds only if the view element is missing. If the element is there without
    // this attribute, Flag1 turns it off.
    add(stored(Sec::View, "view", "hideAllPanes", R::Flag1, flagField(&S::hideAllPanes), num(1)));
    add(stored(Sec::View, "view", "markCurrentLine", R::Flag1, flagField(&S::markCurrentLine), num(1)));
    add(stored(Sec::View, "view", "indentationGuides", R::Flag0, flagField(&S::indentationGuides), num(0)));
    // Flag1 on an int field: other values than "1" in the file are read as 0, although the field
    // could hold them.
    add(stored(Sec::View, "view", "wrapFile", R::Flag1, numberField(&S::wrapFile), num(0)));
    const Sec P = Sec::Placement;
    // NumberAlways sets 0 when the attribute is missing, so the initial numbers hold only while
    // the whole element is absent. A present attribute that doesn't begin with a number leaves the
    // field unchanged.
    add(stored(P, "startupWindowPlacement", "flag", R::NumberAlways, placementField(&S::WindowPlacement::flags), num(2)));
    add(stored(P, "startupWindowPlacement", "length", R::NumberAlways, placementField(&S::WindowPlacement::length), num(44)));
    add(stored(P, "startupWindowPlacement", "rcNormalPosition.bottom", R::NumberAlways, placementField(&S::WindowPlacement::bottom),
               num(850)));
    add(stored(P, "startupWindowPlacement", "rcNormalPosition.left", R::NumberAlways, placementField(&S::WindowPlacement::left),
               num(50)));
    add(stored(P, "startupWindowPlacement", "rcNormalPosition.right", R::NumberAlways, placementField(&S::WindowPlacement::right),
               num(1050)));
    add(stored(P, "startupWindowPlacement", "rcNormalPosition.top", R::NumberAlways, placementField(&S::WindowPlacement::top),
               num(50)));
    add(stored(P, "startupWindowPlacement", "showCmd", R::NumberAlways, placementField(&S::WindowPlacement::showCmd), num(1)));
    // Unlike the window numbers above, a missing zoomlv keeps the current value.
    add(stored(P, "startupWindowPlacement", "zoomlv", R::Number, numberField(&S::zoomlv), num(0)));
    add(stored(P, "startupWindowPlacement", "lastVisitPath", R::TextIfPresent, textField(&S::lastVisitPath), text("")));
    // Written on saving but not read back, so each load leaves the height at whatever the settings
    // already hold.
    add(stored(Sec::AutoComplete, "autoComplete", "height", R::NotRead, numberField(&S::autoCompleteHeight), num(190)));
    return t;
}

const std::vector<OptionRow>& table()
{
    // Built once, on the first call, and constant afterwards. The pointers given out by pageItems
    // and find, and the span from rows, rely on the vector not being resized.
    static const std::vector<OptionRow> rows = buildRows();
    return rows;
}

// The leading decimal number of a text, as the C library reads it; none when no digit leads.
std::optional<int> leadingNumber(const QString& t)
{
    // Blanks around the text are ignored, and one sign may stand before the digits. "-5" gives -5
    // and "12px" gives 12, while "+" and "abc" give none, which lets the caller keep the old value
    // instead of storing 0.
    const QString s = t.trimmed();
    int i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        ++i;
    if (i >= s.size() || !s[i].isDigit())
        return std::nullopt;
    return AdmXml::leadingInt(s);
}

std::optional<AdmColor> colourText(const QString& t)
{
    // Asks for "#" and at least one hex digit before HtmlToColor sees the text, so an empty or
    // plain word leaves the colour unchanged. The cast to unsigned char is needed because isxdigit
    // is undefined for negative values other than EOF.
    if (t.size() < 2 || t[0] != QLatin1Char('#') || !std::isxdigit(static_cast<unsigned char>(t[1].toLatin1())))
        return std::nullopt;
    return HtmlToColor(t);
}

// Adds one attribute for each matching row, in table order. Section and element must both match,
// and rows marked NotWritten are left out, which is why silentReload is saved under tab_and_indent
// and not under System.
void writeRows(const CGlobalSetting& s, TiXmlElement& e, OptionSection section, const char* element)
{
    for (const OptionRow& r : table())
        if (r.section == section && qstrcmp(r.element, element) == 0 && r.write != OptionWrite::NotWritten)
            AdmXml::setAttr(&e, r.attribute, r.toText(s));
}

} // namespace

// Copies the field out as an OptionValue, with a flag as 0 or 1. The placement pointer is used
// without a test as the last case, so a row needs one of the six pointers set.
OptionValue OptionRow::get(const CGlobalSetting& s) const
{
    if (field.flag)
        return OptionValue{(s.*field.flag) ? 1 : 0, {}};
    if (field.number)
        return OptionValue{s.*field.number, {}};
    if (field.colour)
        return OptionValue{int(s.*field.colour), {}};
    if (field.text)
        return OptionValue{0, s.*field.text};
    if (field.tab)
        return OptionValue{s.tabAndIndent.*field.tab, {}};
    return OptionValue{s.startupWindowPlacement.*field.placement, {}};
}

// The counterpart of get, testing the pointers in the same order. It applies no limits, so callers
// that need them must go through withinLimits first, as readFrom does.
void OptionRow::set(CGlobalSetting& s, const OptionValue& v) const
{
    if (field.flag)
        s.*field.flag = v.number != 0;
    else if (field.number)
        s.*field.number = v.number;
    else if (field.colour)
        s.*field.colour = AdmColor(v.number);
    else if (field.text)
        s.*field.text = v.text;
    else if (field.tab)
        s.tabAndIndent.*field.tab = v.number;
    else
        s.startupWindowPlacement.*field.placement = v.number;
}

// Gives the attribute text for the file. Flags come out as "1" or "0", which is the form the flag
// rules in readFrom compare with.
QString OptionRow::toText(const CGlobalSetting& s) const
{
    switch (write) {
    // Asks the settings for the path instead of reading the field, so the saved text can differ
    // from what get returns.
    case OptionWrite::DefaultPath:
        return s.getDefaultPath();
    case OptionWrite::EmptyWhenDefaultAnt:
        if (s.useDefaultAnt)
            return QString();
        // With a custom Ant the path is written like other texts.
        break;
    default:
        break;
    }
    const OptionValue v = get(s);
    if (field.text)
        return v.text;
    if (field.colour)
        return ColorToHtml(AdmColor(v.number));
    return QString::number(v.number);
}

// Returns the number unchanged and without a log entry when it fits or the row has no limits;
// otherwise logs the case and returns the nearer limit. With limits 0 to 30, 45 gives 30 and -2
// gives 0. The file itself is not changed.
int OptionRow::withinLimits(int n) const
{
    if (!hasLimits() || (n >= minimum && n <= maximum))
        return n;
    const int bounded = std::clamp(n, minimum, maximum);
    AdmXml::log("LoadFile", 1, QStringLiteral("Option %1/%2: %3 lies outside %4 to %5; %6 is used")
                                   .arg(QLatin1String(element), QLatin1String(attribute))
                                   .arg(n).arg(minimum).arg(maximum).arg(bounded));
    return bounded;
}

// Sets this row's field from the element by the row's rule. The rules differ mainly in what a
// missing attribute does: Flag1 and NumberAlways give 0, Flag0 gives 1, Text gives an empty text,
// and the others keep the current value.
void OptionRow::readFrom(CGlobalSetting& s, const TiXmlElement* e) const
{
    const std::optional<QString> a = e ? AdmXml::attrIfPresent(e, attribute) : std::nullopt;
    // A number read from the file keeps to the option's limits, as a typed one must.
    auto setNumber = [&](int n) { set(s, OptionValue{withinLimits(n), {}}); };
    switch (read) {
    case R::Flag1:
        // An exact comparison: "true" or "01" counts as off.
        setNumber(a && *a == QLatin1String("1") ? 1 : 0);
        break;
    case R::Flag1IfPresent:
        if (a)
            setNumber(*a == QLatin1String("1") ? 1 : 0);
        break;
    case R::Flag0:
        setNumber(a && *a == QLatin1String("0") ? 0 : 1);
        break;
    case R::NumberFlag:
        if (a)
            if (auto n = leadingNumber(*a))
                setNumber(*n != 0 ? 1 : 0);
        break;
    case R::Number:
        if (a)
            if (auto n = leadingNumber(*a))
                setNumber(*n);
        break;
    case R::Port:
        // A missing port keeps the current one. The file path and the element/attribute name are
        // passed along, and a message that comes back is kept in the settings as a load notice.
        if (a) {
            QString message;
            set(s, OptionValue{PortField::read(*a, CGlobalSetting::settingsFilePath(),
                                               QLatin1String(element) + u'/' + QLatin1String(attribute), initial.number, &message),
                               {}});
            if (!message.isEmpty())
                s.addLoadNotice(message);
        }
        break;
    // The only number rule that overwrites the field when the attribute is missing.
    case R::NumberAlways:
        if (!a)
            setNumber(0);
        else if (auto n = leadingNumber(*a))
            setNumber(*n);
        break;
    case R::Colour:
        if (a)
            if (auto c = colourText(*a))
                setNumber(int(*c));
        break;
    case R::Text:
        set(s, OptionValue{0, a.value_or(QString())});
        break;
    case R::TextIfPresent:
        if (a)
            set(s, OptionValue{0, *a});
        break;
    case R::NotRead:
        break;
    }
}

// Works out what restoring defaults should put in place of the current value. It returns the value
// without storing it, so the caller decides when it takes effect.
OptionValue OptionRow::restoreValue(const OptionValue& current) const
{
    switch (restoreRule) {
    case OptionRestore::Keep:
        return current;
    case OptionRestore::DocumentsFolder: {
        const QString docs = AppFolders::documentsFolder();
        // Asking for the restore value already creates the folder, with missing parents, even if
        // the value is then not used.
        QDir().mkpath(docs);
        return OptionValue{0, docs};
    }
    case OptionRestore::Value:
        break;
    }
    return restore;
}

// Looks up by stored number, not by position. The first match wins, and a number outside the list
// gives an empty text.
QString OptionRow::choiceText(int number) const
{
    for (const OptionChoice& c : choices)
        if (c.number == number)
            return QString::fromUtf8(c.text);
    return QString();
}

namespace OptionTable {

std::span<const OptionRow> rows()
{
    return table();
}

std::span<const OptionCategory> categories()
{
    return Categories;
}

// Collects the rows of one dialog page in display order. The pointers refer to the shared table
// and must not be deleted; page 0 gives an empty list, as it marks rows without a page.
QList<const OptionRow*> pageItems(int page)
{
    QList<const OptionRow*> items;
    for (const OptionRow& r : table())
        if (r.page == page && page != 0)
            items.append(&r);
    // Sorts by category, then by position, and keeps table order on a tie. The rows of page 4
    // stand in the table with positions 1, 3, 4, 2, 0 and come out as 0 to 4.
    std::stable_sort(items.begin(), items.end(), [](const OptionRow* a, const OptionRow* b) {
        return a->category != b->category ? a->category < b->category : a->position < b->position;
    });
    return items;
}

// Keeps the order of Categories, so the index in the result is the category number the page's rows
// use.
QList<const OptionCategory*> pageCategories(int page)
{
    QList<const OptionCategory*> result;
    for (const OptionCategory& c : Categories)
        if (c.page == page)
            result.append(&c);
    return result;
}

// Names the XML elements below the options that hold a page's rows, each name once, in order of
// first appearance. Page 8 gives tab_and_indent, editorGeneral. Each name can be passed to
// elementToXml.
QStringList pageElements(int page)
{
    QStringList elements;
    for (const OptionRow& r : table())
        if (r.page == page && r.section == Sec::Options) {
            const QString e = QString::fromLatin1(r.element);
            if (!elements.contains(e))
                elements.append(e);
        }
    return elements;
}

// Needs the element as well as the attribute, since silentReload occurs under two elements.
// Returns null when no row matches.
const OptionRow* find(const char* element, const char* attribute)
{
    for (const OptionRow& r : table())
        if (qstrcmp(r.element, element) == 0 && qstrcmp(r.attribute, attribute) == 0)
            return &r;
    return nullptr;
}

// Covers every row, also those that are not read or not shown. Run it before reading, or fields
// the file doesn't mention keep their earlier values.
void setInitialValues(CGlobalSetting& s)
{
    for (const OptionRow& r : table())
        r.set(s, r.initial);
}

void readOptions(CGlobalSetting& s, const TiXmlElement* options)
{
    if (!options)
        return;
    // Two passes over the table: rows that are only read come first, then the rows that are also
    // written, so the latter override a shared field. In a single pass the System row for
    // silentReload would come last and win.
    for (bool older : {true, false})
        for (const OptionRow& r : table())
            if (r.section == Sec::Options && (r.write == OptionWrite::NotWritten) == older)
                if (const TiXmlElement* e = options->FirstChildElement(r.element))
                    r.readFrom(s, e);
}

// Reads the sections that lie outside the options, including the startup page. The root must not
// be null, unlike the argument of readOptions.
void readExitSections(CGlobalSetting& s, const TiXmlElement* root)
{
    const TiXmlElement* displays = root->FirstChildElement("displays");
    // The view element lies one level deeper, inside displays; the other sections are direct
    // children of the root. Without displays the view fields stay as they are.
    const TiXmlElement* view = displays ? displays->FirstChildElement("view") : nullptr;
    for (const OptionRow& r : table()) {
        const TiXmlElement* e = nullptr;
        switch (r.section) {
        case Sec::Options:
            // These rows belong to readOptions, which looks below a different parent.
            continue;
        case Sec::View:
            e = view;
            break;
        default:
            e = root->FirstChildElement(r.element);
            break;
        }
        if (e) // a missing section leaves its fields alone
            r.readFrom(s, e);
    }
}

TiXmlElement elementToXml(const CGlobalSetting& s, const QString& element)
{
    // The byte array must stay alive while its pointer is used in the calls below. A name without
    // rows in the options section gives an element without attributes.
    const QByteArray name = element.toUtf8();
    TiXmlElement e(name.constData());
    writeRows(s, e, Sec::Options, name.constData());
    return e;
}

QList<TiXmlElement> exitSectionsToXml(const CGlobalSetting& s)
{
    TiXmlElement displays("displays");
    AdmXml::setAttr(&displays, "version", GetFileFormatVersion());
    TiXmlElement view("view");
    writeRows(s, view, Sec::View, "view");
    // TinyXML inserts a copy here, so the view must be filled before this line; attributes set on
    // it later would not reach displays.
    displays.InsertEndChild(view);
    TiXmlElement placement("startupWindowPlacement");
    writeRows(s, placement, Sec::Placement, "startupWindowPlacement");
    TiXmlElement autoComplete("autoComplete");
    writeRows(s, autoComplete, Sec::AutoComplete, "autoComplete");
    // The list holds finished copies for the caller to insert. The startup page is not among them
    // and comes from startupPageToXml.
    return {displays, placement, autoComplete};
}

TiXmlElement startupPageToXml(const CGlobalSetting& s)
{
    TiXmlElement e("startupPage");
    writeRows(s, e, Sec::StartupPage, "startupPage");
    return e;
}

} // namespace OptionTable
