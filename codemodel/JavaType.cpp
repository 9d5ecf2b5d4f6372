/*
 * Reads types from descriptors and single words, prints them and compares them.
 * parseFieldDescriptor reads one type and moves the position past it; parseMethodDescriptor calls
 * it for each parameter and for the result. Printing goes through toTypeName, which has
 * TypeArgument::toString print the generic arguments, and that prints their types in turn. Kind
 * numbers index the name, default value and descriptor code tables, so the enum and the tables
 * must change together. The two sameTextAs methods mirror the printing code and must be kept in
 * step with it.
 */
#include "codemodel/JavaType.h"

#include "codemodel/ClassInfo.h"
#include "codemodel/SymbolsTable.h"
#include "codemodel/TypeArgument.h"
#include "codemodel/ViewKeyedHash.h"

#include <string>
#include <string_view>
#include <unordered_map>

const char* const JavaType::primitiveNames[11] = {"void", "boolean", "byte", "char", "short", "int", "long", "float", "double", "", ""};

namespace {
const char* const defaultValues[11] = {"", "false", "0", "(char)0", "0", "0", "0", "(float)0.0", "0.0", "", "null"};

// The class name of a descriptor ("java/util/Map$Entry" of "Ljava/util/Map$Entry;"), split
// once per thread: the same few thousand names fill every descriptor and signature read.
// Bounded; a full table starts over. The caller copies the name before its next lookup.
const QualifiedName& descriptorClassName(const String& text, const QString& t, int from, int to)
{
    thread_local std::unordered_map<std::u16string, QualifiedName, ViewKeyedHash<std::u16string_view>, ViewKeyedEqual<std::u16string_view>> names;
    // A view into the caller's text, so a lookup that hits builds no string. The range excludes
    // the ';' at index to.
    const std::u16string_view key(reinterpret_cast<const char16_t*>(t.utf16()) + from, size_t(to - from));
    auto it = names.find(key);
    if (it == names.end()) {
        if (names.size() >= 16384)
            names.clear();
        int position = from;
        QualifiedName name = QualifiedName::fromDescriptorName(text, position, to + 1);
        name.splitLastAtDollar();
        // The stored key is a copy, because the text behind the view does not outlive the caller.
        it = names.emplace(std::u16string(key), std::move(name)).first;
    }
    return it->second;
}
}

JavaType::JavaType(int k) : kind(k) {}
// Defined here rather than in the header, which only forward-declares the TypeArgument held by the
// two argument references.
JavaType::JavaType(const JavaType& other) = default;
JavaType& JavaType::operator=(const JavaType& other) = default;
JavaType::~JavaType() = default;

JavaType JavaType::fromString(const String& text)
{
    JavaType result(NoType);
    QString t = text.toCString();
    int i = 0;
    int n = int(t.size());
    while (i < n && t[i].isSpace())
        ++i;
    int start = i;
    while (i < n && !t[i].isSpace())
        ++i;
    QString word = t.mid(start, i - start);
    if (i < n)
        return result; // more follows the word
    // Stops at Double: the two table entries after it are empty and name no primitive type.
    for (int k = 0; k <= Double; ++k)
        if (word == QLatin1String(primitiveNames[k])) {
            result.kind = k;
            return result;
        }
    result.kind = ClassType;
    result.name = QualifiedName(String(word), false);
    return result;
}

JavaType JavaType::fromDescriptor(const String& descriptor)
{
    JavaType result(NoType);
    int position = 0;
    // Text after the first complete type is ignored, as the final position is not checked: "I)V"
    // gives int.
    if (!parseFieldDescriptor(descriptor.length(), position, result, descriptor))
        return JavaType(NoType);
    return result;
}

// Reads one type starting at position. For "[[Ljava/lang/String;" from 0 it counts two brackets,
// finds the ';' at 19, and leaves position at 20 with two dimensions. On failure out is untouched,
// but position may have moved.
bool JavaType::parseFieldDescriptor(int limit, int& position, JavaType& out, const String& text)
{
    const QString t = text.toCString(); // const: indexing a shared copy would detach it
    limit = std::min(limit, int(t.size()));
    if (position >= limit)
        return false;
    int dims = 0;
    while (position < limit && t[position] == QLatin1Char('[')) {
        ++dims;
        ++position;
    }
    if (dims > 0 && position >= limit)
        return false;
    // NoType covers both the 'L' of a class name and characters that start no type; the check for
    // 'L' below separates them.
    int k = kindOfDescriptorChar(t[position].unicode());
    ++position;
    if (k < NoType) {
        out = JavaType(k);
    } else {
        if (t[position - 1] != QLatin1Char('L'))
            return false;
        int end = position;
        while (end < limit && t[end] != QLatin1Char(';'))
            ++end;
        // A class name without its ';' is rejected, and the position is left at the limit.
        if (end >= limit) {
            position = end;
            return false;
        }
        out = JavaType(ClassType);
        out.name = descriptorClassName(text, t, position, end);
        position = end + 1; // after the ';'

    }
    if (dims > 0)
        out.dimensions = dims;
    return true;
}

// For "(I[J)V" the parameters become int and long[], the ')' switches to the result, and void must
// end the text. Text without a leading '(' is read as a single field type with isMethod false.
// Parameters are appended, not cleared first, and a failure can leave those already read in the
// vector.
bool JavaType::parseMethodDescriptor(const String& text, std::vector<JavaType>& parameters, JavaType& result, bool& isMethod)
{
    const QString t = text.toCString();
    int length = int(t.size());
    isMethod = length > 0 && t[0] == QLatin1Char('(');
    int position = isMethod ? 1 : 0;
    bool inParameters = isMethod;
    while (position < length) {
        if (t[position] == QLatin1Char(')')) {
            ++position;
            // A ')' is accepted once, and only after an opening '('.
            if (!inParameters)
                return false;
            inParameters = false;
            continue;
        }
        JavaType type;
        if (!parseFieldDescriptor(length, position, type, text))
            return false;
        if (inParameters) {
            parameters.push_back(type);
        } else {
            result = type;
            return position == length;
        }
    }
    // Reached when the text ends before a result type, as with "(I)" or an empty text.
    return false;
}

