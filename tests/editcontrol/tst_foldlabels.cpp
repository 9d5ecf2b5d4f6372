// Fold labels on collapsed blocks in a real edit control drawn offscreen: the boxes of the
// kinds, where the caret goes, the expanded bytes, the key commands on collapsed headers, the
// fold-hover notification, anchor mode and the other added flags.

#include "EditControlTestUtil.h"
#include "editcontrol/MarkerImages.h"
#include "platform/MessageLayer.h"

#include <QThread>

#include <iterator>
#include <map>
#include <vector>
#include <atomic>
#include <thread>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Added messages. The mode message switches the drawing of labels on or off; the text message
// takes a label kind as wParam and its text as lParam.
constexpr unsigned int SetFoldLabelMode = 2525;
constexpr unsigned int SetFoldLabelText = 2526;
constexpr long PureRed = 0x0000FF; // 0xBBGGRR

const char JavaSource[] =
    "import a.B;\n"          // 0
    "import c.D;\n"          // 1
    "/*\n"                   // 2
    " * note\n"              // 3
    " */\n"                  // 4
    "class Box {\n"          // 5
    "    public void m() {\n" // 6
    "        int x = 1;\n"   // 7
    "    }   \n"             // 8
    "}\n";                   // 9

// A Java control with labels switched on and a text set for three kinds. It is shown and its
// events are processed in the constructor, so a test can grab a drawn view at once.
struct ShownControl : LexedControl {
    ShownControl() : LexedControl(JavaSource)
    {
        control->resize(500, 220);
        send(SetFoldLabelMode, 1);
        send(SetFoldLabelText, 131, reinterpret_cast<long>("import ..."));
        send(SetFoldLabelText, 133, reinterpret_cast<long>("{ ... }"));
        send(SetFoldLabelText, 129, reinterpret_cast<long>("/*Comment*/"));
        // Labels are drawn in style 39: make it a colour no other text has.
        send(QsciScintillaBase::SCI_STYLESETFORE, 39, PureRed);
        control->show();
        QApplication::processEvents();
    }
    int lineHeight() { return static_cast<int>(send(QsciScintillaBase::SCI_TEXTHEIGHT, 0)); }
    // Red pixels on the display line of a document line.
    int redPixelsOn(int line)
    {
        const QImage image = control->grab().toImage();
        const int display = static_cast<int>(send(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, static_cast<unsigned long>(line)));
        const int top = display * lineHeight();
        int count = 0;
        for (int y = top; y < top + lineHeight() && y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    ++count;
            }
        return count;
    }
    // Keeps a picture in the temporary folder for a person to look at. No check depends on it.
    void saveGrab(const char* name)
    {
        QDir().mkpath(QDir::tempPath() + "/editcontrol-grabs");
        control->grab().save(QDir::tempPath() + "/editcontrol-grabs/" + name + ".png");
    }
    long caret() { return send(QsciScintillaBase::SCI_GETCURRENTPOS); }
    bool expanded(int line) { return send(QsciScintillaBase::SCI_GETFOLDEXPANDED, static_cast<unsigned long>(line)) != 0; }
    bool visible(int line) { return send(QsciScintillaBase::SCI_GETLINEVISIBLE, static_cast<unsigned long>(line)) != 0; }
};

