#pragma once

// The text value of the code model, the parsers and the refactorings: a UTF-16 string
// that can also be null, like a Java string reference. Passed and returned by value.
//
// Two null rules guard it, each with its own message, thrown as a plain C string:
// - reading the text of a null String throws StringNullDereference;
// - copying by assignment, comparing with == or <, concatenating with + or writing to
//   a stream a String that is null AND has empty text throws StringUninitialized.
// A null String with text (the shared "(null)" default of class-file records) passes
// the second rule, so it can be stored, compared and printed.

#include <QString>

#include <iosfwd>
#include <string>
#include <utility>

class String
{
public:
    static constexpr const char* StringNullDereference = "Error: dereferencing null String";
    static constexpr const char* StringUninitialized = "Error: accessing uninitialized String";

    // Null, empty text.
    String() noexcept : m_null(true) {}
    String(std::nullptr_t) noexcept : m_null(true) {}
    // NUL-terminated UTF-8; a null pointer gives a null String.
    String(const char* utf8);
    // NUL-terminated wide text; a null pointer gives a null String.
    String(const char16_t* wide);
    String(const wchar_t* wide);
    // Non-null copy of a framework string.
    String(const QString& text) : m_text(text), m_null(false) {}
    // From bytes in the given code page (65001 = UTF-8); never null.
    String(const std::string& bytes, int codePage);

    // Copies text and null flag without any check (unlike assignment).
    String(const String& other) : m_text(other.m_text), m_null(other.m_null) {}
    // Leaves the source null and empty.
    String(String&& other) noexcept : m_text(std::move(other.m_text)), m_null(std::exchange(other.m_null, true))
    {
        other.m_text = QString();
    }
    // Checks the source first: a null String with empty text may not be assigned.
    String& operator=(const String& other);
    String& operator=(String&& other);

    static String emptyString() { return String(QString()); }
    static String fromStdString(const std::string& utf8);
    // The argument must not be null; a null pointer gives the empty non-null String.
    static String fromUtf8(const char* utf8);
    static String valueOf(int value);
    // A null String carrying a text, which therefore passes the initialisation check.
    static String nullWithText(const QString& text);
    // The shared null default of class-file records: null with the text "(null)".
    static const String& sharedNull();

    bool isNull() const noexcept { return m_null; }

    // Comparison. == and < apply the initialisation check; null sorts first.
    bool operator==(const String& other) const;
    bool operator<(const String& other) const;
    // The rest apply the dereference check to both operands.
    int compareTo(const String& other) const;
    bool equals(const String& other) const;
    int compareToIgnoreCase(const String& other) const;

    // Concatenation.
    friend String operator+(const String& a, const String& b);
    String& operator+=(const String& other);
    String& append(const String& other);

    // Queries (dereference check on every String involved).
    int length() const;
    // The unit at i; i == length() gives 0; a negative or larger i throws std::invalid_argument.
    char16_t charAt(int i) const;
    int indexOf(char16_t ch) const;
    int indexOf(char16_t ch, int from) const;
    int indexOf(const String& s) const;
    int lastIndexOf(char16_t ch) const;
    bool startsWith(const String& prefix) const;
    bool endsWith(const String& suffix) const;
    int commonPrefixLength(const String& s) const;
    // Greatest index <= pos holding '.', or -1.
    int lastDotBefore(int pos) const;
    String substring(int begin) const;
    // The count is end - begin taken before a negative begin is moved to 0.
    String substring(int begin, int end) const;
    // Every non-overlapping occurrence, left to right; returns the number replaced.
    int replace(const String& target, const String& replacement);

    // Conversions out.
    QString toCString() const;
    std::string toStdString(int codePage) const;
    std::string toUtf8() const;

    friend std::ostream& operator<<(std::ostream& out, const String& s);

private:
    void dereferenceCheck() const
    {
        if (m_null)
            throw StringNullDereference;
    }
    void initialisationCheck() const
    {
        if (m_null && m_text.isEmpty())
            throw StringUninitialized;
    }

    QString m_text;
    bool m_null;
};

// Three-way comparison of counted UTF-16 texts: -2/2 for a difference ignoring case
// (only A-Z fold) or in length, -1/1 for a difference only in case (the lower-case
// letter sorts first), 0 for equal texts.
int CompareIgnoreCaseThenCase(const char16_t* a, int lengthA, const char16_t* b, int lengthB);
int CompareIgnoreCaseThenCase(const QString& a, const QString& b);

// A non-null String decoded from bytes in a code page (65001 = UTF-8).
String StdStringToString(const std::string& bytes, int codePage);

// Path parts. Both "/" and "\" separate; trailing separators are ignored.
// The last component, or a copy of the whole path when it has no separator.
String getFileNameOfPath(const String& path);
// The part before the last component; "." when there is no separator; "/" for a
// component directly below the root.
String getParentPathOf(const String& path);
