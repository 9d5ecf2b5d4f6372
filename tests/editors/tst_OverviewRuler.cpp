// The overview ruler beside a Java editor: marks spread over the scroll bar's track, strict
// edges for clicks, the selection of the error clicked.
#include "editors/CJavaEditorDoc.h"
#include "editors/CJavaEditorView.h"
#include "editors/COverviewRuler.h"
#include "editors/EditorHost.h"

#include <antlr/CommonToken.hpp>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// The reference-counted RefToken owns the new token, so no test has to delete it.
antlr::RefToken tokenAt(int line, int column, const char* text)
{
    antlr::RefToken t(new antlr::CommonToken(1, text));
    t->setLine(line);
    t->setColumn(column);
    return t;
}

class OverviewRulerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = static_cast<CJavaEditorView*>(doc.GetView());
        QByteArray text;
        // 999 lines that each end in a newline make 1000 editor lines, because the empty one after
        // the last newline counts too. The expected values below divide by that 1000.
        for (int i = 0; i < 999; ++i)
            text += "int x" + QByteArray::number(i) + ";\n";
        view->SendMessage(QsciScintillaBase::SCI_SETTEXT, 0, text.constData());
        ruler.setEditor(view);
        // A 500-pixel track: the ruler's height less the scroll-bar allowances.
        extent = ruler.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &ruler);
        // One extent lies above the track and two below it, so a height of 500 + 3 * extent leaves
        // exactly 500 pixels whatever the style's scroll bar size.
        ruler.resize(14, 500 + 3 * extent);
    }
    void addError(int line, int column, const char* text, const char* message)
    {
        // The list owns the error, and its order matters: where marks overlap, the earlier entry
        // wins the click.
        doc.errorList().push_back(std::make_unique<EditorSyntaxError>(tokenAt(line, column, text), message));
    }
    void click(int y)
    {
        // sendEvent delivers the press before it returns, so the selection can be checked right
        // after a click.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, y), QPointF(5, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&ruler, &press);
    }

    // The document is declared before the ruler and so destroyed after it; the ruler is gone
    // before the document whose view it was given.
    CJavaEditorDoc doc{ nullptr, EditorHost::quiet() };
    CJavaEditorView* view = nullptr;
    COverviewRuler ruler;
    int extent = 0;
};

} // namespace

TEST_F(OverviewRulerTest, ALineOfAThousandGetsAFourPixelMarkAtItsShareOfTheTrack)
{
    ASSERT_EQ(view->SendMessage(QsciScintillaBase::SCI_GETLINECOUNT), 1000);
    EXPECT_EQ(ruler.trackBottom() - ruler.trackTop(), 500);
    addError(10, 1, "int", "line 10");
    ruler.layoutMarks();
    const EditorSyntaxError& e = *doc.errorList().front();
    // Integer division cuts 4.5 down to 4.
    EXPECT_EQ(e.markTop, ruler.trackTop() + 4); // 9 * 500 / 1000
    // One line's share of the track is only half a pixel, so the height of 4 is a minimum and not
    // the line's share.
    EXPECT_EQ(e.markBottom, e.markTop + 4);
    // The top offset of the frame moves the track.
    ruler.setTopOffset(7);
    ruler.layoutMarks();
    EXPECT_EQ(e.markTop, extent + 7 + 4);
}

TEST_F(OverviewRulerTest, ClicksHitStrictlyInsideAMarkAndSelectTheError)
{
    addError(10, 5, "x9", "first");
    addError(10, 5, "x9", "second on the same line");
    ruler.layoutMarks();
    const EditorSyntaxError& e = *doc.errorList().front();
    // Both edges miss: a mark from t to t + 4 is hit at t + 1, t + 2 and t + 3.
    EXPECT_EQ(ruler.errorAt(e.markTop), nullptr);
    EXPECT_EQ(ruler.errorAt(e.markBottom), nullptr);
    EXPECT_EQ(ruler.errorAt(e.markTop + 1), doc.errorList().front().get()) << "the first of the list";

    // A press on the edge must leave the selection empty, which shows as equal start and end.
    click(e.markTop);
    EXPECT_EQ(view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART), view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONEND));
    click(e.markTop + 2);
    const long lineStart = view->SendMessage(QsciScintillaBase::SCI_POSITIONFROMLINE, 9);
    EXPECT_EQ(view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONSTART), lineStart + 4);
    EXPECT_EQ(view->SendMessage(QsciScintillaBase::SCI_GETSELECTIONEND), lineStart + 6);
}

TEST_F(OverviewRulerTest, WithoutAJavaEditorNothingIsMarkedOrHit)
{
    addError(10, 1, "int", "line 10");
    ruler.setEditor(nullptr);
    ruler.layoutMarks();
    // A markTop of -1 stands for an error that has no place on the ruler.
    EXPECT_EQ(doc.errorList().front()->markTop, -1);
    EXPECT_EQ(ruler.errorAt(ruler.trackTop() + 5), nullptr);
}

TEST_F(OverviewRulerTest, TheFrameCoversTheLinesOnScreen)
{
    view->resize(400, 300);
    view->SendMessage(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 500);
    const auto [top, bottom] = ruler.visibleFrame();
    // The first line is read back because the editor may settle on another one than was asked for.
    const int first = int(view->SendMessage(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    // The frame is scaled to the ruler's full height, while the marks are scaled to the shorter
    // track.
    EXPECT_EQ(top, first * ruler.height() / 1000);
    EXPECT_GT(bottom, top);
    EXPECT_LE(bottom, ruler.height());
}
