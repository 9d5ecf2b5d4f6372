/*
 * Checks the lookup and formatting of the program's numbered texts, then how a language library
 * replaces them. Texts are read through free functions, so what UiLanguageSupport loads changes
 * their results until FreeLanguageLibrary is called. The language tests write small .lng files
 * beside a made-up program path in a temporary folder, store a choice in AppProfile where one is
 * needed, load the startup language and read texts back.
 */
#include "ShellTestSupport.h"

#include "shell/AppProfile.h"
#include "shell/kit/StringTable.h"
#include "shell/UiLanguageSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(StringTableTest, TextsAndMissingIds)
{
    EXPECT_EQ(LoadResourceString(16393), "Error: %1 not found.");
    EXPECT_EQ(LoadResourceString(57344), "Quendrail IDE for Java");
    EXPECT_EQ(LoadResourceString(32801), "Save "); // trailing blank kept
    EXPECT_EQ(LoadResourceString(16751), "The project is opened in read only mode.\r\n Modifications will not be saved");
    EXPECT_EQ(LoadResourceString(4), "???");
    // The placeholder of an unknown id has no insert mark, so the given insert is dropped.
    EXPECT_EQ(FormatResourceString(4, { "x" }), "???");
    EXPECT_EQ(FormatResourceString(16393, { "/home/u/My File.java" }), "Error: /home/u/My File.java not found.");
}

TEST(StringTableTest, FormatInserts)
{
    struct Case { const char* format; QStringList inserts; const char* expected; };
    // The number after % is read to its end: "%10" takes the tenth insert, not the first followed
    // by "0". A "!d!" suffix is consumed and the insert's text goes in unchanged.
    const QList<Case> cases = {
        { "%1 and %2", { "a", "b" }, "a and b" },
        { "%2%1", { "a", "b" }, "ba" },
        { "Connected to: %1:%2!d!", { "10.0.0.1", "6000" }, "Connected to: 10.0.0.1:6000" },
        { "100%% done", {}, "100% done" },
        { "line%nnext", {}, "line\r\nnext" },
        { "cut here%0 never", {}, "cut here" },
        { "%1 %3", { "a" }, "a %3" },           // an insert that was not given stays
        { "%1", { "%2" }, "%2" },               // inserts are not formatted again
        { "%10", { "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten" }, "ten" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatText(QString::fromLatin1(c.format), c.inserts), QString::fromLatin1(c.expected)) << c.format;
}

class LanguageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = dir.path() + "/quendrail_java";
        language.setProgramPath(program);
    }
    // Without this, a translated library could still answer LoadResourceString in the next test.
    void TearDown() override { language.FreeLanguageLibrary(); }
    // The library's name is the program path plus abbr, and its id is written in decimal: 0x0407
    // becomes "LanguageId=1031". Each following line is a text id, a tab and the text.
    void writeLibrary(const QString& abbr, int id, const QByteArray& lines)
    {
        QFile f(program + abbr + ".lng");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("LanguageId=" + QByteArray::number(id) + "\n" + lines);
    }

    ScratchHome home;
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    QString program;
    UiLanguageSupport language;
};

TEST_F(LanguageTest, WithoutLibraryTheProgramsOwnTextsApply)
{
    language.LoadStartupLanguage();
    EXPECT_FALSE(language.hasLibrary());
    EXPECT_EQ(language.currentLanguage(), UiLanguageSupport::OwnLanguage);
    EXPECT_EQ(LoadResourceString(16393), "Error: %1 not found.");
}

TEST_F(LanguageTest, RegionalVariantFallsBackToThePrimaryDefault)
{
    // The doubled backslash puts a literal \n into the file, which loading turns into a line
    // break; the real line break ends the entry.
    writeLibrary("DEU", 0x0407, "16393\tFehler: %1 nicht gefunden.\n922\tBitte neu starten.\\nDanke\n");
    // The low ten bits of 0x0807 give the primary language, 0x07; with the default sublanguage,
    // 0x0400, that makes 0x0407.
    AppProfile::setValue(QString(), "LanguageId", 0x0807); // Swiss German: no library of its own
    language.LoadStartupLanguage();
    EXPECT_TRUE(language.hasLibrary());
    EXPECT_EQ(language.currentLanguage(), 0x0407);
    EXPECT_EQ(FormatResourceString(16393, { "x" }), "Fehler: x nicht gefunden.");
    EXPECT_EQ(LoadResourceString(922), "Bitte neu starten.\nDanke");
    EXPECT_EQ(LoadResourceString(16415), "Close current workspace?"); // not translated: the program's
    language.FreeLanguageLibrary();
    EXPECT_EQ(LoadResourceString(16393), "Error: %1 not found.");
}

TEST_F(LanguageTest, ChoosingALanguageTellsInItAndKeepsTheRunningOne)
{
    writeLibrary("FRA", 0x040C, "922\tRedemarrez %1.\n");
    writeLibrary("DEU", 0x0407, "922\tBitte %1 neu starten.\n");
    // No choice stored: the first library found is taken.
    language.LoadStartupLanguage();
    // Either library may be found first, so the test accepts both and compares with this value
    // later.
    const quint16 running = language.currentLanguage();
    ASSERT_TRUE(running == 0x040C || running == 0x0407);
    const QString runningText = LoadResourceString(922);
    language.EnumerateLanguages();
    ASSERT_EQ(language.languages().size(), 3);
    ASSERT_EQ(language.languages().first(), UiLanguageSupport::OwnLanguage);

    const int german = int(language.languages().indexOf(0x0407));
    // The command id is 28416 plus the index in languages(), so EnumerateLanguages has to run
    // first.
    language.OnSelectLanguage(28416 + german);
    ASSERT_EQ(prompts.asked.size(), 1);
    EXPECT_EQ(prompts.asked.first().text, "Bitte Quendrail IDE for Java neu starten.");
    EXPECT_EQ(AppProfile::intValue(QString(), "LanguageId", 0), 0x0407);
    EXPECT_EQ(language.currentLanguage(), running); // the running program keeps its language
    EXPECT_EQ(LoadResourceString(922), runningText);

    language.OnSelectLanguage(28416); // the program's own language
    EXPECT_EQ(prompts.asked.last().text, "Please restart application to take effect.");
    EXPECT_EQ(AppProfile::intValue(QString(), "LanguageId", 0), 0x0409);
    // Index 7 lies beyond the three entries, so the prompt count stays at two.
    language.OnSelectLanguage(28416 + 7); // no such language: nothing
    EXPECT_EQ(prompts.asked.size(), 2);
}

} // namespace
