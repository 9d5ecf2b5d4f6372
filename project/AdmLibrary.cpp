/*
 * Builds a library from its XML element, writes it back and joins its entries into class-path
 * text. readLibrary first asks the settings for a library of that name and hands out that shared
 * object, in which case the element's own entries and documents are not read. Otherwise it fills a
 * new library, which the caller has to take over.
 */
#include "project/AdmLibrary.h"

#include "project/ProjectRoles.h"
#include "project/AdmXml.h"
#include "project/CGlobalSetting.h"
#include "project/ProjectFileFrame.h"

#include <QFileInfo>
#include <QUrl>

#include <tinyxml.h>

AdmLibrary::AdmLibrary()
{
    setName(QString());
}

AdmLibrary::~AdmLibrary()
{
    m_docs.clear();
    // m_tree is never null: it starts as the quiet sink, and setTreeSink puts that one back when
    // given null.
    if (m_tree->hasProjectTree())
        for (AdmTreeItem item : m_treeItems)
            m_tree->clearTreeItemData(item); // the tree must not point at a dead library
}

AdmClasspath* AdmLibrary::addEntry(const QString& path)
{
    auto entry = std::make_unique<AdmClasspath>(nullptr);
    entry->setEntryPath(path);
    m_entries.push_back(std::move(entry));
    // The pointer stays good while more entries are added, because the vector moves only the
    // unique_ptrs; clearEntries or the library's end makes it dangle.
    return m_entries.back().get();
}

TiXmlElement AdmLibrary::toXml() const
{
    TiXmlElement e("library");
    AdmXml::setAttr(&e, "version", GetFileFormatVersion());
    AdmXml::setAttr(&e, "name", getName());
    for (const auto& entry : m_entries) {
        TiXmlElement c("libraryclasspath");
        AdmXml::setAttr(&c, "path", entry->getPath());
        e.InsertEndChild(c);
    }
    for (const QString& doc : m_docs) {
        TiXmlElement d("librarydoc");
        AdmXml::setAttr(&d, "path", doc);
        e.InsertEndChild(d);
    }
    return e;
}

QString AdmLibrary::getClasspathText(bool unquoted) const
{
    QString text;
    for (const auto& entry : m_entries) {
        // The separator also follows the last entry: /a.jar and /b.jar give "/a.jar":"/b.jar": or,
        // unquoted, /a.jar:/b.jar: and no entries give an empty text.
        text += unquoted ? entry->getPath() : QLatin1Char('"') + entry->getPath() + QLatin1Char('"');
        text += QLatin1Char(':');
    }
    return text;
}

void openDocumentationLocation(const QStringList& docs, ProjectPrompts& prompts)
{
    if (docs.isEmpty())
        return;
    const QString first = docs.first();
    if (!first.isEmpty() && QFileInfo(first).isDir()) {
        prompts.openUrl(QStringLiteral("file:///%1/index.html").arg(first));
        return;
    }
    const QUrl url(first, QUrl::StrictMode);
    // A one-letter scheme is a drive letter: C:/docs parses with the scheme "c" and is not opened
    // as an address.
    if (url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1)
        prompts.openUrl(first);
}

void AdmLibrary::openDocumentation(ProjectPrompts& prompts) const
{
    openDocumentationLocation(m_docs, prompts);
}

AdmLibrary* readLibrary(const TiXmlElement* element)
{
    if (!element)
        return nullptr;
    const QString name = AdmXml::attr(element, "name");
    if (CGlobalSetting::hasInstance())
        if (AdmLibrary* shared = CGlobalSetting::getInstance()->findLibrary(name))
            return shared;
    auto* lib = new AdmLibrary;
    lib->setName(name);
    for (const TiXmlElement* c = element->FirstChildElement("libraryclasspath"); c; c = c->NextSiblingElement("libraryclasspath"))
        if (auto path = AdmXml::attrIfPresent(c, "path"))
            lib->addEntry(*path);
    for (const TiXmlElement* d = element->FirstChildElement("librarydoc"); d; d = d->NextSiblingElement("librarydoc"))
        if (auto path = AdmXml::attrIfPresent(d, "path"))
            lib->docs().append(*path);
    return lib;
}
