/*
 * Keeps the code snippets of one language, finds a body by its abbreviation and converts the list
 * to and from XML. The list owns its snippets, and copying a list copies each of them. Saving
 * escapes the code and then cuts it into CDATA sections; loading joins the sections and then
 * unescapes, so the two directions must stay exact mirrors.
 */
#include "project/AdmSnippetsList.h"

#include "project/AdmXml.h"

#include <tinyxml.h>

AdmSnippetsList::AdmSnippetsList(const AdmSnippetsList& other)
    : language(other.language), languageName(other.languageName)
{
    assign(other);
}

AdmSnippet* AdmSnippetsList::append(std::unique_ptr<AdmSnippet> s)
{
    m_snippets.push_back(std::move(s));
    return m_snippets.back().get();
}

void AdmSnippetsList::remove(const AdmSnippet* s)
{
    // Compares addresses, not contents, so an equal snippet stays. Pointers to the removed one are
    // invalid afterwards.
    std::erase_if(m_snippets, [s](const auto& held) { return held.get() == s; });
}

void AdmSnippetsList::assign(const AdmSnippetsList& other)
{
    // Without this check the clear below would empty the source before it is copied.
    if (&other == this)
        return;
    m_snippets.clear();
    for (const auto& s : other.m_snippets)
        m_snippets.push_back(std::make_unique<AdmSnippet>(*s));
}

QString AdmSnippetsList::findCode(const QString& abbreviation) const
{
    for (const auto& s : m_snippets)
        if (s->getAbbreviation() == abbreviation)
            return s->getCode();
    return QString();
}

std::unique_ptr<AdmSnippetsList> AdmSnippetsList::fromXml(const TiXmlElement* e)
{
    const auto lang = AdmXml::attrIfPresent(e, "lang");
    if (!lang)
        return nullptr;
    auto list = std::make_unique<AdmSnippetsList>();
    list->language = AdmXml::leadingInt(*lang);
    if (auto name = AdmXml::attrIfPresent(e, "langName"))
        list->languageName = *name;
    const TiXmlElement* first = e->FirstChildElement("Snippet");
    for (const TiXmlElement* s = first; s; s = s->NextSiblingElement()) {
        const auto name = AdmXml::attrIfPresent(s, "name");
        if (!name)
            continue;
        // The code may be cut into several CDATA sections (around "]]>"): they join again.
        QByteArray body;
        const TiXmlNode* child = s->FirstChild();
        // An element that starts with something other than text is skipped, while one with no
        // child at all becomes a snippet without code.
        if (child && !child->ToText())
            continue;
        for (; child && child->ToText(); child = child->NextSibling())
            body += child->Value();
        auto snippet = std::make_unique<AdmSnippet>();
        snippet->setName(*name);
        // A snippet stored without an abbreviation is found by its name.
        snippet->setAbbreviation(AdmXml::attrIfPresent(s, "abbr").value_or(*name));
        snippet->setCode(unescapeCode(QString::fromUtf8(body)));
        list->append(std::move(snippet));
    }
    return list;
}

TiXmlElement AdmSnippetsList::toXml() const
{
    TiXmlElement e("snippets");
    AdmXml::setAttr(&e, "lang", language);
    AdmXml::setAttr(&e, "langName", languageName);
    for (const auto& s : m_snippets) {
        TiXmlElement snippet("Snippet");
        AdmXml::setAttr(&snippet, "name", s->getName());
        AdmXml::setAttr(&snippet, "abbr", s->getAbbreviation());
        // A CDATA section cannot hold "]]>": the code is cut after each "]]" instead.
        const QByteArray code = escapeCode(s->getCode()).toUtf8();
        // For a]]>b the marker is found at 1, so the first piece is a]] and the next search starts
        // at 3, which leaves >b. Neither piece holds the whole marker. Code without the marker,
        // even empty code, makes exactly one section.
        qsizetype from = 0;
        for (;;) {
            const qsizetype end = code.indexOf("]]>", from);
            const QByteArray piece = end < 0 ? code.mid(from) : code.mid(from, end + 2 - from);
            TiXmlText text(piece.constData());
            text.SetCDATA(true);
            snippet.InsertEndChild(text);
            if (end < 0)
                break;
            from = end + 2;
        }
        e.InsertEndChild(snippet);
    }
    return e;
}

// Each character is looked at once, so the backslashes added here are not escaped again.
QString AdmSnippetsList::escapeCode(const QString& code)
{
    QString out;
    out.reserve(code.size());
    for (QChar c : code) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c;
        }
    }
    return out;
}

// Works from left to right in pairs. For two backslashes followed by n, the pair becomes one
// backslash and is stepped over, so the n stays a letter; replacing each sequence in turn would
// make a line feed of it. A single backslash at the very end is kept.
QString AdmSnippetsList::unescapeCode(const QString& stored)
{
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored[i];
        if (c == QLatin1Char('\\') && i + 1 < stored.size()) {
            const QChar next = stored[i + 1];
            const char16_t plain = next == QLatin1Char('\\') ? u'\\' : next == QLatin1Char('r') ? u'\r'
                                 : next == QLatin1Char('n') ? u'\n' : next == QLatin1Char('t') ? u'\t' : 0;
            if (plain) {
                out += QChar(plain);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
