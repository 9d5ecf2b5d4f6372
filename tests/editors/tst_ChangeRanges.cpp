// Pending change ranges: how records widen, and what taking them answers.
#include "EditorTestSupport.h"

#include "analysis/IncTokenStreamImpl.h"
#include "editors/ChangeRange.h"
#include "editors/EditorLocks.h"
#include "editors/SearchOptions.h"
#include "platform/MessageLayer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

TEST(ChangeRanges, RecordsWidenAsThePartsTableSays)
{
    ChangeRangeBlock block;
    block.addChange(10, 1, 1, 0, true);
    EXPECT_EQ(block[1].start, 10);
    EXPECT_EQ(block[1].length, 1);
    block.addChange(11, 1, 1, 0, false);
    EXPECT_EQ(block[1].start, 10);
    EXPECT_EQ(block[1].length, 2);
    EXPECT_EQ(block[1].delta, 2);
    // Five bytes removed at 8 reach to 13 in the old text and swallow the whole range 10 to 12.
    // What is left is an empty range at 8, and the deltas add up: 2 - 5 = -3.
    block.addChange(8, 0, -5, 0, false);
    EXPECT_EQ(block[1].start, 8);
    EXPECT_EQ(block[1].length, 0);
    EXPECT_EQ(block[1].delta, -3);
    EXPECT_TRUE(block[1].isPending()) << "length 0 with a delta is pending";
    // This record is filled through addLines alone, so it keeps its empty start of -1 while
    // positions are added.
    EXPECT_EQ(block[4].start, -1) << "record 4 takes no positions";

    // A change behind the range, and one inside it.
    ChangeRange r;
    r.widen(5, 3, 3, 0);
    r.widen(20, 2, 2, 1);
    // The ranges 5 to 8 and 20 to 22 are joined with the gap between them, giving 5 to 22, a
    // length of 17.
    EXPECT_EQ(r.start, 5);
    EXPECT_EQ(r.length, 17);
    // Four bytes removed inside the range shorten it by four, from 17 to 13; its start stays at 5.
    r.widen(6, 0, -4, 0);
    EXPECT_EQ(r.length, 13);
    EXPECT_EQ(r.linesAdded, 1);

    // The whole-document marker stays, whatever comes.
    ChangeRange whole;
    whole.widen(0, ChangeRange::Whole, ChangeRange::Whole, 0);
    whole.widen(3, 1, 1, 0);
    EXPECT_TRUE(whole.isWholeDocument());

    block.addLines(5, 7);
    EXPECT_EQ(block[4].start, 4);
    EXPECT_EQ(block[4].length, 3);
    block.addLines(2, 3);
    EXPECT_EQ(block[4].start, 1);
    EXPECT_EQ(block[4].length, 6);
}

namespace {
class ChangeRangeDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.path() + QStringLiteral("/A.java");
        QByteArray text;
        for (int i = 0; i < 20; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        writeBytes(path, text);
        document = openDocument(path);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // document without checking it again.
        ASSERT_TRUE(document);
    }
    // Members are destroyed from the last to the first, so the document goes while its folder and
    // the prompts still exist.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<CGenericEditorDoc> document;
};
} // namespace

TEST_F(ChangeRangeDocumentTest, WithoutTokenStreamNothingIsRecordedAndTakingAnswersEverything)
{
    document->GetView()->SendMessage(QsciScintillaBase::SCI_INSERTTEXT, 3, "abc");
    const auto taken = document->TakeChangedRange(2);
    EXPECT_EQ(taken.first, 1);
    EXPECT_EQ(taken.last, 0x7FFFFFFF);
    EXPECT_EQ(taken.linesDelta, 0);
    EXPECT_TRUE(document->HasNoPendingBlockRanges());
}

