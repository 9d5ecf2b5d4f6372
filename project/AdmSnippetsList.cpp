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

void AdmSnippetsList::assign(const AdmSnippetsList& other)
{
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
    for (const TiXmlElement* s = e->FirstChildElement("Snippet"); s; s = s->NextSiblingElement("Snippet")) {
        const auto name = AdmXml::attrIfPresent(s, "name");
        const QString body = AdmXml::text(s);
        if (!name || body.isEmpty())
            continue;
        auto snippet = std::make_unique<AdmSnippet>();
        snippet->setName(*name);
        snippet->setAbbreviation(AdmXml::attrIfPresent(s, "abbr").value_or(*name));
        QString code = body;
        code.replace(QLatin1String("\\r\\n"), QLatin1String("\r\n"));
        code.replace(QLatin1String("\\t"), QLatin1String("\t"));
        code.replace(QLatin1String("&gt;"), QLatin1String(">"));
        snippet->setCode(code);
        list->append(std::move(snippet));
    }
    return list;
}
