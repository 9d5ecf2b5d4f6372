/*
 * Checks the table that ties each option to an XML element and attribute, with its initial value
 * and its rules for reading and writing. The main test gives the rows a value unlike the initial
 * one, saves all sections, drops the settings object and loads the file again. Other tests compare
 * the written file with a stored copy, look at the initial values, and read single attributes from
 * small elements built in memory. The tests work on the one CGlobalSetting instance, with a
 * SettingsSandbox for each test.
 */
#include "ProjectTestSupport.h"
#include "support/GoldenFile.h"

#include "project/AdmXml.h"
#include "project/CGlobalSetting.h"
#include "project/OptionTable.h"
#include "project/ProjectFileFrame.h"

#include <tinyxml.h>

namespace {

// A value unlike the row's initial one that its page could hold.
OptionValue otherValue(const OptionRow& r)
{
    // Holds characters that XML must escape, a non-ASCII letter, and the attribute's name, so that
    // two text options swapped by mistake do not compare equal.
    if (r.isText())
        return OptionValue{0, QStringLiteral("/home/ü/\"<&>\" %1").arg(QLatin1String(r.attribute))};
    // Only the blue part varies: it is 0x56, or 0x57 when the initial colour is already that one.
    if (r.isColour())
        return OptionValue{int(admRgb(0x12, 0x34, r.initial.number == int(admRgb(0x12, 0x34, 0x56)) ? 0x57 : 0x56)), {}};
    if (!r.choices.empty()) {
        // Takes the first choice that differs from the initial one; if none does, the rules below
        // decide.
        for (const OptionChoice& c : r.choices)
            if (c.number != r.initial.number)
                return OptionValue{c.number, {}};
    }
    const bool flag = r.read == OptionRead::Flag1 || r.read == OptionRead::Flag1IfPresent || r.read == OptionRead::Flag0 ||
                      r.read == OptionRead::NumberFlag;
    if (flag)
        return OptionValue{r.initial.number ? 0 : 1, {}};
    // Picks an end of the allowed range, so the value is one the row accepts: the maximum, or the
    // minimum when the option starts at the maximum.
    if (r.maximum > r.minimum)
        return OptionValue{r.initial.number == r.maximum ? r.minimum : r.maximum, {}};
    return OptionValue{r.initial.number + 7, {}};
}

// A row that is only read or only written cannot come back from the file, so the tests leave it
// out.
bool roundTrips(const OptionRow& r)
{
    return r.write != OptionWrite::NotWritten && r.read != OptionRead::NotRead;
}

// Writes every section that the options dialog and the exit write, as they write them.
void writeAllSections(CGlobalSetting& s)
{
    TiXmlElement options("options");
    AdmXml::setAttr(&options, "version", GetFileFormatVersion());
    // The elements are added page by page, and this order is what the stored copy of the file is
    // compared with.
    for (int page = 1; page <= 21; ++page)
        for (const QString& element : OptionTable::pageElements(page))
            options.InsertEndChild(OptionTable::elementToXml(s, element));
    ASSERT_TRUE(s.saveSettings(options));
    ASSERT_TRUE(s.saveSettings(OptionTable::startupPageToXml(s)));
    ASSERT_TRUE(s.saveViewSettings());
}

class OptionTableTest : public ::testing::Test {
protected:
    // Fetches the instance at every call. A reference kept across removeInstance would point to a
    // destroyed object.
    CGlobalSetting& s() { return *CGlobalSetting::getInstance(); }
    SettingsSandbox sandbox;
};

} // namespace

TEST_F(OptionTableTest, EveryOptionWrittenWithAnotherValueReadsBackTheSame)
{
    for (const OptionRow& r : OptionTable::rows())
        if (roundTrips(r))
            r.set(s(), otherValue(r));
    writeAllSections(s());

    // Drops the object holding the values just set; otherwise the check below could pass without
    // reading the file.
    CGlobalSetting::removeInstance();
    ASSERT_TRUE(s().loadSettings());
    int checked = 0;
    for (const OptionRow& r : OptionTable::rows()) {
        if (!roundTrips(r))
            continue;
        // The expected value is computed again from the row, which works because otherValue
        // depends on nothing else.
        EXPECT_EQ(r.get(s()), otherValue(r)) << r.element << "/" << r.attribute;
        ++checked;
    }
    // Guards against a table or filter that leaves the loop with little or nothing to check.
    EXPECT_GT(checked, 80);
}

