// The tag outline: the page's tag tree with the places of its tags, the tag that holds the
// editor's caret, a double click that goes to the tag's parsed place, the toolbar, and the
// file node going while it is shown.

#include "ClassViewFixture.h"
#include "support/GoldenFile.h"

#include "assist/ui/OutlineEditors.h"
#include "assist/ui/OutlineServices.h"
#include "assist/ui/PanTagView.h"
#include "analysis/SourceParseInput.h"
#include "project/AdmFile.h"
#include "resources/ResourceIds.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "webmodel/HtmlSource.h"
#include "webmodel/JsTypeLibrary.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <memory>
#include "support/TestProcess.h"

namespace {

const QString kPage = QStringLiteral("tagoutline/page.html");

class RecordingEditors : public OutlineEditors
{
public:
    bool showParsedPosition(const QString& path, int line, int column, bool selectWord) override
    {
        shown.append(QStringLiteral("%1:%2:%3%4").arg(path).arg(line).arg(column).arg(selectWord ? " word" : ""));
        return true;
    }
    QStringList shown;
};

class TagViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loadBuiltinJsTypes();
        QFile f(dataPath(kPage));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        page = antlr_improved::RefCount<HtmlSource>(new HtmlSource(&ParsedJava::owner(), nullptr, PackageInfoRef()));
        page->setFilePath(String(dataPath(kPage)));
        page->parse(SourceParseInput::fromText(dataPath(kPage), TextSnapshot(f.readAll().toStdString(), 8)));
        ASSERT_TRUE(page->getPageElements());
        services = OutlineServices::quiet();
        services.editors = &editors;
    }
    void TearDown() override { page->cleanUpSerialized(); }

    // "LABEL@LINE:COL" of an item, "" for none.
    static QString placeOf(const PanTagView& view, const QTreeWidgetItem* item)
    {
        const TagObject* tag = item ? view.tagObjectOf(item) : nullptr;
        return tag ? QStringLiteral("%1@%2:%3").arg(tag->text).arg(tag->line).arg(tag->column) : QString();
    }

    antlr_improved::RefCount<HtmlSource> page;
    RecordingEditors editors;
    OutlineServices services;
};

// The innermost tag holding the place: up to its end tag, an empty tag on its own line, a
// tag whose end is left out until the next tag of its level.
TEST_F(TagViewTest, TheCaretSelectsTheInnermostTagThatHoldsIt)
{
    PanTagView view(services);
    view.ShowPage(page->getPageElements().get());
    const struct
    {
        int line, column;
        const char* expected;
    } cases[] = {
        { 1, 1, "<!DOCTYPE>@1:1" },
        { 4, 12, "<title>@4:3" },
        { 5, 40, "<head>@3:1" },          // after </script> on its line: the head holds it
        { 7, 10, "<body>@7:1" },
        { 8, 5, "<body>@7:1" },           // a comment line
        { 10, 11, "<li>@10:5" },          // an optional end tag left out
        { 11, 10, "<li>@11:5" },
        { 11, 20, "<img>@11:13" },        // an empty tag holds its line
        { 12, 4, "<ul>@9:3" },            // the end tag of the list
        { 13, 15, "<p>@13:9" },           // columns count a tab to the next stop
        { 13, 20, "<br>@13:19" },
        { 15, 10, "<td>@15:9" },
        { 16, 3, "<table>@14:3" },
        { 17, 15, "<span>@17:8" },        // open tags without their end
        { 19, 8, "<html>@2:1" },
        { 0, 0, "" },
    };
    for (const auto& c : cases) {
        QTreeWidgetItem* item = view.tagItemAt(c.line, c.column);
        EXPECT_EQ(placeOf(view, item), QString::fromLatin1(c.expected)) << c.line << ':' << c.column;
    }
    QTreeWidgetItem* img = view.tagItemAt(11, 20);
    ASSERT_NE(img, nullptr);
    img->parent()->setExpanded(false);
    view.selectTagItem(img);
    EXPECT_EQ(view.tree()->currentItem(), img);
    EXPECT_EQ(view.tree()->selectedItems(), QList<QTreeWidgetItem*>{ img });
    view.selectTagItem(view.tagItemAt(15, 10));
    EXPECT_EQ(view.tree()->selectedItems().size(), 1) << "the previous selection goes";
    EXPECT_EQ(placeOf(view, view.tree()->currentItem()), QStringLiteral("<td>@15:9"));
}