String JavaType::toTypeName(bool resolve, CodeUnit* scope) const
{
    // NoType prints as an empty word, still followed by its brackets. Type arguments are not
    // looked at for these kinds.
    if (kind >= 0 && kind <= NoType)
        return String(QLatin1String(primitiveNames[kind])) + arraySuffix(dimensions);
    String base;
    bool resolved = false;
    if (kind == ClassType && resolve) {
        antlr_improved::RefCount<ClassInfo> cls = resolveClassName(scope, name, nullptr);
        if (cls) {
            base = cls->qualifiedName.join(u'.');
            resolved = true;
        }
    }
    // A class that does not resolve is printed with the name as written.
    if (!resolved)
        base = name.join(u'.');
    return base + typeArgumentsText() + arraySuffix(dimensions);
}

std::string JavaType::toDescriptor() const
{
    // Indexed by Kind, Void to Double: an int with two dimensions gives "[[I". NoType adds no
    // letter, and generic arguments are left out.
    static const char codes[] = "VZBCSIJFD";
    std::string text(size_t(std::max(dimensions, 0)), '[');
    if (kind >= 0 && kind <= Double)
        text += codes[kind];
    else if (kind == ClassType)
        text += "L" + name.join(u'/').toUtf8() + ";";
    return text;
}

String JavaType::typeArgumentsText() const
{
    // The second argument is written only after a first, a rule sameTextAs relies on.
    if (!firstArgument)
        return String::emptyString();
    String text = String("<") + firstArgument->toString();
    if (secondArgument)
        text += String(", ") + secondArgument->toString();
    return text + String(">");
}

String JavaType::arraySuffix(int count)
{
    if (count <= 0)
        return String::emptyString();
    QString text;
    text.reserve(count * 2);
    for (int i = 0; i < count; ++i)
        text += QLatin1String("[]");
    return String(text);
}

String JavaType::defaultValueText() const
{
    int k = (kind >= 0 && kind <= ClassType) ? kind : NoType;
    return String(QLatin1String(defaultValues[k]));
}

// Generic arguments do not count here, so List<String> equals List<Integer>; sameTextAs tells them
// apart. Two NoType values are equal whatever their dimensions.
bool JavaType::equals(const JavaType& other) const
{
    if (kind != other.kind)
        return false;
    if (kind == NoType)
        return true;
    if (dimensions != other.dimensions)
        return false;
    if (kind == ClassType)
        return name == other.name;
    return true;
}

namespace {
bool sameArgumentText(const antlr_improved::RefCount<TypeArgument>& a, const antlr_improved::RefCount<TypeArgument>& b)
{
    // Two absent arguments print the same, one absent and one present do not.
    if (!a || !b)
        return !a && !b;
    return a->sameTextAs(*b);
}
}

bool JavaType::sameTextAs(const JavaType& other) const
{
    if (kind != other.kind || dimensions != other.dimensions)
        return false;
    if (kind >= 0 && kind <= NoType)
        return true; // the kind's word and the brackets
    if (!(name == other.name) || !sameArgumentText(firstArgument, other.firstArgument))
        return false;
    // Without a first argument the second is not written.
    return !firstArgument || sameArgumentText(secondArgument, other.secondArgument);
}

int JavaType::kindOfToken(int tokenType)
{
    // Tokens 91 and 92 are float and long, the reverse of their order in Kind, so the kind cannot
    // be had by subtracting 85.
    switch (tokenType) {
    case 85: return Void;
    case 86: return Boolean;
    case 87: return Byte;
    case 88: return Char;
    case 89: return Short;
    case 90: return Int;
    case 92: return Long;
    case 91: return Float;
    case 93: return Double;
    default: return NoType;
    }
}

int JavaType::kindOfDescriptorChar(char16_t c)
{
    switch (c) {
    case u'V': return Void;
    case u'Z': return Boolean;
    case u'B': return Byte;
    case u'C': return Char;
    case u'S': return Short;
    case u'I': return Int;
    case u'J': return Long;
    case u'F': return Float;
    case u'D': return Double;
    default: return NoType;
    }
}

TypeArgument::TypeArgument() = default;
TypeArgument::~TypeArgument() = default;

String TypeArgument::toString() const
{
    // Any non-null wildcard prints as "?" and hides type. With the keyword "extends" and a bound
    // of Number the result is "? extends Number".
    String text = !wildcard.isNull() ? String("?") : type.toString();
    if (!boundKeyword.isNull()) {
        text += String(" ") + boundKeyword + String(" ");
        text += !boundWildcard.isNull() ? String("?") : bound.toString();
    }
    return text;
}

bool TypeArgument::sameTextAs(const TypeArgument& other) const
{
    // Only the null marks of the wildcards matter, since their own text is not printed.
    if (wildcard.isNull() != other.wildcard.isNull() || boundKeyword.isNull() != other.boundKeyword.isNull())
        return false;
    if (wildcard.isNull() && !type.sameTextAs(other.type))
        return false;
    if (boundKeyword.isNull())
        return true;
    if (!(boundKeyword == other.boundKeyword) || boundWildcard.isNull() != other.boundWildcard.isNull())
        return false;
    // Two bound wildcards both print "?", so bound is compared only when there is none.
    return !boundWildcard.isNull() || bound.sameTextAs(other.bound);
}
