/*
 * Checks the mapping between the lines of a JSP page and those of its generated servlet, and the
 * naming rules that lead from a page to its class file. A CPreCompileJspMap is filled either
 * directly with AddLineRange or by JspServletMap::parseSmap from source map text, and is then
 * asked in both directions. The two directions are kept as separate lists and need not mirror each
 * other, since several page lines can share a servlet line. The remaining tests cover the decoding
 * of modified UTF-8 and the step from page path to class name.
 */
#include "ProjectTestSupport.h"

#include "project/CPreCompileJspMap.h"
#include "project/JspServletMap.h"

namespace {

// The pairs in jsp go from page line to servlet line, those in servlet from servlet line to page
// line.
struct Lines {
    std::vector<std::pair<int, int>> jsp, servlet;
};

// Parses into the caller's map when one is given, else into a local one. A failed parse is
// reported but does not stop the test, so the lines are compared as well.
Lines linesOf(const QString& smap, CPreCompileJspMap* into = nullptr)
{
    CPreCompileJspMap local;
    CPreCompileJspMap& map = into ? *into : local;
    EXPECT_TRUE(JspServletMap::parseSmap(smap, map)) << smap.toStdString();
    return {map.jspLines(), map.servletLines()};
}

using P = std::vector<std::pair<int, int>>;

} // namespace

TEST(JspLineMap, RangesRepeatIncrementAndOverwrite)
{
    CPreCompileJspMap map;
    map.AddLineRange(40, 3, 12, 2);
    EXPECT_EQ(map.GetServletLine(12), 40);
    EXPECT_EQ(map.GetServletLine(14), 44);
    EXPECT_EQ(map.GetJspLine(40), 12);
    EXPECT_EQ(map.GetJspLine(41), -1) << "only the first servlet line of a range maps back";
    EXPECT_EQ(map.GetJspLine(44), 14);
    map.AddLineRange(40, 1, 20, 1);
    EXPECT_EQ(map.GetJspLine(40), 20) << "a later entry for the same servlet line wins";
    EXPECT_EQ(map.nextMappedJspLine(15), 20);
    map.Clear();
    // Lines that were never valid, such as 0 and -3, get the same -1 as lines that were cleared.
    for (int line : {0, 12, 40, 44, -3})
        EXPECT_EQ(map.GetJspLine(line), -1) << line;
    EXPECT_EQ(map.nextMappedJspLine(1), -1);
}

TEST(JspLineMap, OutOfRangeEntriesAreSkippedWithoutGrowing)
{
    // An entry is refused as a whole, not cut to the part that fits: {999999, 3, 1, 1} begins at
    // an accepted size but ends at 1000001, and nothing of it is stored. The last entry would
    // overflow an int if its end were computed in 32 bits.
    const struct {
        int outputStart, count, inputStart, increment;
    } bad[] = {{0, 1, 1, 1}, {1, 0, 1, 1}, {1, -5, 1, 1}, {1, 1, 0, 1}, {1, 1, -2, 1}, {2000000, 1, 1, 1}, {1, 1, 1000001, 1},
               {1, 2000000, 1, 0}, {999999, 3, 1, 1}, {1, 2, 1, -1}, {2147483647, 2, 1, 2147483647}};
    for (const auto& b : bad) {
        CPreCompileJspMap map;
        map.AddLineRange(b.outputStart, b.count, b.inputStart, b.increment);
        EXPECT_TRUE(map.jspLines().empty()) << b.outputStart << ' ' << b.count << ' ' << b.inputStart;
        EXPECT_TRUE(map.servletLines().empty());
    }
}