TEST_F(TagViewTest, DoubleClickGoesToTheTagsParsedPlaceAndTheAntButtonFollowsTheFile)
{
    auto file = std::make_unique<AdmFile>(nullptr, AdmFile::Outside);
    file->setFileName(dataPath(kPage));
    PanTagView view(services);
    view.setFile(file.get());
    view.ShowPage(page->getPageElements().get());
    QTreeWidgetItem* li = view.tagItemAt(11, 10);
    ASSERT_NE(li, nullptr);
    emit view.tree()->itemDoubleClicked(li, 0);
    EXPECT_EQ(editors.shown, QStringList{ dataPath(kPage) + QStringLiteral(":11:5") });
    EXPECT_EQ(view.tree()->currentItem(), li);

    const struct
    {
        const char* name;
        bool enabled;
    } files[] = { { "page.html", false }, { "build.xml", true }, { "Web.XML", true }, { "page.jsp", false } };
    for (const auto& f : files) {
        file->setFileName(QStringLiteral("/tmp/") + QLatin1String(f.name));
        EXPECT_EQ(view.isCommandEnabled(TagViewIds::CmdShowAntView), f.enabled) << f.name;
    }
    EXPECT_TRUE(view.runCommand(TagViewIds::CmdCollapseAll));
    EXPECT_FALSE(view.tree()->topLevelItem(1)->isExpanded());
    EXPECT_TRUE(view.runCommand(TagViewIds::CmdExpandAll));
    EXPECT_TRUE(li->parent()->isExpanded());
}

// Without a tag tree (no page, no file, or a page of text only) the view says so; the file
// node going while it is shown leaves the view with that message and nowhere to go.
TEST_F(TagViewTest, NoTagTreeShowsTheMessageAndAGoneFileIsLetGo)
{
    PanTagView view(services);
    antlr_improved::RefCount<HtmlSource> text(new HtmlSource(&ParsedJava::owner(), nullptr, PackageInfoRef()));
    text->parse(SourceParseInput::fromText(QStringLiteral("/tmp/plain.html"), TextSnapshot(std::string("just words\n"), 8)));
    for (const PageElementIndex* shown : { static_cast<const PageElementIndex*>(nullptr), text->getPageElements().get() }) {
        view.ShowPage(shown);
        ASSERT_EQ(view.tree()->topLevelItemCount(), 1);
        EXPECT_EQ(view.tree()->topLevelItem(0)->text(0), QStringLiteral("(No valid document selected)"));
        EXPECT_EQ(view.tagItemAt(1, 1), nullptr);
    }
    text->cleanUpSerialized();

    auto file = std::make_unique<AdmFile>(nullptr, AdmFile::Outside);
    file->setFileName(dataPath(kPage));
    view.setFile(file.get());
    view.ShowPage(page->getPageElements().get());
    QTreeWidgetItem* body = view.tagItemAt(7, 10);
    ASSERT_NE(body, nullptr);
    file.reset();
    EXPECT_EQ(view.file(), nullptr);
    emit view.tree()->itemDoubleClicked(body, 0);
    EXPECT_TRUE(editors.shown.isEmpty());
    view.refreshTags();
    ASSERT_EQ(view.tree()->topLevelItemCount(), 1);
    EXPECT_EQ(view.tree()->topLevelItem(0)->text(0), QStringLiteral("(No valid document selected)"));
    EXPECT_FALSE(view.isCommandEnabled(TagViewIds::CmdShowAntView));
}

TEST(TagViewToolTest, OutlinedumpPrintsThePageTagTree)
{
    for (const char* name : { "page.html", "page.jsp" }) {
        TestProcess tool;
        const QString input = dataPath(QStringLiteral("tagoutline/") + QLatin1String(name));
        tool.start(QStringLiteral(QUENDRAIL_BIN_DIR "/outlinedump"), { QStringLiteral("--tags"), input });
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        EXPECT_TRUE(golden::matchesFile((input + QStringLiteral(".outline.txt")).toStdString(), tool.readAllStandardOutput().toStdString()))
            << name;
    }
}

} // namespace
