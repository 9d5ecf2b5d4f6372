// Member and identifier lists and tips over javac-checked fixtures: what a keystroke or a hover
// at a place gets from the engine.

#include "AssistFixture.h"

#include "assist/JavaCompletionLists.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

struct CompleteData
{
    static QString folder() { return QStringLiteral(QUENDRAIL_TEST_DATA "/complete"); }
};

class CompletionListTest : public assisttest::AssistSuite<CompleteData>
{
};

const QString shapes = QStringLiteral("p/Shapes.java");

TEST_F(CompletionListTest, MemberListsTable)
{
    struct Case
    {
        const char* marked;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        // After a local: the members of its class, private ones included from inside it, each
        // method signature once (Object's toString is not listed beside an override).
        {"s.|next().reset()",
         {"area(int)\tint?4", "area(int, int)\tint?4", "area(int, int, int)\tint?4", "count\tint?5", "label\tString?6", "LIMIT\tint?7",
          "next()\tShapes?4", "reset()\tvoid?2", "names(List<String>, int)\tList<String>?3", "hashCode()\tint?4",
          "clone()\tjava.lang.Object?3"},
         {"area(int w)\tint?4"}},
        // Typing a name after the '.' asks for the same list.
        {"s.ne|xt().reset()", {"next()\tShapes?4", "reset()\tvoid?2"}, {}},
        // After a call in a chain: the members of its result's class.
        {"s.next().|reset()", {"reset()\tvoid?2", "next()\tShapes?4"}, {}},
        // After an index: the element's class.
        {"arr[0].|length()", {"length()\tint?4", "charAt(int)\tchar?4"}, {"length\tint?7"}},
        // After an array: its length and Object's members.
        {"n += arr.|length", {"length\tint?7", "clone()\tjava.lang.Object?3", "hashCode()\tint?4"}, {"charAt(int)\tchar?4"}},
        // After a string literal and after this.
        {"\"hello\".|length()", {"length()\tint?4"}, {}},
        {"this.|count", {"count\tint?5", "reset()\tvoid?2"}, {}},
        // A package: its classes (image 1), its sub-packages cut to what follows.
        {"java.util.|Collections", {"Collections?1", "ArrayList<E>?1", "concurrent?8", "concurrent.atomic?8", "function?8"},
         {"java.util.concurrent?8", "util?8"}},
        // A static import: public and package statics only.
        {"import static p.Helper.|twice", {"twice(int)\tint?4", "thrice(int)\tint?4"},
         {"hidden()\tint?2", "guarded()\tint?3", "instance()\tint?4"}},
        // A class name: its statics only, and only those the caret's class may use (Helper's
        // private one is not; its protected one is, from the same package).
        {"Helper.|thrice(n)", {"twice(int)\tint?4", "thrice(int)\tint?4", "guarded()\tint?3"},
         {"instance()\tint?4", "hashCode()\tint?4", "hidden()\tint?2"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> list = listAt(shapes, c.marked);
        std::string all;
        for (const std::string& item : list)
            all += item + "\n";
        for (const std::string& item : c.present)
            EXPECT_TRUE(contains(list, item)) << c.marked << " lacks " << item << " in\n" << all;
        for (const std::string& item : c.absent)
            EXPECT_FALSE(contains(list, item)) << c.marked << " has " << item;
        // Sub-packages sort by their full names; the other items by what they show.
        std::vector<std::string> named;
        std::copy_if(list.begin(), list.end(), std::back_inserter(named),
                     [](const std::string& item) { return item.size() < 2 || item.compare(item.size() - 2, 2, "?8") != 0; });
        EXPECT_TRUE(std::is_sorted(named.begin(), named.end(), [](const std::string& a, const std::string& b) {
            return JavaCompletionLists::listNameLess(QString::fromStdString(a.substr(0, a.find_first_of("(\t?<"))),
                                                     QString::fromStdString(b.substr(0, b.find_first_of("(\t?<"))));
        })) << c.marked;
    }
}

TEST_F(CompletionListTest, StaticImportListIsExact)
{
    const std::vector<std::string> expected{"thrice(int)\tint?4", "twice(int)\tint?4"};
    EXPECT_EQ(expected, listAt(shapes, "import static p.Helper.|twice"));
}

TEST_F(CompletionListTest, IdentifierListIsEmptyInTheImportHeaderAndFullAfterIt)
{
    EXPECT_TRUE(listAt(shapes, "|import java.util.List;").empty());
    EXPECT_TRUE(listAt(shapes, "|package p;").empty());
    const std::vector<std::string> inBody = listAt(shapes, "        |area(1, 2);");
    for (const char* item : {"area(int, int)\tint?4", "arr\tString[]?7", "n\tint?7", "s\tShapes?7", "all\tList<String>?7", "Shapes?1",
                             "List<E>?1", "ArrayList<E>?1", "String?1", "Helper?1", "java?8", "javax?8", "p?8", "reset()\tvoid?2"})
        EXPECT_TRUE(contains(inBody, item)) << item;
    // A local declared further down is not visible yet; sub-packages are not top-level names.
    EXPECT_FALSE(contains(inBody, "greeting\tString?7"));
    EXPECT_FALSE(contains(inBody, "util?8"));
}

TEST_F(CompletionListTest, TipsTable)
{
    const std::pair<const char*, const char*> hovers[] = {
        {"break |outer", "label outer"},
        {"|outer:", "label outer"},
        {"s.|next().reset()", "Shapes p.Shapes.next()"},
        {"n = |twice(n)", "static int p.Helper.twice(int v)"},
        {"n = \"|hello\"", "Cannot evaluate expression"},
        {"area|(1, 2)", "int p.Shapes.area(int w)\n\nint p.Shapes.area(int w, int h)\n\nint p.Shapes.area(int w, int h, int d)"},
    };
    for (const auto& [marked, expected] : hovers)
        EXPECT_EQ(expected, tipAt(shapes, marked, false)) << marked;
    EXPECT_EQ("static int twice(int v)", tipAt(shapes, "twice(|n)", true));
    // A package name has no tip at all.
    EXPECT_EQ("", tipAt(shapes, "|java.util.Collections", false));
}

TEST_F(CompletionListTest, CallTipOverloadsAreCountedBetweenArrowCodes)
{
    TextCompletionHost host(project->text(shapes), project->file(shapes));
    EditorAutoCodeCompletion::RequestBlock block;
    EditorAutoCodeCompletion engine(&block, &host);
    EXPECT_EQ("int area(int w)\n\nint area(int w, int h)\n\nint area(int w, int h, int d)",
              AssistAtCaret::tipAt(engine, host, caretOf(shapes, "area(1, |2)"), true));
    engine.splitOverloadTips();
    const std::vector<std::string> expected{"\x01" "1 of 3\x02 int area(int w)", "\x01" "2 of 3\x02 int area(int w, int h)",
                                            "\x01" "3 of 3\x02 int area(int w, int h, int d)"};
    EXPECT_EQ(expected, engine.getOverloadTips());
    EXPECT_EQ(1, engine.getCurrentOverload());
    engine.nextOverload();
    engine.nextOverload();
    EXPECT_EQ(3, engine.getCurrentOverload());
    engine.nextOverload();
    EXPECT_EQ(1, engine.getCurrentOverload());
    // One overload: no counter.
    block.tipState = EditorAutoCodeCompletion::RequestNone;
    AssistAtCaret::tipAt(engine, host, caretOf(shapes, "twice(|n)"), true);
    engine.splitOverloadTips();
    EXPECT_EQ(std::vector<std::string>{"static int twice(int v)"}, engine.getOverloadTips());
}

TEST_F(CompletionListTest, WorkerThreadListDuringTheViewsStopLeavesTheSuggestions)
{
    TextCompletionHost host(project->text(shapes), project->file(shapes));
    EditorAutoCodeCompletion::RequestBlock block;
    EditorAutoCodeCompletion engine(&block, &host);
    const int caret = caretOf(shapes, "s.|next().reset()");
    // The first list on a worker, as the view's list task computes it.
    std::thread first([&] { AssistAtCaret::listAt(engine, host, caret); });
    first.join();
    const std::vector<std::string> lines = assisttest::splitLines(engine.getListText());
    const int before = engine.suggestionCount();
    ASSERT_EQ(int(lines.size()), before);
    const auto next = std::find(lines.begin(), lines.end(), std::string("next()\tShapes?4"));
    ASSERT_NE(lines.end(), next);
    EXPECT_EQ("next", engine.suggestionInsertText(int(next - lines.begin())).toStdString());

    // The view closes while a worker asks again: the answer is empty and the suggestions stay.
    std::atomic<bool> done{false};
    host.setStopping(true);
    block.listState = EditorAutoCodeCompletion::RequestNone;
    std::thread worker([&] {
        AssistAtCaret::listAt(engine, host, caret);
        done = true;
    });
    while (!done) {
        std::lock_guard<std::mutex> lock(engine.getMutex()); // the view reads under the engine's mutex
    }
    worker.join();
    EXPECT_EQ(before, engine.suggestionCount());
    EXPECT_EQ(lines, assisttest::splitLines(engine.getListText()));
    // A stale model is not re-parsed for a closing view.
    host.markEdited();
    block.listState = EditorAutoCodeCompletion::RequestNone;
    AssistAtCaret::listAt(engine, host, caret);
    EXPECT_EQ(0, host.reparseCount());
}

} // namespace
