// Find in files into the Search pane, and replace all over open views and closed files.

#include "SearchTestSupport.h"
#include "rundebug/ui/COutputBaseEdit.h"
#include "rundebug/ui/PanOutputSearch.h"
#include "rundebug/ui/SearchResultNavigator.h"
#include "support/GoldenFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include "support/TestProcess.h"

namespace {

using FindReplaceAllTest = SearchFixture;

TEST_F(FindReplaceAllTest, FindInFilesWritesTheGoldenTextAndOneRecordPerLine)
{
    PanOutputSearch pane;
    engine.setOutputPane(&pane);
    const QString previous = QDir::currentPath();
    // The golden text and the records hold paths relative to the data folder, such as tree/a.txt,
    // so the search has to run from there.
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral(QUENDRAIL_TEST_DATA)));
    engine.setOptions(options(QStringLiteral("value")));
    engine.addFolder(QStringLiteral("tree"), true);
    engine.findInFiles();
    // Restored before the checks, because a failing ASSERT returns at once and would leave later
    // tests in the wrong folder.
    QDir::setCurrent(previous);
    EXPECT_TRUE(golden::matchesFile(QUENDRAIL_TEST_DATA "/findfiles-value.txt", pane.searchEdit()->toPlainText().toStdString()));
    const std::vector<OutputSearchLine> records = pane.lineInfos();
    // One header, three hits and two closing lines. Only the hits have kind 1.
    ASSERT_EQ(size_t(1 + 3 + 2), records.size());
    std::vector<int> kinds;
    for (const auto& record : records)
        kinds.push_back(record.kind);
    EXPECT_EQ((std::vector<int>{0, 1, 1, 1, 0, 0}), kinds);
    EXPECT_EQ(QStringLiteral("tree/a.txt"), records[2].file);
    EXPECT_EQ(13, records[2].position); // characters, the tab counting one
}

TEST_F(FindReplaceAllTest, RecordsOfOpenViewsCountCharactersAndTheHeaderLeadsNowhere)
{
    class Recording : public SearchResultNavigator
    {
    public:
        bool gotoSearchResult(const QString& path, int position, quint32) override
        {
            // Keeps each jump as path@position, so one string comparison checks both the target
            // and the number of jumps.
            jumps.append(QStringLiteral("%1@%2").arg(path).arg(position));
            return true;
        }
        QStringList jumps;
    } navigator;
    PanOutputSearch pane;
    pane.setNavigator(&navigator);
    engine.setOutputPane(&pane);
    // Each é takes two bytes in UTF-8, so "word" starts at byte 6 but at character 4. The record
    // must say 4, and the printed column, counted from one, must say 5.
    VemtoView* view = editors.open(file(QStringLiteral("u.txt"), "\xC3\xA9t\xC3\xA9 word\n"));
    engine.setOptions(options(QStringLiteral("word")));
    engine.addDocument(view);
    engine.findInFiles();
    EXPECT_FALSE(pane.jumpFromLine(0));
    EXPECT_TRUE(pane.jumpFromLine(1));
    EXPECT_EQ(QStringList{view->GetDocument()->path() + QStringLiteral("@4")}, navigator.jumps);
    EXPECT_TRUE(pane.searchEdit()->toPlainText().contains(QStringLiteral("(1,5):\u00e9t\u00e9 word")));
}

TEST_F(FindReplaceAllTest, ClosedFilesKeepTheirEncodingMarkAndLineEnds)
{
    // The mark is a literal of its own because the c of "caf" is a hexadecimal digit and would be
    // read as part of the escape before it.
    const QString bom = file(QStringLiteral("bom.txt"), QByteArray("\xEF\xBB\xBF") + "caf\xC3\xA9 old\r\nold\r\n");
    const QString wide = file(QStringLiteral("wide.txt"), utf16le(QStringLiteral("\u00e9 old\r\nkeep\r\n")));
    const QString crlf = file(QStringLiteral("crlf.txt"), "a old b\r\n\r\nold\r\n");
    // The replacement holds an é, so its bytes differ by file: C3 A9 in the UTF-8 files, E9 00 in
    // the UTF-16 one.
    engine.setOptions(options(QStringLiteral("old"), QStringLiteral("new\u00e9")));
    engine.addFile(bom);
    engine.addFile(wide);
    engine.addFile(crlf);
    engine.replaceAll(QString(), false);
    EXPECT_EQ(QByteArray("\xEF\xBB\xBF") + "caf\xC3\xA9 new\xC3\xA9\r\nnew\xC3\xA9\r\n", readFile(bom));
    EXPECT_EQ(utf16le(QStringLiteral("\u00e9 new\u00e9\r\nkeep\r\n")), readFile(wide));
    EXPECT_EQ(QByteArray("a new\xC3\xA9 b\r\n\r\nnew\xC3\xA9\r\n"), readFile(crlf));
    // One summary covers the whole run: 2 hits in bom.txt, 1 in wide.txt and 2 in crlf.txt make 5.
    ASSERT_EQ(1, prompts.asked.size());
    EXPECT_EQ(QStringLiteral("5 occurrence(s) replaced."), prompts.asked[0].text);
}

