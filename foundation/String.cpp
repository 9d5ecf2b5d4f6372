/*
 * Implements a string value that pairs a QString with a separate null flag, so null and empty text
 * stay distinct. Operations first run initialisationCheck() or dereferenceCheck() on their
 * operands and then work on the text. Comparisons and most searches go through units(), which
 * makes them go by plain UTF-16 code units, independent of locale. The free functions at the end
 * add a case-aware ordering and split paths at either kind of slash, building on substring().
 */
#include "foundation/String.h"

#include "foundation/TextConversions.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace {

// The view borrows the buffer of s, so it must not outlive s or a change to it.
std::u16string_view units(const QString& s)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Folds A to Z only; other letters, accented ones included, keep their case and so count as
// different in the comparison below.
char16_t foldAsciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// Index of the last unit that is no separator, -1 when there is none.
int lastNonSeparator(const QString& s)
{
    int i = s.size() - 1;
    while (i >= 0 && isSeparator(s.at(i)))
        --i;
    return i;
}

int lastSeparator(const QString& s)
{
    for (int i = s.size() - 1; i >= 0; --i) {
        if (isSeparator(s.at(i)))
            return i;
    }
    return -1;
}

} // namespace

// A null pointer makes a null string, while "" makes an empty one that is not null. The two wide
// constructors follow the same rule.
String::String(const char* utf8) : m_null(utf8 == nullptr)
{
    if (utf8)
        m_text = QString::fromUtf8(utf8);
}

String::String(const char16_t* wide) : m_null(wide == nullptr)
{
    if (wide)
        m_text = QString::fromUtf16(wide);
}

String::String(const wchar_t* wide) : m_null(wide == nullptr)
{
    if (wide)
        m_text = QString::fromWCharArray(wide);
}

String::String(const std::string& bytes, int codePage)
    : m_text(StdStringToCString(bytes, codePage)), m_null(false)
{
}

String& String::operator=(const String& other)
{
    other.initialisationCheck();
    m_text = other.m_text;
    m_null = other.m_null;
    return *this;
}

String& String::operator=(String&& other)
{
    other.initialisationCheck();
    // Without this test a self-move would end by clearing its own text. Otherwise the source is
    // left null with empty text.
    if (this != &other) {
        m_text = std::move(other.m_text);
        m_null = std::exchange(other.m_null, true);
        other.m_text = QString();
    }
    return *this;
}

