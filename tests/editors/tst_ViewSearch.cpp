// Finding, marking and replacing in a real view, on files from data/search, and the
// equality of the search options the find engine relies on.
#include "EditorTestSupport.h"

#include "editors/SearchOptions.h"
#include "platform/TickClock.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {
using Sci = QsciScintillaBase;

class ViewSearchTest : public ::testing::Test
{
protected:
    void TearDown() override { TickClock::resetSource(); }
    VemtoView* open(const char* name)
    {
        document = openDataCopy(dir, QStringLiteral("search/") + QLatin1String(name));
        return document ? document->GetView() : nullptr;
    }
    static int indicatorAt(VemtoView* view, int indicator, long position)
    {
        return int(view->SendMessage(Sci::SCI_INDICATORVALUEAT, indicator, position));
    }
    // The marked runs of an indicator, as "start+length" items.
    static QStringList runs(VemtoView* view, int indicator)
    {
        QStringList out;
        const long length = view->SendMessage(Sci::SCI_GETLENGTH);
        for (long at = 0; at < length;) {
            const long end = view->SendMessage(Sci::SCI_INDICATOREND, indicator, at);
            if (indicatorAt(view, indicator, at) && end > at)
                out << QStringLiteral("%1+%2").arg(at).arg(end - at);
            if (end <= at)
                break;
            at = end;
        }
        return out;
    }

    QTemporaryDir dir;
    SettingsScope settings;
    ScriptedPrompts prompts;
    std::unique_ptr<CGenericEditorDoc> document;
};

SearchOptions replaceAll(const char* find, const char* replace, bool regex)
{
    SearchOptions o;
    o.findText = QString::fromUtf8(find);
    o.replaceText = QString::fromUtf8(replace);
    o.regularExpression = regex ? 1 : 0;
    o.matchCase = 1;
    return o;
}
} // namespace

TEST(SearchOptionsTest, DefaultsAreThoseOfANewCurrentDocumentSearch)
{
    const SearchOptions o;
    EXPECT_EQ(o.scope, ScopeDocument);
    EXPECT_EQ(o.fileMasks, QStringLiteral("*.*;"));
    EXPECT_EQ(o.rangeStart, -1);
    EXPECT_EQ(o.rangeEnd, -1);
    EXPECT_EQ(o.tabWidth, 4);
    EXPECT_TRUE(o.findText.isEmpty() && o.replaceText.isEmpty() && o.folder.isEmpty());
    EXPECT_EQ(o.includeSubfolders + o.wholeWord + o.matchCase + o.regularExpression + o.wrapAround + o.searchBackward
                  + o.singleQuotes + o.inStringLiterals,
              0);
    EXPECT_EQ(o.searchFlags(), 0);
}

TEST(SearchOptionsTest, EqualityIgnoresOnlyTheRangeAndTheTabWidth)
{
    struct Case { const char* what; std::function<void(SearchOptions&)> change; bool equal; };
    const Case cases[] = {
        { "range start", [](SearchOptions& o) { o.rangeStart = 10; }, true },
        { "range end", [](SearchOptions& o) { o.rangeEnd = 99; }, true },
        { "tab width", [](SearchOptions& o) { o.tabWidth = 8; }, true },
        { "find text case", [](SearchOptions& o) { o.findText = QStringLiteral("Word"); }, false },
        { "replace text", [](SearchOptions& o) { o.replaceText = QStringLiteral("x"); }, false },
        { "folder", [](SearchOptions& o) { o.folder = QStringLiteral("/tmp"); }, false },
        { "subfolders", [](SearchOptions& o) { o.includeSubfolders = 1; }, false },
        { "whole word", [](SearchOptions& o) { o.wholeWord = 1; }, false },
        { "match case", [](SearchOptions& o) { o.matchCase = 1; }, false },
        { "regular expression", [](SearchOptions& o) { o.regularExpression = 1; }, false },
        { "wrap", [](SearchOptions& o) { o.wrapAround = 1; }, false },
        { "backward", [](SearchOptions& o) { o.searchBackward = 1; }, false },
        { "scope", [](SearchOptions& o) { o.scope = ScopeSelection; }, false },
        { "masks", [](SearchOptions& o) { o.fileMasks = QStringLiteral("*.java;"); }, false },
        { "single quotes", [](SearchOptions& o) { o.singleQuotes = 1; }, false },
        { "string literals", [](SearchOptions& o) { o.inStringLiterals = 1; }, false },
    };
    SearchOptions base;
    base.findText = QStringLiteral("word");
    for (const Case& c : cases) {
        SearchOptions changed = base;
        c.change(changed);
        EXPECT_EQ(changed == base, c.equal) << c.what;
        EXPECT_EQ(changed != base, !c.equal) << c.what;
    }
}