TEST_F(ChangeRangeDocumentTest, TypedChangesAreTakenAsLines)
{
    IncTokenStreamImpl tokens;
    document->setTokenStream(&tokens);
    // The set-up marks the whole text; it stays so until taken.
    document->AddChangedRange(0, ChangeRange::Whole, ChangeRange::Whole, 0);
    // Each line is 7 bytes long, so 14 is the start of the third line. The edit is small, but it
    // must not narrow the whole-text marker.
    document->GetView()->SendMessage(QsciScintillaBase::SCI_INSERTTEXT, 14, "xy\n");
    EXPECT_TRUE(document->changeRange(2).isWholeDocument());
    EXPECT_EQ(document->TakeChangedRange(2).last, 0x7FFFFFFF);
    // Taking empties the one record that was asked for. Record 3 still has its whole-text marker,
    // as the next take shows, so each reader gets all changes without upsetting the other.
    EXPECT_EQ(document->changeRange(2).start, -1);
    EXPECT_EQ(document->TakeChangedRange(3).last, 0x7FFFFFFF);
    // Now real ranges: a change on line 4 (from 1).
    const int at = int(document->GetView()->SendMessage(QsciScintillaBase::SCI_POSITIONFROMLINE, 3));
    document->GetView()->SendMessage(QsciScintillaBase::SCI_INSERTTEXT, at, "new\n");
    const auto taken = document->TakeChangedRange(3);
    EXPECT_EQ(taken.first, 4);
    EXPECT_EQ(taken.last, 5);
    EXPECT_EQ(taken.linesDelta, 1);
    // A second take finds nothing pending and answers -1 for both ends, which is distinct from the
    // 1 to 0x7FFFFFFF that stands for everything.
    const auto nothing = document->TakeChangedRange(3);
    EXPECT_EQ(nothing.first, -1);
    EXPECT_EQ(nothing.last, -1);

    document->AddChangedLines(5, 7);
    const auto lines = document->TakeChangedRange(4);
    EXPECT_EQ(lines.first, 5);
    EXPECT_EQ(lines.last, 7);
    EXPECT_EQ(lines.linesDelta, 0);
    // The stream is a local, while the document belongs to the fixture and lives longer. It is
    // detached here so that the document doesn't keep a pointer to a dead object.
    document->setTokenStream(nullptr);
}

TEST_F(ChangeRangeDocumentTest, AWorkerThreadTakingRecord2WhileTheUiTypesSeesEveryChange)
{
    IncTokenStreamImpl tokens;
    document->setTokenStream(&tokens);
    document->TakeChangedRange(2); // no block yet: everything
    std::atomic<bool> done{false};
    std::atomic<int> takes{0};
    std::thread worker([&] {
        while (!done.load()) {
            const auto taken = document->TakeChangedRange(2);
            if (taken.first > 0)
                takes.fetch_add(1);
        }
    });
    VemtoView* view = document->GetView();
    QElapsedTimer timer;
    timer.start();
    // At least 200 inserts are made, and more until the worker has taken 20 ranges. The limit of
    // 20 seconds ends the loop when the worker gets nowhere, so the test fails instead of hanging.
    for (int i = 0; (i < 200 || takes.load() < 20) && timer.elapsed() < 20000; ++i) {
        view->SendMessage(QsciScintillaBase::SCI_INSERTTEXT, 0, "k");
        // The worker's take may wait for an answer from the view, which belongs to this thread;
        // serving the queue after each insert lets it go on.
        MessageLayer::serveSendQueue();
    }
    done = true;
    // The worker's sends to the view are served while it finishes.
    std::atomic<bool> joined{false};
    // Joining the worker from this thread would block it while the worker may still wait for this
    // thread to answer. A second thread does the join, and this one keeps serving until the flag
    // is set; the last join then returns almost at once.
    std::thread joiner([&] { worker.join(); joined = true; });
    while (!joined.load())
        MessageLayer::serveSendQueue();
    joiner.join();
    EXPECT_GT(takes.load(), 0);
    document->setTokenStream(nullptr);
}

