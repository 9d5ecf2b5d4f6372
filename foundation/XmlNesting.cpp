#include "foundation/XmlNesting.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// TinyXML's reading of a text, step for step, without building nodes and without recursion:
// the open elements are a list. Positions past the text read as NUL, as the padded buffer that
// TinyXML is handed does; "none" stands for TinyXML's null pointer, which ends its parse.
class TinyXmlReading
{
public:
    TinyXmlReading(const char* data, std::size_t size, int stopAbove, TiXmlEncoding encoding)
        : m_data(data), m_size(size), m_stopAbove(stopAbove), m_encoding(encoding)
    {
        if (const void* nul = std::memchr(data, 0, size))
            m_size = std::size_t(static_cast<const char*>(nul) - data);
    }

    int deepest()
    {
        readDocument();
        return m_deepest;
    }

    // True after deepest() when an element had more attributes than TinyXML is given.
    bool tooManyAttributes() const { return m_tooManyAttributes; }

private:
    static constexpr std::size_t None = SIZE_MAX;

    enum class Node { Declaration, Comment, Cdata, Unknown, Element };

    char at(std::size_t i) const { return i < m_size ? m_data[i] : '\0'; }
    bool atEnd(std::size_t p) const { return p == None || !at(p); }

    static bool isWhiteSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r'; }
    static bool isAlpha(unsigned char c) { return c < 127 ? std::isalpha(c) != 0 : true; }
    static bool isAlphaNum(unsigned char c) { return c < 127 ? std::isalnum(c) != 0 : true; }
    int toLower(int c) const
    {
        if (m_encoding == TIXML_ENCODING_UTF8)
            return c < 128 ? std::tolower(c) : c;
        return std::tolower(c);
    }

    // The length of the character at p: UTF-8 lead bytes give their sequence's length, whatever follows.
    int charLength(std::size_t p) const
    {
        if (m_encoding != TIXML_ENCODING_UTF8)
            return 1;
        const unsigned char c = static_cast<unsigned char>(at(p));
        if (c >= 0xC2 && c <= 0xDF)
            return 2;
        if (c >= 0xE0 && c <= 0xEF)
            return 3;
        if (c >= 0xF0 && c <= 0xF4)
            return 4;
        return 1;
    }

    bool startsWith(std::size_t p, const char* tag, bool ignoreCase = false) const
    {
        if (atEnd(p))
            return false;
        for (; *tag; ++tag, ++p) {
            const char c = at(p);
            if (!c)
                return false;
            if (ignoreCase ? toLower(c) != toLower(*tag) : c != *tag)
                return false;
        }
        return true;
    }

    bool startsWith(std::size_t p, std::string_view tag) const
    {
        if (atEnd(p) || p + tag.size() > m_size)
            return false;
        return std::memcmp(m_data + p, tag.data(), tag.size()) == 0;
    }

    std::size_t skipWhiteSpace(std::size_t p) const
    {
        if (atEnd(p))
            return None;
        if (m_encoding == TIXML_ENCODING_UTF8) {
            while (at(p)) {
                const auto c0 = static_cast<unsigned char>(at(p));
                const auto c1 = static_cast<unsigned char>(at(p + 1));
                const auto c2 = static_cast<unsigned char>(at(p + 2));
                // Byte-order marks and the two non-characters count as white space.
                if (c0 == 0xEF && ((c1 == 0xBB && c2 == 0xBF) || (c1 == 0xBF && (c2 == 0xBE || c2 == 0xBF)))) {
                    p += 3;
                    continue;
                }
                if (!isWhiteSpace(at(p)))
                    break;
                ++p;
            }
        } else {
            while (at(p) && isWhiteSpace(at(p)))
                ++p;
        }
        return p;
    }

    std::size_t readName(std::size_t p, std::string_view* name) const
    {
        if (atEnd(p) || !(isAlpha(static_cast<unsigned char>(at(p))) || at(p) == '_'))
            return None;
        const std::size_t start = p;
        for (char c = at(p); c && (isAlphaNum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':'); c = at(++p)) {
        }
        if (name)
            *name = std::string_view(m_data + start, p - start);
        return p;
    }