TEST_F(FindReplaceAllTest, AReadOnlyFileIsNamedLeftAloneAndNotCounted)
{
    const QString locked = file(QStringLiteral("locked.txt"), "old\n");
    const QString open = file(QStringLiteral("open.txt"), "old old\n");
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    engine.setOptions(options(QStringLiteral("old"), QStringLiteral("new")));
    engine.addFile(locked);
    engine.addFile(open);
    engine.replaceAll(QString(), false);
    // Write permission comes back before the checks, so no early return can leave the file locked.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(QByteArray("old\n"), readFile(locked));
    EXPECT_EQ(QByteArray("new new\n"), readFile(open));
    ASSERT_EQ(1, prompts.asked.size());
    // Both counted hits are from open.txt; the one in locked.txt is left out, and its path is
    // given in the same message.
    EXPECT_TRUE(prompts.asked[0].text.startsWith(QStringLiteral("2 occurrence(s) replaced.")));
    EXPECT_TRUE(prompts.asked[0].text.contains(locked));
}

TEST_F(FindReplaceAllTest, RegularExpressionsThatMatchNothingStillEnd)
{
    const QString path = file(QStringLiteral("e.txt"), "ab\nc\n");
    // x* matches the empty text before a, b and c, so a dash goes in at each place. The replace
    // has to step past an empty match, or it would find the same one for ever.
    SearchOptions o = options(QStringLiteral("x*"), QStringLiteral("-"));
    o.regularExpression = 1;
    engine.setOptions(o);
    engine.addFile(path);
    engine.replaceAll(QString(), true);
    // The edit component's expressions find no empty match at a line's end.
    EXPECT_EQ(QByteArray("-a-b\n-c\n"), readFile(path));
    EXPECT_TRUE(prompts.asked.isEmpty()); // quiet

    PanOutputSearch pane;
    engine.setOutputPane(&pane);
    // The options still hold the same expression, so this takes it through the find road. Getting
    // back from the call is the main proof here.
    engine.findInFiles(); // an empty match per position, then the end
    EXPECT_FALSE(pane.lineInfos().empty());
}

TEST_F(FindReplaceAllTest, ClosedFilesAreSkippedOnlyWhenTheyCannotHoldAMatch)
{
    struct Case
    {
        const char* text;
        const char* find;
        int matchCase;
        // The number of hits, 0 or 1. The cases pair a find text with a file that differs in
        // letter case or holds a character beyond ASCII, where a wrong skip would lose a hit.
        int expected;
    };
    // Text other than ASCII is left to the edit component's own search.
    const Case cases[] = {
        {"A CAFE\n", "cafe", 0, 1},  {"A CAFE\n", "cafe", 1, 0}, {"A cafe\n", "cafe", 1, 1},
        {"A CAF\xC3\x89\n", "CAF\xC3\x89", 0, 1}, {"A cafe \xC3\xA9\n", "CAFE", 0, 1}, {"plain\n", "other", 0, 0},
    };
    for (const Case& c : cases) {
        // A new pane and engine for each case, so neither records nor files carry over; case.txt
        // itself is written again each time.
        PanOutputSearch pane;
        SearchTxtUtil search(editors);
        search.setOutputPane(&pane);
        SearchOptions o = options(QString::fromUtf8(c.find));
        o.matchCase = c.matchCase;
        search.setOptions(o);
        search.addFile(file(QStringLiteral("case.txt"), c.text));
        search.findInFiles();
        // The header and the two closing lines appear even without a hit: 3 records for none, 4
        // for one.
        EXPECT_EQ(size_t(1 + c.expected + 2), pane.lineInfos().size()) << c.text << " / " << c.find;
    }
}

TEST_F(FindReplaceAllTest, TheToolPrintsThePaneText)
{
    TestProcess tool;
    // The tool gets the relative folder "tree" and is held to the same golden file as the pane, so
    // it must start in the data folder.
    tool.setWorkingDirectory(QStringLiteral(QUENDRAIL_TEST_DATA));
    tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/findfiles"), {QStringLiteral("value"), QStringLiteral("tree")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(0, tool.exitCode()) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(golden::matchesFile(QUENDRAIL_TEST_DATA "/findfiles-value.txt", tool.readAllStandardOutput().toStdString()));
}

} // namespace
