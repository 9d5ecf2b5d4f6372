// Enclosing brackets (with strictness and a style filter) and the tag highlight's two ranges.

#include "EditControlTestUtil.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr unsigned int Back = 2530, Forward = 2531, BackStrict = 2532, ForwardStrict = 2533;
constexpr unsigned int TagHighlight = 2534, TagHighlight2 = 2535, GetBraceHighlightStyle = 2536, TagBadLight = 2537;

bool rejectStrings(int style) { return style == 6; }

TEST(BraceEnclosing, Cases)
{
    struct Case {
        const char* text;
        unsigned int message;
        const char* caretBefore; // the caret stands at this text's first occurrence
        int caretOffset;
        BraceStyleFilter filter;
        int expected; // position in text, -1 none
    };
    const Case cases[] = {
        {"g(a, b)", BackStrict, "a,", 0, nullptr, 1},         // just after "(": that "("
        {"{f(a)}", Back, "(a", 0, nullptr, 2},                // counting, on "(": that "("
        {"{f(a)}", BackStrict, "(a", 0, nullptr, 0},          // strict, on "(": further left
        {"x{ a; }", Forward, "{", 0, nullptr, 6},             // forward on "{": its "}"
        {"x{ a; }", ForwardStrict, "a;", 0, nullptr, 6},
        {"{(]", Back, "]", 1, nullptr, 0},                    // "(" and "]" cancel
        {"f(\"(\", x)", Back, "x", 0, nullptr, 3},            // the "(" inside the string counts
        {"f(\"(\", x)", Back, "x", 0, rejectStrings, 1},      // unless the filter rejects strings
        {"abc", Back, "b", 0, nullptr, -1},
        {"(abc", Forward, "b", 0, nullptr, -1},
    };
    for (const Case& c : cases) {
        LexedControl lexed(c.text);
        const int caret = lexed.find(c.caretBefore) + c.caretOffset;
        EXPECT_EQ(lexed.send(c.message, static_cast<unsigned long>(caret), reinterpret_cast<long>(c.filter)), c.expected)
            << c.text << " message " << c.message << " at " << caret;
    }
}

// The highlight styles with colours of their own, as the markup views set them.
struct TagControl : LexedControl {
    TagControl() : LexedControl("<a href=\"x\">\n<b\n class=\"c\">text</b></a>\n", QStringLiteral("hypertext"))
    {
        for (int style : {134, 135}) {
            send(QsciScintillaBase::SCI_STYLESETFORE, static_cast<unsigned long>(style), 0x0000FF);
            send(QsciScintillaBase::SCI_STYLESETBACK, static_cast<unsigned long>(style), 0x80E0FF);
        }
    }
    bool fore(int position) { return send(QsciScintillaBase::SCI_INDICATORVALUEAT, 30, position) != 0; }
    bool back(int position) { return send(QsciScintillaBase::SCI_INDICATORVALUEAT, 31, position) != 0; }
};

TEST(TagHighlight, FirstRangeTakesOnlyTagStyleCharacters)
{
    TagControl tags;
    const int start = tags.find("<b");
    const int end = tags.find("text");
    tags.send(TagHighlight, static_cast<unsigned long>(start), end);
    EXPECT_TRUE(tags.fore(start + 1)); // the name "b"
    EXPECT_TRUE(tags.back(start + 1));
    EXPECT_FALSE(tags.fore(tags.find("class"))); // an attribute keeps its colours
    EXPECT_FALSE(tags.fore(tags.find("\n", 1)));  // no line end
    EXPECT_TRUE(tags.fore(end - 1));              // the ">" on the second line
    EXPECT_EQ(tags.send(GetBraceHighlightStyle), 134);
}