TEST(FoldLabels, CollapsedKindsShowTheirBoxesAndTheCaretLeavesTheBlock)
{
    struct Case {
        const char* name;
        int header;
        int lastLine;
        const char* caretAt; // a text inside the block where the caret stands before collapsing
    };
    const Case cases[] = {
        {"imports", 0, 1, "c.D"},
        {"comment", 2, 4, "note"},
        {"method", 6, 8, "int x"},
    };
    for (const Case& c : cases) {
        ShownControl shown;
        // Nothing is collapsed yet, so red here would mean that the label colour is used by other
        // text and that the count below proves nothing.
        EXPECT_EQ(shown.redPixelsOn(c.header), 0) << c.name;
        // The caret has to stand inside the block before the fold, because the test is about it
        // being moved out to the label.
        shown.send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(shown.find(c.caretAt)));
        shown.send(QsciScintillaBase::SCI_TOGGLEFOLD, static_cast<unsigned long>(c.header));
        QApplication::processEvents();
        shown.saveGrab(c.name);
        EXPECT_FALSE(shown.expanded(c.header)) << c.name;
        EXPECT_FALSE(shown.visible(c.lastLine)) << c.name;
        EXPECT_GT(shown.redPixelsOn(c.header), 0) << c.name << ": no label box";
        EXPECT_EQ(shown.caret(), shown.labelPos(c.header)) << c.name;
        // The low 12 bits of a fold level are its number, counted from 0x400; the mask drops the
        // flags above them, such as the header flag 0x2000. A header at 0x401 gives key 1.
        const int key = (shown.level(c.header) & 0xFFF) - 0x400;
        // Without this check an empty list would let the loop below pass without testing anything.
        ASSERT_FALSE(shown.control->lineLabels().keyValues(c.lastLine).empty()) << c.name;
        for (const auto& node : shown.control->lineLabels().keyValues(c.lastLine))
            if (node.key == key)
                EXPECT_FALSE(node.expanded) << c.name;
        // Expanding marks the block expanded again.
        shown.send(QsciScintillaBase::SCI_TOGGLEFOLD, static_cast<unsigned long>(c.header));
        EXPECT_TRUE(shown.expanded(c.header));
        // With the block expanded, the last line's chosen level is that of the block's header
        // again.
        EXPECT_EQ(shown.control->lineLabels().chooseFoldLevel(c.lastLine), key + 0x400);
    }
}

TEST(FoldLabels, SelectionFromBeforeTheHeaderEndsAtTheLabel)
{
    ShownControl shown;
    // The anchor is before the header and the caret inside the method. Collapsing must move only
    // the end that would be hidden, so the anchor stays at "class".
    shown.send(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(shown.find("class")), shown.find("int x"));
    shown.send(QsciScintillaBase::SCI_TOGGLEFOLD, 6);
    EXPECT_EQ(shown.send(QsciScintillaBase::SCI_GETANCHOR), shown.find("class"));
    EXPECT_EQ(shown.caret(), shown.labelPos(6));
    // The second argument of find counts occurrences from zero, so this is the second brace, the
    // one that opens the method. The label of a block therefore starts at its brace and not at the
    // end of the line.
    EXPECT_EQ(shown.labelPos(6), shown.find("{", 1));
}

TEST(FoldLabels, LabelModeOffKeepsTheFoldsWithoutBoxes)
{
    ShownControl shown;
    shown.send(QsciScintillaBase::SCI_TOGGLEFOLD, 6);
    // Switching the mode off takes away the boxes only: the block stays collapsed, and switching
    // it on again brings the box back without a new fold. Message 2529 reads the mode.
    shown.send(SetFoldLabelMode, 0);
    QApplication::processEvents();
    EXPECT_FALSE(shown.expanded(6));
    EXPECT_FALSE(shown.visible(7));
    EXPECT_EQ(shown.redPixelsOn(6), 0);
    EXPECT_EQ(shown.send(2529), 0);
    shown.send(SetFoldLabelMode, 1);
    QApplication::processEvents();
    EXPECT_GT(shown.redPixelsOn(6), 0);
    EXPECT_EQ(shown.send(2529), 1);
}

TEST(FoldLabels, ALineInsideTheBlockTogglesItsHeader)
{
    ShownControl shown;
    shown.send(QsciScintillaBase::SCI_TOGGLEFOLD, 7);
    EXPECT_FALSE(shown.expanded(6));
}

TEST(KeyCommands, VcEndAlternatesBetweenTextEndAndLineEnd)
{
    LexedControl lexed("int a = 1;   \nint b = 2;\n");
    lexed.send(QsciScintillaBase::SCI_GOTOPOS, 0);
    // Message 2472 is the VcEnd command. Here the text ends at position 10 and the line at 13, so
    // from 0 the caret goes to 10, then 13, then 10 again.
    lexed.send(2472);
    EXPECT_EQ(lexed.send(QsciScintillaBase::SCI_GETCURRENTPOS), lexed.find(";") + 1);
    lexed.send(2472);
    EXPECT_EQ(lexed.send(QsciScintillaBase::SCI_GETCURRENTPOS), lexed.find("\n"));
    lexed.send(2472);
    EXPECT_EQ(lexed.send(QsciScintillaBase::SCI_GETCURRENTPOS), lexed.find(";") + 1);
    lexed.send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(lexed.find("int b")));
    lexed.send(2472);
    // The second line has no trailing blanks, so its text end and its line end are the same place.
    EXPECT_EQ(lexed.send(QsciScintillaBase::SCI_GETCURRENTPOS), lexed.find("\n", 1));
}

