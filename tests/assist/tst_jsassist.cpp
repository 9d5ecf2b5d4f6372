// JavaScript completion: the expression read in front of a place, the event-handler names,
// and the engine's lists and tips on a parsed script.

#include "assist/EditorAutoCodeCompletion.h"
#include "assist/JsAssist.h"
#include "assist/TextCompletionHost.h"
#include "analysis/SourceParseInput.h"
#include "codemodel/SimplePackageOwner.h"
#include "webmodel/JsSource.h"
#include "webmodel/JsTypeLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Where ok is false the row's expression is not compared, so those rows leave it empty.
struct ExtractCase {
    const char* text; // '|' marks the place
    bool ok;
    const char* expression;
};

TEST(JsAssist, ExpressionBeforeTheCaret)
{
    // A quoted index that could be a member name becomes one, so a["b"]. reads as a.b., while a
    // variable index or a key with a blank is dropped and leaves a. alone. Arguments shrink to an
    // empty pair of brackets, whatever dots, commas or nested calls they hold. A closing bracket
    // without its opening one makes the extraction fail, but an empty text succeeds with an empty
    // expression.
    const ExtractCase cases[] = {
        { "x = a[\"b\"].|", true, "a.b." },
        { "x = a['b'].|", true, "a.b." },
        { "x = a[i].|", true, "a." },
        { "x = a['x y'].|", true, "a." },
        { "x = f(x, y).|", true, "f()." },
        { "x = f(x, y)|", true, "f()" },
        { "x = document.getElementById('a.b').|", true, "document.getElementById()." },
        { "x = new Point(1, g(2)).|", true, "new Point()." },
        { "x = a.b(1)[2].c (3).|", true, "a.b().c()." },
        { "x = (a + b).|", true, "." },
        { "x = document.forms[0].elements.|", true, "document.forms.elements." },
        { "return value.|", true, "value." },
        { "x = new Point|", true, "new Point" },
        { "a b.|", true, "b." },
        { "g(a)).|", false, "" },
        { "x = a]|", false, "" },
        { "|", true, "" },
    };
    for (const ExtractCase& c : cases) {
        std::string text = c.text;
        // The offset is taken before the mark is erased, so it then points at the gap where the
        // mark stood. For "x = a[i].|" that is 9, the length of the text that remains.
        const int caret = int(text.find('|'));
        text.erase(size_t(caret), 1);
        // The host gets no source file here, so the extraction has to work from the text alone.
        TextCompletionHost host(text, nullptr, CompletionHost::ViewKind::JavaScript);
        QString expression;
        EXPECT_EQ(JsAssist::extractJsExpressionBeforeCaret(host, caret, true, expression), c.ok) << c.text;
        // A refused row says nothing about what is left in expression.
        if (c.ok)
            EXPECT_EQ(expression.toStdString(), c.expression) << c.text;
    }
}

TEST(JsAssist, EventAttributesAreWholeNamesInAnyCase)
{
    // The row "load,onunload" holds a handler's name inside a longer text and has to be refused
    // like a plain unknown word.
    const std::pair<const char*, bool> cases[] = {
        { "onclick", true }, { "OnClick", true }, { "ONMOUSEOUT", true }, { "onload", true },
        { "click", false }, { "on", false }, { "onclickx", false }, { "load,onunload", false }, { "", false },
    };
    for (const auto& [name, event] : cases)
        EXPECT_EQ(JsAssist::isEventAttribute(QString::fromLatin1(name)), event) << name;
}

// A script parsed into its model, with the engine over the same text.
class ScriptAssist : public ::testing::Test
{
protected:
    // A test may call this more than once. Each call replaces the text, the caret, the file, the
    // host and the engine, so offsets taken from an earlier text no longer hold.
    void load(const std::string& marked)
    {
        // The tests expect members of document that no script here declares, so the built-in types
        // have to be there before a list is asked for.
        loadBuiltinJsTypes();
        text = marked;
        caret = int(text.find('|'));
        // The mark goes before the parse, so the model, the host and caret all count offsets in
        // the same text.
        text.erase(size_t(caret), 1);
        file = antlr_improved::RefCount<JsSource>(new JsSource(&owner, nullptr, PackageInfoRef()));
        file->setFilePath(String("./app.js"));
        file->parse(SourceParseInput::fromText(QStringLiteral("app.js"), TextSnapshot(text, 8), stops));
        host = std::make_unique<TextCompletionHost>(text, file.get(), CompletionHost::ViewKind::JavaScript);
        // The engine is handed plain pointers to requests and to the host, and both must outlive
        // it.
        engine = std::make_unique<EditorAutoCodeCompletion>(&requests, host.get());
    }
    void TearDown() override
    {
        // The engine goes first, while the host and the request block it points to still exist.
        engine.reset();
        // file is still null when a test ends without having called load.
        if (file)
            file->cleanUpSerialized();
    }
    // Plays a whole round in one thread: place the request, compute it, put the state back to 0
    // for the next round, and read the text. It asks at the caret member, so a test can move the
    // place by changing caret beforehand.
    std::string list()
    {
        // The engine takes a line and a column, so the host converts the offset.
        engine->requestList(host->lineOf(caret, true), host->columnOf(caret, true), true, false, false, -1);
        engine->computeMemberList();
        requests.listState = 0;
        return engine->getListText();
    }
    // The anchor is an offset in the text without the mark. The tests pass the place of the
    // opening bracket, not the one after it.
    std::string callTip(int anchor)
    {
        engine->requestTip(host->lineOf(anchor, true), host->columnOf(anchor, true), true);
        engine->computeCallTip();
        requests.tipState = 0;
        return engine->getTipText();
    }
    // Makes the same request as callTip but computes the tip of the symbol at the place instead of
    // the tip of a call.
    std::string hoverTip(int at)
    {
        engine->requestTip(host->lineOf(at, true), host->columnOf(at, true), true);
        engine->computeSymbolTip(true);
        requests.tipState = 0;
        return engine->getTipText();
    }

