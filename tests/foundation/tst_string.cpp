/*
 * Pins the behaviour of String, a text of UTF-16 units with a separate null flag, and of the code
 * page, UTF-8 and path helpers around it. The null rules run one table of operations against null
 * Strings without text and against the shared null that carries one, and compare the C string
 * thrown. Many other tests are tables as well: a loop builds Strings from a row, calls the
 * operation and compares, with SCOPED_TRACE naming the failing row. Null errors are thrown as C
 * strings, whereas a bad index in charAt() throws std::invalid_argument.
 */
#include "foundation/String.h"
#include "foundation/TextConversions.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace {

const char* const Deref = String::StringNullDereference;
const char* const Uninit = String::StringUninitialized;

// The C string an action throws, nullptr when it throws nothing.
const char* thrownText(const std::function<void()>& action)
{
    // Catches C strings alone; an exception of another type passes through and fails the calling
    // test.
    try {
        action();
    } catch (const char* text) {
        return text;
    }
    return nullptr;
}

struct NullRuleCase
{
    const char* operation;
    // The null comes in by const reference, so a row that changes or moves it works on its own
    // copy.
    std::function<void(const String& null)> action;
    const char* onUninitialised; // what a null String with empty text throws
    const char* onNullWithText;  // what a null String carrying a text throws
};

const String text("some.text");

// Deref in both columns means that the operation refuses a null String whatever text it carries.
// Uninit beside nullptr means that it uses the text and fails when there is none. Local copies
// made in a row are not the source of a throw, as the copy constructor row shows. Adding the
// shared null with += throws, while append() takes its text. In null.append(null) a carried text
// lets the argument pass, so the receiver's Deref appears instead.
const NullRuleCase nullRuleCases[] = {
    {"copy constructor", [](const String& n) { String copy(n); (void)copy; }, nullptr, nullptr},
    {"assign from null", [](const String& n) { String t("x"); t = n; }, Uninit, nullptr},
    {"move constructor", [](const String& n) { String copy(n); String moved(std::move(copy)); (void)moved; }, nullptr, nullptr},
    {"move-assign from null", [](const String& n) { String copy(n); String t("x"); t = std::move(copy); }, Uninit, nullptr},
    {"assign to null", [](const String& n) { String t(n); t = text; }, nullptr, nullptr},
    {"null == text", [](const String& n) { (void)(n == text); }, Uninit, nullptr},
    {"text == null", [](const String& n) { (void)(text == n); }, Uninit, nullptr},
    {"null < text", [](const String& n) { (void)(n < text); }, Uninit, nullptr},
    {"text < null", [](const String& n) { (void)(text < n); }, Uninit, nullptr},
    {"compareTo", [](const String& n) { (void)text.compareTo(n); }, Deref, Deref},
    {"equals", [](const String& n) { (void)n.equals(text); }, Deref, Deref},
    {"compareToIgnoreCase", [](const String& n) { (void)text.compareToIgnoreCase(n); }, Deref, Deref},
    {"null + text", [](const String& n) { (void)(n + text); }, Uninit, nullptr},
    {"text + null", [](const String& n) { (void)(text + n); }, Uninit, nullptr},
    {"text += null", [](const String& n) { String t(text); t += n; }, Deref, Deref},
    {"null += text", [](const String& n) { String t(n); t += text; }, Deref, Deref},
    {"text.append(null)", [](const String& n) { String t(text); t.append(n); }, Uninit, nullptr},
    {"null.append(text)", [](const String& n) { String t(n); t.append(text); }, Deref, Deref},
    // The argument is checked first.
    {"null.append(null)", [](const String& n) { String t(n); t.append(n); }, Uninit, Deref},
    {"length", [](const String& n) { (void)n.length(); }, Deref, Deref},
    {"charAt", [](const String& n) { (void)n.charAt(0); }, Deref, Deref},
    {"indexOf(ch)", [](const String& n) { (void)n.indexOf(u'.'); }, Deref, Deref},
    {"indexOf(ch, from)", [](const String& n) { (void)n.indexOf(u'.', 0); }, Deref, Deref},
    {"indexOf(null)", [](const String& n) { (void)text.indexOf(n); }, Deref, Deref},
    {"lastIndexOf", [](const String& n) { (void)n.lastIndexOf(u'.'); }, Deref, Deref},
    {"startsWith(null)", [](const String& n) { (void)text.startsWith(n); }, Deref, Deref},
    {"null.endsWith", [](const String& n) { (void)n.endsWith(text); }, Deref, Deref},
    {"commonPrefixLength", [](const String& n) { (void)text.commonPrefixLength(n); }, Deref, Deref},
    {"lastDotBefore", [](const String& n) { (void)n.lastDotBefore(0); }, Deref, Deref},
    {"substring(b)", [](const String& n) { (void)n.substring(0); }, Deref, Deref},
    {"substring(b, e)", [](const String& n) { (void)n.substring(0, 1); }, Deref, Deref},
    {"replace(null, x)", [](const String& n) { String t(text); t.replace(n, String("x")); }, Deref, Deref},
    {"replace(x, null)", [](const String& n) { String t(text); t.replace(String("."), n); }, Deref, Deref},
    {"toCString", [](const String& n) { (void)n.toCString(); }, Deref, Deref},
    {"toStdString", [](const String& n) { (void)n.toStdString(1252); }, Deref, Deref},
    {"toUtf8", [](const String& n) { (void)n.toUtf8(); }, Deref, Deref},
    {"stream output", [](const String& n) { std::ostringstream out; out << n; }, Uninit, nullptr},
    {"getFileNameOfPath", [](const String& n) { (void)getFileNameOfPath(n); }, Deref, Deref},
    {"getParentPathOf", [](const String& n) { (void)getParentPathOf(n); }, Deref, Deref},
};