String String::fromStdString(const std::string& utf8)
{
    // The length is passed along, so zero bytes inside the text do not cut it short.
    return String(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

String String::fromUtf8(const char* utf8)
{
    return String(utf8 ? QString::fromUtf8(utf8) : QString());
}

String String::valueOf(int value)
{
    return String(QString::number(value));
}

// Sets only the text and leaves the null flag as default construction made it.
String String::nullWithText(const QString& text)
{
    String s;
    s.m_text = text;
    return s;
}

const String& String::sharedNull()
{
    static const String shared = nullWithText(QStringLiteral("(null)"));
    return shared;
}

// The flags are compared before the text, so a null string never equals one that is not null, even
// when both texts are empty.
bool String::operator==(const String& other) const
{
    initialisationCheck();
    other.initialisationCheck();
    if (m_null != other.m_null)
        return false;
    return units(m_text) == units(other.m_text);
}

bool String::operator<(const String& other) const
{
    initialisationCheck();
    other.initialisationCheck();
    // Null sorts before everything that is not null, and two nulls are equivalent: neither is less
    // than the other, as ordered containers require.
    if (m_null || other.m_null)
        return m_null && !other.m_null;
    return units(m_text) < units(other.m_text);
}

// Returns exactly -1, 0 or 1. Order is by code unit, so "Z" (90) comes before "a" (97).
int String::compareTo(const String& other) const
{
    dereferenceCheck();
    other.dereferenceCheck();
    return sign(units(m_text).compare(units(other.m_text)));
}

bool String::equals(const String& other) const
{
    dereferenceCheck();
    other.dereferenceCheck();
    return units(m_text) == units(other.m_text);
}

int String::compareToIgnoreCase(const String& other) const
{
    dereferenceCheck();
    other.dereferenceCheck();
    return CompareIgnoreCaseThenCase(m_text, other.m_text);
}

String operator+(const String& a, const String& b)
{
    a.initialisationCheck();
    b.initialisationCheck();
    return String(a.m_text + b.m_text);
}

String& String::operator+=(const String& other)
{
    dereferenceCheck();
    other.dereferenceCheck();
    m_text += other.m_text;
    return *this;
}

// Differs from += in the check on other: it gets the initialisationCheck() that operator+ uses,
// not dereferenceCheck().
String& String::append(const String& other)
{
    other.initialisationCheck();
    dereferenceCheck();
    m_text += other.m_text;
    return *this;
}

int String::length() const
{
    dereferenceCheck();
    return m_text.size();
}

char16_t String::charAt(int i) const
{
    dereferenceCheck();
    // The index just past the end is allowed and yields a zero unit, like the terminator of a C
    // string. For "abc", 3 gives zero, while 4 and -1 throw.
    if (i < 0 || i > m_text.size())
        throw std::invalid_argument("String::charAt: index out of range");
    return i == m_text.size() ? u'\0' : m_text.at(i).unicode();
}

int String::indexOf(char16_t ch) const
{
    dereferenceCheck();
    return static_cast<int>(m_text.indexOf(QChar(ch)));
}

int String::indexOf(char16_t ch, int from) const
{
    dereferenceCheck();
    // Stops a negative start from reaching QString, which would count it from the end of the text.
    if (from < 0 || from >= m_text.size())
        return -1;
    return static_cast<int>(m_text.indexOf(QChar(ch), from));
}

int String::indexOf(const String& s) const
{
    dereferenceCheck();
    s.dereferenceCheck();
    // An empty s is found at 0, even in an empty text.
    size_t at = units(m_text).find(units(s.m_text));
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

int String::lastIndexOf(char16_t ch) const
{
    dereferenceCheck();
    return static_cast<int>(m_text.lastIndexOf(QChar(ch)));
}

bool String::startsWith(const String& prefix) const
{
    dereferenceCheck();
    prefix.dereferenceCheck();
    return units(m_text).starts_with(units(prefix.m_text));
}

bool String::endsWith(const String& suffix) const
{
    dereferenceCheck();
    suffix.dereferenceCheck();
    return units(m_text).ends_with(units(suffix.m_text));
}

// Counts equal leading code units: "index" and "into" share 2.
int String::commonPrefixLength(const String& s) const
{
    dereferenceCheck();
    s.dereferenceCheck();
    const int n = std::min(m_text.size(), s.m_text.size());
    int i = 0;
    while (i < n && m_text.at(i) == s.m_text.at(i))
        ++i;
    return i;
}

// The position itself is included in the search. In "a.b.c", 3 gives 3 and 2 gives 1; a negative
// position gives -1.
int String::lastDotBefore(int pos) const
{
    dereferenceCheck();
    // A position at or past the end would read beyond the text: search from the last unit.
    if (pos >= m_text.size())
        pos = m_text.size() - 1;
    for (int i = pos; i >= 0; --i) {
        if (m_text.at(i) == u'.')
            return i;
    }
    return -1;
}

String String::substring(int begin) const
{
    dereferenceCheck();
    if (begin < 0)
        begin = 0;
    if (begin >= m_text.size())
        return emptyString();
    return String(m_text.mid(begin));
}

String String::substring(int begin, int end) const
{
    dereferenceCheck();
    // Taken in 64 bits, since the difference of two extreme int values would overflow. The end is
    // exclusive and clipped to the text: in "abcdef", 2 to 4 gives "cd" and 4 to 99 gives "ef".
    const qint64 count = static_cast<qint64>(end) - begin;
    const int first = begin < 0 ? 0 : begin;
    if (count <= 0 || first >= m_text.size())
        return emptyString();
    return String(m_text.mid(first, static_cast<qsizetype>(std::min<qint64>(count, m_text.size() - first))));
}

// Replaces matches from left to right without searching the inserted text again, and returns how
// many were replaced. The text is assigned only after the loop, so target or replacement may be
// this very string.
int String::replace(const String& target, const String& replacement)
{
    dereferenceCheck();
    target.dereferenceCheck();
    replacement.dereferenceCheck();
    // An empty target would match at every position without moving the search forward, and the
    // loop below would never end.
    if (target.m_text.isEmpty())
        return 0;
    // Serves only as an early exit. For "aa" in "aaa" it counts 2, but the loop replaces one match
    // at 0, resumes at 2 and returns 1.
    const int found = static_cast<int>(m_text.count(target.m_text, Qt::CaseSensitive));
    if (found == 0)
        return 0;
    // QString::count counts overlapping matches; count the replacements actually made.
    QString result;
    int replaced = 0;
    qsizetype from = 0;
    for (;;) {
        qsizetype at = m_text.indexOf(target.m_text, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        result += QStringView(m_text).mid(from, at - from);
        result += replacement.m_text;
        from = at + target.m_text.size();
        ++replaced;
    }
    result += QStringView(m_text).mid(from);
    m_text = result;
    return replaced;
}

QString String::toCString() const
{
    dereferenceCheck();
    return m_text;
}

std::string String::toStdString(int codePage) const
{
    dereferenceCheck();
    return CStringToStdString(m_text, codePage);
}

std::string String::toUtf8() const
{
    return toStdString(CodePageUtf8);
}

std::ostream& operator<<(std::ostream& out, const String& s)
{
    s.initialisationCheck();
    const QByteArray bytes = s.m_text.toUtf8();
    // Written by length, so zero bytes inside the text reach the stream too.
    out.write(bytes.constData(), bytes.size());
    return out;
}

// The size of the result tells the kind of difference: 2 for a difference in letters or length, 1
// for one in case alone, 0 for identical texts. "a" against "ab" gives -2.
int CompareIgnoreCaseThenCase(const char16_t* a, int lengthA, const char16_t* b, int lengthB)
{
    const int common = std::min(lengthA, lengthB);
    int exactDifference = 0;
    for (int i = 0; i < common; ++i) {
        // Only the first exact difference is remembered; it decides when the texts turn out equal
        // apart from case. "abc" against "aBc" keeps 98 - 66 = 32 and ends as -1, so the
        // lower-case form sorts first.
        if (exactDifference == 0 && a[i] != b[i])
            exactDifference = static_cast<int>(a[i]) - static_cast<int>(b[i]);
        const char16_t fa = foldAsciiLower(a[i]);
        const char16_t fb = foldAsciiLower(b[i]);
        if (fa != fb)
            return fa < fb ? -2 : 2;
    }
    if (lengthA != lengthB)
        return lengthA < lengthB ? -2 : 2;
    if (exactDifference == 0)
        return 0;
    // Equal ignoring case: the upper-case letter has the smaller code, yet sorts after.
    return exactDifference < 0 ? 1 : -1;
}

int CompareIgnoreCaseThenCase(const QString& a, const QString& b)
{
    return CompareIgnoreCaseThenCase(reinterpret_cast<const char16_t*>(a.utf16()), static_cast<int>(a.size()),
                                     reinterpret_cast<const char16_t*>(b.utf16()), static_cast<int>(b.size()));
}

String StdStringToString(const std::string& bytes, int codePage)
{
    return String(bytes, codePage);
}

// The path up to its last unit that is no separator.
static String withoutTrailingSeparators(const String& path)
{
    const QString text = path.toCString();
    const int lastUnit = lastNonSeparator(text);
    // For "a/b//" the last unit kept is at 2, so the first 3 units remain. A text made up of
    // separators alone gives -1 and becomes empty.
    return lastUnit == text.size() - 1 ? path : path.substring(0, lastUnit + 1);
}

// Trailing separators are dropped first, so "/usr/lib/" gives "lib". A path without separators is
// its own file name.
String getFileNameOfPath(const String& path)
{
    const String trimmed = withoutTrailingSeparators(path);
    const int sep = lastSeparator(trimmed.toCString());
    return sep < 0 ? trimmed : trimmed.substring(sep + 1);
}

String getParentPathOf(const String& path)
{
    // Trimming first makes "/usr/lib/" yield "/usr" rather than "/usr/lib". A bare name such as
    // "lib" yields ".".
    const String trimmed = withoutTrailingSeparators(path);
    const int sep = lastSeparator(trimmed.toCString());
    if (sep < 0)
        return String(".");
    // A component right below the root: its parent is the root, not the empty text.
    return trimmed.substring(0, sep == 0 ? 1 : sep);
}