TEST(KeyCommands, OnACollapsedHeaderVcEndAndLineEndGoToTheLastLine)
{
    ShownControl shown;
    shown.send(QsciScintillaBase::SCI_TOGGLEFOLD, 6);
    shown.send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(shown.find("public")));
    shown.send(2472);
    EXPECT_EQ(shown.caret(), shown.find("}   ") + 1);
    shown.send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(shown.find("public")));
    shown.send(QsciScintillaBase::SCI_LINEEND);
    EXPECT_EQ(shown.caret(), shown.find("}   ") + 4);
    // In the tail of the collapsed block, VCHOME goes to the header's first non-blank.
    shown.send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(shown.find("}   ") + 2));
    shown.send(QsciScintillaBase::SCI_VCHOME);
    EXPECT_EQ(shown.caret(), shown.find("public"));
    // Expanded, both act on the header line itself.
    shown.send(QsciScintillaBase::SCI_TOGGLEFOLD, 6);
    shown.send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(shown.find("public")));
    shown.send(2472);
    EXPECT_EQ(shown.caret(), shown.find("m() {") + 5);
}

TEST(KeyCommands, VcEndBoundToAKeyRunsFromTheKeyboard)
{
    LexedControl lexed("int a = 1;   \n");
    lexed.control->show();
    const long endKey = QsciScintillaBase::SCK_END;
    lexed.send(QsciScintillaBase::SCI_ASSIGNCMDKEY, static_cast<unsigned long>(endKey), 2472);
    // The signal carries the recorded message as its first argument. Recording has to start before
    // the key press, or the command would run without being reported.
    QSignalSpy recorded(lexed.control.get(), &QsciScintillaBase::SCN_MACRORECORD);
    lexed.send(QsciScintillaBase::SCI_STARTRECORD);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(lexed.control.get(), &press);
    EXPECT_EQ(lexed.send(QsciScintillaBase::SCI_GETCURRENTPOS), lexed.find(";") + 1);
    ASSERT_EQ(recorded.count(), 1);
    // The added command is recorded once and under its own number, so a macro can play it back.
    EXPECT_EQ(recorded.at(0).at(0).toUInt(), 2472u);
}

// A control whose only margin is the fold margin, 16 pixels wide: an x below 16 is in the margin
// and a larger one is in the text. The mask shows markers 25 to 31, Scintilla's folder markers.
// Labels are not switched on here.
struct MarginControl : LexedControl {
    MarginControl() : LexedControl(JavaSource)
    {
        control->resize(400, 220);
        send(QsciScintillaBase::SCI_SETMARGINWIDTHN, 0, 0);
        send(QsciScintillaBase::SCI_SETMARGINWIDTHN, 1, 0);
        send(QsciScintillaBase::SCI_SETMARGINWIDTHN, 2, 16);
        send(QsciScintillaBase::SCI_SETMARGINMASKN, 2, static_cast<long>(0xFE000000));
        control->show();
        QApplication::processEvents();
    }
    // Sends the event straight to the viewport, where the control receives its mouse input, and
    // returns after it has been handled. Tests can check the result without processing events.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(type, at, control->viewport()->mapToGlobal(at), button,
            type == QEvent::MouseMove ? Qt::NoButton : button, modifiers);
        QApplication::sendEvent(control->viewport(), &event);
    }
    QPoint lineMiddle(int line, int x)
    {
        const int height = static_cast<int>(send(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
        return QPoint(x, line * height + height / 2);
    }
};

TEST(Notifications, FoldHoverIsSentOncePerBlockAndMinusOneOutside)
{
    MarginControl shown;
    QSignalSpy spy(shown.control.get(), &CScintillaCtrl::extensionNotify);
    shown.mouse(QEvent::MouseMove, shown.lineMiddle(7, 8));
    // Another pixel beside the same line: the block under the mouse has not changed, so no second
    // notification may come.
    shown.mouse(QEvent::MouseMove, shown.lineMiddle(7, 9));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2063);
    EXPECT_EQ(spy.at(0).at(3).toInt(), 6); // the method's header
    shown.mouse(QEvent::MouseMove, shown.lineMiddle(6, 8));
    EXPECT_EQ(spy.count(), 1); // the header itself: the same block
    // x = 100 is in the text. Leaving the margin is told once, with -1 in place of a header line.
    shown.mouse(QEvent::MouseMove, shown.lineMiddle(7, 100));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(3).toInt(), -1);
}