TEST(StringNullRules, EachOperationThrowsItsOwnText)
{
    // This one and the next are both null without text, so they are held to the same column.
    const String uninitialised;
    const String fromNullPointer(static_cast<const char*>(nullptr));
    for (const auto& c : nullRuleCases) {
        SCOPED_TRACE(c.operation);
        const char* got = thrownText([&] { c.action(uninitialised); });
        // EXPECT_STREQ treats two null pointers as equal, so a nullptr entry checks that nothing
        // was thrown.
        EXPECT_STREQ(got, c.onUninitialised);
        got = thrownText([&] { c.action(fromNullPointer); });
        EXPECT_STREQ(got, c.onUninitialised);
        got = thrownText([&] { c.action(String::sharedNull()); });
        EXPECT_STREQ(got, c.onNullWithText);
    }
}

TEST(StringNullRules, ConstructorsMakeNullOrNot)
{
    EXPECT_TRUE(String().isNull());
    // The casts pick the overload by character type. A null pointer gives a null String in each
    // constructor, while an empty text does not.
    EXPECT_TRUE(String(static_cast<const char*>(nullptr)).isNull());
    EXPECT_TRUE(String(static_cast<const char16_t*>(nullptr)).isNull());
    EXPECT_TRUE(String(static_cast<const wchar_t*>(nullptr)).isNull());
    EXPECT_TRUE(String(nullptr).isNull());
    EXPECT_FALSE(String("").isNull());
    EXPECT_FALSE(String(u"").isNull());
    EXPECT_FALSE(String::emptyString().isNull());
    EXPECT_FALSE(String::fromStdString("").isNull());
    // Unlike the constructors, fromUtf8() turns a null pointer into a String that is not null.
    EXPECT_FALSE(String::fromUtf8(nullptr).isNull());
    EXPECT_FALSE(String(std::string(), 1252).isNull());
    EXPECT_EQ(String(L"w\u00e9").toCString(), QString::fromUtf8("w\xc3\xa9"));
}

TEST(StringNullRules, MoveKeepsValueAndLeavesSourceNull)
{
    String source("abc");
    String moved(std::move(source));
    EXPECT_EQ(moved.toCString(), QStringLiteral("abc"));
    EXPECT_TRUE(source.isNull());
    String target("x");
    // A copy, so that the move below empties this object and not the shared null.
    String withText = String::sharedNull();
    target = std::move(withText);
    EXPECT_TRUE(target.isNull());
    // Comparing a null String without text would throw, so this also shows that the text moved
    // along with the flag.
    EXPECT_TRUE(target == String::sharedNull());
}

TEST(StringNullRules, NullFromPointerAgainstEmptyText)
{
    const String null(static_cast<const char*>(nullptr));
    const String empty("");
    // Both comparisons throw, but with different texts: == misses the text, while compareTo()
    // refuses a null outright.
    EXPECT_STREQ(thrownText([&] { (void)(null == empty); }), Uninit);
    EXPECT_STREQ(thrownText([&] { (void)null.compareTo(empty); }), Deref);
    EXPECT_EQ(empty.length(), 0);
}

