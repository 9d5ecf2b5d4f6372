/*
 * Frees, saves and reads the class-path containers of a list. Before a delete the list asks the
 * settings whether they hold the library; a shared one is only dropped from the list. That is
 * decided at the moment of removal, not when the container was appended, so append needs no
 * ownership flag even though readLibrary may return a shared object.
 */
#include "project/AdmLibraryContainer.h"

#include "project/AdmClasspath.h"
#include "project/AdmLibrary.h"
#include "project/AdmXml.h"
#include "project/CGlobalSetting.h"

#include <tinyxml.h>

#include <algorithm>

TiXmlElement AdmLibraryContainer::toXml() const
{
    return TiXmlElement("");
}

static bool isSharedLibrary(AdmLibraryContainer* c)
{
    // A plain class-path entry fails this cast and so counts as the list's own.
    auto* lib = dynamic_cast<AdmLibrary*>(c);
    return lib && CGlobalSetting::hasInstance() && CGlobalSetting::getInstance()->holdsLibrary(lib);
}

AdmLibraryContainerList::~AdmLibraryContainerList()
{
    clear();
}

void AdmLibraryContainerList::clear()
{
    for (AdmLibraryContainer* c : m_items)
        if (!isSharedLibrary(c))
            delete c;
    m_items.clear();
}

bool AdmLibraryContainerList::remove(AdmLibraryContainer* container)
{
    auto it = std::find(m_items.begin(), m_items.end(), container);
    // A container that is not in the list is left alone, not deleted.
    if (it == m_items.end())
        return false;
    m_items.erase(it);
    if (!isSharedLibrary(container))
        delete container;
    return true;
}

TiXmlElement libcontainersToXml(const AdmLibraryContainerList& list)
{
    TiXmlElement libs("libcontainers");
    for (AdmLibraryContainer* c : list.items()) {
        TiXmlElement lc("libcontainer");
        // TinyXML stores a copy of the element passed by reference, so temporaries and locals are
        // fine here.
        lc.InsertEndChild(c->toXml());
        libs.InsertEndChild(lc);
    }
    return libs;
}

QStringList entryPathsOf(const AdmLibraryContainerList& list)
{
    QStringList paths;
    for (AdmLibraryContainer* c : list.items()) {
        if (auto* entry = dynamic_cast<AdmClasspath*>(c))
            paths.append(entry->getPath());
        else if (auto* lib = dynamic_cast<AdmLibrary*>(c))
            for (const auto& e : lib->entries())
                paths.append(e->getPath());
    }
    return paths;
}

void readClasspathContainers(AdmLibraryContainerList& list, const TiXmlElement* element, AdmBase* owner)
{
    if (!element)
        return;
    for (const TiXmlElement* c = element->FirstChildElement("libcontainer"); c; c = c->NextSiblingElement("libcontainer")) {
        const TiXmlElement* cp = c->FirstChildElement("classpath");
        if (auto path = AdmXml::attrIfPresent(cp, "path")) {
            auto* entry = new AdmClasspath(owner);
            entry->setEntryPath(*path);
            list.append(entry);
        }
        // readLibrary gives null when there is no library child, so an element holding only a
        // classpath adds just its entry.
        if (AdmLibrary* lib = readLibrary(c->FirstChildElement("library")))
            list.append(lib);
    }
}

TiXmlElement AdmClasspath::toXml() const
{
    TiXmlElement e("classpath");
    AdmXml::setAttr(&e, "path", m_entryPath);
    return e;
}