TEST(Notifications, AnchorModeExtendsTheSelectionAfterTheMouseDownNotification)
{
    MarginControl shown;
    std::vector<long> caretAtNotification;
    // Reads the caret inside the handler, while the control is still dealing with the press. Read
    // after the press, it could not show which came first. 2529 is a notification code here, not
    // the message of that number.
    QObject::connect(shown.control.get(), &CScintillaCtrl::extensionNotify, [&](int code, int, int, int) {
        if (code == 2529)
            caretAtNotification.push_back(shown.send(QsciScintillaBase::SCI_GETCURRENTPOS));
    });
    shown.send(QsciScintillaBase::SCI_GOTOPOS, 0);
    // Message 2540 switches anchor mode on. The plain click below then leaves the anchor at 0 and
    // moves only the caret, as a click with Shift would.
    shown.send(2540, 1);
    const QPoint click = shown.lineMiddle(5, 40);
    shown.mouse(QEvent::MouseButtonPress, click, Qt::LeftButton);
    shown.mouse(QEvent::MouseButtonRelease, click, Qt::LeftButton);
    ASSERT_EQ(caretAtNotification.size(), 1u);
    EXPECT_EQ(caretAtNotification[0], 0); // sent before the press moved anything
    EXPECT_EQ(shown.send(QsciScintillaBase::SCI_GETANCHOR), 0);
    EXPECT_GT(shown.send(QsciScintillaBase::SCI_GETCURRENTPOS), shown.find("class"));
}

TEST(Notifications, ClickInTheFoldMarginBesideANonHeaderIsATextClick)
{
    MarginControl shown;
    QSignalSpy margin(shown.control.get(), &QsciScintillaBase::SCN_MARGINCLICK);
    // The margin has to be sensitive, or Scintilla would send no margin click even for the header
    // and the last check would fail.
    shown.send(QsciScintillaBase::SCI_SETMARGINSENSITIVEN, 2, 1);
    shown.mouse(QEvent::MouseButtonPress, shown.lineMiddle(7, 8), Qt::LeftButton);
    shown.mouse(QEvent::MouseButtonRelease, shown.lineMiddle(7, 8), Qt::LeftButton);
    EXPECT_EQ(margin.count(), 0);
    // The click counts as one at the start of the line's text, so the caret lands there.
    EXPECT_EQ(shown.send(QsciScintillaBase::SCI_GETCURRENTPOS), shown.send(QsciScintillaBase::SCI_POSITIONFROMLINE, 7));
    shown.mouse(QEvent::MouseButtonPress, shown.lineMiddle(6, 8), Qt::LeftButton);
    shown.mouse(QEvent::MouseButtonRelease, shown.lineMiddle(6, 8), Qt::LeftButton);
    EXPECT_EQ(margin.count(), 1);
}

