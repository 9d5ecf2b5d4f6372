// The markup lists of the completion engine on parsed pages: the attributes a tag or a JSP
// directive lacks, what each item inserts and where it leaves the caret, the tag list of HTML
// and JSP pages.

#include "analysis/SourceParseInput.h"
#include "assist/EditorAutoCodeCompletion.h"
#include "assist/MarkupCompletionLists.h"
#include "assist/TextCompletionHost.h"
#include "codemodel/SimplePackageOwner.h"
#include "webmodel/HtmlSource.h"
#include "webmodel/JsTypeLibrary.h"
#include "webmodel/JspSource.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {

// A page parsed into its model, with the engine over the same text; '|' marks the caret.
class PageLists
{
public:
    // Builds everything in the order in which it depends on the rest: text and caret, then the
    // source by page kind, then the host over the parsed file, then the engine over the host.
    PageLists(const std::string& marked, bool jsp)
    {
        loadBuiltinJsTypes();
        text = marked;
        caret = int(text.find('|'));
        // The parser and the host must not see the mark, or the offsets after it would be one too
        // high.
        text.erase(size_t(caret), 1);
        if (jsp)
            file = antlr_improved::RefCount<PageSource>(new JspSource(&owner, nullptr, PackageInfoRef()));
        else
            file = antlr_improved::RefCount<PageSource>(new HtmlSource(&owner, nullptr, PackageInfoRef()));
        const QString name = jsp ? QStringLiteral("page.jsp") : QStringLiteral("index.html");
        file->setFilePath(String(QStringLiteral("./") + name));
        file->parse(SourceParseInput::fromText(name, TextSnapshot(text, 8), stops));
        // JSP pages get the Html view kind too; only the source class and the file name tell the
        // two apart.
        host = std::make_unique<TextCompletionHost>(text, file.get(), CompletionHost::ViewKind::Html);
        engine = std::make_unique<EditorAutoCodeCompletion>(&requests, host.get());
    }
    ~PageLists()
    {
        // The engine holds pointers to the host and the request block, so it is dropped before
        // anything else is taken apart.
        engine.reset();
        file->cleanUpSerialized();
    }
    // Skipping empty parts makes an empty list text give no items at all instead of one empty
    // item.
    QStringList items() const { return QString::fromStdString(engine->getListText()).split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    // The position in the text also serves as the engine's suggestion index, which holds as long
    // as each suggestion is one line of the text. A missing item gives -1, which is no valid
    // index.
    int indexOf(const QString& item) const { return int(items().indexOf(item)); }

    // The owner comes first so that it is destroyed last, after the file that was given its
    // address.
    SimplePackageOwner owner;
    SourceFileInfo::StopFlags stops;
    antlr_improved::RefCount<PageSource> file;
    std::string text;
    int caret = 0;
    EditorAutoCodeCompletion::RequestBlock requests;
    std::unique_ptr<TextCompletionHost> host;
    std::unique_ptr<EditorAutoCodeCompletion> engine;
};

struct AttributeCase {
    const char* name;
    const char* page; // '|' marks the caret
    bool jsp;
    // This also sets the expected result of the call: a row with names here expects a list, a row
    // without expects false.
    QStringList present;
    QStringList absent; // an empty present list: no list at all
};

TEST(MarkupLists, AttributesTheElementLacks)
{
    // In the taglib rows uri and tagdir shut each other out: with uri there, both leave the list
    // and prefix remains. Once prefix is there as well nothing is left, so the last row expects no
    // list, not an empty one.
    const AttributeCase cases[] = {
        { "an img that has width still offers id", "<img width=\"3\" |>\n", false, { "id", "alt", "onclick" }, { "width" } },
        { "names already there count in any case", "<img SRC=\"a.png\" Alt=\"\" |>\n", false, { "width" }, { "src", "alt" } },
        { "a tag without an entry offers the default list", "<blink |>x</blink>\n", false, { "id", "class" }, {} },
        { "a prefixed tag without an entry offers nothing", "<x:item |/>\n", true, {}, { "id" } },
        { "a comment offers nothing", "<!-- a |b -->\n", false, {}, {} },
        { "a directive without a name offers the names", "<%@ | %>\n", true, { "include", "page", "taglib" }, {} },
        { "a page directive offers its attributes", "<%@ page import=\"java.util.*\" | %>\n", true, { "contentType", "session" },
          { "import" } },
        { "a taglib directive with uri takes no tagdir", "<%@ taglib uri=\"u\" | %>\n", true, { "prefix" }, { "uri", "tagdir" } },
        { "a taglib directive with tagdir takes no uri", "<%@ taglib tagdir=\"/WEB-INF/tags\" | %>\n", true, { "prefix" },
          { "uri", "tagdir" } },
        { "a directive full already offers nothing", "<%@ taglib uri=\"u\" prefix=\"p\" | %>\n", true, {}, {} },
    };
    for (const AttributeCase& c : cases) {
        PageLists page(c.page, c.jsp);
        const bool made = page.engine->showAttributeList(true, page.caret);
        EXPECT_EQ(made, !c.present.isEmpty()) << c.name;
        const QStringList items = page.items();
        for (const QString& item : c.present)
            EXPECT_TRUE(items.contains(item)) << c.name << ": no " << item.toStdString();
        // The absent names are checked even when no list was made, since the list text must not
        // hold them then either.
        for (const QString& item : c.absent)
            EXPECT_FALSE(items.contains(item)) << c.name << ": " << item.toStdString();
        // The kind is compared only for a list that was made.
        if (made)
            EXPECT_EQ(page.engine->listKind(), EditorAutoCodeCompletion::ListKind::Attributes) << c.name;
    }
}

TEST(MarkupLists, AnAttributeInsertsItsQuotesADirectiveNameItself)
{
    PageLists tag("<img |>\n", false);
    ASSERT_TRUE(tag.engine->showAttributeList(true, tag.caret));
    const int alt = tag.indexOf(QStringLiteral("alt"));
    ASSERT_GE(alt, 0);
    // The text to insert is alt="" with 6 characters, and an extra of -1 moves the caret one back
    // from its end, to offset 5 between the quotes.
    EXPECT_EQ(tag.engine->suggestionInsertText(alt), QStringLiteral("alt=\"\""));
    EXPECT_EQ(tag.engine->suggestionExtra(alt), -1) << "the caret between the quotes";

    PageLists directive("<%@ | %>\n", true);
    ASSERT_TRUE(directive.engine->showAttributeList(true, directive.caret));
    const int pageName = directive.indexOf(QStringLiteral("page"));
    ASSERT_GE(pageName, 0);
    EXPECT_EQ(directive.engine->suggestionInsertText(pageName), QStringLiteral("page"));
    // A directive name brings no quotes, so the caret stays right behind it.
    EXPECT_EQ(directive.engine->suggestionExtra(pageName), 0);
}

TEST(MarkupLists, TypedBlankInsideADirectiveValueOffersNothing)
{
    struct Case { const char* page; bool offered; };
    // A blank is refused inside the quotes and also between the equals sign and the opening quote.
    // It is accepted once the value is closed, or straight after the directive's name.
    const Case cases[] = {
        { "<%@ page import=\"|\" %>\n", false },
        { "<%@ page import=\"java.|util\" %>\n", false },
        { "<%@ page import=|\"x\" %>\n", false },
        { "<%@ page import=\"x\"| %>\n", true },
        { "<%@ page| %>\n", true },
    };
    for (const Case& c : cases) {
        // The typed blank goes in at the caret; the engine is asked with the caret before it.
        std::string typed = c.page;
        // The blank goes in after the mark, so erasing the mark leaves the caret in front of it.
        // In "<%@ page| %>" the caret becomes 8, and the character at 8 is the typed blank.
        typed.insert(typed.find('|') + 1, " ");
        PageLists page(typed, true);
        EXPECT_EQ(page.engine->showAttributeList(false, page.caret), c.offered) << c.page;
    }
}

TEST(MarkupLists, TagListOfHtmlAndJspPages)
{
    // At the caret ul is still open while li is already closed, so </ul> is the closing tag to
    // offer.
    PageLists html("<ul>\n<li>a</li>\n|\n", false);
    html.engine->showTagList(html.caret);
    QStringList items = html.items();
    // The size is compared with the built-in table plus one, so adding a tag to that table does
    // not break the test.
    EXPECT_EQ(items.size(), MarkupCompletionLists::builtinTagCount() + 1);
    EXPECT_TRUE(items.contains(QStringLiteral("</ul>")));
    EXPECT_FALSE(items.contains(QStringLiteral("<jsp:useBean>")));
    EXPECT_EQ(html.engine->getTypeSeparator(), '#');
    EXPECT_EQ(html.engine->suggestionExtra(html.indexOf(QStringLiteral("</ul>"))), 0) << "the caret after a closing tag";

    PageLists jsp("<p>a</p>\n|\n", true);
    jsp.engine->showTagList(jsp.caret);
    items = jsp.items();
    // The 21 is a fixed count for JSP pages: a change in the tags offered there has to change it
    // too.
    EXPECT_EQ(items.size(), MarkupCompletionLists::builtinTagCount() + 21);
    EXPECT_TRUE(items.contains(QStringLiteral("<jsp:useBean>")));
    EXPECT_TRUE(items.contains(QStringLiteral("<%-- --%>")));
}

TEST(MarkupLists, TheHandlersScopeIsSpentWhenNoScriptListIsMade)
{
    // A plain text host has no lexer styles: no attribute name is found before the place.
    PageLists page("<a href=\"this.|\">x</a>\n", false);
    // The flag is meant for a single request, so showEventScriptList has to clear it even on the
    // path where it returns false.
    page.engine->setJsAttributeScope(true);
    EXPECT_FALSE(page.engine->showEventScriptList(true, page.caret));
    EXPECT_FALSE(page.engine->jsAttributeScopeSet()) << "a later script list would look in the handlers' scope";
}

TEST(MarkupLists, TagCaretLandsBeforeTheInnerBlankOrTheClosingBracket)
{
    struct Case { const char* tag; int extra; };
    // The extra counts back from the end of the tag's text. "<!-- -->" has 8 characters, so -4
    // gives offset 4, right after the opening dashes; "<table>" has 7, so -1 gives 6, in front of
    // the closing bracket.
    const Case cases[] = {
        { "<!-- -->", -4 }, { "<table>", -1 }, { "<? ?>", -3 }, { "<![CDATA[ ]]>", -4 }, { "<%-- --%>", -5 }, { "<% %>", -3 },
        { "<jsp:useBean>", -1 }, { "<b>", -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkupCompletionLists::tagExtra(QString::fromLatin1(c.tag)), c.extra) << c.tag;
}

} // namespace