// An edit of many places in one step (Replace All, and the undo or redo of any step that
// changed several lines) has the next check take the whole text, as opening it does; an edit
// or undo on one line keeps its own range.
TEST_F(ChangeRangeDocumentTest, ManyPlacesChangedInOneStepAreCheckedAsAWholeText)
{
    using Sci = QsciScintillaBase;
    VemtoView* view = document->GetView();
    const auto lineStart = [view](int line) { return view->SendMessage(Sci::SCI_POSITIONFROMLINE, line); };
    const auto replaceAll = [view](const char* find, const char* replace) {
        SearchOptions o;
        o.findText = QString::fromUtf8(find);
        o.replaceText = QString::fromUtf8(replace);
        o.matchCase = 1;
        return view->ReplaceAllInView(o);
    };
    const auto grouped = [view, lineStart](std::initializer_list<int> lines) {
        view->SendMessage(Sci::SCI_BEGINUNDOACTION);
        for (int line : lines)
            view->SendMessage(Sci::SCI_INSERTTEXT, lineStart(line), "x");
        view->SendMessage(Sci::SCI_ENDUNDOACTION);
    };
    const auto undo = [view] { view->SendMessage(Sci::SCI_UNDO); };
    const auto redo = [view] { view->SendMessage(Sci::SCI_REDO); };
    const struct {
        const char* name;
        std::function<void()> before; // not measured
        std::function<void()> step;
        bool whole;
    } cases[] = {
        { "Replace All over many lines", [] {}, [&] { EXPECT_EQ(replaceAll("line", "row"), 20); }, true },
        { "Replace All on one line", [] {}, [&] { EXPECT_EQ(replaceAll("line 7", "seven"), 1); }, true },
        { "undo of a Replace All", [&] { replaceAll("line", "row"); }, undo, true },
        { "redo of a Replace All", [&] { replaceAll("line", "row"); undo(); }, redo, true },
        { "undo of one step over two lines", [&] { grouped({ 3, 9 }); }, undo, true },
        { "undo of one step adding lines", [&] { view->SendMessage(Sci::SCI_BEGINUNDOACTION); view->SendMessage(Sci::SCI_INSERTTEXT, lineStart(4), "a\nb\n"); view->SendMessage(Sci::SCI_INSERTTEXT, lineStart(4), "c"); view->SendMessage(Sci::SCI_ENDUNDOACTION); }, undo, true },
        { "undo of one step on one line", [&] { grouped({ 5, 5, 5 }); }, undo, false },
        { "undo of one insert", [&] { view->SendMessage(Sci::SCI_INSERTTEXT, lineStart(6), "y"); }, undo, false },
        { "a typed insert", [] {}, [&] { view->SendMessage(Sci::SCI_INSERTTEXT, lineStart(8), "z"); }, false },
    };
    const QByteArray text = view->GetText();
    IncTokenStreamImpl tokens;
    document->setTokenStream(&tokens);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->SendMessage(Sci::SCI_SETTEXT, 0UL, text.constData());
        // Without this, an undo could go back past the case into the reset of the text or into an
        // earlier case.
        view->SendMessage(Sci::SCI_EMPTYUNDOBUFFER);
        document->AddChangedRange(0, ChangeRange::Whole, ChangeRange::Whole, 0);
        c.before();
        // Taking both records drops the reset, the marker and whatever before did, so that a
        // whole-text marker found afterwards can come only from the step.
        for (int n : { 2, 3 })
            document->TakeChangedRange(n);
        c.step();
        for (int n : { 2, 3 }) {
            // changeRange looks at the record without emptying it. The check against -1 below
            // matters for the small edits: an empty record isn't a whole text either and would
            // pass the first check.
            const ChangeRange r = document->changeRange(n);
            EXPECT_EQ(r.isWholeDocument(), c.whole) << "record " << n << ": " << r.start << "+" << r.length;
            EXPECT_NE(r.start, -1) << "record " << n;
        }
    }
    document->setTokenStream(nullptr);
}
