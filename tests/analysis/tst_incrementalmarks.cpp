// The errors of a file parsed incrementally, as an open editor parses it after each change,
// equal those of the same text parsed fresh: edits outside method bodies (which the parse
// takes over unchanged), renames of a name everywhere and their undo, lines inserted and
// deleted inside and outside bodies.

#include "analysis/JdkProjectFixture.h"

#include "analysis/IncTokenStreamImpl.h"
#include "analysis/SourceFileInfo.h"
#include "tools/JavaRelexWorkload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using jdkproject::JdkProject;

// Drives one open document through small scripted edits and compares its error lines with those of
// a new project holding the same text. The fixture first builds a project from the two sources
// below and gives the token stream its first parse. Each step then changes `text`, describes that
// change as an IncEdit and hands both to parse(), before the results are compared. The document,
// its tokens and `text` carry over from step to step, so a step starts from whatever the earlier
// ones left. Only this source is edited and checked.
const std::string itemSource = "package shop;\n"
                               "\n"
                               "public class Item {\n"
                               "    private final String name;\n"
                               "    private final int price;\n"
                               "    private int count;\n"
                               "\n"
                               "    public Item(String name, int price) {\n"
                               "        this.name = name;\n"
                               "        this.price = price;\n"
                               "    }\n"
                               "\n"
                               "    public String getName() {\n"
                               "        return name;\n"
                               "    }\n"
                               "\n"
                               "    public int total(int n) {\n"
                               "        count += n;\n"
                               "        return price * n;\n"
                               "    }\n"
                               "\n"
                               "    static int sum(int[] values) {\n"
                               "        int all = 0;\n"
                               "        for (int v : values) {\n"
                               "            int twice = v * 2;\n"
                               "            all += twice;\n"
                               "        }\n"
                               "        final int result = all;\n"
                               "        Runnable r = new Runnable() {\n"
                               "            public void run() {\n"
                               "                int inner = result;\n"
                               "                System.out.println(inner);\n"
                               "            }\n"
                               "        };\n"
                               "        r.run();\n"
                               "        return all;\n"
                               "    }\n"
                               "}\n";

// Stays the same through every case. It calls total and getName on Item, so a rename in Item
// leaves these calls with the old names, in the document's project and in the fresh one alike.
const std::string mainSource = "package shop;\n"
                               "\n"
                               "import java.util.ArrayList;\n"
                               "import java.util.List;\n"
                               "\n"
                               "public class Main {\n"
                               "    private final List<Item> items = new ArrayList<>();\n"
                               "\n"
                               "    public int sum() {\n"
                               "        int sum = 0;\n"
                               "        for (Item it : items) {\n"
                               "            sum += it.total(1);\n"
                               "            System.out.println(it.getName());\n"
                               "        }\n"
                               "        return sum;\n"
                               "    }\n"
                               "}\n";

// One change of the document: either a piece of text replaced at its n-th place, or every
// place of a word replaced (one merged change, as the editor hands a burst of changes to
// its next parse), or the text put back as it was before the steps of the case (an undo).
struct Step
{
    enum Kind
    {
        Replace,
        ReplaceAll,
        Undo
    } kind;
    // `find` and `replacement` are read by Replace and ReplaceAll; Undo ignores both.
    const char* find;
    const char* replacement;
    // Counted from 1 and read by Replace only, so the other kinds pass 0.
    int occurrence;
};

struct EditCase
{
    // Becomes part of the gtest test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<Step> steps;
};

// The words are replaced as plain text, not as Java names. Replacing "n;" changes the two uses in
// total() but not the parameter `int n`, so the uses no longer match their declaration; "double"
// is a keyword, so that rename breaks the syntax. The last case ends by deleting the field y while
// total() still reads it: the body that needs a new error is not the text that was edited.
const EditCase cases[] = {
    {"ReplaceAllAFieldNameThenUndo", {{Step::ReplaceAll, "price", "p", 0}, {Step::Undo, "", "", 0}}},
    {"ReplaceAllAParameterThenUndo", {{Step::ReplaceAll, "n;", "m;", 0}, {Step::Undo, "", "", 0}}},
    {"RenameAMethodThenUndo", {{Step::ReplaceAll, "total", "amount", 0}, {Step::Undo, "", "", 0}}},
    {"LineInsertedBeforeTheFirstMethod", {{Step::Replace, "    private int count;\n", "    private int count;\n    int extra;\n", 1}}},
    {"LineDeletedOutsideTheBodies", {{Step::Replace, "    private int count;\n", "", 1}}},
    {"FieldRenamedOutsideTheBodies", {{Step::Replace, "int count;", "int counter;", 1}, {Step::Undo, "", "", 0}}},
    {"LineInsertedInABody", {{Step::Replace, "        return name;\n", "        int x = 1;\n        return name;\n", 1}}},
    {"LineDeletedInABody", {{Step::Replace, "            int twice = v * 2;\n", "", 1}}},
    {"LocalRenamedInABodyThenUndo", {{Step::ReplaceAll, "twice", "double", 0}, {Step::Undo, "", "", 0}}},
    {"SignatureChangedThenUndo", {{Step::Replace, "total(int n)", "total(int n, int k)", 1}, {Step::Undo, "", "", 0}}},
    {"ClassRenamedThenUndo", {{Step::ReplaceAll, "Item", "Product", 0}, {Step::Undo, "", "", 0}}},
    {"TypingOutsideThenInside",
     {{Step::Replace, "\n    public String getName", "\n    int y;\n    public String getName", 1},
      {Step::Replace, "count += n;", "count += n + y;", 1},
      {Step::Replace, "    int y;\n", "", 1}}},
};

