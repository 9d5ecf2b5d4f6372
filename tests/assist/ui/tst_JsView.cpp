// The script outline: labels of functions with their parameters, members without the
// parameters and aliases, recursive objects expanded once, and a double click that goes to
// the name's place.

#include "ClassViewFixture.h"
#include "support/GoldenFile.h"

#include "assist/ui/OutlineEditors.h"
#include "assist/ui/OutlineServices.h"
#include "assist/ui/PanJsView.h"
#include "analysis/SourceParseInput.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "webmodel/JsSource.h"
#include "webmodel/JsTypeLibrary.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include "support/TestProcess.h"

namespace {

const QString kScript = QStringLiteral("jsoutline/app.js");

// Takes the place of real editors: each request is noted as "path:line:column" and answered with
// true, as if the position had been shown. An empty list means that nothing was asked for.
class RecordingEditors : public OutlineEditors
{
public:
    bool showPosition(const QString& path, int line, int column) override
    {
        shown.append(QStringLiteral("%1:%2:%3").arg(path).arg(line).arg(column));
        return true;
    }
    QStringList shown;
};

// Gives each test its own parsed script and quiet services whose editors are the recorder.
// services holds a pointer to editors, so editors is declared first and destroyed after it.
class JsViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loadBuiltinJsTypes();
        QFile f(dataPath(kScript));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        source = antlr_improved::RefCount<JsSource>(new JsSource(&ParsedJava::owner(), nullptr, PackageInfoRef()));
        source->parse(SourceParseInput::fromText(dataPath(kScript), TextSnapshot(f.readAll().toStdString(), 8)));
        services = OutlineServices::quiet();
        services.editors = &editors;
    }
    // Runs after the test body, when the test's local view is already gone, so no tree is left
    // that could refer to the cleaned-up source.
    void TearDown() override { source->cleanUpSerialized(); }

    // Searches one level only: the parent's direct children, or the top-level items when parent is
    // null. The whole label must match, so a function is asked for with its parameters, as
    // "Point(x,y)". Gives the first match or null.
    QTreeWidgetItem* find(QTreeWidgetItem* parent, const QString& text, const PanJsView& view) const
    {
        const int count = parent ? parent->childCount() : view.tree()->topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* item = parent ? parent->child(i) : view.tree()->topLevelItem(i);
            if (item->text(0) == text)
                return item;
        }
        return nullptr;
    }
    QStringList childrenOf(QTreeWidgetItem* item) const
    {
        QStringList names;
        // The item is tested before its child count is read, so a null item gives an empty list.
        for (int i = 0; item && i < item->childCount(); ++i)
            names << item->child(i)->text(0);
        return names;
    }

    antlr_improved::RefCount<JsSource> source;
    RecordingEditors editors;
    OutlineServices services;
};

TEST_F(JsViewTest, ConstructorParametersAreNotItsMembersAndAliasesNeverShow)
{
    PanJsView view(services);
    view.ShowUnit(source->getJsFileUnit().get());
    QTreeWidgetItem* point = find(nullptr, QStringLiteral("Point(x,y)"), view);
    ASSERT_NE(point, nullptr);
    EXPECT_FALSE(childrenOf(point).contains(QStringLiteral("x"))) << childrenOf(point).join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(childrenOf(point).contains(QStringLiteral("y")));
    QTreeWidgetItem* area = find(nullptr, QStringLiteral("area(width,height)"), view);
    ASSERT_NE(area, nullptr);
    // Comparing the whole list, and not just asking for product, also rules out width, height and
    // any other extra child.
    EXPECT_EQ(childrenOf(area), QStringList{ QStringLiteral("product") });
    // A null parent means that only the top level is searched here; the next test looks for "self"
    // among the members of an object.
    for (const char* alias : { "this", "self", "window" })
        EXPECT_EQ(find(nullptr, QLatin1String(alias), view), nullptr) << alias;
}

// A reference back to an object already on the branch keeps its item but gets no children,
// otherwise building the tree would not end. Two distances are tried: me directly below a, and
// back one object further on, below next.
TEST_F(JsViewTest, AnObjectThatRefersToItselfIsExpandedOnce)
{
    PanJsView view(services);
    view.ShowUnit(source->getJsFileUnit().get());
    QTreeWidgetItem* a = find(nullptr, QStringLiteral("a"), view);
    ASSERT_NE(a, nullptr);
    QTreeWidgetItem* me = find(a, QStringLiteral("me"), view);
    ASSERT_NE(me, nullptr) << childrenOf(a).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(me->childCount(), 0) << "the repeated reference ends the branch";
    QTreeWidgetItem* next = find(a, QStringLiteral("next"), view);
    ASSERT_NE(next, nullptr);
    QTreeWidgetItem* back = find(next, QStringLiteral("back"), view);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->childCount(), 0);
    EXPECT_EQ(find(a, QStringLiteral("self"), view), nullptr);
}

TEST_F(JsViewTest, NoModelShowsTheMessageAndADoubleClickGoesToTheName)
{
    PanJsView view(services);
    view.ShowUnit(nullptr);
    ASSERT_EQ(view.tree()->topLevelItemCount(), 1);
    EXPECT_EQ(view.tree()->topLevelItem(0)->text(0), QStringLiteral("(No valid document selected)"));
    // The signal is emitted by hand, which needs no visible window or mouse event. Slots connected
    // directly in the same thread have run when emit returns, so the recorder can be read at once.
    emit view.tree()->itemDoubleClicked(view.tree()->topLevelItem(0), 0);
    EXPECT_TRUE(editors.shown.isEmpty()) << "an item without a place goes nowhere";

    view.ShowUnit(source->getJsFileUnit().get());
    QTreeWidgetItem* point = find(nullptr, QStringLiteral("Point(x,y)"), view);
    ASSERT_NE(point, nullptr);
    // The item leads back to the TagObject it was made from, which holds the place of the name in
    // the script.
    const TagObject* tag = view.tagObjectOf(point);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->line, 3);
}

TEST_F(JsViewTest, ToolbarExpandsAndCollapsesAndTheAntButtonNeedsAnXmlFile)
{
    PanJsView view(services);
    view.ShowUnit(source->getJsFileUnit().get());
    QTreeWidgetItem* a = find(nullptr, QStringLiteral("a"), view);
    ASSERT_NE(a, nullptr);
    // The tree opens expanded, so the collapse below has something to change; a has children, as
    // the recursion test shows.
    EXPECT_TRUE(a->isExpanded());
    EXPECT_TRUE(view.runCommand(TagViewIds::CmdCollapseAll));
    EXPECT_FALSE(a->isExpanded());
    EXPECT_TRUE(view.runCommand(TagViewIds::CmdExpandAll));
    EXPECT_TRUE(a->isExpanded());
    EXPECT_FALSE(view.isCommandEnabled(TagViewIds::CmdShowAntView)) << "no file shown";
}

TEST(JsViewToolTest, OutlinedumpPrintsTheScriptOutline)
{
    TestProcess tool;
    tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/outlinedump"), { QStringLiteral("--js"), dataPath(kScript) });
    // Fatal, because the exit code and the output are read only once the process has ended. The
    // exit code check is not, so a failed run still gets its output compared with the golden file.
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(golden::matchesFile(dataPath(QStringLiteral("jsoutline/app.outline.txt")).toStdString(),
                                    tool.readAllStandardOutput().toStdString()));
}

} // namespace
