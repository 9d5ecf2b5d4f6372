// The token list of an open script after edits: re-lexed only around each change, it must hold
// what a lexing of the whole final text gives, token for token (type, text, place, offset), and
// the parse over it must give the tree, errors and script model of a full parse.

#include "JsModelTestUtil.h"
#include "parsers/web/Es3TestUtil.h"

#include "analysis/IncToken.h"
#include "analysis/IncTokenStreamImpl.h"
#include "analysis/SourceParseInput.h"
#include "analysis/TextSnapshot.h"
#include "codemodel/SimplePackageOwner.h"
#include "codemodel/SymbolsLockState.h"
#include "webmodel/Es3LexerContext.h"
#include "webmodel/JsSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int kTabWidth = 8;

const char kScript[] = "// a script with every kind of token that spans text\n"
                       "var s = \"abc def\", t = 'x\\\n"
                       "y';\n"
                       "/* block\n"
                       "   comment */\n"
                       "var re = /a+b/g, q = total / 2 / count;\n"
                       "function f(a) {\n"
                       "\treturn a.replace(/\\s+/g, \"-\") + s; // tail\n"
                       "}\n"
                       "var last = f(s);\n";

std::string tokenLine(const antlr::RefToken& t)
{
    return dumpEs3Token(t) + " @" + std::to_string(static_cast<const JavaToken*>(t.get())->getOffset());
}

// The tokens a lexing of the whole text gives, as the parse of a closed file reads them.
std::string freshTokens(const std::string& text)
{
    antlr::CharInputBuffer input(nullptr, 0, false);
    ES3Lexer lexer(input);
    lexer.useDirectInput(text.data(), text.size());
    lexer.setTabsize(kTabWidth);
    lexer.setDiagnosticSink({});
    lexer.leadingSkip();
    std::string out;
    for (;;) {
        antlr::RefToken t = lexer.nextToken();
        out += tokenLine(t) + "\n";
        if (t->getType() == antlr::Token::EOF_TYPE)
            return out;
    }
}

// The stream's tokens in the same form; a token whose index is not its place says so.
std::string streamTokens(const IncTokenStreamImpl& stream)
{
    std::string out;
    int i = 0;
    for (const antlr::RefToken& t : stream.getTokens()) {
        out += tokenLine(t);
        if (asIncToken(t)->index() != i)
            out += " index " + std::to_string(asIncToken(t)->index()) + " at " + std::to_string(i);
        out += "\n";
        ++i;
    }
    return out;
}

Es3ParseOptions quietOptions()
{
    Es3ParseOptions options;
    options.fileName = "test.js";
    options.tabSize = kTabWidth;
    options.lexerSinkSet = true;
    return options;
}

// One change: `removed` bytes at the first occurrence of `anchor` (plus `offset`) replaced by
// `inserted`. An anchor of "" stands at the end of the text; with `position` set, the change is
// there instead.
struct Change
{
    std::string anchor;
    int offset;
    int removed;
    std::string inserted;
    int position = -1;
};

IncEdit apply(std::string& text, const Change& c)
{
    const size_t found = c.position >= 0 ? static_cast<size_t>(c.position) : c.anchor.empty() ? text.size() : text.find(c.anchor);
    EXPECT_NE(found, std::string::npos) << c.anchor;
    const int at = static_cast<int>(found) + (c.position >= 0 ? 0 : c.offset);
    text.replace(static_cast<size_t>(at), static_cast<size_t>(c.removed), c.inserted);
    return IncEdit{at, static_cast<int>(c.inserted.size()), static_cast<int>(c.inserted.size()) - c.removed};
}

// Each character of `text` typed one after the other at the anchor of the script (at its end
// for an anchor of "").
std::vector<Change> typed(const std::string& anchor, int offset, const std::string& text)
{
    const std::string script = kScript;
    const size_t found = anchor.empty() ? script.size() : script.find(anchor);
    std::vector<Change> out;
    for (size_t i = 0; i < text.size(); ++i)
        out.push_back({anchor, 0, 0, text.substr(i, 1), static_cast<int>(found) + offset + static_cast<int>(i)});
    return out;
}

