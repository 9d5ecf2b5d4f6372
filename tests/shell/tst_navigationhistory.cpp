// Back and Forward over the places left for jumps: repeats, walking from outside the history,
// dropping what lies after the current entry, and a deleted file.

#include "shell/NavigationHistory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The frame as the history sees it: one active place, a set of existing files, a log of jumps.
class FakePlaces : public NavigationHistory::Places
{
public:
    std::optional<NavigationHistory::Place> activePlace(int line) override
    {
        if (active.path.isEmpty())
            return std::nullopt;
        NavigationHistory::Place place = active;
        if (line >= 0)
            place.line = line;
        return place;
    }
    bool fileExists(const QString& path) override { return existing.count(path.toStdString()) > 0; }
    bool openAt(const NavigationHistory::Place& place) override
    {
        active = place;
        jumps.push_back(describe(place));
        return true;
    }
    void reportMissing(const QString& path) override { reports.push_back(path.toStdString()); }

    void at(const char* path, int line, int column = 0) { active = {QString::fromLatin1(path), line, column}; }
    static std::string describe(const NavigationHistory::Place& p)
    {
        return p.path.toStdString() + ':' + std::to_string(p.line) + ':' + std::to_string(p.column);
    }

    NavigationHistory::Place active;
    std::set<std::string> existing{"/a/A.java", "/a/B.java", "/a/C.java", "/a/a.java"};
    std::vector<std::string> jumps;
    std::vector<std::string> reports;
};

std::vector<std::string> entries(const NavigationHistory& history)
{
    std::vector<std::string> out;
    for (const NavigationHistory::Place& p : history.history())
        out.push_back(FakePlaces::describe(p));
    return out;
}

TEST(NavigationHistoryTest, TwoJumpsFromTheSameLineAddOneEntryAndPathsCompareExactly)
{
    FakePlaces places;
    NavigationHistory history(places);
    places.at("/a/A.java", 4, 2);
    history.addNavigationPoint(-1);
    places.at("/a/A.java", 4, 9);
    history.addNavigationPoint(-1);
    EXPECT_EQ(1, history.size());
    // Another file that differs only in case is another place.
    places.at("/a/a.java", 4, 0);
    history.addNavigationPoint(-1);
    EXPECT_EQ(2, history.size());
    // The given line wins over the caret's.
    places.at("/a/B.java", 1, 3);
    history.addNavigationPoint(7);
    EXPECT_EQ("/a/B.java:7:3", entries(history).back());
    // Without an active editor nothing is recorded.
    places.active = {};
    history.addNavigationPoint(-1);
    EXPECT_EQ(3, history.size());
}

TEST(NavigationHistoryTest, BackFromOutsideRecordsThePresentPlaceSoForwardComesBack)
{
    FakePlaces places;
    NavigationHistory history(places);
    places.at("/a/A.java", 10);
    history.addNavigationPoint(-1); // go to definition from A:10 ...
    places.at("/a/B.java", 20);     // ... landed in B:20
    EXPECT_TRUE(history.navigateBack(1, false));
    EXPECT_EQ((std::vector<std::string>{"/a/A.java:10:0", "/a/B.java:20:0"}), entries(history));
    EXPECT_EQ("/a/A.java:10:0", places.jumps.back());
    EXPECT_EQ(0, history.currentIndex());
    EXPECT_TRUE(history.navigateForward(1, false));
    EXPECT_EQ("/a/B.java:20:0", places.jumps.back());
    // Past either end nothing happens.
    const size_t jumps = places.jumps.size();
    EXPECT_TRUE(history.navigateForward(1, false));
    EXPECT_TRUE(history.navigateBack(5, false));
    EXPECT_EQ(jumps, places.jumps.size());
}

TEST(NavigationHistoryTest, ForwardWithoutBackDoesNothingAndANewJumpDropsTheLaterEntries)
{
    FakePlaces places;
    NavigationHistory history(places);
    places.at("/a/A.java", 1);
    history.addNavigationPoint(-1);
    places.at("/a/B.java", 2);
    history.addNavigationPoint(-1);
    places.at("/a/C.java", 3);
    EXPECT_TRUE(history.navigateForward(1, false));
    EXPECT_TRUE(places.jumps.empty());
    // Back twice: to A; then a new jump from A drops A and what follows before it is added.
    EXPECT_TRUE(history.navigateBack(2, false));
    EXPECT_EQ("/a/A.java:1:0", places.jumps.back());
    places.at("/a/A.java", 5);
    history.addNavigationPoint(-1);
    EXPECT_EQ((std::vector<std::string>{"/a/A.java:5:0"}), entries(history));
    EXPECT_EQ(-1, history.currentIndex());
}

TEST(NavigationHistoryTest, ADeletedFileIsReportedFromTheListAndRemovedSilentlyFromTheButton)
{
    for (const bool report : {true, false}) {
        SCOPED_TRACE(report);
        FakePlaces places;
        NavigationHistory history(places);
        places.at("/a/A.java", 1);
        history.addNavigationPoint(-1);
        places.at("/a/Gone.java", 2);
        places.existing.insert("/a/Gone.java");
        history.addNavigationPoint(-1);
        places.at("/a/C.java", 3);
        places.existing.erase("/a/Gone.java");
        EXPECT_FALSE(history.navigateBack(1, report));
        EXPECT_EQ((std::vector<std::string>{"/a/A.java:1:0", "/a/C.java:3:0"}), entries(history));
        if (report) {
            EXPECT_EQ(std::vector<std::string>{"/a/Gone.java"}, places.reports);
        } else {
            // The button shows the place the walk started from: the present one it recorded.
            EXPECT_TRUE(places.reports.empty());
            EXPECT_EQ("/a/C.java:3:0", places.jumps.back());
            EXPECT_EQ(1, history.currentIndex());
        }
    }
}

TEST(NavigationHistoryTest, ClearEmptiesTheHistory)
{
    FakePlaces places;
    NavigationHistory history(places);
    places.at("/a/A.java", 1);
    history.addNavigationPoint(-1);
    history.clear();
    EXPECT_EQ(0, history.size());
    EXPECT_EQ(-1, history.currentIndex());
}

} // namespace
