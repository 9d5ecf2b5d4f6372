// The two-column completion list box and the list behaviour the control answers itself:
// item texts and pictures, tinted rows by pixel, fill-up characters with the handled flag,
// the fixed height, select-nearest and auto-hide, the wheel and the resize notification.

#include "EditControlTestUtil.h"
#include "editcontrol/VemtoListBoxX.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>

#include <vector>

#include <gtest/gtest.h>

namespace {

// Raw message numbers for send(). The first takes the height in pixels as its last argument, with
// 0 going back to a height that follows the item count; the second takes 1 to turn select-nearest
// on.
constexpr unsigned int AutocSetHeight = 2062;
constexpr unsigned int AutocSetSelectNearest = 2546;

// Shows a real control, since the tests read screen positions and pixels. The box can be reached
// through box() before any list is shown, so pictures can be registered first.
struct ListControl : LexedControl {
    explicit ListControl(const QByteArray& text = "al") : LexedControl(text)
    {
        control->resize(400, 300);
        control->show();
        // The list counts its entered characters back from the caret, so the caret has to stand
        // behind the text.
        send(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(text.size()));
        // An item such as "a\tT?12" is split at the question mark into its text and picture number
        // 12.
        send(QsciScintillaBase::SCI_AUTOCSETTYPESEPARATOR, '?');
        QApplication::processEvents();
    }
    // The first argument is how many characters before the caret already belong to the name. The
    // items come in one string, separated by spaces.
    void showList(int typed, const char* list) { send(QsciScintillaBase::SCI_AUTOCSHOW, static_cast<unsigned long>(typed), reinterpret_cast<long>(list)); }
    // sendEvent delivers the key directly and returns once it is handled, so no focus or event
    // loop is needed and a test can check the result on the next line.
    void key(int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(control.get(), &press);
    }
    VemtoListBoxX& box() { return *control->listBox(); }
    bool active() { return send(QsciScintillaBase::SCI_AUTOCACTIVE) != 0; }
};

TEST(ListBox, ItemTextsAndPictureNumbers)
{
    ListControl list("");
    // Covers the three picture forms: "?12" gives 12, a bare "?" gives 0, and no separator gives
    // -1. The last item has no type part at all.
    list.showList(0, "a\tT?12 b\tT? c\tT dee\tString-Outer e");
    VemtoListBoxX& box = list.box();
    ASSERT_EQ(box.Length(), 5);
    EXPECT_EQ(box.GetValue(0), QByteArray("a\tT"));
    EXPECT_EQ(box.imageOf(0), 12);
    EXPECT_EQ(box.imageOf(1), 0);
    EXPECT_EQ(box.imageOf(2), -1);
    // The value keeps the whole type part, including what stands before the dash and is not
    // displayed.
    EXPECT_EQ(box.GetValue(3), QByteArray("dee\tString-Outer"));
    EXPECT_EQ(box.GetValue(4), QByteArray("e"));
}

TEST(ListBox, WidthIsMeasuredWithTheWholeTypePart)
{
    ListControl shortType("");
    shortType.showList(0, "m\tOuter");
    ListControl longType("");
    longType.showList(0, "m\tVeryLongTypeNameThatIsNotShown-Outer");
    // Both show "Outer"; the longer measured type asks for more width unless the minimum wins.
    EXPECT_GE(longType.box().GetDesiredRect().width(), shortType.box().GetDesiredRect().width());
}

TEST(ListBox, OddRowsAreTintedAndASelectedRowKeepsItsTintInThePictureColumn)
{
    ListControl list("");
    // A transparent picture gives the rows a picture column while letting the row background show
    // through, so the sampled pixel is the tint itself.
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    list.box().RegisterImage(1, QPixmap::fromImage(picture));
    list.showList(0, "a\tA b\tB c\tC d\tD");
    // Row 1 is both odd and selected, while row 3 is odd only, so the two cases can be compared in
    // one image.
    list.box().Select(1);
    QApplication::processEvents();
    // The image is read with widget coordinates below, which match its pixels at a device pixel
    // ratio of 1.
    const QImage image = list.box().grab().toImage();
    const int rowHeight = list.box().itemHeight();
    const int x = VemtoListBoxX::BorderWidth + 5; // inside the picture column
    // Samples the vertical middle of a row. With rows 16 pixels high, row 3 is read at 3 * 16 + 8
    // = 56 below the top border; this holds while the list is scrolled to its top.
    const auto rowColour = [&](int row, int atX) { return image.pixelColor(atX, VemtoListBoxX::BorderWidth + row * rowHeight + rowHeight / 2); };
    image.save(QDir::tempPath() + "/editcontrol-listbox.png");
    // The mask drops the alpha byte, so only red, green and blue are compared.
    EXPECT_EQ(rowColour(3, x).rgb() & 0xFFFFFF, 0xF0FFF0u);
    EXPECT_EQ(rowColour(1, x).rgb() & 0xFFFFFF, 0xF0FFF0u); // selected, tint in the picture column
    EXPECT_NE(rowColour(2, x).rgb() & 0xFFFFFF, 0xF0FFF0u);
    // Near the right border the selection colour wins over the tint, which row 1 keeps only under
    // its picture.
    EXPECT_EQ(rowColour(1, list.box().width() - VemtoListBoxX::BorderWidth - 30), list.box().palette().color(QPalette::Highlight));
}

TEST(ListBox, FillUpCharacterIsReportedAndDroppedWhenHandled)
{
    for (const bool handle : {true, false}) {
        ListControl list("a");
        list.send(QsciScintillaBase::SCI_AUTOCSETFILLUPS, 0, reinterpret_cast<long>("."));
        std::vector<int> chars;
        // The slot runs inside the key press, so the control can read the flag written through the
        // pointer before it decides whether to insert the character.
        QObject::connect(list.control.get(), &CScintillaCtrl::listSelection,
            [&](int code, const char* text, int position, int ch, int, int* handled) {
                EXPECT_EQ(code, 2022);
                // The receiver gets the whole item with its type, although only the part before
                // the tab goes into the text.
                EXPECT_STREQ(text, "alpha\tT");
                // The position is the start of the name, not the caret: one character was entered
                // with the caret at 1, which gives 0, and the "l" typed later does not move it.
                EXPECT_EQ(position, 0);
                chars.push_back(ch);
                *handled = handle ? 1 : 0;
            });
        list.showList(1, "alpha\tT beta\tU");
        ASSERT_TRUE(list.active());
        // Without this key the period would only end the list and nothing would be reported.
        list.key(Qt::Key_L, QStringLiteral("l")); // part of the name typed while the list shows
        list.key(Qt::Key_Period, QStringLiteral("."));
        ASSERT_EQ(chars.size(), 1u);
        EXPECT_EQ(chars[0], '.');
        // Either way "al" is completed to "alpha"; the flag decides only whether the period
        // follows it.
        EXPECT_EQ(list.text(), handle ? QByteArray("alpha") : QByteArray("alpha."));
        EXPECT_FALSE(list.active());
    }
}

// A fill-up character chooses only when the user took part in the list since it opened: typed
// part of a name, or moved the selection. Otherwise it ends the list and is typed as itself,
// whatever was typed before the list opened (an identifier list) or nothing (a member list).
TEST(ListBox, AFillUpCharacterChoosesOnlyAfterTheUserTookPartInTheList)
{
    struct Step
    {
        int key;
        const char* text;
    };
    struct Case
    {
        const char* name;
        const char* before; // the text, caret at its end, when the list opens
        int entered;        // how much of it the list counts as typed
        std::vector<Step> steps;
        bool chooses;
    };
    // Arrow keys carry no text, so they move the selection without changing the document.
    const Step down{Qt::Key_Down, ""};
    const Step up{Qt::Key_Up, ""};
    const Step typedA{Qt::Key_A, "a"};
    // Down followed by Up counts as taking part even though the selection is back where it began:
    // what matters is that it moved, not where it ends.
    const std::vector<Case> cases = {
        {"member list, nothing done", "s.", 0, {}, false},
        {"identifier list, prefix typed before it opened", "ab", 2, {}, false},
        {"member list, part of a name typed", "s.", 0, {typedA}, true},
        {"identifier list, one more character typed", "a", 1, {Step{Qt::Key_B, "b"}}, true},
        {"member list, selection moved down and up", "s.", 0, {down, up}, true},
        {"identifier list, selection moved", "ab", 2, {down}, true},
    };
    for (const char fillUp : {'.', '(', '[', ' '}) {
        for (const Case& c : cases) {
            // A new control for each combination keeps a choice or a moved selection from leaking
            // into the next case.
            ListControl list(c.before);
            // The space is a fill-up character here and also separates the items of the list
            // string.
            list.send(QsciScintillaBase::SCI_AUTOCSETFILLUPS, 0, reinterpret_cast<long>(" ([."));
            QByteArray chosen;
            QObject::connect(list.control.get(), &CScintillaCtrl::listSelection,
                             [&](int, const char* item, int, int, int, int*) { chosen = item; });
            list.showList(c.entered, "abc abd abe");
            ASSERT_TRUE(list.active()) << c.name;
            for (const Step& s : c.steps)
                list.key(s.key, QString::fromLatin1(s.text));
            // Taken after the steps, so characters typed into the list are included and the
            // fill-up character is the only difference left to check.
            const QByteArray beforeFillUp = list.text();
            const int fillUpKey = fillUp == '.' ? Qt::Key_Period : fillUp == '(' ? Qt::Key_ParenLeft : fillUp == '[' ? Qt::Key_BracketLeft : Qt::Key_Space;
            list.key(fillUpKey, QString(QLatin1Char(fillUp)));
            EXPECT_FALSE(list.active()) << c.name << " '" << fillUp << "'";
            if (c.chooses) {
                EXPECT_FALSE(chosen.isEmpty()) << c.name << " '" << fillUp << "'";
                // The entered part is replaced and the rest stays: "s." with 0 entered must start
                // with "s.ab", "ab" with 2 entered with just "ab". All items begin with "ab", so
                // the check holds whichever was chosen.
                EXPECT_TRUE(list.text().startsWith(QByteArray(c.before).left(QByteArray(c.before).size() - c.entered) + "ab"))
                    << c.name << " '" << fillUp << "': " << list.text().toStdString();
                // The slot leaves the handled flag alone, so the character is still inserted
                // behind the chosen item.
                EXPECT_TRUE(list.text().endsWith(fillUp)) << c.name << " '" << fillUp << "': " << list.text().toStdString();
            } else {
                EXPECT_TRUE(chosen.isEmpty()) << c.name << " '" << fillUp << "' chose " << chosen.toStdString();
                EXPECT_EQ(list.text(), beforeFillUp + fillUp) << c.name << " '" << fillUp << "'";
            }
        }
    }
}

TEST(ListBox, EnterTabAndCompleteReportTheirCharacters)
{
    // Key 0 stands for completing by message instead of by a key, which reports character 0.
    struct Case {
        int key;
        int expected;
    };
    for (const Case c : {Case{Qt::Key_Return, 10}, Case{Qt::Key_Tab, 9}, Case{0, 0}}) {
        ListControl list("be");
        // Starts at -1 so that a reported 0 can be told from no report.
        int got = -1;
        QObject::connect(list.control.get(), &CScintillaCtrl::listSelection, [&](int, const char*, int, int ch, int, int*) { got = ch; });
        list.showList(2, "alpha\tT beta\tU");
        if (c.key)
            list.key(c.key);
        else
            list.send(QsciScintillaBase::SCI_AUTOCCOMPLETE);
        EXPECT_EQ(got, c.expected);
        // "be" is replaced by the selected item, and neither a line end nor a tab is added.
        EXPECT_EQ(list.text(), QByteArray("beta"));
    }
}

TEST(ListBox, AClickInTheTextOrAFocusChangeEndsTheListAndEnterThenKeepsTheText)
{
    const QByteArray text = "be\nint second;\nint third;\n";
    for (const bool byFocus : { false, true }) {
        ListControl list(text);
        // The fixture left the caret at the end of the text; the two entered characters must be
        // the "be" of the first line.
        list.send(QsciScintillaBase::SCI_GOTOPOS, 2);
        QLineEdit other;
        other.show();
        list.control->setFocus();
        QApplication::processEvents();
        list.showList(2, "alpha\tT beta\tU");
        ASSERT_TRUE(list.active());
        if (byFocus) {
            other.setFocus();
            // Sent by hand as well, so the case does not depend on the platform passing focus
            // between two windows.
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(list.control.get(), &out);
        } else {
            // A click on the third line.
            const int at = list.find("third");
            // The point is relative to the viewport and marks the top of the line; 2 pixels more
            // put the click inside it.
            const QPoint p(int(list.send(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, at)),
                           int(list.send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, at)) + 2);
            QTest::mouseClick(list.control->viewport(), Qt::LeftButton, {}, p);
        }
        EXPECT_FALSE(list.active()) << (byFocus ? "focus" : "click");
        // The list state and the window are checked apart, since a box left on the screen would
        // not show in active().
        EXPECT_FALSE(list.box().isVisible());
        list.control->setFocus();
        list.key(Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_TRUE(list.text().contains("be")) << list.text().constData();
        EXPECT_TRUE(list.text().contains("int second;")) << list.text().constData();
        // After the click the caret stands before "third", so Enter splits that line. Only
        // "third;" stays in one piece, not "int third;".
        EXPECT_TRUE(list.text().contains("third;")) << list.text().constData();
        EXPECT_FALSE(list.text().contains("beta")) << list.text().constData();
    }
}

TEST(ListBox, FixedHeightHoldsWhateverTheNumberOfItems)
{
    ListControl list("");
    // 200 pixels is meant to differ from what three rows need.
    list.send(AutocSetHeight, 0, 200);
    list.showList(0, "a b c");
    EXPECT_EQ(list.box().height(), 200);
    const int caretY = static_cast<int>(list.send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, 0));
    const int lineHeight = static_cast<int>(list.send(QsciScintillaBase::SCI_TEXTHEIGHT, 0));
    // The box is placed in screen coordinates, so the caret's line is mapped from the viewport
    // before comparing.
    EXPECT_EQ(list.box().y(), list.control->viewport()->mapToGlobal(QPoint(0, caretY)).y() + lineHeight); // below the word
    list.send(QsciScintillaBase::SCI_AUTOCCANCEL);
    list.send(AutocSetHeight, 0, 0);
    list.showList(0, "a b c");
    // With the fixed height off, three items take three rows plus the top and bottom border.
    EXPECT_EQ(list.box().height(), 3 * list.box().itemHeight() + 2 * VemtoListBoxX::BorderWidth);
}

