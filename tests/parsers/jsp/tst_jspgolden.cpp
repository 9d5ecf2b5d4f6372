// Golden pages: each data/golden/*.jsp is parsed and its statement tree, declarations,
// directives, registered elements and error records are compared with the .txt beside it.

#include "parsers/java/JavaTreeDump.h"
#include "parsers/jsp/JspParse.h"
#include "parsers/jsp/RecordingJspElementIndex.h"
#include "support/GoldenFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>


namespace {

// A file that cannot be opened gives an empty string, so the page is then parsed as empty text and
// the mismatch shows only in the golden comparison.
std::string readFile(const std::string& path)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

std::string dumpPage(const std::string& text)
{
    // The parse gets only a pointer to the index and fills it, so the index must outlive the call
    // and is dumped only afterwards.
    RecordingJspElementIndex index;
    JspParseOptions options;
    options.fileName = "page.jsp";
    options.index = &index;
    JspParseResult result = parseJspText(text, options);
    std::string out = "TREE\n" + dumpJavaTree(result.tree);
    out += "DECL\n";
    for (const antlr::RefAST& decl : result.declarations)
        out += dumpJavaTree(decl);
    out += "DIRECTIVE\n";
    for (const antlr::RefToken& directive : result.directives)
        out += dumpJavaToken(directive) + "\n";
    out += "ELEMENTS\n" + index.dump();
    out += "ERRORS\n" + dumpJavaErrors(result.errors);
    // Written only for a non-empty message, so the golden file of a parse that ran through has no
    // ABORT line.
    if (!result.abortMessage.empty())
        out += "ABORT " + result.abortMessage + "\n";
    return out;
}

std::vector<std::string> goldenCases()
{
    std::vector<std::string> names;
    QDir dir(QStringLiteral(QUENDRAIL_TEST_DATA "/golden"));
    // Sorted by name, so the cases come in the same order whatever the directory order; chopped(4)
    // drops ".jsp", turning "a.jsp" into "a".
    for (const QString& f : dir.entryList({QStringLiteral("*.jsp")}, QDir::Files, QDir::Name))
        names.push_back(f.chopped(4).toStdString());
    return names;
}

class JspGoldenTest : public ::testing::TestWithParam<std::string>
{
};

TEST_P(JspGoldenTest, TreeDeclarationsDirectivesElementsAndErrorsMatch)
{
    const std::string base = std::string(QUENDRAIL_TEST_DATA "/golden/") + GetParam();
    const std::string actual = dumpPage(readFile(base + ".jsp"));
    EXPECT_TRUE(golden::matchesFile(base + ".txt", actual));
}

// The page's base name becomes the test name, so it must be unique and hold only letters, digits
// and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Golden, JspGoldenTest, ::testing::ValuesIn(goldenCases()),
    [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