TEST(Messages, AddedMessagesAnswerThemselves)
{
    CScintillaCtrl control;
    EXPECT_EQ(control.SendMessage(2539, 1, 1), 0);
    control.SendMessage(QsciScintillaBase::SCI_SETLEXER, 89);
    EXPECT_EQ(control.SendMessage(QsciScintillaBase::SCI_GETLEXER), 89);
    control.SendMessage(QsciScintillaBase::SCI_SETLEXER, 3);
    EXPECT_EQ(control.SendMessage(QsciScintillaBase::SCI_GETLEXER), 3);
    // Choosing the lexer by name has to give the same number as choosing it by 89. Lexer 3 is set
    // in between, so an ignored call would be noticed.
    control.SendMessage(QsciScintillaBase::SCI_SETLEXERLANGUAGE, 0, "java");
    EXPECT_EQ(control.SendMessage(QsciScintillaBase::SCI_GETLEXER), 89);
    // Label texts: copied; a null text or an unknown kind changes nothing.
    QByteArray text("{ ... }");
    control.SendMessage(SetFoldLabelText, 133, text.constData());
    // Changes the caller's buffer after the call. The label must keep its old text, which it does
    // only if the control made a copy.
    text[0] = 'X';
    EXPECT_EQ(control.foldLabelText(133), QByteArray("{ ... }"));
    control.SendMessage(SetFoldLabelText, 133, 0L);
    EXPECT_EQ(control.foldLabelText(133), QByteArray("{ ... }"));
    control.SendMessage(SetFoldLabelText, 134, "x");
    EXPECT_EQ(control.foldLabelText(134), QByteArray("...")); // other kinds read kind 39
    EXPECT_EQ(control.foldLabelText(137), QByteArray());
    // Select nearest and the exported flag.
    control.SendMessage(2546, 1);
    EXPECT_EQ(control.SendMessage(2547), 1);
    control.SendMessage(2544, 200, 1);
    EXPECT_TRUE(control.styleExported(200));
    // The neighbouring style shows that the flag was set for style 200 alone.
    EXPECT_FALSE(control.styleExported(199));
}

TEST(Messages, OwnershipReadsLParamAndAnUnownedDocumentOutlivesTheControl)
{
    auto control = std::make_unique<CScintillaCtrl>();
    control->SendMessage(QsciScintillaBase::SCI_SETTEXT, 0, "kept text");
    // The pointer is taken while the first control lives; it is the only handle to the document
    // once that control is gone.
    const long document = control->SendMessage(QsciScintillaBase::SCI_GETDOCPOINTER);
    // Stores 132 through one control so that it can be read back with 2527 through another. The
    // value must belong to the document and not to the control.
    control->SendMessage(2528, 2, 132);
    control->SendMessage(4012, 1, 0L); // wParam is not the flag: ownership off
    control.reset();
    CScintillaCtrl other;
    other.SendMessage(QsciScintillaBase::SCI_SETDOCPOINTER, 0, document);
    EXPECT_EQ(other.SendMessage(QsciScintillaBase::SCI_GETLENGTH), 9);
    EXPECT_EQ(other.SendMessage(2527, 2), 132);
    // With ownership off, the first control left its reference behind. It is given back here, or
    // the document would never be freed; the second control still holds its own until it ends.
    other.SendMessage(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0, document);
}

TEST(Messages, ParentScrollBarsHideOursAndReportTheirState)
{
    // 400 line ends make 401 lines, far more than fit into 200 pixels, so there is something to
    // scroll.
    LexedControl lexed(QByteArray(200 * 2, '\n'));
    lexed.control->resize(300, 200);
    lexed.control->show();
    QSignalSpy spy(lexed.control.get(), &CScintillaCtrl::parentScrollInfo);
    lexed.send(2600, 1);
    QApplication::processEvents();
    EXPECT_FALSE(lexed.control->verticalScrollBar()->isVisible());
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).toInt(), 2701);
    lexed.send(QsciScintillaBase::SCI_LINESCROLL, 0, 50);
    QApplication::processEvents();
    bool sawVertical = false;
    // Several reports may come, for both bars and in no promised order, so the loop looks for one
    // of the vertical bar (bit 0x8000) whose position, the sixth argument, is 50.
    for (const auto& call : spy) {
        if ((call.at(1).toInt() & 0x8000) && call.at(5).toInt() == 50)
            sawVertical = true;
    }
    EXPECT_TRUE(sawVertical);
}