TEST(ListBox, SelectNearestAndAutoHide)
{
    {
        ListControl list("zz");
        list.showList(2, "alpha beta");
        EXPECT_FALSE(list.active()); // auto-hide: no item begins with the prefix
    }
    {
        ListControl list("bz");
        // With auto-hide off the list stays open without a match, and nothing is selected.
        list.send(QsciScintillaBase::SCI_AUTOCSETAUTOHIDE, 0);
        list.showList(2, "alpha beta gamma");
        EXPECT_TRUE(list.active());
        EXPECT_EQ(list.box().GetSelection(), -1);
    }
    {
        ListControl list("bz");
        list.send(QsciScintillaBase::SCI_AUTOCSETAUTOHIDE, 0);
        // "bz" sorts after "beta" and before "gamma", so the nearest item is number 2.
        list.send(AutocSetSelectNearest, 1);
        list.showList(2, "alpha beta gamma");
        EXPECT_EQ(list.box().GetSelection(), 2); // where "bz" would go
    }
    {
        ListControl list("zz");
        list.send(QsciScintillaBase::SCI_AUTOCSETAUTOHIDE, 0);
        list.send(AutocSetSelectNearest, 1);
        list.showList(2, "alpha beta gamma");
        EXPECT_EQ(list.box().GetSelection(), -1); // past the last item: nothing visible
    }
}

