// The Search pane: its line records, the pending text written in blocks, and the jump from a
// result line.

#include "rundebug/ui/PanOutputSearch.h"
#include "rundebug/ui/SearchResultNavigator.h"

#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

// Stands in for the real navigator and accepts each jump, so a false result from jumpFromLine
// cannot come from here.
class RecordingResults : public SearchResultNavigator
{
public:
    bool gotoSearchResult(const QString& path, int position, quint32) override
    {
        // Path and position share one string, so a single comparison checks both; the third
        // argument is not recorded.
        jumps.push_back(path.toStdString() + '@' + std::to_string(position));
        return true;
    }
    std::vector<std::string> jumps;
};

// The third argument of setLineInfo is the record index: -1 appends, 7 with one record held also
// appends, 2 with two held is refused, and 0 replaces the first.
TEST(PanOutputSearchTest, LineInfoAppendsOverwritesAndRefusesTheIndexAfterTheLast)
{
    PanOutputSearch pane;
    EXPECT_TRUE(pane.setLineInfo(0, QString(), -1, 0));
    EXPECT_TRUE(pane.setLineInfo(1, QStringLiteral("/a/A.java"), 7, 10)); // beyond: appended
    ASSERT_EQ(2u, pane.lineInfos().size());
    EXPECT_FALSE(pane.setLineInfo(1, QStringLiteral("/a/B.java"), 2, 5)); // equal to the count
    EXPECT_EQ(2u, pane.lineInfos().size());
    EXPECT_TRUE(pane.setLineInfo(1, QStringLiteral("/a/C.java"), 0, 3)); // overwrites record 0
    EXPECT_EQ("/a/C.java", pane.lineInfos()[0].file.toStdString());
    EXPECT_EQ(3, pane.lineInfos()[0].position);
}

TEST(PanOutputSearchTest, PendingTextIsWrittenOncePastTheLimitAndTheRestAtTheFlush)
{
    PanOutputSearch pane;
    pane.beginText();
    const QString line = QString(99, QLatin1Char('x')) + QStringLiteral("\n"); // 100 characters
    // After 40 rounds the total is 4000, still under the limit; the 41st brings it to 4100.
    for (int i = 0; i < 41; ++i)
        pane.appendText(line);
    EXPECT_EQ(4100, pane.searchEdit()->toPlainText().size()); // past 4096: one block
    // These 100 characters start a new pending block, so the visible text stays at 4100 until the
    // flush.
    pane.appendText(line);
    EXPECT_EQ(4100, pane.searchEdit()->toPlainText().size());
    pane.flushText();
    EXPECT_EQ(4200, pane.searchEdit()->toPlainText().size());
}

TEST(PanOutputSearchTest, ADoubleClickLeadsOnlyFromPlacesAndClearingForgetsThem)
{
    PanOutputSearch pane;
    RecordingResults results;
    pane.setNavigator(&results);
    pane.appendOutput(QStringLiteral(">Searching for symbol \"x\"\n"), 1);
    pane.setLineInfo(0, QString(), -1, 0);
    pane.appendOutput(QStringLiteral("Field: int \"A.x\" - /a/A.java(3,9)\n"), 0);
    pane.setLineInfo(1, QStringLiteral("/a/A.java"), -1, 42);
    EXPECT_FALSE(pane.jumpFromLine(0)); // the header
    EXPECT_EQ(-1, pane.searchEdit()->highlightedLine());
    EXPECT_TRUE(pane.jumpFromLine(1));
    // A single entry also shows that the refused header click never reached the navigator.
    EXPECT_EQ(std::vector<std::string>{"/a/A.java@42"}, results.jumps);
    EXPECT_EQ(1, pane.searchEdit()->highlightedLine());
    pane.searchEdit()->grab(); // paints the band
    pane.searchEdit()->clearAll();
    EXPECT_TRUE(pane.lineInfos().empty());
    EXPECT_EQ(-1, pane.searchEdit()->highlightedLine());
    EXPECT_FALSE(pane.jumpFromLine(1));
    EXPECT_EQ(1u, results.jumps.size());
}

} // namespace
