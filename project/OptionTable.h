#pragma once

#include "project/CGlobalSetting.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <span>

class TiXmlElement;

// The options of the settings file, declared once: where each one is kept in "settings.xml"
// (element, attribute, how a present, absent or malformed attribute is read, how it is
// written), which field of the settings holds it, and how the options dialog shows it
// (page, category, caption, description, kind, limits or choice pairs, the value that
// Restore to Default puts in). Reading, writing and the option pages all run over it.

// How an attribute is read.
enum class OptionRead {
    Flag1,          // "1" on, anything else (also absent) off
    Flag1IfPresent, // "1" on, anything else off; absent keeps the value
    Flag0,          // "0" off, anything else (also absent) on
    NumberFlag,     // a number, non-zero on; absent or malformed keeps the value
    Number,         // the leading decimal number; absent or malformed keeps the value
    NumberAlways,   // the same, but absent gives 0
    Port,           // a port; absent keeps the value, one that is no port gives the initial value (told)
    Colour,         // "#rrggbb"; absent or malformed keeps the value
    Text,           // absent gives empty
    TextIfPresent,  // absent keeps the value
    NotRead,        // written only
};

// How an attribute is written.
enum class OptionWrite {
    Plain,
    NotWritten,          // kept only to read files of older versions
    DefaultPath,         // the default project folder as the settings give it (empty: the documents folder)
    EmptyWhenDefaultAnt, // empty while the default Ant is used
};

// The top-level section an option lives in.
enum class OptionSection {
    Options,     // a page element of "options"
    View,        // "displays"/"view", written at exit
    Placement,   // "startupWindowPlacement", written at exit
    AutoComplete,// "autoComplete", written at exit
    StartupPage, // "startupPage", written with the options and by the start page
};

// What the option is in the options dialog's property grid.
enum class OptionKind { None, Flag, Number, Spin, Colour, Path, Choice, FixedChoice };

// How Restore to Default treats an item.
enum class OptionRestore {
    Value,           // the row's restore value
    DocumentsFolder, // the documents folder of the program
    Keep,            // the item keeps its value
};

struct OptionChoice {
    const char* text;
    int number;
};

// A value of the table: numbers, switches (0/1), choices and colours in number, texts in text.
struct OptionValue {
    int number = 0;
    QString text;
    bool operator==(const OptionValue&) const = default;
};

// The field of the settings that holds an option (exactly one pointer is set).
struct OptionField {
    bool CGlobalSetting::* flag = nullptr;
    int CGlobalSetting::* number = nullptr;
    AdmColor CGlobalSetting::* colour = nullptr;
    QString CGlobalSetting::* text = nullptr;
    int CGlobalSetting::TabAndIndent::* tab = nullptr;
    int CGlobalSetting::WindowPlacement::* placement = nullptr;
};

struct OptionCategory {
    int page;
    const char* caption;
    const char* description;
};

struct OptionRow {
    OptionSection section;
    const char* element;
    const char* attribute;
    OptionRead read;
    OptionField field;
    OptionWrite write;
    OptionValue initial;
    // The grid item; page 0 has none.
    int page = 0;
    int category = 0; // index among the page's categories
    int position = 0; // place in the category
    OptionKind kind = OptionKind::None;
    const char* caption = nullptr;
    const char* description = nullptr;
    OptionRestore restoreRule = OptionRestore::Value;
    OptionValue restore;
    int minimum = 0;
    int maximum = 0;
    std::span<const OptionChoice> choices;

    bool isText() const { return field.text != nullptr; }
    // Whether the option's numbers have limits (minimum to maximum).
    bool hasLimits() const { return minimum < maximum; }
    // n, or the nearer limit when it lies outside them (logged).
    int withinLimits(int n) const;
    bool isColour() const { return field.colour != nullptr; }
    OptionValue get(const CGlobalSetting& s) const;
    void set(CGlobalSetting& s, const OptionValue& v) const;
    // The attribute's text as it is written.
    QString toText(const CGlobalSetting& s) const;
    // Reads the attribute of e by the row's rule (e may be null: the element is absent).
    void readFrom(CGlobalSetting& s, const TiXmlElement* e) const;
    // The value that Restore to Default shows (current: the item's value, for Keep).
    OptionValue restoreValue(const OptionValue& current) const;
    // The text of a choice pair with that number (the first one), or empty.
    QString choiceText(int number) const;
};

namespace OptionTable {

// Every option, element by element in the order the pages write them (page order), each
// element's attributes in their written order; then the exit sections.
std::span<const OptionRow> rows();
std::span<const OptionCategory> categories();
// The rows of a page's grid in grid order (category, then position).
QList<const OptionRow*> pageItems(int page);
QList<const OptionCategory*> pageCategories(int page);
// The "options" child elements that a page writes, in writing order.
QStringList pageElements(int page);
const OptionRow* find(const char* element, const char* attribute);

// The values before any settings file is read.
void setInitialValues(CGlobalSetting& s);
// Reads every option of the sections present under the root "settings". Rows kept only for
// older files are read first, so that the element that holds the option today wins.
void readOptions(CGlobalSetting& s, const TiXmlElement* options);
void readExitSections(CGlobalSetting& s, const TiXmlElement* root);
// One page element of "options", attributes in written order.
TiXmlElement elementToXml(const CGlobalSetting& s, const QString& element);
// The exit sections in writing order: "displays", "startupWindowPlacement", "autoComplete".
QList<TiXmlElement> exitSectionsToXml(const CGlobalSetting& s);
TiXmlElement startupPageToXml(const CGlobalSetting& s);

} // namespace OptionTable