TEST(Messages, ParentScrollBarsAreAskedBeforeTheyAreSetAndDriveTheView)
{
    LexedControl lexed(QByteArray(200 * 2, '\n'));
    lexed.control->resize(300, 200);
    lexed.control->show();
    // The parent's bars: what the control last set, answered to 2700.
    std::map<int, ParentScrollInfo> bars;
    std::vector<int> asked;
    // The control passes a pointer for the answer, so the handler must fill it before the signal
    // returns. This works because the connection is direct. A bar that was never set leaves the
    // structure as it came.
    QObject::connect(lexed.control.get(), &CScintillaCtrl::parentScrollQuery, [&](int code, int bar, ParentScrollInfo* info) {
        asked.push_back(code);
        if (bars.count(bar))
            *info = bars[bar];
    });
    int sets = 0;
    QObject::connect(lexed.control.get(), &CScintillaCtrl::parentScrollInfo, [&](int, int bar, int minimum, int maximum, int page, int position) {
        ++sets;
        // The lowest bit is cleared so that the entry is found under the number used in the query:
        // a bar reported as 0x8001 is kept as 0x8000.
        bars[bar & ~1] = ParentScrollInfo{true, minimum, maximum, page, position};
    });
    lexed.send(2600, 1);
    QApplication::processEvents();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), 2700);
    const int setsAfterShow = sets;
    ASSERT_GE(setsAfterShow, 2);
    // Nothing changed: the bars are asked again but not set.
    lexed.send(2600, 1);
    // The answer to the query equals what the control would set, so it sets nothing. Without this
    // comparison, a parent that reacts to each set could go round in circles.
    EXPECT_EQ(sets, setsAfterShow);

    // The parent moves its vertical bar: the control reads the position and scrolls there.
    bars[0x8000].position = 40;
    // The call names only the bar, not the position. The control gets that through the query, so
    // the stored position has to be changed first.
    lexed.control->parentScrolled(0x8000);
    QApplication::processEvents();
    EXPECT_EQ(lexed.send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), 40);
    EXPECT_EQ(bars[0x8000].position, 40);
}

TEST(MarkerSymbols, BoxPlusPicturesConnectBelowOrAbove)
{
    const QColor fore(Qt::white), back(Qt::blue);
    // In a 15 by 15 picture the middle column is 7. Symbol 28 draws its connecting line down to
    // the bottom edge at (7, 14) and leaves the top edge transparent; symbol 29 does the reverse.
    const QImage below = MarkerImages::draw(28, fore, back, 15, 15);
    const QImage above = MarkerImages::draw(29, fore, back, 15, 15);
    EXPECT_EQ(below.pixelColor(7, 14), back);
    EXPECT_EQ(below.pixelColor(7, 0).alpha(), 0);
    EXPECT_EQ(above.pixelColor(7, 0), back);
    EXPECT_EQ(above.pixelColor(7, 14).alpha(), 0);
    EXPECT_EQ(below.pixelColor(7, 7), back); // the plus
    EXPECT_EQ(below.pixelColor(5, 5), fore); // the box's inside
}

} // namespace