TEST_F(ViewSearchTest, ReplaceAllWithTaggedPartsSwapsEachPair)
{
    VemtoView* view = open("pairs.txt");
    ASSERT_TRUE(view);
    const int count = view->ReplaceAllInView(replaceAll("\\([a-z]+\\)=\\([a-z]+\\)", "\\2=\\1", true));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(view->GetText(), QByteArray("value=name\ndoor=key y=x\nA=B stays\nab=longer, longer=ab\n"));
    // One undo step takes the whole replacement back.
    view->SendMessage(Sci::SCI_UNDO);
    EXPECT_EQ(view->GetText(), bytesOf(QStringLiteral(QUENDRAIL_TEST_DATA "/search/pairs.txt")));
}

TEST_F(ViewSearchTest, ReplaceAllReplacesEachWholeMatchAndNothingBeyond)
{
    struct Case { const char* file; const char* find; const char* replace; bool regex; int count; QByteArray text; };
    const Case cases[] = {
        // A plain text with backslashes is literal, and so is its replacement.
        { "backslash.txt", "C:\\temp\\", "D:\\1\\", false, 2, "path D:\\1\\new and D:\\1\\old\ttab\n" },
        { "backslash.txt", "\\t", "<tab>", false, 2, "path C:<tab>emp\\new and C:<tab>emp\\old\ttab\n" },
        // The same find text as a regular expression is one tab.
        { "backslash.txt", "\\t", "    ", true, 1, "path C:\\temp\\new and C:\\temp\\old    tab\n" },
        // Matches of different lengths, each shortened to one character.
        { "selection.txt", "t[a-z]*", "T", true, 3, "one T one T one\nT one\n" },
        // A replacement that holds the find text is not searched again.
        { "selection.txt", "one", "one one", false, 4, "one one two one one two one one\nthree one one\n" },
        // Empty matches move on one character (the edit component finds none at a line end).
        { "selection.txt", "x*", "-", true, 28, "-o-n-e- -t-w-o- -o-n-e- -t-w-o- -o-n-e\n-t-h-r-e-e- -o-n-e\n" },
    };
    for (const Case& c : cases) {
        VemtoView* view = open(c.file);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->ReplaceAllInView(replaceAll(c.find, c.replace, c.regex)), c.count) << c.find;
        EXPECT_EQ(view->GetText().toStdString(), c.text.toStdString()) << c.find;
    }
}

TEST_F(ViewSearchTest, ReplaceAllInTheSelectionFollowsItsEndAndLeavesTheRestAlone)
{
    VemtoView* view = open("selection.txt");
    ASSERT_TRUE(view);
    // "one two one two" selected: its last "one" lies at 8, before the end at 15.
    SearchOptions o = replaceAll("one", "1", false);
    o.scope = ScopeSelection;
    o.rangeStart = 15; // reversed: the range runs from the lower to the higher end
    o.rangeEnd = 0;
    EXPECT_EQ(view->ReplaceAllInView(o), 2);
    EXPECT_EQ(view->GetText(), QByteArray("1 two 1 two one\nthree one\n"));

    // Growing replacements: the end moves after each, so both "two"s are still reached.
    view = open("selection.txt");
    o = replaceAll("two", "three", false);
    o.scope = ScopeSelection;
    o.rangeStart = 0;
    o.rangeEnd = 15;
    EXPECT_EQ(view->ReplaceAllInView(o), 2);
    EXPECT_EQ(view->GetText(), QByteArray("one three one three one\nthree one\n"));

    // Other scopes take the whole text.
    view = open("selection.txt");
    o.scope = ScopeDocument;
    EXPECT_EQ(view->ReplaceAllInView(o), 2);
    o.findText.clear();
    EXPECT_EQ(view->ReplaceAllInView(o), 0);
}