TEST(JspLineMap, SourceMapCases)
{
    // File 0 is the page itself and file 1 an include; the "+" form carries the path on the line
    // after the name.
    const QString head = QStringLiteral("SMAP\nindex_jsp.java\nJSP\n*S JSP\n*F\n+ 0 index.jsp\nindex.jsp\n+ 1 inc.jspf\ninc/inc.jspf\n");
    const struct {
        const char* name;
        QString text;
        P jsp, servlet;
    } cases[] = {
        {"repeat and increment", head + "*L\n1,3:10,2\n7:30\n*E\n", P{{1, 10}, {2, 12}, {3, 14}, {7, 30}}, P{{10, 1}, {12, 2}, {14, 3}, {30, 7}}},
        {"increment 0 maps many page lines to one", head + "*L\n1,4:116,0\n*E\n", P{{1, 116}, {2, 116}, {3, 116}, {4, 116}}, P{{116, 4}}},
        {"an included file's lines are skipped, the id stays in force", head + "*L\n2:20\n5#1,2:50\n6:60\n8#0:80\n*E\n",
         P{{2, 20}, {8, 80}}, P{{20, 2}, {80, 8}}},
        {"the id starts at 0 in each line section", head + "*L\n5#1:50\n*L\n6:60\n*E\n", P{{6, 60}}, P{{60, 6}}},
        {"no line section", head + "*E\n", P{}, P{}},
        {"malformed and huge numbers", head + "*L\nx:10\n3\n4:abc\n5,2000000:1\n6:99999999999\n-1:5\n9:90\n*E\n", P{{9, 90}}, P{{90, 9}}},
        {"CR LF line ends", QString(head + "*L\n1:5\n*E\n").replace(QStringLiteral("\n"), QStringLiteral("\r\n")), P{{1, 5}}, P{{5, 1}}},
        {"an embedded map is not this page's", head + "*O Other\nSMAP\nx.java\nX\n*S X\n*L\n3:33\n*C Other\n*L\n4:44\n*E\n",
         P{{4, 44}}, P{{44, 4}}},
        {"nothing after the end", head + "*L\n1:5\n*E\n*L\n2:6\n", P{{1, 5}}, P{{5, 1}}},
    };
    for (const auto& c : cases) {
        const Lines l = linesOf(c.text);
        EXPECT_EQ(l.jsp, c.jsp) << c.name;
        EXPECT_EQ(l.servlet, c.servlet) << c.name;
    }
    CPreCompileJspMap map;
    linesOf(head + "*L\n1:5\n*E\n", &map);
    ASSERT_EQ(map.fileInfos().size(), 2u);
    EXPECT_EQ(map.fileInfos()[1].fileId, 1);
    EXPECT_EQ(map.fileInfos()[1].fileName, QStringLiteral("inc.jspf"));
    EXPECT_EQ(map.fileInfos()[1].filePath, QStringLiteral("inc/inc.jspf"));
    CPreCompileJspMap none;
    // Without the SMAP header the parse fails, and the valid-looking line section after it must
    // leave the map empty.
    EXPECT_FALSE(JspServletMap::parseSmap(QStringLiteral("not a map\n*L\n1:5\n"), none));
    EXPECT_TRUE(none.jspLines().empty());
}

TEST(JspLineMap, ModifiedUtf8)
{
    // NUL as two bytes, an e acute, and a character outside the basic plane as two
    // three-byte halves.
    const QByteArray bytes("a\xC0\x80" "b\xC3\xA9\xED\xA0\xBD\xED\xB8\x80", 12);
    // The last six bytes decode to the surrogates D83D and DE00, which together are U+1F600. The
    // length 12 is given explicitly for the array.
    const QString text = JspServletMap::decodeModifiedUtf8(bytes);
    EXPECT_EQ(text, QStringLiteral("a") + QChar(0) + QStringLiteral("b\u00e9") + QString::fromUcs4(U"\U0001F600"));
}

TEST(JspLineMap, PagePathsAndAddresses)
{
    // Characters not allowed in a Java name become "_" and four hex digits: a blank is _0020, "-"
    // is _002d and "_" itself is _005f. A dot becomes "_", a leading digit gets "_" in front, and
    // a folder named by a keyword gets "_" behind. The page new.jsp needs no such mark, as new_jsp
    // is no keyword.
    const struct {
        QString root, page, relative, cls, file;
    } cases[] = {
        {"/p/web", "/p/web/index.jsp", "index.jsp", "org.apache.jsp.index_jsp", "index_jsp.class"},
        {"/p/web/", "/p/web/shop/my cart.jsp", "shop/my cart.jsp", "org.apache.jsp.shop.my_0020cart_jsp", "shop/my_0020cart_jsp.class"},
        {"/p/web", "./a-b_c.jsp", "a-b_c.jsp", "org.apache.jsp.a_002db_005fc_jsp", "a_002db_005fc_jsp.class"},
        {"/p/web", "/p/web/1st/new.jsp", "1st/new.jsp", "org.apache.jsp._1st.new_jsp", "_1st/new_jsp.class"},
        {"/p/web", "/p/web/new/x.y.jsp", "new/x.y.jsp", "org.apache.jsp.new_.x_y_jsp", "new_/x_y_jsp.class"},
    };
    for (const auto& c : cases) {
        // Both names are derived from the relative path, so a root with a trailing slash or a page
        // starting with "./" must be reduced first. The class file path leaves out the
        // org.apache.jsp package.
        const QString rel = JspServletMap::relativePagePath(c.root, c.page);
        EXPECT_EQ(rel, c.relative) << c.page.toStdString();
        EXPECT_EQ(JspServletMap::servletClassName(rel), c.cls) << c.page.toStdString();
        EXPECT_EQ(JspServletMap::classFileRelativePath(rel), c.file) << c.page.toStdString();
    }
}