    std::size_t findSemicolon(std::size_t from) const
    {
        if (from >= m_size)
            return None;
        const void* found = std::memchr(m_data + from, ';', m_size - from);
        return found ? std::size_t(static_cast<const char*>(found) - m_data) : None;
    }

    // An entity at p ('&'): the position after it, or none for a numeric one TinyXML rejects.
    // A numeric entity runs to the first ';' and is read backwards from there to the last 'x'
    // (or '#'), so it may pass over any text between. The decoded character goes to out.
    std::size_t readEntity(std::size_t p, std::string* out) const
    {
        if (at(p + 1) == '#' && at(p + 2)) {
            const bool hex = at(p + 2) == 'x';
            if (hex && !at(p + 3))
                return None;
            const std::size_t semicolon = findSemicolon(hex ? p + 3 : p + 2);
            if (semicolon == None)
                return None;
            unsigned long code = 0;
            unsigned long scale = 1;
            for (std::size_t q = semicolon - 1; at(q) != (hex ? 'x' : '#'); --q) {
                const char c = at(q);
                int digit = -1;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                if (digit < 0)
                    return None;
                code += scale * unsigned(digit);
                scale *= hex ? 16 : 10;
            }
            // Only a declaration's value is kept, and it is read before any UTF-8 is known.
            if (out)
                out->push_back(static_cast<char>(code));
            return semicolon + 1;
        }
        static const struct
        {
            const char* text;
            char character;
        } named[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& entity : named) {
            if (startsWith(p, entity.text)) {
                if (out)
                    out->push_back(entity.character);
                return p + std::strlen(entity.text);
            }
        }
        // An unknown entity gives nothing and the '&' is passed.
        return p + 1;
    }

    std::size_t readChar(std::size_t p, std::string* out) const
    {
        const int length = charLength(p);
        if (length == 1) {
            if (at(p) == '&')
                return readEntity(p, out);
            if (out)
                out->push_back(at(p));
            return p + 1;
        }
        if (out)
            for (int i = 0; i < length; ++i)
                out->push_back(at(p + std::size_t(i)));
        return p + std::size_t(length);
    }

    // Text up to the end tag, which is passed; none when the text ends there or before.
    std::size_t readText(std::size_t p, const char* endTag, bool trimWhiteSpace, std::string* out = nullptr) const
    {
        if (!trimWhiteSpace || !TiXmlBase::IsWhiteSpaceCondensed()) {
            while (!atEnd(p) && !startsWith(p, endTag))
                p = readChar(p, out);
        } else {
            p = skipWhiteSpace(p);
            while (!atEnd(p) && !startsWith(p, endTag))
                p = isWhiteSpace(at(p)) ? p + 1 : readChar(p, out);
        }
        if (!atEnd(p))
            p += std::strlen(endTag);
        return atEnd(p) ? None : p;
    }

    std::size_t readAttribute(std::size_t p, std::string_view* name, std::string* value = nullptr) const
    {
        p = skipWhiteSpace(p);
        if (atEnd(p))
            return None;
        p = readName(p, name);
        if (atEnd(p))
            return None;
        p = skipWhiteSpace(p);
        if (atEnd(p) || at(p) != '=')
            return None;
        p = skipWhiteSpace(p + 1);
        if (atEnd(p))
            return None;
        if (at(p) == '\'')
            return readText(p + 1, "'", false, value);
        if (at(p) == '"')
            return readText(p + 1, "\"", false, value);
        // An unquoted value ends at white space or the tag's end; a quote in it is an error.
        for (; !atEnd(p) && !isWhiteSpace(at(p)) && at(p) != '/' && at(p) != '>'; ++p) {
            if (at(p) == '\'' || at(p) == '"')
                return None;
            if (value)
                value->push_back(at(p));
        }
        return p;
    }