TEST_F(ViewSearchTest, ReplaceNextResumesAtTheSelectionAndMovesTheRangeEnd)
{
    VemtoView* view = open("selection.txt");
    ASSERT_TRUE(view);
    SearchOptions o = replaceAll("one", "uno!", false);
    o.rangeStart = 0;
    o.rangeEnd = 19; // the first line
    view->SendMessage(Sci::SCI_SETSEL, 8, 11); // the second "one", as Find Next leaves it
    ASSERT_TRUE(view->ReplaceNext(o));
    EXPECT_EQ(view->GetText(), QByteArray("one two uno! two one\nthree one\n"));
    EXPECT_EQ(o.rangeEnd, 20);
    ASSERT_TRUE(view->ReplaceNext(o)); // from the caret, after the replaced text
    EXPECT_EQ(view->GetText(), QByteArray("one two uno! two uno!\nthree one\n"));
    EXPECT_EQ(o.rangeEnd, 21);
    // Nothing left in the range: the second line is outside it.
    EXPECT_FALSE(view->ReplaceNext(o));

    // A regular expression's replacement names the tagged parts; the caret follows it.
    view = open("pairs.txt");
    o = replaceAll("\\([a-z]+\\)=\\([a-z]+\\)", "\\2:\\1", true);
    ASSERT_TRUE(view->ReplaceNext(o));
    EXPECT_TRUE(view->GetText().startsWith("value:name\n"));
    EXPECT_EQ(view->SendMessage(Sci::SCI_GETCURRENTPOS), 10);
    o.findText.clear();
    EXPECT_FALSE(view->ReplaceNext(o));
}

TEST_F(ViewSearchTest, MarkAllMatchesFollowsTheFlagsAndReplacesEarlierMarks)
{
    VemtoView* view = open("words.txt");
    ASSERT_TRUE(view);
    struct Case { int wholeWord; int matchCase; QStringList runs; };
    const Case cases[] = {
        { 0, 0, { "4+5", "15+5", "26+5", "34+5", "44+5", "51+5" } },
        { 1, 0, { "4+5", "15+5", "34+5", "51+5" } },
        { 0, 1, { "4+5", "15+5", "26+5", "34+5", "44+5" } },
        { 1, 1, { "4+5", "15+5", "34+5" } },
    };
    for (const Case& c : cases) {
        SearchOptions o;
        o.findText = QStringLiteral("count");
        o.wholeWord = c.wholeWord;
        o.matchCase = c.matchCase;
        EXPECT_EQ(view->MarkAllMatches(o), c.runs.size());
        EXPECT_EQ(runs(view, 8), c.runs) << c.wholeWord << c.matchCase;
    }
    // A range limits the marks.
    SearchOptions o;
    o.findText = QStringLiteral("count");
    o.rangeStart = 20;
    o.rangeEnd = 40;
    EXPECT_EQ(view->MarkAllMatches(o), 2);
    EXPECT_EQ(runs(view, 8), (QStringList{ "26+5", "34+5" }));

    view->ClearOccurrenceMarks();
    EXPECT_TRUE(runs(view, 8).isEmpty());
    view->MarkRange(15, 7);
    EXPECT_EQ(runs(view, 10), QStringList{ "15+7" });
    EXPECT_TRUE(runs(view, 8).isEmpty());
}

namespace {
// Titles of the progress windows shown while it is installed.
class ShownProgress : public QObject
{
public:
    ShownProgress() { qApp->installEventFilter(this); }
    ~ShownProgress() override { qApp->removeEventFilter(this); }
    QStringList titles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("36024"))
            titles << static_cast<QWidget*>(watched)->windowTitle();
        return false;
    }
};
} // namespace

TEST_F(ViewSearchTest, ProgressShowsOnlyAfterOneAndAHalfSeconds)
{
    VemtoView* view = open("words.txt");
    ASSERT_TRUE(view);
    qint64 now = 1000;
    qint64 step = 100;
    TickClock::setSource([&] { return now += step; });
    ShownProgress shown;
    SearchOptions o;
    o.findText = QStringLiteral("count");
    EXPECT_EQ(view->MarkAllMatches(o), 6);
    EXPECT_TRUE(shown.titles.isEmpty());
    step = 500; // each look at the clock is half a second later
    EXPECT_EQ(view->MarkAllMatches(o), 6);
    o.replaceText = QStringLiteral("n");
    EXPECT_EQ(view->ReplaceAllInView(o), 6);
    TickClock::resetSource();
    EXPECT_EQ(shown.titles, (QStringList{ "Occurrence Marker Progress Bar", "Replacing \"count\" with \"n\"" }));
    // The windows are gone afterwards.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QLatin1String("36024"));
}