TEST(ListBox, TypingNarrowsAndBackspacingBeforeTheStartCancels)
{
    ListControl list("");
    list.showList(0, "alpha beta gamma");
    // Nothing was entered when the list opened, so this one letter is the whole prefix and picks
    // "gamma".
    list.key(Qt::Key_G, QStringLiteral("g"));
    EXPECT_EQ(list.box().GetSelection(), 2);
    list.key(Qt::Key_Backspace);
    // The first Backspace takes the "g" away and returns to where the list opened; this one would
    // go before that point, which ends the list.
    list.key(Qt::Key_Backspace);
    EXPECT_FALSE(list.active());
}

TEST(ListBox, WheelScrollsTheListNotTheText)
{
    ListControl list("");
    QByteArray items;
    // Counting from 100 keeps all numbers at three digits, so alphabetical and numeric order
    // agree. Forty items are meant to be more than the box shows, or there would be nothing to
    // scroll.
    for (int i = 0; i < 40; ++i)
        items += "item" + QByteArray::number(100 + i) + " ";
    list.showList(0, items.constData());
    QApplication::processEvents();
    const int firstLine = static_cast<int>(list.send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    // One wheel notch (120 units) downwards, sent to the text's viewport and not to the box: the
    // control has to pass it on.
    QWheelEvent wheel(QPointF(10, 10), list.control->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.control->viewport(), &wheel);
    QApplication::processEvents();
    EXPECT_EQ(list.box().GetTopIndex(), QApplication::wheelScrollLines());
    EXPECT_EQ(list.send(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), firstLine);
}

TEST(ListBox, DraggingTheRightBorderReportsTheNewSize)
{
    ListControl list("");
    list.showList(0, "alpha beta gamma");
    QSignalSpy spy(list.control.get(), &CScintillaCtrl::extensionNotify);
    VemtoListBoxX& box = list.box();
    // Two pixels inside the right edge is where the press takes hold of the border.
    const QPoint border(box.width() - 2, box.height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, border, box.mapToGlobal(border), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &press);
    const QPoint moved = border + QPoint(40, 0);
    // A move names no changed button; the held left button in the next argument makes it a drag.
    QMouseEvent move(QEvent::MouseMove, moved, box.mapToGlobal(moved), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &move);
    // A drag may report more than once, so only the last report is compared with the final size.
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).toInt(), 2061);
    EXPECT_EQ(spy.last().at(1).toInt(), box.width());
    EXPECT_EQ(spy.last().at(2).toInt(), box.height());
}

} // namespace