namespace {

TEST(FoldMargin, CollapsedTopLevelBlockEndingInAnElseLineGetsMarker24)
{
    const char* text = "if (a) {\n  b();\n} else {\n  c();\n}\n";
    LexedControl top(text);
    top.send(SetFoldLabelMode, 1);
    top.send(QsciScintillaBase::SCI_TOGGLEFOLD, 0);
    EXPECT_TRUE(top.send(QsciScintillaBase::SCI_MARKERGET, 0) & (1 << 24));
    top.send(QsciScintillaBase::SCI_TOGGLEFOLD, 0);
    EXPECT_FALSE(top.send(QsciScintillaBase::SCI_MARKERGET, 0) & (1 << 24));

    LexedControl deeper(QByteArray("void f() {\n") + text + "}\n");
    deeper.send(SetFoldLabelMode, 1);
    deeper.send(QsciScintillaBase::SCI_TOGGLEFOLD, 1);
    EXPECT_FALSE(deeper.send(QsciScintillaBase::SCI_GETFOLDEXPANDED, 1));
    EXPECT_EQ(deeper.send(QsciScintillaBase::SCI_MARKERGET, 1) & ((1 << 24) | (1 << 22)), 0);
}

TEST(FoldMargin, CollapsedBlockEndingInALineAtLevel1025GetsMarker22)
{
    // Levels as a C-like folder records them with the next line's level in the upper half:
    // line 2 leaves a level open that line 3 closes at 1025, so the search of the block's last
    // line takes line 3 into the block of header 1.
    CScintillaCtrl control;
    control.SendMessage(QsciScintillaBase::SCI_SETTEXT, 0, "a {\n  b {\n    c } {\n  }\n}\n");
    const int levels[] = {0x400 | 0x2000 | (0x401 << 16), 0x401 | 0x2000 | (0x402 << 16), 0x402 | (0x403 << 16),
        0x401 | (0x400 << 16), 0x400 | (0x400 << 16)};
    // The levels are written by hand because this control has no lexer set. The text must be in
    // place first, so that the lines exist.
    for (unsigned long line = 0; line < std::size(levels); ++line)
        control.SendMessage(QsciScintillaBase::SCI_SETFOLDLEVEL, line, levels[line]);
    control.SendMessage(SetFoldLabelMode, 1);
    control.SendMessage(QsciScintillaBase::SCI_TOGGLEFOLD, 1);
    EXPECT_FALSE(control.SendMessage(QsciScintillaBase::SCI_GETFOLDEXPANDED, 1));
    // The mask keeps both special markers, so the comparison demands marker 22 and rules out 24 at
    // the same time.
    EXPECT_EQ(control.SendMessage(QsciScintillaBase::SCI_MARKERGET, 1) & ((1 << 24) | (1 << 22)), 1 << 22);
    control.SendMessage(QsciScintillaBase::SCI_TOGGLEFOLD, 1);
    EXPECT_EQ(control.SendMessage(QsciScintillaBase::SCI_MARKERGET, 1) & (1 << 22), 0);
    // Without fold labels the block ends at line 2 (level 1026): the stock marker.
    control.SendMessage(SetFoldLabelMode, 0);
    // The block was expanded above, so this toggle collapses it again, now with labels off.
    control.SendMessage(QsciScintillaBase::SCI_TOGGLEFOLD, 1);
    EXPECT_EQ(control.SendMessage(QsciScintillaBase::SCI_MARKERGET, 1) & ((1 << 24) | (1 << 22)), 0);
}

TEST(MarkerSymbols, UnnamedNumbersFillTheRectangle)
{
    CScintillaCtrl control;
    // Read past the layer: 2529 is one of the added messages, Scintilla's symbol query in 3.10.
    control.SendMessage(QsciScintillaBase::SCI_MARKERDEFINE, 3, 500);
    // 500 names no symbol and falls back to the full rectangle. 27 below is a symbol number and is
    // kept as given.
    EXPECT_EQ(control.SendScintilla(QsciScintillaBase::SCI_MARKERSYMBOLDEFINED, 3ul), QsciScintillaBase::SC_MARK_FULLRECT);
    control.SendMessage(QsciScintillaBase::SCI_MARKERDEFINE, 3, 27);
    EXPECT_EQ(control.SendScintilla(QsciScintillaBase::SCI_MARKERSYMBOLDEFINED, 3ul), 27);
}

TEST(Threads, AWorkerSendsThroughTheMessageLayer)
{
    LexedControl lexed("worker text");
    std::atomic<long> length{-1};
    std::atomic<bool> done{false};
    // The send from the worker waits until the UI thread serves it, so the UI thread must not join
    // before the loop has run. The length is stored before done is set, so when the loop ends
    // through done, the answer is there.
    std::thread worker([&]() {
        length = lexed.control->SendMessage(QsciScintillaBase::SCI_GETLENGTH);
        done = true;
    });
    // The UI thread serves the worker's send while it waits.
    for (int i = 0; i < 500 && !done; ++i) {
        MessageLayer::serveSendQueue();
        QThread::msleep(2);
    }
    worker.join();
    EXPECT_EQ(length.load(), 11);
}

} // namespace

namespace {

TEST(Notifications, HotspotHoverOffGivesNoHandCursor)
{
    // The pass with hover on proves that the mouse really meets the hotspot; without it, the
    // missing hand cursor of the other pass would prove nothing. Each pass has its own control, so
    // no cursor is left from the one before.
    for (const bool hover : {true, false}) {
        MarginControl shown;
        shown.send(QsciScintillaBase::SCI_SETMARGINWIDTHN, 2, 0);
        shown.send(QsciScintillaBase::SCI_STYLESETHOTSPOT, 11, 1);
        shown.send(2538, hover ? 1 : 0);
        // One character into "Box", an identifier in style 11, which was made a hotspot above. The
        // x is asked from the control because it depends on the font.
        const int x = static_cast<int>(shown.send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, shown.find("Box") + 1));
        shown.mouse(QEvent::MouseMove, shown.lineMiddle(5, x));
        EXPECT_EQ(shown.control->viewport()->cursor().shape() == Qt::PointingHandCursor, hover);
    }
}

} // namespace