    // What kind of node starts at p, or false when none does (the parse ends there).
    bool identify(std::size_t p, Node* kind) const
    {
        p = skipWhiteSpace(p);
        if (atEnd(p) || at(p) != '<')
            return false;
        if (startsWith(p, "<?xml", true))
            *kind = Node::Declaration;
        else if (startsWith(p, "<!--"))
            *kind = Node::Comment;
        else if (startsWith(p, "<![CDATA["))
            *kind = Node::Cdata;
        else if (startsWith(p, "<!"))
            *kind = Node::Unknown;
        else if (isAlpha(static_cast<unsigned char>(at(p + 1))) || at(p + 1) == '_')
            *kind = Node::Element;
        else
            *kind = Node::Unknown;
        return true;
    }

    std::size_t readDeclaration(std::size_t p, std::string* encoding) const
    {
        p = skipWhiteSpace(p) + 5;
        while (!atEnd(p)) {
            if (at(p) == '>')
                return p + 1;
            p = skipWhiteSpace(p);
            if (atEnd(p))
                break;
            std::string value;
            if (startsWith(p, "version", true) || startsWith(p, "standalone", true)) {
                p = readAttribute(p, nullptr);
            } else if (startsWith(p, "encoding", true)) {
                p = readAttribute(p, nullptr, &value);
                *encoding = value;
            } else {
                while (!atEnd(p) && at(p) != '>' && !isWhiteSpace(at(p)))
                    ++p;
            }
        }
        return None;
    }

    std::size_t readComment(std::size_t p) const
    {
        p = skipWhiteSpace(p) + 4;
        while (at(p) && !startsWith(p, "-->"))
            ++p;
        return at(p) ? p + 3 : p;
    }

    std::size_t readCdata(std::size_t p) const
    {
        p += 9;
        while (at(p) && !startsWith(p, "]]>"))
            ++p;
        return readText(p, "]]>", false);
    }

    std::size_t readUnknown(std::size_t p) const
    {
        p = skipWhiteSpace(p) + 1;
        while (at(p) && at(p) != '>')
            ++p;
        return at(p) == '>' ? p + 1 : p;
    }

    std::size_t readOther(Node kind, std::size_t p) const
    {
        switch (kind) {
        case Node::Declaration: {
            std::string ignored;
            return readDeclaration(p, &ignored);
        }
        case Node::Comment:
            return readComment(p);
        case Node::Cdata:
            return readCdata(p);
        default:
            return readUnknown(p);
        }
    }

    // A text inside an element: up to the next '<', which stays; none when the text ends first.
    std::size_t readContentText(std::size_t p) const
    {
        p = readText(p, "<", true);
        return atEnd(p) ? None : p - 1;
    }

    // The start of an element at p with its attributes. Returns the position after an empty
    // element's "/>" (empty true) or after the '>' that opens its content; none on an error.
    std::size_t readStartTag(std::size_t p, std::string_view* name, bool* empty)
    {
        p = skipWhiteSpace(p);
        if (atEnd(p) || at(p) != '<')
            return None;
        p = readName(skipWhiteSpace(p + 1), name);
        if (atEnd(p))
            return None;
        // TinyXML looks every attribute up among the element's earlier ones, so their number is bounded.
        std::vector<std::string_view>& attributes = m_attributes;
        attributes.clear();
        for (;;) {
            p = skipWhiteSpace(p);
            if (atEnd(p))
                return None;
            if (at(p) == '/') {
                *empty = true;
                return at(p + 1) == '>' ? p + 2 : None;
            }
            if (at(p) == '>') {
                *empty = false;
                return p + 1;
            }
            if (attributes.size() >= std::size_t(MaxXmlAttributes)) {
                m_tooManyAttributes = true;
                return None;
            }
            std::string_view attribute;
            p = readAttribute(p, &attribute);
            if (atEnd(p) || std::find(attributes.begin(), attributes.end(), attribute) != attributes.end())
                return None;
            attributes.push_back(attribute);
        }
    }

    // Whether entering one more element stays within the count; the deepest level is noted.
    bool enter(std::size_t open)
    {
        const int depth = int(open) + 1;
        if (depth > m_deepest)
            m_deepest = depth;
        return m_deepest <= m_stopAbove;
    }

