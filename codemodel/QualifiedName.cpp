#include "codemodel/QualifiedName.h"

#include <string_view>
#include <utility>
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
        splitInto(own, t, 0, int(t.size()), QLatin1Char('.'), true);
        return;
    }
    int lastSlash = int(t.lastIndexOf(QLatin1Char('/')));
    own.reserve(size_t(t.count(QLatin1Char('/')) + t.count(QLatin1Char('$')) + 1));
    splitInto(own, t, 0, lastSlash + 1, QLatin1Char('/'), false);
    splitInto(own, t, lastSlash + 1, int(t.size()), QLatin1Char('$'), true);
}

QualifiedName::QualifiedName(const QualifiedName& outerName, const String& part)
    : own{part}
{
    if (outerName.own.empty()) {
        outer = outerName.outer; // nothing of its own: share what it shares
        outerSize = outerName.outerSize;
    } else {
        outer = std::make_shared<QualifiedName>(outerName);
        outerSize = outerName.size();
    }
}

QualifiedName::QualifiedName(QualifiedName&& other) noexcept
    : outer(std::move(other.outer))
    , outerSize(std::exchange(other.outerSize, 0))
    , own(std::move(other.own))
{
    other.own.clear();
}

QualifiedName& QualifiedName::operator=(QualifiedName&& other) noexcept
{
    if (this != &other) {
        outer = std::move(other.outer);
        outerSize = std::exchange(other.outerSize, 0);
        own = std::move(other.own);
        other.own.clear();
    }
    return *this;
}

QualifiedName::~QualifiedName()
{
    // A long chain of outer names is let go one name after the other, not by a recursion as
    // deep as the chain. A name counted once is held by no one else, so no other thread can
    // take it meanwhile.
    std::shared_ptr<QualifiedName> next = std::move(outer);
    while (next && next.use_count() == 1) {
        std::shared_ptr<QualifiedName> after = std::move(next->outer);
        next = std::move(after);
    }
}

std::vector<const QualifiedName*> QualifiedName::chain() const
{
    std::vector<const QualifiedName*> names;
    for (const QualifiedName* n = this; n; n = n->outer.get())
        names.push_back(n);
    return names;
}

const String& QualifiedName::at(int i) const
{
    const QualifiedName* n = this;
    while (i < n->outerSize)
        n = n->outer.get();
    return n->own[size_t(i - n->outerSize)];
}

const String& QualifiedName::last() const
{
    const QualifiedName* n = this;
    while (n->own.empty() && n->outer)
        n = n->outer.get();
    return n->own.back();
}

void QualifiedName::clear()
{
    outer.reset();
    outerSize = 0;
    own.clear();
}

String QualifiedName::join(char16_t separator) const
{
    QString text;
    bool first = true;
    const std::vector<const QualifiedName*> names = chain();
    for (auto n = names.rbegin(); n != names.rend(); ++n)
        for (const String& part : (*n)->own) {
            if (!first)
                text += QChar(separator);
            first = false;
            text += part.toCString();
        }
    return String(text);
}

bool QualifiedName::operator==(const QualifiedName& other) const
{
    if (size() != other.size())
        return false;
    // From the last component back: names mostly differ there, and once both reach the same
    // shared outer name the rest is the same.
    const QualifiedName* a = this;
    const QualifiedName* b = &other;
    for (int i = size() - 1; i >= 0; --i) {
        while (i < a->outerSize)
            a = a->outer.get();
        while (i < b->outerSize)
            b = b->outer.get();
        if (a == b)
            return true;
        if (!(a->own[size_t(i - a->outerSize)] == b->own[size_t(i - b->outerSize)]))
            return false;
    }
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
    name.own.reserve(components);
    while (position < limit && t[position] != QLatin1Char(';')) {
        if (t[position] == QLatin1Char('/')) {
            name.own.push_back(internComponent(t, start, position - start));
            start = position + 1;
        }
        ++position;
    }
    name.own.push_back(internComponent(t, start, position - start));
    return name;
}

void QualifiedName::splitLastAtDollar()
{
    if (isEmpty())
        return;
    QString text = last().toCString();
    if (!text.contains(QLatin1Char('$')))
        return;
    if (own.empty()) {
        // The last component is a shared one: take all the components as this name's own.
        std::vector<String> all;
        all.reserve(size_t(size()));
        const std::vector<const QualifiedName*> names = chain();
        for (auto n = names.rbegin(); n != names.rend(); ++n)
            all.insert(all.end(), (*n)->own.begin(), (*n)->own.end());
        outer.reset();
        outerSize = 0;
        own = std::move(all);
    }
    own.pop_back();
    splitInto(own, text, 0, int(text.size()), QLatin1Char('$'), true);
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