TEST(TagHighlight, SecondRangeTakesEveryCharacterAndBadLightClears)
{
    TagControl tags;
    tags.send(TagHighlight, static_cast<unsigned long>(tags.find("<a")), tags.find("\n"));
    const int close = tags.find("</b>");
    tags.send(TagHighlight2, static_cast<unsigned long>(close), close + 4);
    EXPECT_TRUE(tags.fore(close + 2));
    // Setting the first range again keeps the second.
    tags.send(TagHighlight, static_cast<unsigned long>(tags.find("<b")), tags.find("text"));
    EXPECT_TRUE(tags.fore(close + 2));
    EXPECT_FALSE(tags.fore(tags.find("<a")));
    tags.send(TagBadLight, static_cast<unsigned long>(tags.find("<a")), tags.find("\n"));
    EXPECT_EQ(tags.send(GetBraceHighlightStyle), 135);
    EXPECT_FALSE(tags.fore(close + 2));
    EXPECT_TRUE(tags.fore(tags.find("<a") + 1));
    tags.send(TagBadLight, static_cast<unsigned long>(-1), -1);
    EXPECT_FALSE(tags.fore(tags.find("<a") + 1));
}

// A highlight style in the plain text colour leaves the tag its own colour; only its
// background is drawn, and only when it differs from the plain one.
TEST(TagHighlight, TheTagKeepsItsColourUnderAStyleInThePlainColour)
{
    TagControl tags;
    const long plainFore = tags.send(QsciScintillaBase::SCI_STYLEGETFORE, QsciScintillaBase::STYLE_DEFAULT);
    const long plainBack = tags.send(QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::STYLE_DEFAULT);
    tags.send(QsciScintillaBase::SCI_STYLESETFORE, 134, plainFore);
    const int close = tags.find("</b>");
    tags.send(TagHighlight2, static_cast<unsigned long>(close), close + 4);
    EXPECT_FALSE(tags.fore(close + 2));
    EXPECT_TRUE(tags.back(close + 2));
    EXPECT_EQ(tags.send(QsciScintillaBase::SCI_INDICATORVALUEAT, 31, close + 2) & 0xFFFFFF, 0x80E0FF);
    tags.send(QsciScintillaBase::SCI_STYLESETBACK, 134, plainBack);
    tags.send(TagHighlight2, static_cast<unsigned long>(close), close + 3);
    EXPECT_FALSE(tags.back(close + 2));
}

TEST(TagHighlight, BraceHighlightEndsTagMode)
{
    TagControl tags;
    tags.send(TagHighlight, static_cast<unsigned long>(tags.find("<a")), tags.find("\n"));
    tags.send(QsciScintillaBase::SCI_BRACEHIGHLIGHT, 0, 3);
    EXPECT_FALSE(tags.fore(tags.find("<a") + 1));
    EXPECT_EQ(tags.send(GetBraceHighlightStyle), 34);
    tags.send(QsciScintillaBase::SCI_BRACEBADLIGHT, 0);
    EXPECT_EQ(tags.send(GetBraceHighlightStyle), 35);
}

TEST(TagHighlight, DrawnInTheColoursOfStyle134)
{
    TagControl tags;
    tags.send(QsciScintillaBase::SCI_STYLESETFORE, 134, 0x0000FF);
    tags.send(QsciScintillaBase::SCI_STYLESETBACK, 134, 0x00FFFF);
    tags.control->resize(400, 120);
    tags.control->show();
    const auto count = [&](QColor wanted) {
        QApplication::processEvents();
        const QImage image = tags.control->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - wanted.red()) < 40 && std::abs(c.green() - wanted.green()) < 40 && std::abs(c.blue() - wanted.blue()) < 40)
                    ++n;
            }
        return n;
    };
    const QColor red(255, 0, 0), yellow(255, 255, 0);
    EXPECT_EQ(count(yellow), 0);
    tags.send(TagHighlight, static_cast<unsigned long>(tags.find("<a")), tags.find("\n"));
    EXPECT_GT(count(red), 0);
    EXPECT_GT(count(yellow), 0);
}

} // namespace
