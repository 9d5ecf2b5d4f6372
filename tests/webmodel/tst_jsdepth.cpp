// Scripts nested and chained as deep as generated or minified ones may be: parsed and walked on
// a thread with the stack the program gives its parse threads, their model then taken apart on
// a thread with the system's default stack (as a user-interface thread lets a unit go).

#include "JsModelTestUtil.h"
#include "support/RepeatedText.h"

#include "webmodel/JsClass.h"
#include "webmodel/JsField.h"
#include "webmodel/JsMethodType.h"

#include "foundation/ParseThread.h"
#include "parsers/web/ES3ParserBase.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>

namespace {

// The walk of a script on a parse thread (its tree freed there too).
WalkedScript walkOnParseThread(const std::string& text)
{
    loadJsLibraryForTests();
    WalkedScript walked;
    ParseThread thread([&] { walked = walkScript(text); });
    EXPECT_TRUE(thread.started());
    thread.join();
    return walked;
}

// Lets the unit go on a thread with the default stack.
void freeOnDefaultStack(JsFileUnitRef unit)
{
    std::thread([&unit] { unit = JsFileUnitRef(); }).join();
}

// How many times the name leads from a class to the next through the held types of its
// members (a member chain's links, a function's nested functions through their body scopes).
int linksOf(JsClass* cls, const char* name, bool throughFunctions)
{
    int links = 0;
    const String key(name);
    while (cls) {
        JsField* member = cls->findMember(key);
        if (!member)
            break;
        JsClass* next = member->type().heldClass();
        if (throughFunctions) {
            auto* function = dynamic_cast<JsMethodType*>(next);
            next = function ? function->bodyScope() : nullptr;
        }
        if (!next)
            break;
        ++links;
        cls = next;
    }
    return links;
}

constexpr int Links = 300000;
constexpr int Depth = 100000;

} // namespace

// A member chain assigned at its end makes one class per link, each holding the next: the
// whole chain is in the model, and it is taken apart without a stack frame per link.
TEST(JsDepth, AMemberChainOfEveryLinkIsModelledAndTakenApart)
{
    WalkedScript walked = walkOnParseThread("a" + repeatedText(".b", Links) + " = 1;\n");
    ASSERT_TRUE(walked.unit);
    EXPECT_EQ(walked.syntaxErrors, 0u);
    JsField* a = walked.unit->globalHolder()->findMember(String("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(linksOf(a->type().heldClass(), "b", false), Links - 1);
    freeOnDefaultStack(std::move(walked.unit));
}

// Functions declared in functions, and callbacks in calls, nested 100,000 deep: the parse meets
// its nesting bound, the walk models the functions down to it, and the model goes as above.
TEST(JsDepth, NestedFunctionsMeetTheBoundAndAreModelledDownToIt)
{
    const struct
    {
        const char* what;
        std::string text;
        bool declared; // the nested functions are declared ones named f
    } cases[] = {
        {"declarations", repeatedText("function f(){", Depth) + repeatedText("}", Depth) + "\n", true},
        {"callbacks", repeatedText("f(function(){", Depth) + repeatedText("});", Depth) + "\n", false},
    };
    for (const auto& c : cases) {
        WalkedScript walked = walkOnParseThread(c.text);
        ASSERT_TRUE(walked.unit) << c.what;
        EXPECT_GT(walked.syntaxErrors, 0u) << c.what;
        if (c.declared) {
            const int depth = linksOf(walked.unit->globalHolder(), "f", true);
            EXPECT_GT(depth, ES3ParserBase::MaxNestingDepth / 2) << c.what;
            EXPECT_LE(depth, ES3ParserBase::MaxNestingDepth) << c.what;
        }
        freeOnDefaultStack(std::move(walked.unit));
    }
}