namespace {

TEST(ListBox, GoesAboveTheLineWhenThereIsNoRoomBelow)
{
    ListControl list("");
    const QRect screen = list.control->screen()->availableGeometry();
    // Only about 80 pixels are left below the control's top, too few for the 200 pixel list set
    // next.
    list.control->move(screen.left(), screen.bottom() - 80);
    QApplication::processEvents();
    list.send(AutocSetHeight, 0, 200);
    list.showList(0, "a b c");
    const int anchorY = list.control->viewport()->mapToGlobal(QPoint(0, static_cast<int>(list.send(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, 0)))).y();
    // The lower edge of the box meets the top of the caret's line, so the line being typed stays
    // readable.
    EXPECT_EQ(list.box().y(), anchorY - 200);
}

} // namespace

namespace {

// The completion list and the call tip of a caret near the screen's right edge are moved in
// so that they read whole, whatever the screen's size.
TEST(ListBox, TheListAndTheTipStayOnTheScreenNearItsRightEdge)
{
    ListControl list("a");
    const QRect screen = list.control->screen()->availableGeometry();
    // Leaves 120 pixels to the right edge, so the long item and the long signature would run off
    // the screen if they were placed at the caret.
    list.control->move(screen.right() - 120, screen.top() + 40);
    QApplication::processEvents();
    list.showList(0, "aLongCompletionEntryThatNeedsRoom?1 anotherQuiteLongCompletionEntry");
    ASSERT_TRUE(list.box().isVisible());
    EXPECT_TRUE(screen.contains(list.box().geometry())) << "list at " << list.box().x() << "," << list.box().y() << " "
                                                         << list.box().width() << " wide; screen right " << screen.right();
    // The list must be gone before the search below, which takes a visible child window for the
    // call tip.
    list.send(QsciScintillaBase::SCI_AUTOCCANCEL);

    list.send(QsciScintillaBase::SCI_CALLTIPSHOW, 1,
              reinterpret_cast<long>("void someMethodWithAVeryLongSignature(String firstArgument, int second, Object third)"));
    QApplication::processEvents();
    QWidget* tip = nullptr;
    // The tip is found as a child of the control that is a window of its own and visible; if
    // several match, the last one is taken.
    for (QWidget* w : list.control->findChildren<QWidget*>())
        if (w->isWindow() && w->isVisible())
            tip = w;
    ASSERT_NE(tip, nullptr) << "no call tip shown";
    EXPECT_TRUE(screen.contains(tip->geometry())) << "tip at " << tip->x() << " " << tip->width() << " wide; screen right "
                                                  << screen.right();
}

} // namespace
