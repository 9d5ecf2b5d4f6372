/*
 * Parses the Java sample, fills a class view from it and compares the tree, dumped as text, with
 * golden files or with the view's own earlier dump. Options are switched through runCommand,
 * before the fill or on a filled tree, and the delta test passes a second parse through
 * CodeModelDeltaApplier. Tree and code model point at each other: an item names its symbol, and a
 * symbol may hold its item's handle in symbolTreeItem. expectSlotsValid checks that link after
 * fills and changes. Tests that build a view declare the ParsedJava first, so that the view is
 * destroyed before it.
 */
#include "ClassViewFixture.h"
#include "support/GoldenFile.h"

#include "assist/ui/ClassViewItem.h"
#include "assist/ui/CodeModelDeltaApplier.h"
#include "assist/ui/OutlineTreeText.h"
#include "assist/ui/PanClassView.h"
#include "assist/ui/PanOutlines.h"
#include "codemodel/ClassInfo.h"
#include "codemodel/Delta.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>

#include <functional>
#include <set>
#include "support/TestProcess.h"

namespace {

const QString kShapes = QStringLiteral("shapes/Shapes.java");

std::string dumpOf(const PanClassView& view)
{
    return OutlineTreeText::dump(view.tree()).toStdString();
}

// Splits at newlines into a multiset, so two dumps are equal when they hold the same lines in
// whatever order, with repeats counted: "a\nb\na\n" gives a, a, b. Text after the last newline is
// dropped, so a dump must end in one for its last line to count.
std::multiset<std::string> linesOf(const std::string& text)
{
    std::multiset<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.insert(text.substr(start, end - start));
    return lines;
}

// Follows nextInDisplayOrder from the first top-level item until it returns null; an empty tree
// has no start item and visits nothing. The next item is looked up after visit returns, so a visit
// must not delete the item it was given.
void forEachItem(QTreeWidget* tree, const std::function<void(QTreeWidgetItem*)>& visit)
{
    for (QTreeWidgetItem* item = tree->topLevelItemCount() ? tree->topLevelItem(0) : nullptr; item;
         item = PackageManagerTreeCtrl::nextInDisplayOrder(item))
        visit(item);
}

// Every class and member of the file whose slot names a node must name a live node that shows it.
void expectSlotsValid(const PanClassView& view, SourceFileInfo* source)
{
    // Held for the whole walk over the model's maps and slots. The callers here call this function
    // outside their own lock scopes.
    SymbolsLockState::WriteLock lock(getSymbolsLockState());
    // A std::function and not auto, because the lambda calls itself for inner classes.
    std::function<void(ClassInfo*)> check = [&](ClassInfo* cls) {
        auto slot = [&](LSymbol* symbol) {
            auto* common = dynamic_cast<CommonInfo*>(symbol);
            // An empty slot is no error: a member hidden by an option has no node to name.
            if (!common || !common->symbolTreeItem)
                return;
            // The handle is looked up through the view instead of being used as a pointer, so one
            // that outlived its node gives null here.
            QTreeWidgetItem* item = view.itemOfHandle(common->symbolTreeItem);
            // The fatal assertion leaves only the slot lambda: the cast below is not reached with
            // a null item, and the walk goes on with the next symbol.
            ASSERT_NE(item, nullptr) << "slot of " << symbol->name.toCString().toStdString() << " names a deleted node";
            EXPECT_EQ(static_cast<ClassViewItem*>(item)->symbol(), symbol);
        };
        slot(cls);
        for (const LSymbolRef& m : cls->getMethods())
            slot(m.get());
        for (const LSymbolRef& f : cls->getFields())
            slot(f.get());
        for (auto& entry : cls->innerClasses)
            if (auto inner = ClassInfoRef(entry.second))
                check(inner.get());
    };
    for (auto& entry : source->classes)
        if (auto cls = ClassInfoRef(entry.second))
            check(cls.get());
}

// One row of the option table. The name gives both the test's suffix and the golden file:
// "no-static" is compared with Shapes.no-static.txt. Commands are toggles that flip the view's
// default, which is why CmdShowFields in a row hides the fields.
struct ViewCase
{
    const char* name;
    std::vector<int> commands;        // toggled before the fill
    std::vector<int> afterFill = {};  // run after the fill
};

class ClassViewTableTest : public ::testing::TestWithParam<ViewCase>
{
};

// The tree of every option set equals its expected outline.
TEST_P(ClassViewTableTest, FillsTheTreeWithTheOptionsSet)
{
    const ViewCase& c = GetParam();
    ParsedJava java(dataPath(kShapes));
    java.parse(ParsedJava::read(dataPath(kShapes)));
    PanClassView view(OutlineServices::quiet());
    // Run on an empty view, these check that the fill itself obeys the options; the afterFill
    // commands have to work on a tree that is already filled.
    for (int id : c.commands)
        ASSERT_TRUE(view.runCommand(id));
    view.FillFromSourceFile(java.source());
    for (int id : c.afterFill)
        ASSERT_TRUE(view.runCommand(id));
    EXPECT_TRUE(golden::matchesFile(dataPath(QStringLiteral("Shapes.%1.txt").arg(QLatin1String(c.name))).toStdString(), dumpOf(view)));
    expectSlotsValid(view, java.source());
}

INSTANTIATE_TEST_SUITE_P(
    Options, ClassViewTableTest,
    ::testing::Values(ViewCase{"plain", {}}, ViewCase{"classified", {ClassViewIds::CmdClassifiedView}},
                      ViewCase{"public-only", {ClassViewIds::CmdPublicOnly}}, ViewCase{"no-static", {ClassViewIds::CmdShowStatic}},
                      ViewCase{"no-fields", {ClassViewIds::CmdShowFields}},
                      ViewCase{"classified-no-fields", {ClassViewIds::CmdClassifiedView, ClassViewIds::CmdShowFields}},
                      ViewCase{"sort-source", {}, {ClassViewIds::CmdSortBySource}},
                      ViewCase{"classified-sort-source", {ClassViewIds::CmdClassifiedView}, {ClassViewIds::CmdSortBySource}}),
    [](const ::testing::TestParamInfo<ViewCase>& info) {
        // gtest does not accept hyphens in a parameterised test's name, so "classified-no-fields"
        // becomes classified_no_fields. Only this copy changes; the golden file keeps its hyphens.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == '-')
                ch = '_';
        return n;
    });

// The dump tool prints what the view shows.
TEST(ClassViewToolTest, OutlinedumpPrintsTheClassifiedView)
{
    TestProcess tool;
    tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/outlinedump"), {QStringLiteral("--classified"), dataPath(kShapes)});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // The same golden file as the "classified" row of the table, so the tool and the view cannot
    // come to differ without one of the two tests failing.
    EXPECT_TRUE(golden::matchesFile(dataPath(QStringLiteral("Shapes.classified.txt")).toStdString(), tool.readAllStandardOutput().toStdString()));
}

// Toggles change the tree in place: what they remove comes back, and the slots follow.
TEST(ClassViewFilterTest, PublicOnlyRemovesAndBringsBackNonPublicMembers)
{
    ParsedJava java(dataPath(kShapes));
    java.parse(ParsedJava::read(dataPath(kShapes)));
    PanClassView view(OutlineServices::quiet());
    view.FillFromSourceFile(java.source());
    const std::string fresh = dumpOf(view);
    ASSERT_TRUE(view.runCommand(ClassViewIds::CmdPublicOnly));
    const std::string filtered = dumpOf(view);
    // In the dump a mark stands after the item's text, as in "paint(int) [3]". None of these four
    // may be left on any line.
    for (const char* mark : {" [1]", " [2]", " [4]", " [5]"})
        EXPECT_EQ(filtered.find(mark), std::string::npos) << mark << "\n" << filtered;
    EXPECT_EQ(filtered.find("Cursor"), std::string::npos) << "a private inner class is removed by the filter";
    EXPECT_NE(filtered.find("area()"), std::string::npos);
    EXPECT_NE(filtered.find("compare(Shapes, Shapes)"), std::string::npos) << "package access stays";
    // Checked while members are filtered out: a removed item whose symbol still held the handle
    // would be reported here.
    expectSlotsValid(view, java.source());
    ASSERT_TRUE(view.runCommand(ClassViewIds::CmdPublicOnly));
    // Order is left out of the comparison: a member that comes back need not stand where it stood,
    // but its line, indentation included, must occur as often as before.
    EXPECT_EQ(linesOf(dumpOf(view)), linesOf(fresh));
    expectSlotsValid(view, java.source());
}

// Both toggles apply to a static field such as LIMIT. With fields off, then static off and on
// again, the last step has to bring back reset() and Box but ask the fields option too before it
// brings back LIMIT.
TEST(ClassViewFilterTest, StaticOffAndOnWithFieldsHiddenKeepsStaticFieldsHidden)
{
    ParsedJava java(dataPath(kShapes));
    java.parse(ParsedJava::read(dataPath(kShapes)));
    PanClassView view(OutlineServices::quiet());
    view.FillFromSourceFile(java.source());
    ASSERT_TRUE(view.runCommand(ClassViewIds::CmdShowFields));
    ASSERT_TRUE(view.runCommand(ClassViewIds::CmdShowStatic));
    std::string text = dumpOf(view);
    EXPECT_EQ(text.find("reset()"), std::string::npos);
    // The mark in the pattern ties it to the class's own line; the constructor's line,
    // "Box(double, double) [3]", does not match.
    EXPECT_EQ(text.find("  Box [0]"), std::string::npos) << "a static member class goes too";
    ASSERT_TRUE(view.runCommand(ClassViewIds::CmdShowStatic));
    text = dumpOf(view);
    EXPECT_NE(text.find("reset()"), std::string::npos);
    EXPECT_NE(text.find("Box(double, double)"), std::string::npos);
    EXPECT_EQ(text.find("LIMIT"), std::string::npos) << "fields stay hidden";
    expectSlotsValid(view, java.source());
}

TEST(ClassViewFilterTest, FieldsGroupsGoAndComeBackLastInTheClassifiedView)
{
    ParsedJava java(dataPath(kShapes));
    java.parse(ParsedJava::read(dataPath(kShapes)));
    PanClassView view(OutlineServices::quiet());
    ASSERT_TRUE(view.runCommand(ClassViewIds::CmdClassifiedView));
    view.FillFromSourceFile(java.source());
    ASSERT_TRUE(view.runCommand(ClassViewIds::CmdShowFields));
    EXPECT_EQ(dumpOf(view).find("Fields"), std::string::npos);
    ASSERT_TRUE(view.runCommand(ClassViewIds::CmdShowFields));
    int classes = 0;
    forEachItem(view.tree(), [&](QTreeWidgetItem* item) {
        if (OutlineTreeText::imageOf(item) != PanClassView::ImageClass)
            return;
        ++classes;
        // Fatal for this item only: the assertion returns from the lambda, so child(3) is not read
        // on a class with fewer groups, and the walk goes on.
        ASSERT_EQ(item->childCount(), 4) << item->text(0).toStdString();
        // Of four children the last has index 3, so the group must return to the end and not
        // merely somewhere under the class.
        EXPECT_EQ(item->child(3)->text(0), QStringLiteral("Fields"));
    });
    // Keeps the walk honest: if no item had the class image, the checks inside it would never run
    // and the test would pass.
    EXPECT_EQ(classes, 6);
    expectSlotsValid(view, java.source());
}

// The keypad's '*' and '-' expand and collapse every branch; the same keys without the
// keypad are the tree's own.
TEST(ClassViewKeysTest, KeypadStarAndMinusExpandAndCollapseAll)
{
    ParsedJava java(dataPath(kShapes));
    java.parse(ParsedJava::read(dataPath(kShapes)));
    PanClassView view(OutlineServices::quiet());
    ASSERT_TRUE(view.runCommand(ClassViewIds::CmdClassifiedView));
    view.FillFromSourceFile(java.source());
    // Looks only at items with children, since the expanded state of a leaf shows nothing. A tree
    // without branches would therefore satisfy both allExpanded(true) and allExpanded(false).
    auto allExpanded = [&](bool expanded) {
        bool all = true;
        forEachItem(view.tree(), [&](QTreeWidgetItem* item) {
            if (item->childCount() && item->isExpanded() != expanded)
                all = false;
        });
        return all;
    };
    // sendEvent delivers before it returns and does not take ownership, so the events can live on
    // the stack and the tree's state can be read straight afterwards.
    auto key = [&](int k, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QKeyEvent release(QEvent::KeyRelease, k, modifiers);
        QApplication::sendEvent(view.tree(), &press);
        QApplication::sendEvent(view.tree(), &release);
    };
    // This also proves that there is a collapsed branch, without which the checks after the key
    // presses would say nothing.
    EXPECT_FALSE(allExpanded(true)) << "groups start collapsed";
    key(Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_TRUE(allExpanded(true));
    key(Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_TRUE(allExpanded(false));
    // Sent while every branch is collapsed, so that any expansion would show.
    key(Qt::Key_Asterisk, Qt::NoModifier);
    EXPECT_TRUE(allExpanded(false)) << "without the keypad the key is the tree's own (no current item: nothing)";
}

// Collects change sets while it lives. The destructor body takes the queue off the listeners
// before the member itself is destroyed, so no listener pointer outlasts it. Create it after the
// first parse, so that take() returns the change under test and not the first one.
class DeltaCapture
{
public:
    DeltaCapture() { addDeltaListener(&queue); }
    ~DeltaCapture() { removeDeltaListener(&queue); }
    DeltaRef take()
    {
        // take() gets the lock itself; the test calls it before opening its own lock scope.
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        return queue.pop();
    }
    DeltaQueue queue;
};

// A re-parse's changes reach the tree node by node: added members appear, removed classes
// go, untouched nodes stay the same objects, another file's changes touch nothing.
TEST(ClassViewDeltaTest, ReparseChangesReachTheTreeWithoutARebuild)
{
    const QString text = ParsedJava::read(dataPath(kShapes));
    ParsedJava java(dataPath(kShapes));
    java.parse(text);
    PanOutlines outlines(OutlineServices::quiet());
    PanClassView& view = *outlines.classView();
    view.FillFromSourceFile(java.source());
    // The two nodes are remembered by address and later only compared, not dereferenced, so a
    // deleted node would just not be found. If several items carry the text, the last in display
    // order is kept.
    QTreeWidgetItem* areaNode = nullptr;
    QTreeWidgetItem* boxNode = nullptr;
    forEachItem(view.tree(), [&](QTreeWidgetItem* item) {
        if (item->text(0) == QStringLiteral("area()"))
            areaNode = item;
        if (item->text(0) == QStringLiteral("Box"))
            boxNode = item;
    });
    ASSERT_TRUE(areaNode && boxNode);

    DeltaCapture capture;
    // Another file's changes touch nothing.
    {
        ParsedJava other(QStringLiteral("/elsewhere/Other.java"));
        // Other has an area() too, as the shown file does, so applying changes by member name
        // alone would alter the view.
        other.parse(QStringLiteral("package elsewhere;\nclass Other {\n    void area() {\n    }\n}\n"));
        DeltaRef otherDelta = capture.take();
        ASSERT_TRUE(otherDelta);
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        const std::string before = dumpOf(view);
        CodeModelDeltaApplier(&outlines, nullptr).applyTo(*otherDelta, java.path());
        EXPECT_EQ(dumpOf(view), before);
        // Released by hand while the lock is held. otherDelta is declared before the lock and
        // would otherwise drop its references after the lock had gone.
        otherDelta = DeltaRef();
    }
    QString changed = text;
    // One parse has to bring both an addition and a removal: paint(int) goes in before area(), and
    // the text is cut from "class Helper" on. The sample must contain both strings as written;
    // indexOf would give -1 for a missing one, and truncate would then empty the text.
    changed.replace(QStringLiteral("    public int area() {"), QStringLiteral("    public void paint(int colour) {\n    }\n\n    public int area() {"));
    const int helper = changed.indexOf(QStringLiteral("class Helper"));
    changed.truncate(helper);
    java.parse(changed);
    DeltaRef delta = capture.take();
    ASSERT_TRUE(delta);
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        CodeModelDeltaApplier(&outlines, nullptr).applyTo(*delta, java.path());
        delta = DeltaRef();
    }
    const std::string after = dumpOf(view);
    EXPECT_NE(after.find("  paint(int) [3]"), std::string::npos) << after;
    EXPECT_EQ(after.find("Helper"), std::string::npos) << after;
    bool areaKept = false, boxKept = false;
    forEachItem(view.tree(), [&](QTreeWidgetItem* item) {
        areaKept = areaKept || item == areaNode;
        boxKept = boxKept || item == boxNode;
    });
    EXPECT_TRUE(areaKept && boxKept) << "untouched nodes keep their identity";
    expectSlotsValid(view, java.source());

    // Filters after the change, then every slot read as the caret synchronisation does.
    for (int id : {ClassViewIds::CmdPublicOnly, ClassViewIds::CmdShowFields, ClassViewIds::CmdShowStatic, ClassViewIds::CmdPublicOnly})
        ASSERT_TRUE(view.runCommand(id));
    // CmdPublicOnly runs twice and ends off again, while fields and static members stay hidden, so
    // the slots are checked after a mix of removals and returns.
    expectSlotsValid(view, java.source());
    view.Clear();
    // With the tree empty, any slot still filled would name a deleted node and fail.
    expectSlotsValid(view, java.source());
}

// A constructor shows its class's name; an enum's implicit methods do not appear.
TEST(ClassViewTextTest, ConstructorsAndEnumMethods)
{
    ParsedJava java(dataPath(kShapes));
    java.parse(ParsedJava::read(dataPath(kShapes)));
    PanClassView view(OutlineServices::quiet());
    view.FillFromSourceFile(java.source());
    const std::string text = dumpOf(view);
    EXPECT_NE(text.find("    Box(double, double) [3]"), std::string::npos) << text;
    EXPECT_EQ(text.find("values()"), std::string::npos);
    // Searched without parentheses, so the method is found whatever its parameter list looks like.
    EXPECT_EQ(text.find("valueOf"), std::string::npos);
    EXPECT_NE(text.find("    code() [3]"), std::string::npos);
}

} // namespace
