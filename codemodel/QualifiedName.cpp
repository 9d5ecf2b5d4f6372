#include "codemodel/QualifiedName.h"

#include <string_view>
#include <unordered_map>

namespace {
// Name components repeat endlessly across class files ("java", "lang", "String"): one
// shared text per component saves an allocation per name and the memory of the copies.
// Each thread keeps its own table; it is emptied when it grows large, which leaves the
// texts already handed out untouched.
String internComponent(const QString& text, int from, int length)
{
    thread_local std::unordered_map<std::u16string_view, String> table;
    std::u16string_view key(reinterpret_cast<const char16_t*>(text.utf16()) + from, size_t(length));
    auto hit = table.find(key);
    if (hit != table.end())
        return hit->second;
    if (table.size() > 65536)
        table.clear();
    String component(text.mid(from, length));
    QString stored = component.toCString(); // shares the component's data, which the key points into
    table.emplace(std::u16string_view(reinterpret_cast<const char16_t*>(stored.utf16()), size_t(length)), component);
    return component;
}

void splitInto(std::vector<String>& parts, const QString& text, int from, int to, QChar separator, bool keepRest)
{
    int start = from;
    for (int i = from; i < to; ++i) {
        if (text[i] == separator) {
            parts.push_back(internComponent(text, start, i - start));
            start = i + 1;
        }
    }
    if (keepRest)
        parts.push_back(internComponent(text, start, to - start));
}
}

QualifiedName::QualifiedName(const String& text, bool classFile)
{
    QString t = text.toCString(); // null text raises
    if (text.isNull())
        throw String::StringNullDereference;
    if (!classFile) {
        splitInto(parts, t, 0, int(t.size()), QLatin1Char('.'), true);
        return;
    }
    int lastSlash = int(t.lastIndexOf(QLatin1Char('/')));
    parts.reserve(size_t(t.count(QLatin1Char('/')) + t.count(QLatin1Char('$')) + 1));
    splitInto(parts, t, 0, lastSlash + 1, QLatin1Char('/'), false);
    splitInto(parts, t, lastSlash + 1, int(t.size()), QLatin1Char('$'), true);
}

String QualifiedName::join(char16_t separator) const
{
    QString text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            text += QChar(separator);
        text += parts[i].toCString();
    }
    return String(text);
}

bool QualifiedName::operator==(const QualifiedName& other) const
{
    if (parts.size() != other.parts.size())
        return false;
    for (size_t i = 0; i < parts.size(); ++i)
        if (!(parts[i] == other.parts[i]))
            return false;
    return true;
}

QualifiedName QualifiedName::fromDescriptorName(const String& descriptor, int& position, int limit)
{
    QualifiedName name;
    const QString t = descriptor.toCString(); // const: indexing a shared copy would detach it
    if (descriptor.isNull())
        throw String::StringNullDereference;
    limit = std::min(limit, int(t.size()));
    int start = position;
    // One allocation for the components instead of one per growth of the list (a '$'
    // may split the last one later).
    size_t components = 1;
    for (int i = position; i < limit && t[i] != QLatin1Char(';'); ++i)
        components += t[i] == QLatin1Char('/') || t[i] == QLatin1Char('$') ? 1 : 0;
    name.parts.reserve(components);
    while (position < limit && t[position] != QLatin1Char(';')) {
        if (t[position] == QLatin1Char('/')) {
            name.parts.push_back(internComponent(t, start, position - start));
            start = position + 1;
        }
        ++position;
    }
    name.parts.push_back(internComponent(t, start, position - start));
    return name;
}

void QualifiedName::splitLastAtDollar()
{
    if (parts.empty())
        return;
    QString last = parts.back().toCString();
    if (!last.contains(QLatin1Char('$')))
        return;
    parts.pop_back();
    splitInto(parts, last, 0, int(last.size()), QLatin1Char('$'), true);
}

int QualifiedName::componentAt(const std::vector<String>& parts, int& offset)
{
    int index = 0;
    for (const String& part : parts) {
        int span = part.length() + (index ? 1 : 0);
        if (offset < span)
            break;
        offset -= span;
        ++index;
    }
    return index;
}

bool isValidIdentifierStart(std::string text)
{
    if (text.empty())
        return false;
    char c = text[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

bool typeNamesMatch(String a, String b)
{
    const QString x = a.isNull() ? QString() : a.toCString();
    const QString y = b.isNull() ? QString() : b.toCString();
    if (x.isEmpty() || y.isEmpty() || x == y)
        return true;
    // Whole dotted components only: "String" is "java.lang.String", "Map" is no "HashMap".
    const QString& longer = x.size() > y.size() ? x : y;
    const QString& shorter = x.size() > y.size() ? y : x;
    return longer.endsWith(shorter) && longer[longer.size() - shorter.size() - 1] == QLatin1Char('.');
}

String classNameFromPath(const String& path, char16_t separator)
{
    QString t = path.toCString();
    if (path.isNull())
        throw String::StringNullDereference;
    int a = int(t.lastIndexOf(QChar(separator))) + 1;
    int rest = int(t.size()) - a;
    if (rest > 6 && t[t.size() - 6] == QLatin1Char('.'))
        return String(t.mid(a, rest - 6));
    return String::emptyString();
}
