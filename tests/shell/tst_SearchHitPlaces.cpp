// Where a Find Symbol or Find All References hit leads: the line and tab-expanded column of a
// hit become a record in the Search pane, and a double click on it must land on the name, in a
// file open in an editor or closed, with "\n" or "\r\n" line ends and any tab width.

#include "OffscreenProgramTest.h"

#include "assist/ui/SearchSybUtil.h"
#include "project/CGlobalSetting.h"
#include "rundebug/ui/PanOutputSearch.h"
#include "shell/CMainFrame.h"

#include <QFile>

#include <Qsci/qsciscintillabase.h>

namespace {

struct PlaceCase
{
    const char* eol;
    int tabWidth;
    bool open;
};

class SearchHitPlacesTest : public OffscreenProgramTest, public ::testing::WithParamInterface<PlaceCase>
{
};

// Lines of the fixture: tabs before and inside the code, and a two-byte character on an
// earlier line, so that bytes, characters and columns all differ.
QByteArray fixture(const char* eol)
{
    const QByteArray lines[] = {"class A {", "\t// caf\xC3\xA9 au lait", "\tint\tvalue;", "\t\tint other = 1; int more = value;", "}"};
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + eol;
    return text;
}

TEST_P(SearchHitPlacesTest, AHitLandsOnTheName)
{
    const PlaceCase c = GetParam();
    CGlobalSetting::getInstance()->tabAndIndent.tabWidth = c.tabWidth;
    const QString path = work.filePath(QStringLiteral("A.java"));
    writeFile(path, fixture(c.eol));
    if (c.open)
        ASSERT_NE(app.OpenDocumentFile(path), nullptr);

    // 1-based places of both "value"s, as the code model counts them (tabs expanded).
    const int t = c.tabWidth;
    struct Hit
    {
        int line;
        int column;
    };
    // Line 3 is "\tint\tvalue;": the tab ends at t, "int" runs to t + 3, the second tab to the
    // next multiple of t. Line 4's name is 26 characters after its two tabs.
    const Hit hits[] = {{3, ((t + 3) / t + 1) * t + 1}, {4, 2 * t + 26 + 1}};

    SearchSybUtil* search = frame->searchUtil();
    PanOutputSearch* pane = frame->searchPane();
    ASSERT_TRUE(search && pane);
    pane->clearLineInfos();
    for (const Hit& hit : hits) {
        pane->appendOutput(QStringLiteral("hit\n"), 0);
        pane->setLineInfo(1, path, -1, search->positionIn(path, hit.line, hit.column));
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(pane->jumpFromLine(i));
        auto* editor = FrameNavigation::editorOf(frame->activeDocument());
        ASSERT_NE(editor, nullptr);
        const long caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        EXPECT_EQ(hits[i].line - 1, editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret)) << i;
        EXPECT_EQ(hits[i].column - 1, editor->SendScintilla(QsciScintillaBase::SCI_GETCOLUMN, caret)) << i;
        char word[6] = {};
        editor->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, caret, caret + 5, word);
        EXPECT_STREQ("value", word) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(LineEndsAndTabWidths, SearchHitPlacesTest,
                         ::testing::Values(PlaceCase{"\n", 4, true}, PlaceCase{"\r\n", 4, true}, PlaceCase{"\n", 2, true},
                                           PlaceCase{"\r\n", 2, true}, PlaceCase{"\n", 8, true}, PlaceCase{"\r\n", 8, true},
                                           PlaceCase{"\n", 4, false}, PlaceCase{"\r\n", 4, false}, PlaceCase{"\n", 2, false},
                                           PlaceCase{"\r\n", 2, false}, PlaceCase{"\n", 8, false}, PlaceCase{"\r\n", 8, false}));

} // namespace
