// Pages and scripts nested as deep as generated or minified ones may be, through the tag and
// script outlines on the user-interface thread (the file parsed and walked on a parse thread,
// as the project's workers do): every tag and member is listed in document order, the tree
// nests no deeper than its bound, and the tree goes again, without running out of stack.

#include "ClassViewFixture.h"
#include "support/RepeatedText.h"

#include "assist/ui/OutlineServices.h"
#include "assist/ui/PanJsView.h"
#include "assist/ui/PanTagView.h"
#include "analysis/SourceParseInput.h"
#include "shell/kit/PackageManagerTreeCtrl.h"
#include "foundation/ParseThread.h"
#include "webmodel/HtmlSource.h"
#include "webmodel/JsSource.h"
#include "webmodel/JsTypeLibrary.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int Depth = 100000;

// A source object of the kind parsed from the text on a parse thread.
template <class Source>
antlr_improved::RefCount<Source> parsedOnParseThread(const std::string& text, const char* name)
{
    loadBuiltinJsTypes();
    antlr_improved::RefCount<Source> source(new Source(&ParsedJava::owner(), nullptr, PackageInfoRef()));
    source->setFilePath(String(QString::fromLatin1(name)));
    ParseThread thread([&] { source->parse(SourceParseInput::fromText(QString::fromLatin1(name), TextSnapshot(text, 8))); });
    EXPECT_TRUE(thread.started());
    thread.join();
    return source;
}

struct TreeShape
{
    int items = 0;
    int deepest = 0;          // the level of the deepest item (the top level is 0)
    bool inPlaceOrder = true; // every item's place after the place of the item before it
    QTreeWidgetItem* last = nullptr;
};

// The items in display order, with a stack of the walk's own.
TreeShape shapeOf(const TagOutlineFrame& view)
{
    TreeShape shape;
    std::vector<std::pair<QTreeWidgetItem*, int>> pending;
    for (int i = view.tree()->topLevelItemCount(); i-- > 0;)
        pending.emplace_back(view.tree()->topLevelItem(i), 0);
    int line = 0;
    int column = 0;
    while (!pending.empty()) {
        const auto [item, level] = pending.back();
        pending.pop_back();
        ++shape.items;
        shape.deepest = std::max(shape.deepest, level);
        if (const TagObject* tag = view.tagObjectOf(item)) {
            if (std::pair(tag->line, tag->column) <= std::pair(line, column))
                shape.inPlaceOrder = false;
            line = tag->line;
            column = tag->column;
        }
        shape.last = item;
        for (int i = item->childCount(); i-- > 0;)
            pending.emplace_back(item->child(i), level + 1);
    }
    return shape;
}

} // namespace

// Tags nested 100,000 deep, on one line or a line each: all of them listed, the deeper ones at
// the last level in page order; the caret's place in the innermost tag finds its item.
TEST(DeepOutlines, EveryTagOfADeepPageIsListedWithinTheTreesDepth)
{
    const struct
    {
        const char* what;
        std::string text;
        int innermostLine;
        int innermostColumn;
    } pages[] = {
        {"one line", repeatedText("<div>", Depth) + "x" + repeatedText("</div>", Depth) + "\n", 1, 5 * (Depth - 1) + 1},
        {"a line each", repeatedText("<span>\n", Depth) + "x\n" + repeatedText("</span>\n", Depth), Depth, 1},
    };
    for (const auto& p : pages) {
        antlr_improved::RefCount<HtmlSource> page = parsedOnParseThread<HtmlSource>(p.text, "deep.html");
        ASSERT_TRUE(page->getPageElements()) << p.what;
        {
            PanTagView view(OutlineServices::quiet());
            view.ShowPage(page->getPageElements().get());
            const TreeShape shape = shapeOf(view);
            EXPECT_EQ(shape.items, Depth) << p.what;
            EXPECT_EQ(view.itemCount(), Depth) << p.what;
            EXPECT_EQ(shape.deepest, TagOutlineFrame::MaxItemDepth - 1) << p.what;
            EXPECT_TRUE(shape.inPlaceOrder) << p.what;
            QTreeWidgetItem* innermost = view.tagItemAt(p.innermostLine, p.innermostColumn + 1);
            ASSERT_NE(innermost, nullptr) << p.what;
            EXPECT_EQ(innermost, shape.last) << p.what;
            const TagObject* tag = view.tagObjectOf(innermost);
            EXPECT_EQ(std::pair(tag->line, tag->column), std::pair(p.innermostLine, p.innermostColumn)) << p.what;
            // Shown again, then the view goes with its tree.
            view.ShowPage(page->getPageElements().get());
            EXPECT_EQ(view.itemCount(), Depth) << p.what;
        }
        page->cleanUpSerialized();
    }
}

// A member chain of 100,000 links lists each link; functions nested 100,000 deep list those the
// parse kept (down to its nesting bound); both within the tree's depth.
TEST(DeepOutlines, ChainsAndNestedFunctionsOfAScriptAreListedWithinTheTreesDepth)
{
    const struct
    {
        const char* what;
        std::string text;
        int items; // 0: at least the tree's depth
    } scripts[] = {
        {"member chain", "a" + repeatedText(".b", Depth) + " = 1;\n", Depth + 1},
        {"nested functions", repeatedText("function f(){", Depth) + repeatedText("}", Depth) + "\n", 0},
    };
    for (const auto& s : scripts) {
        antlr_improved::RefCount<JsSource> script = parsedOnParseThread<JsSource>(s.text, "deep.js");
        {
            PanJsView view(OutlineServices::quiet());
            view.ShowUnit(script->getJsFileUnit().get());
            const TreeShape shape = shapeOf(view);
            if (s.items > 0)
                EXPECT_EQ(shape.items, s.items) << s.what;
            else
                EXPECT_GE(shape.items, TagOutlineFrame::MaxItemDepth) << s.what;
            EXPECT_EQ(shape.deepest, TagOutlineFrame::MaxItemDepth - 1) << s.what;
            view.ShowUnit(nullptr);
            EXPECT_EQ(view.tree()->topLevelItemCount(), 1) << s.what; // the message
        }
        script->cleanUpSerialized();
    }
}