struct EditCase
{
    const char* name;
    std::vector<Change> changes; // each one parsed on its own
    bool oneParse = false;       // all changes recorded first, then one parse (a burst of typing)
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

const EditCase kCases[] = {
    {"InsideAString", {{"abc def", 3, 0, "XY"}}},
    {"QuoteEndsAStringEarly", {{"abc def", 3, 0, "\""}}},
    {"QuoteOfAContinuedStringRemoved", {{"y';", 1, 1, ""}}},
    {"LineContinuationRemoved", {{"'x\\", 2, 1, ""}}},
    {"InsideABlockComment", {{"block\n", 0, 0, "more words "}}},
    {"BlockCommentEndRemoved", {{"comment */", 8, 2, ""}}},
    {"CommentOpenedBeforeCode", {{"function f", 0, 0, "/*"}}},
    {"LineCommentTurnedIntoCode", {{"// tail", 0, 2, ""}}},
    {"InsideARegularExpression", {{"/a+b/", 2, 0, "c*"}}},
    {"RegularExpressionBecomesADivision", {{"= /a+b/", 1, 0, " x"}}},
    {"DivisionBecomesARegularExpression", {{"total / 2", 0, 5, ""}}},
    {"RegularExpressionFlagsGrow", {{"/a+b/g", 6, 0, "im"}}},
    {"LinesJoined", {{"y';\n", 3, 1, ""}}},
    {"LineSplitInAStatement", {{"2 / count", 1, 0, "\n"}}},
    {"TabInsertedBeforeTokens", {{"var last", 0, 0, "\t"}}},
    {"MultiByteCharacterInAString", {{"abc def", 0, 0, "\xc3\xa9\xc3\xa9"}}},
    {"InsertedAtTheStart", {{"// a script", 0, 0, "x = 1;\n"}}},
    {"HtmlCommentLineAtTheStart", {{"// a script", 0, 0, "<!-- hidden\n"}}},
    {"FirstCharacterRemoved", {{"// a script", 0, 1, ""}}},
    {"AppendedAtTheEnd", {{"", 0, 0, "function g() { return /x/.test(s) }\n"}}},
    {"LastLineRemoved", {{"var last = f(s);\n", 0, 17, ""}}},
    {"FunctionTypedAtTheEnd", typed("", 0, "function typed(p) { return p / 2 }\n")},
    {"RegularExpressionTypedInAFunction", typed("+ s;", 0, "+ /[a-z]+\\//.source ")},
    {"BurstOfTypingInOneParse", typed("var last", 0, "var z = s / 4;\n"), true},
    {"EverythingReplaced", {{"// a script", 0, static_cast<int>(sizeof kScript) - 1, "var only = 'one';\n"}}},
};

class Es3RelexTest : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(Es3RelexTest, TheTokensAndTheTreeEqualThoseOfTheFinalText)
{
    const EditCase& c = GetParam();
    std::string text = kScript;
    IncTokenStreamImpl stream;
    IncTokenStreamImpl::setTraceSink({});
    Es3LexerContext::reparse(stream, TextSnapshot(text, kTabWidth), IncEdit(), quietOptions());
    ASSERT_EQ(freshTokens(text), streamTokens(stream));

    IncEdit pending;
    for (size_t i = 0; i < c.changes.size(); ++i) {
        pending = pending.followedBy(apply(text, c.changes[i]));
        if (c.oneParse && i + 1 < c.changes.size())
            continue;
        const Es3ParseResult incremental = Es3LexerContext::reparse(stream, TextSnapshot(text, kTabWidth), pending, quietOptions());
        pending = IncEdit();
        ASSERT_EQ(freshTokens(text), streamTokens(stream)) << "after change " << i << " of\n" << text;
        ASSERT_EQ(firstDifference(dumpEs3Parse(parseEs3ForTest(text)), dumpEs3Parse(incremental)), "")
            << "after change " << i << " of\n"
            << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, Es3RelexTest, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(Es3Relex, AnEditReLexesAWindowAroundItAndKeepsTheOtherTokenObjects)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "var v" + std::to_string(i) + " = /r" + std::to_string(i) + "/g.source / 2;\n";
    IncTokenStreamImpl stream;
    IncTokenStreamImpl::setTraceSink({});
    Es3LexerContext::reparse(stream, TextSnapshot(text, kTabWidth), IncEdit(), quietOptions());
    const std::vector<antlr::RefToken> before = stream.getTokens();

    const IncEdit edit = apply(text, {"/r100/", 2, 0, "x"});
    Es3LexerContext::reparse(stream, TextSnapshot(text, kTabWidth), edit, quietOptions());
    ASSERT_EQ(freshTokens(text), streamTokens(stream));
    EXPECT_LE(stream.getDelta().newCount, 6);
    EXPECT_EQ(stream.getDelta().countDelta, 0);
    // The first and the last tokens are the objects of the first lexing.
    EXPECT_EQ(stream.getTokens().front().get(), before.front().get());
    EXPECT_EQ(stream.getTokens()[stream.getTokens().size() - 2].get(), before[before.size() - 2].get());
}

// The open script's parse as the editor runs it: through the source file, over the document's
// token stream.
struct OpenScript
{
    SimplePackageOwner owner;
    antlr_improved::RefCount<JsSource> file{new JsSource(&owner, nullptr, PackageInfoRef())};
    IncTokenStreamImpl tokens;

    OpenScript()
    {
        loadJsLibraryForTests();
        IncTokenStreamImpl::setTraceSink({});
        file->setFilePath(String("./test.js"));
    }
    ~OpenScript() { file->cleanUpSerialized(); }

    void parse(const std::string& text, const IncEdit& edit)
    {
        file->parse(SourceParseInput::incremental(QStringLiteral("test.js"), TextSnapshot(text, kTabWidth), tokens, edit));
    }
    std::string model()
    {
        JsFileUnitRef unit = file->getJsFileUnit();
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        return unit ? dumpJsModel(*unit) : std::string("<no unit>");
    }
    size_t syntaxErrors()
    {
        SymbolsLockState::WriteLock lock(getSymbolsLockState());
        return file->getErrorLists().syntax().size();
    }
};

TEST(Es3Relex, TheOpenScriptsModelAfterEditsEqualsTheModelOfAFullParse)
{
    OpenScript script;
    std::string text = kScript;
    script.parse(text, IncEdit());
    EXPECT_EQ(modelOf(text), script.model());

    std::vector<Change> changes = typed("var last", 0, "function added(x, y) { var sum = x + y; return sum }\n");
    changes.push_back({"= /a+b/g", 1, 0, " x"});
    changes.push_back({"function f(a)", 9, 1, "h"});
    for (const Change& change : changes) {
        script.parse(text, apply(text, change));
        ASSERT_EQ(modelOf(text), script.model()) << text;
        EXPECT_EQ(walkScript(text).syntaxErrors, script.syntaxErrors()) << text;
    }
    EXPECT_NE(script.model().find("added"), std::string::npos);
}

} // namespace