    // An element and everything inside it; the position after it, or none where the parse ends.
    std::size_t readElement(std::size_t p)
    {
        std::vector<std::string_view> open;
        for (;;) {
            // p starts an element inside the open ones.
            if (!enter(open.size()))
                return None;
            std::string_view name;
            bool empty = false;
            p = readStartTag(p, &name, &empty);
            if (p == None)
                return None;
            if (!empty)
                open.push_back(name);
            // The content of the innermost open element, up to its end tag, or the next element.
            bool nested = false;
            while (!open.empty() && !nested) {
                std::size_t textStart = p;
                p = skipWhiteSpace(p);
                while (!atEnd(p)) {
                    if (at(p) != '<') {
                        p = readContentText(TiXmlBase::IsWhiteSpaceCondensed() ? p : textStart);
                    } else if (startsWith(p, "</")) {
                        break;
                    } else {
                        Node kind = Node::Unknown;
                        identify(p, &kind);
                        if (kind == Node::Element) {
                            nested = true;
                            break;
                        }
                        p = readOther(kind, p);
                    }
                    textStart = p;
                    p = skipWhiteSpace(p);
                }
                if (nested)
                    break;
                if (atEnd(p))
                    return None;
                // The end tag names the innermost element; TinyXML compares it as a prefix.
                const std::string_view element = open.back();
                if (!startsWith(p + 2, element))
                    return None;
                p = skipWhiteSpace(p + 2 + element.size());
                if (atEnd(p) || at(p) != '>')
                    return None;
                ++p;
                open.pop_back();
            }
            if (!nested)
                return p;
        }
    }

    void readDocument()
    {
        std::size_t p = 0;
        if (!at(p))
            return;
        if (m_encoding == TIXML_ENCODING_UNKNOWN && startsWith(p, "\xEF\xBB\xBF"))
            m_encoding = TIXML_ENCODING_UTF8;
        p = skipWhiteSpace(p);
        Node kind = Node::Unknown;
        while (!atEnd(p) && identify(p, &kind)) {
            if (kind == Node::Element) {
                p = readElement(p);
            } else if (kind == Node::Declaration) {
                std::string encoding;
                p = readDeclaration(p, &encoding);
                // The first declaration read says how the rest is read.
                if (m_encoding == TIXML_ENCODING_UNKNOWN) {
                    const char* name = encoding.c_str();
                    const bool utf8 = !*name || startsWithIgnoringCase(name, "UTF-8") || startsWithIgnoringCase(name, "UTF8");
                    m_encoding = utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY;
                }
            } else {
                p = readOther(kind, p);
            }
            p = skipWhiteSpace(p);
        }
    }

    static bool startsWithIgnoringCase(const char* text, const char* prefix)
    {
        for (; *text && *prefix; ++text, ++prefix)
            if (std::tolower(*text) != std::tolower(*prefix))
                return false;
        return !*prefix;
    }

    const char* m_data;
    std::size_t m_size;
    int m_stopAbove;
    TiXmlEncoding m_encoding;
    int m_deepest = 0;
    bool m_tooManyAttributes = false;
    std::vector<std::string_view> m_attributes;
};

} // namespace

int xmlNestingDepth(const char* data, std::size_t size, int stopAbove, TiXmlEncoding encoding)
{
    return TinyXmlReading(data, size, stopAbove, encoding).deepest();
}

bool checkXmlNesting(const QByteArray& data, QString* error, TiXmlEncoding encoding)
{
    TinyXmlReading reading(data.constData(), std::size_t(data.size()), MaxXmlNestingDepth, encoding);
    const bool tooDeep = reading.deepest() > MaxXmlNestingDepth;
    if (!tooDeep && !reading.tooManyAttributes())
        return true;
    if (error)
        *error = tooDeep ? QStringLiteral("XML elements nested more than %1 levels deep").arg(MaxXmlNestingDepth)
                         : QStringLiteral("an XML element with more than %1 attributes").arg(MaxXmlAttributes);
    return false;
}