    // Members are destroyed in reverse order, so the owner, whose address each source file is
    // given, has to be declared before file, and requests and host before engine.
    SimplePackageOwner owner;
    SourceFileInfo::StopFlags stops;
    antlr_improved::RefCount<JsSource> file;
    std::string text;
    int caret = 0;
    EditorAutoCodeCompletion::RequestBlock requests;
    std::unique_ptr<TextCompletionHost> host;
    std::unique_ptr<EditorAutoCodeCompletion> engine;
};

// origin has no declared type: its members x and y can only come from the constructor call and the
// assignments to this inside Point.
const char* const PointScript = "function Point(x, y) {\n  this.x = x;\n  this.y = y;\n}\n"
                                "function area(width, height) { return width * height; }\n"
                                "var origin = new Point(0, 0);\n";

TEST_F(ScriptAssist, DocumentMembersAfterTheDot)
{
    load(std::string(PointScript) + "document.|\n");
    const std::string shown = list();
    // An item of the list text is the name with its parameter names, a tab, then the type.
    EXPECT_NE(shown.find("getElementById(elementId)\tElement"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("origin"), std::string::npos) << "members only, not the globals";
    ASSERT_GT(engine->suggestionCount(), 0);
    bool found = false;
    // The shown item carries the parameters, but what goes into the text is the bare name, so the
    // two are checked apart.
    for (int i = 0; i < engine->suggestionCount(); ++i)
        found = found || engine->suggestionInsertText(i) == QLatin1String("getElementById");
    EXPECT_TRUE(found) << "an item inserts the member's name";
}

TEST_F(ScriptAssist, ObjectMembersAndScopeNames)
{
    load(std::string(PointScript) + "origin.|\n");
    const std::string members = list();
    EXPECT_NE(members.find("x\t"), std::string::npos) << members;
    EXPECT_NE(members.find("y\t"), std::string::npos) << members;

    load(std::string(PointScript) + "var z = or|\n");
    // With "or" typed, going back 2 puts the place at the o. The list is then not narrowed to the
    // typed letters, which is why area is expected beside origin.
    caret -= 2; // the list is asked at the word's start
    const std::string names = list();
    EXPECT_NE(names.find("origin"), std::string::npos) << names;
    EXPECT_NE(names.find("area(width,height)"), std::string::npos) << names;
}

// The members of what a call gives: a constructed object, a DOM method's result, a declared
// function's return value.
TEST_F(ScriptAssist, MembersOfTheResultOfACall)
{
    struct Case {
        const char* typed;
        const char* member; // an item the list holds
    };
    // The second getElementById row has a blank before its bracket and must give the same members.
    // The make row needs one step more: from the call to the function, and from its return
    // statement to Point.
    const Case cases[] = {
        { "new Point(1, 2).|", "x\t" },
        { "new Point(1, 2).|", "y\t" },
        { "document.getElementById('a.b').|", "getAttribute(name)" },
        { "document.getElementById ('a').|", "getAttribute(name)" },
        { "make(3).|", "x\t" },
    };
    for (const Case& c : cases) {
        load(std::string(PointScript) + "function make(n) { return new Point(n, n); }\n" + c.typed + "\n");
        const std::string shown = list();
        EXPECT_NE(shown.find(c.member), std::string::npos) << c.typed << "\n" << shown;
        EXPECT_EQ(shown.find("prototype"), std::string::npos) << c.typed << ": the function's members, not the result's";
    }
}

TEST_F(ScriptAssist, NothingForUnknownTypesOrUnmatchedBrackets)
{
    // Neither nothing nor here is declared, so no type is found and the list text stays empty.
    load(std::string(PointScript) + "nothing.here.|\n");
    EXPECT_EQ(list(), "");
    // The closing bracket has no partner, the case in which reading the expression fails.
    load(std::string(PointScript) + "x = a).|\n");
    EXPECT_EQ(list(), "");
}

TEST_F(ScriptAssist, CallTipOfADeclaredFunctionAndHoverTypes)
{
    load(std::string(PointScript) + "var a = area(|);\n");
    // The caret stands just after the opening bracket, so caret - 1 is the bracket itself.
    const std::string tip = callTip(caret - 1);
    EXPECT_NE(tip.find("area(width,height)"), std::string::npos) << tip;
    EXPECT_EQ(engine->getOverloadCount(), 1);

    load(std::string(PointScript) + "var b = origin;|\n");
    // rfind picks the use in the last line rather than the declaration of origin further up.
    EXPECT_FALSE(hoverTip(int(text.rfind("origin"))).empty());
    load(std::string(PointScript) + "var c = this;|\n");
    // Point uses this as well, so the search from the end is what reaches the one outside any
    // function.
    EXPECT_EQ(hoverTip(int(text.rfind("this"))), "") << "a hover over this shows no tip";
}

} // namespace
