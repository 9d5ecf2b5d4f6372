// Real scripts of Debian packages (libjs-underscore, libjs-sphinxdoc, libjs-jquery): the ES3
// scripts among them parse without error records, as node and an ES3 parser accept them; jQuery,
// which uses reserved words of ES3 ("final", "throws", "catch") as names, gets error records.

#include "Es3TestUtil.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

const char* const es3Scripts[] = {
    "/usr/share/javascript/underscore/underscore.js",
    "/usr/share/javascript/sphinxdoc/1.0/underscore.js",
    "/usr/share/javascript/sphinxdoc/1.0/language_data.js",
    "/usr/share/javascript/sphinxdoc/1.0/css3-mediaqueries.js",
    "/usr/share/javascript/sphinxdoc/1.0/_sphinx_javascript_frameworks_compat.js",
};

TEST(Es3RealScripts, Es3ScriptsOfDebianPackagesParseWithoutErrors)
{
    for (const char* path : es3Scripts) {
        ASSERT_TRUE(QFileInfo::exists(path)) << path << " (packages.txt installs it)";
        const Es3ParseResult r = parseEs3ForTest(readTextFile(path));
        EXPECT_TRUE(r.tree) << path;
        EXPECT_EQ(dumpEs3Errors(r.errors), "") << path;
        EXPECT_EQ(r.abortMessage, "") << path;
        // Every top-level element is a complete statement or function: no recovery node at the top.
        for (antlr::RefAST n = r.tree; n; n = n->getNextSibling())
            EXPECT_NE(n->getType(), ES3TokenTypes::ERROR_) << path;
    }
}

TEST(Es3RealScripts, JQueryUsesReservedWordsAsNamesAndGetsErrorRecords)
{
    const char* path = "/usr/share/javascript/jquery/jquery.js";
    ASSERT_TRUE(QFileInfo::exists(path));
    const Es3ParseResult r = parseEs3ForTest(readTextFile(path));
    ASSERT_FALSE(r.errors.empty());
    bool finalReported = false;
    for (const Es3ParseError& e : r.errors)
        finalReported = finalReported || e.message.find("final") != std::string::npos;
    EXPECT_TRUE(finalReported) << dumpEs3Errors(r.errors);
    // The parse still runs to the end: the file's last statement, which ends near the file's end,
    // is in the tree.
    antlr::RefAST last = r.tree;
    while (last && last->getNextSibling())
        last = last->getNextSibling();
    ASSERT_TRUE(last);
    EXPECT_GT(asTNode(last)->getEndLine(), 10000);
}

} // namespace