TEST(StringNullRules, NullWithTextComparesAndPrints)
{
    const String& shared = String::sharedNull();
    EXPECT_TRUE(shared.isNull());
    EXPECT_TRUE(shared == String::nullWithText(QStringLiteral("(null)")));
    EXPECT_FALSE(shared == String("(null)")); // null flags differ
    EXPECT_TRUE(shared < String(""));          // null sorts first
    EXPECT_FALSE(String("") < shared);
    // The order must be strict: a value that sorted before itself would break std::sort and the
    // ordered containers.
    EXPECT_FALSE(shared < shared);
    std::ostringstream out;
    out << shared;
    EXPECT_EQ(out.str(), "(null)");
    String assigned("x");
    assigned = shared;
    EXPECT_TRUE(assigned.isNull());
    EXPECT_EQ((shared + String("!")).toCString(), QStringLiteral("(null)!"));
    EXPECT_FALSE((shared + String("!")).isNull());
}

TEST(StringCompare, OrderAndEquality)
{
    struct Case
    {
        const char* a;
        const char* b;
        int order; // sign of compareTo
    };
    // U+1F600 is stored as the units 0xD83D 0xDE00. Its first unit is below 0xFF41, so U+FF41
    // sorts after it, although by code point it would come first.
    const Case cases[] = {
        {"", "", 0},
        {"", "a", -1},
        {"abc", "abd", -1},
        {"abc", "ab", 1},      // a proper prefix sorts first
        {"B", "a", -1},        // code units, not letters
        {"\xc3\xa9", "z", 1},  // U+00E9 after 'z'
        {"\xef\xbd\x81", "\xf0\x9f\x98\x80", 1}, // U+FF41 above a surrogate unit: code-unit order
        {"java.lang", "java.lang", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const String a(c.a), b(c.b);
        // The table is compared with the exact values -1, 0 and 1, so returning a raw difference
        // of units would fail here.
        EXPECT_EQ(a.compareTo(b), c.order);
        EXPECT_EQ(b.compareTo(a), -c.order);
        EXPECT_EQ(a < b, c.order < 0);
        EXPECT_EQ(b < a, c.order > 0);
        EXPECT_EQ(a == b, c.order == 0);
        EXPECT_EQ(a.equals(b), c.order == 0);
    }
}

// The size of the result tells what decided: 2 for a difference in letters or length, 1 for case
// alone, 0 for the same text. Case counts only when the texts match otherwise, so "ABc" against
// "abd" gives -2 from c and d, not 1 from the capital A.
TEST(StringCompare, CompareToIgnoreCase)
{
    struct Case
    {
        const char* a;
        const char* b;
        int expected;
    };
    // The last row fixes the folding direction. '[' is 0x5B, 'a' is 0x61 and 'A' is 0x41, so
    // folding to upper case would give 2 instead of -2.
    const Case cases[] = {
        {"abcd", "abxd", -2},  // third letters differ, a's smaller
        {"abXd", "abcd", 2},
        {"ABc", "abd", -2},    // case ignored before the deciding letter
        {"ab", "ABC", -2},     // shorter prefix ignoring case
        {"abc", "AB", 2},
        {"aBc", "abc", 1},     // equal ignoring case, a has the upper-case letter first
        {"abc", "aBc", -1},    // a has the lower-case letter there
        {"aBc", "abC", 1},     // the first case difference decides
        {"Same", "Same", 0},
        {"", "", 0},
        {"\xc3\x89", "\xc3\xa9", -2}, // only A-Z fold: U+00C9 and U+00E9 differ
        {"[", "a", -2},        // '[' (0x5B) below 'a', though above 'A'
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(String(c.a).compareToIgnoreCase(String(c.b)), c.expected);
    }
}

TEST(StringConcat, PlusAppendAndPlusEquals)
{
    String a("Map");
    const String sum = a + String("$") + String("Entry");
    EXPECT_EQ(sum.toCString(), QStringLiteral("Map$Entry"));
    EXPECT_FALSE(sum.isNull());
    // The + above built a new String, so a still reads "Map" here; += and append() change a
    // itself.
    a += String(".java");
    EXPECT_EQ(a.toCString(), QStringLiteral("Map.java"));
    a.append(String("~"));
    EXPECT_EQ(a.toCString(), QStringLiteral("Map.java~"));
    EXPECT_EQ((String("") + String("")).length(), 0);
}

TEST(StringQueries, CharAt)
{
    const String s("abc");
    EXPECT_EQ(s.charAt(0), u'a');
    EXPECT_EQ(s.charAt(2), u'c');
    // An index equal to the length is allowed and gives a zero unit, like the terminator of a C
    // string. One further, or below 0, throws.
    EXPECT_EQ(s.charAt(3), u'\0');
    EXPECT_THROW((void)s.charAt(-1), std::invalid_argument);
    EXPECT_THROW((void)s.charAt(4), std::invalid_argument);
}

TEST(StringQueries, IndexOf)
{
    const String s("a.b.c");
    EXPECT_EQ(s.indexOf(u'.'), 1);
    EXPECT_EQ(s.indexOf(u'x'), -1);
    EXPECT_EQ(String("").indexOf(u'.'), -1);
    // The start index is part of the search: from 1 the dot at 1 is found, from 2 the one at 3. A
    // negative start is not raised to 0, so 'a' is not found from -1.
    EXPECT_EQ(s.indexOf(u'.', 2), 3);
    EXPECT_EQ(s.indexOf(u'.', 1), 1);
    EXPECT_EQ(s.indexOf(u'a', -1), -1);
    EXPECT_EQ(s.indexOf(u'c', s.length()), -1);
    EXPECT_EQ(s.indexOf(u'c', s.length() - 1), 4);
    EXPECT_EQ(s.indexOf(String("b.c")), 2);
    EXPECT_EQ(s.indexOf(String("")), 0);
    EXPECT_EQ(s.indexOf(String("c.")), -1);
    EXPECT_EQ(s.lastIndexOf(u'.'), 3);
    EXPECT_EQ(s.lastIndexOf(u'x'), -1);
}

TEST(StringQueries, PrefixSuffixAndCommonPrefix)
{
    const String s("java.lang.Object");
    EXPECT_TRUE(s.startsWith(String("java.")));
    EXPECT_TRUE(s.startsWith(String("")));
    EXPECT_FALSE(s.startsWith(String("java.lang.Object.")));
    EXPECT_FALSE(String("").startsWith(String("j")));
    EXPECT_TRUE(s.endsWith(String("Object")));
    EXPECT_TRUE(s.endsWith(String("")));
    EXPECT_FALSE(s.endsWith(String("object")));
    // "java.lang." has 10 units, after which 'O' and 'S' differ. If one text runs out first, the
    // count stops at its length.
    EXPECT_EQ(s.commonPrefixLength(String("java.lang.String")), 10);
    EXPECT_EQ(s.commonPrefixLength(String("java")), 4);
    EXPECT_EQ(s.commonPrefixLength(String("")), 0);
}

// The dots stand at 4 and 9. The given position belongs to the search, so 9 finds itself and 8
// falls back to 4.
TEST(StringQueries, LastDotBefore)
{
    const String s("java.lang.Object");
    EXPECT_EQ(s.lastDotBefore(15), 9);
    EXPECT_EQ(s.lastDotBefore(9), 9);
    EXPECT_EQ(s.lastDotBefore(8), 4);
    EXPECT_EQ(s.lastDotBefore(3), -1);
    EXPECT_EQ(s.lastDotBefore(-1), -1);
    // A position past the end searches from the last unit instead of reading beyond it.
    EXPECT_EQ(s.lastDotBefore(100), 9);
    EXPECT_EQ(String("").lastDotBefore(0), -1);
}

TEST(StringQueries, Substring)
{
    const String s("abcdef");
    struct Case
    {
        int begin;
        int end; // INT_MIN: the one-argument form
        const char* expected;
    };
    // The count is end - begin taken before begin is raised to 0: (-2, 3) gives 5 units from index
    // 0, and (-5, -1) gives 4. For (INT_MIN + 1, INT_MAX) the difference is 4294967294, which does
    // not fit an int, so plain int arithmetic would overflow. A begin at or past the length, or an
    // end before begin, gives an empty String.
    const Case cases[] = {
        {-2, 3, "abcde"}, // first index 0, count 5
        {4, 2, ""},
        {2, 4, "cd"},
        {2, 100, "cdef"},
        {6, 8, ""},
        {7, 9, ""},
        {0, 0, ""},
        {-5, -1, "abcd"},
        {INT_MIN + 1, INT_MAX, "abcdef"},
        {-3, INT_MIN, "abcdef"},
        {3, INT_MIN, "def"},
        {6, INT_MIN, ""},
        {9, INT_MIN, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.begin << "," << c.end);
        // INT_MIN as end selects the shorter overload, so the table cannot use it as a real end.
        const String sub = c.end == INT_MIN ? s.substring(c.begin) : s.substring(c.begin, c.end);
        EXPECT_FALSE(sub.isNull());
        EXPECT_EQ(sub.toCString(), QString::fromUtf8(c.expected));
    }
}

TEST(StringQueries, Replace)
{
    struct Case
    {
        const char* text;
        const char* target;
        const char* replacement;
        int count;
        const char* result;
    };
    // The search continues behind the inserted text. "aaaa" matches at 0 and 2 and gives "bb". In
    // "aaa" the match at 0 becomes "aaa", and the single "a" left over does not match, which gives
    // "aaaa". An empty target counts as no match, as it could otherwise match without end.
    const Case cases[] = {
        {"a.b.c", ".", "/", 2, "a/b/c"},
        {"aaaa", "aa", "b", 2, "bb"},       // no overlaps
        {"aaa", "aa", "aaa", 1, "aaaa"},    // replacements are not rescanned
        {"abc", "", "x", 0, "abc"},
        {"abc", "d", "x", 0, "abc"},
        {"abab", "ab", "", 2, ""},
        {"", "a", "b", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        String s(c.text);
        EXPECT_EQ(s.replace(String(c.target), String(c.replacement)), c.count);
        EXPECT_EQ(s.toCString(), QString::fromUtf8(c.result));
    }
}

TEST(StringConversions, ValueOf)
{
    EXPECT_EQ(String::valueOf(0).toCString(), QStringLiteral("0"));
    EXPECT_EQ(String::valueOf(-42).toCString(), QStringLiteral("-42"));
    // INT_MIN has no positive counterpart in int, so a conversion that negates before writing
    // digits would overflow here.
    EXPECT_EQ(String::valueOf(INT_MIN).toCString(), QStringLiteral("-2147483648"));
    EXPECT_EQ(String::valueOf(INT_MAX).toCString(), QStringLiteral("2147483647"));
    EXPECT_EQ(IntToStdString(INT_MIN), "-2147483648");
}

TEST(StringConversions, Utf8RoundTripWithNonAscii)
{
    // German, Greek, CJK and an emoji outside the basic plane (a surrogate pair).
    const std::string utf8 = "Gr\xc3\xbc\xc3\x9f" "e \xce\xb1\xce\xb2 \xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80";
    const String s = String::fromStdString(utf8);
    // The first word has 5 units, the Greek and CJK parts 2 each, the spaces 3 and the emoji 2,
    // which makes 14.
    EXPECT_EQ(s.length(), 14); // the emoji counts two code units
    EXPECT_EQ(s.toUtf8(), utf8);
    EXPECT_EQ(String(utf8.c_str()).toUtf8(), utf8);
    EXPECT_EQ(String::fromUtf8(utf8.c_str()).toStdString(65001), utf8);
    EXPECT_EQ(StdStringToString(utf8, 65001).toCString(), s.toCString());
    EXPECT_EQ(CStringToUtf8(CStringFromUtf8(utf8.c_str())), utf8);
    // The byte count sets the end here, not a terminator. 4 bytes cover G, r and both bytes of
    // U+00FC; 3 would cut that letter in half.
    EXPECT_EQ(Utf8BytesToCString(utf8.data(), 4), QString::fromUtf8("Gr\xc3\xbc"));
    std::ostringstream out;
    out << s;
    EXPECT_EQ(out.str(), utf8);
}

TEST(StringConversions, InvalidUtf8IsReplacedNotDropped)
{
    // The literal is split so that b is not read as another digit of the hex escape. 0xFF does not
    // occur in valid UTF-8.
    const std::string bad = "a\xff" "b";
    const QString text = StdStringToCString(bad, 65001);
    EXPECT_EQ(text, QStringLiteral("a\uFFFDb"));
}

TEST(StringConversions, CodePages)
{
    struct Case
    {
        int codePage;
        const char* utf8;
        std::string bytes;
    };
    // The 1200 row is little-endian UTF-16 with zero bytes inside, so its length of 4 is given;
    // built from the bare literal, the string would end after "A".
    const Case cases[] = {
        {1252, "caf\xc3\xa9 \xe2\x82\xac", std::string("caf\xe9 \x80")},
        {28591, "\xc3\xa9", std::string("\xe9")},
        {1251, "\xd0\x96", std::string("\xc6")},
        {932, "\xe6\x97\xa5", std::string("\x93\xfa")},
        {936, "\xe4\xb8\xad", std::string("\xd6\xd0")},
        {1200, "A\xc3\xa9", std::string("A\0\xe9\0", 4)},
        {0, "\xc3\xa9", std::string("\xc3\xa9")},     // the "ANSI" code page is UTF-8
        {65001, "\xc3\xa9", std::string("\xc3\xa9")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        const QString text = QString::fromUtf8(c.utf8);
        // No length can be -1, so a function that leaves the output untouched fails the check.
        int byteLength = -1;
        EXPECT_EQ(CStringToCodePage(text, c.codePage, &byteLength), c.bytes);
        EXPECT_EQ(byteLength, static_cast<int>(c.bytes.size()));
        EXPECT_EQ(CStringToStdString(text, c.codePage), c.bytes);
        int units = -1;
        EXPECT_EQ(MultiByteToCString(c.bytes.data(), static_cast<int>(c.bytes.size()), c.codePage, &units), text);
        // This counts UTF-16 units, not bytes: the 932 row has 2 bytes but 1 unit.
        EXPECT_EQ(units, text.size());
        EXPECT_EQ(StdStringToCString(c.bytes, c.codePage), text);
        EXPECT_EQ(String(c.bytes, c.codePage).toStdString(c.codePage), c.bytes);
    }
    EXPECT_EQ(CharsToCString("caf\xe9", 1252), QString::fromUtf8("caf\xc3\xa9"));
    // QString compares null and empty values as equal, so this accepts either.
    EXPECT_EQ(CharsToCString(nullptr, 1252), QString());
}

TEST(StringConversions, UnmappableAndUndecodableAreReplaced)
{
    // A character the code page lacks becomes '?'; an emoji counts once, not per unit.
    EXPECT_EQ(CStringToCodePage(QString::fromUtf8("a\xe4\xb8\xad" "b\xf0\x9f\x98\x80" "c"), 1252), "a?b?c");
    EXPECT_EQ(CStringToCodePage(QString::fromUtf8("\xe4\xb8\xad"), 28591), "?");
    // 0x81 is undefined in Windows-1252; 0x82 at the end of a Shift_JIS text is cut short.
    EXPECT_EQ(StdStringToCString(std::string("a\x81" "b"), 1252), QStringLiteral("a\uFFFDb"));
    EXPECT_EQ(StdStringToCString(std::string("a\x82"), 932), QStringLiteral("a\uFFFD"));
}

TEST(StringPaths, FileNameAndParent)
{
    struct Case
    {
        const char* path;
        const char* fileName;
        const char* parent;
    };
    // Separators at the end are dropped, then the last '/' or '\' divides name and parent:
    // "/home/u/src//" gives "src" and "/home/u". With no separator left the parent is ".", which
    // is why "C:\" gives "C:" and ".". For "/usr" the leading slash is itself the parent.
    const Case cases[] = {
        {"/home/u/src/A.java", "A.java", "/home/u/src"},
        {"/home/u/src//", "src", "/home/u"},
        {"src\\pkg\\A.java\\\\", "A.java", "src\\pkg"},
        {"./src/A.java", "A.java", "./src"},
        {".\\src\\A.java", "A.java", ".\\src"},
        {"A.java", "A.java", "."},
        {"C:\\", "C:", "."},
        {"/usr", "usr", "/"},
        {"/", "", "."},
        {"", "", "."},
        {"a/b\\c", "c", "a/b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const String fileName = getFileNameOfPath(String(c.path));
        // The empty names of "/" and "" must not be null, or toCString() below would throw.
        EXPECT_FALSE(fileName.isNull());
        EXPECT_EQ(fileName.toCString(), QString::fromUtf8(c.fileName));
        EXPECT_EQ(getParentPathOf(String(c.path)).toCString(), QString::fromUtf8(c.parent));
    }
}

} // namespace