TEST_F(OptionTableTest, WrittenSectionsKeepTheirElementAndAttributeOrder)
{
    for (const OptionRow& r : OptionTable::rows())
        if (roundTrips(r))
            r.set(s(), otherValue(r));
    writeAllSections(s());
    // Loading does not show a changed order of elements or attributes, so the text of the file
    // itself is compared.
    EXPECT_TRUE(golden::matchesFile(QUENDRAIL_TEST_DATA "/settings/options_written.xml", readAll(sandbox.settingsPath).toStdString()));
}

TEST_F(OptionTableTest, InitialValuesAreTheSettingsBeforeAnyFile)
{
    for (const OptionRow& r : OptionTable::rows())
        if (r.field.text == nullptr)
            EXPECT_EQ(r.get(s()), r.initial) << r.element << "/" << r.attribute;
}

TEST_F(OptionTableTest, AttributesAreReadByTheirRule)
{
    // The value before is chosen so that the outcomes can be told apart. With the port at 7000, an
    // unreadable text gives the default 6000, while an absent attribute leaves 7000. A bad colour,
    // by contrast, keeps the value before, and "2" for promptForBuild is stored as 1.
    struct Case {
        const char* element;
        const char* attribute;
        const char* text; // nullptr: absent
        int before;
        int expected;
    } cases[] = {
        {"Debugger", "port", "7001", 6000, 7001},
        {"Debugger", "port", "12ab", 7000, 6000},        // no port: the default
        {"Debugger", "port", "ab", 7000, 6000},
        {"Debugger", "port", "", 7000, 6000},
        {"Debugger", "port", "0", 7000, 6000},
        {"Debugger", "port", nullptr, 7000, 7000},       // absent: kept
        {"appearanceGeneral", "showFullPath", "yes", 1, 0}, // only "1" is on
        {"appearanceGeneral", "showFullPath", nullptr, 1, 0},
        {"appearanceEditor", "titleIcon", nullptr, 0, 0},
        {"appearanceEditor", "titleIcon", "1", 0, 1},
        {"Workspace", "promptForBuild", "2", 0, 1},
        {"Workspace", "promptForBuild", "x", 0, 0},
        {"editorCaret", "caretColor", "#0000ff", 0, int(admRgb(0, 0, 255))},
        {"editorCaret", "caretColor", "blue", 5, 5},
        {"editorCaret", "caretColor", "#", 5, 5},
    };
    for (const Case& c : cases) {
        const OptionRow* r = OptionTable::find(c.element, c.attribute);
        ASSERT_TRUE(r) << c.element << "/" << c.attribute;
        r->set(s(), OptionValue{c.before, {}});
        TiXmlElement e(c.element);
        // An absent attribute and an empty one are different cases, so nothing is set for nullptr.
        if (c.text)
            e.SetAttribute(c.attribute, c.text);
        r->readFrom(s(), &e);
        EXPECT_EQ(r->get(s()).number, c.expected) << c.element << "/" << c.attribute << "=" << (c.text ? c.text : "<absent>");
    }
}

TEST_F(OptionTableTest, OlderSystemSilentReloadLosesToTheEditorElement)
{
    struct Case {
        const char* system;
        const char* tabAndIndent;
        bool expected;
    } cases[] = {{"1", nullptr, true}, {nullptr, "1", true}, {"1", "0", false}, {"0", "1", true}};
    for (const Case& c : cases) {
        // The settings object is shared by the cases, so the result of the one before must be
        // wiped out.
        s().silentReload = false;
        TiXmlElement options("options");
        TiXmlElement system("System");
        if (c.system)
            system.SetAttribute("silentReload", c.system);
        TiXmlElement tab("tab_and_indent");
        if (c.tabAndIndent)
            tab.SetAttribute("silentReload", c.tabAndIndent);
        // The order matters: if the last element read simply won, the case "1" and "0" would end
        // as true. Inserting copies the element, so its attributes have to be set before this.
        options.InsertEndChild(tab); // written before "System" by the pages
        options.InsertEndChild(system);
        OptionTable::readOptions(s(), &options);
        EXPECT_EQ(s().silentReload, c.expected) << (c.system ? c.system : "-") << " " << (c.tabAndIndent ? c.tabAndIndent : "-");
    }
}