// Every place of `find` replaced; the change record spans the first to the last place.
IncEdit replaceEverywhere(std::string& text, const std::string& find, const std::string& replacement)
{
    // `first` is the same offset in both texts, as nothing before it changes; `endOld` counts in
    // the old text and `endNew` in the new one.
    size_t first = std::string::npos;
    size_t endOld = 0;
    size_t endNew = 0;
    std::string out;
    size_t from = 0;
    // Searches the old text and goes on behind each match, so a replacement that contains `find`
    // is not replaced again. `find` must not be empty, or the search would not advance.
    for (size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + find.size())) {
        if (first == std::string::npos)
            first = at;
        out += text.substr(from, at - from) + replacement;
        from = at + find.size();
        endOld = from;
        endNew = out.size();
    }
    // Without a match the text stays as it is and the edit is empty, which the test rejects.
    if (first == std::string::npos)
        return IncEdit{};
    out += text.substr(from);
    text = out;
    // The record holds the start, the new length and the change in length. With "price" to "p" in
    // "a price b price", first is 2, endOld 15 and endNew 7, giving {2, 5, -8}: 13 old characters
    // became 5.
    const int length = int(endNew - first);
    return IncEdit{int(first), length, length - int(endOld - first)};
}

// The errors of a text parsed fresh, with Main beside it.
std::string freshErrors(const std::string& itemText)
{
    // A new project on each call, so no tokens or model from an earlier step can reach the
    // expected result.
    JdkProject fresh;
    fresh.write(QStringLiteral("shop/Item.java"), itemText);
    fresh.write(QStringLiteral("shop/Main.java"), mainSource);
    fresh.parseAll();
    SourceFileInfo* item = fresh.file(QStringLiteral("shop/Item.java"));
    // ASSERT_TRUE needs a function returning void, so a missing file is recorded as a failure here
    // and the next line avoids the null pointer.
    EXPECT_TRUE(item);
    return item ? jdkproject::checkedErrorLines(*item) : std::string();
}

// gtest builds a new fixture for each case, so the edits of one case do not reach the next.
class IncrementalMarksTest : public ::testing::TestWithParam<EditCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(project.isJdkBooted());
        project.write(QStringLiteral("shop/Item.java"), itemSource);
        project.write(QStringLiteral("shop/Main.java"), mainSource);
        QString messages;
        // The unedited sources must compile, so that a case starts from valid Java.
        ASSERT_TRUE(project.compile(&messages)) << messages.toStdString();
        project.parseAll();
        item = project.file(QStringLiteral("shop/Item.java"));
        ASSERT_TRUE(item);
        IncTokenStreamImpl::setTraceSink({});
        // An empty edit on an empty token stream: this first parse sets the state that the first
        // step's edit is relative to.
        parse(IncEdit{});
        ASSERT_EQ(jdkproject::checkedErrorLines(*item), "");
    }
    // The trace sink is static and outlives the fixture. gtest calls TearDown even when an ASSERT
    // ends SetUp early, so the log is restored then too.
    void TearDown() override { IncTokenStreamImpl::setTraceToLog(); }

    // The document's incremental parse of its text after a change.
    void parse(const IncEdit& edit)
    {
        item->parse(SourceParseInput::incremental(project.srcRoot() + QStringLiteral("/shop/Item.java"), TextSnapshot(text, 4), tokens,
                                                  edit));
    }

    JdkProject project;
    // Obtained from `project` and not deleted here.
    SourceFileInfo* item = nullptr;
    // The same stream goes into every parse of a case; a new one would have no earlier tokens for
    // an edit to apply to.
    IncTokenStreamImpl tokens;
    std::string text = itemSource;
};

TEST_P(IncrementalMarksTest, EveryParseAfterAChangeChecksLikeAFreshParse)
{
    const EditCase& c = GetParam();
    const std::string original = text;
    int number = 0;
    for (const Step& step : c.steps) {
        SCOPED_TRACE("step " + std::to_string(++number));
        // Copied before the switch changes `text`, since Undo needs both sides to work out its
        // edit.
        const std::string before = text;
        IncEdit edit;
        switch (step.kind) {
        case Step::Replace: {
            size_t at = std::string::npos;
            for (int n = 0; n < step.occurrence; ++n)
                at = text.find(step.find, at == std::string::npos ? 0 : at + 1);
            ASSERT_NE(at, std::string::npos) << step.find;
            edit = applyEdit(text, int(at), int(std::string(step.find).size()), step.replacement);
            break;
        }
        case Step::ReplaceAll:
            edit = replaceEverywhere(text, step.find, step.replacement);
            break;
        case Step::Undo:
            // Returns to the text the case started with, however many steps came before, not just
            // to the one before the last step.
            text = original;
            edit = changeBetween(before, text);
            break;
        }
        // An empty edit would mean that the step changed nothing and the comparison below proved
        // nothing about it.
        ASSERT_FALSE(edit.isEmpty());
        parse(edit);
        // EXPECT lets the remaining steps run after a mismatch; the whole text is printed with it.
        EXPECT_EQ(jdkproject::checkedErrorLines(*item), freshErrors(text)) << text;
    }
}

// Names each test after its case instead of its index, so a single one can be picked with a filter
// ending in, say, /LineDeletedInABody.
INSTANTIATE_TEST_SUITE_P(Edits, IncrementalMarksTest, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

} // namespace
