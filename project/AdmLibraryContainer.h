#pragma once

#include "project/AdmBase.h"

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class TiXmlElement;

// A class-path container of a project or server profile: a single entry or a library.
class AdmLibraryContainer : public AdmBase {
public:
    // The container's own element ("classpath" or "library").
    virtual TiXmlElement toXml() const;
};

// The class-path containers of a project or server profile, in order. It owns its
// entries and every library that is not one of the settings' libraries (those are shared).
class AdmLibraryContainerList {
public:
    AdmLibraryContainerList() = default;
    ~AdmLibraryContainerList();
    AdmLibraryContainerList(const AdmLibraryContainerList&) = delete;
    AdmLibraryContainerList& operator=(const AdmLibraryContainerList&) = delete;

    void append(AdmLibraryContainer* container) { m_items.push_back(container); }
    void clear();   // deletes the owned containers
    // Hands every container to the caller without deleting any.
    std::vector<AdmLibraryContainer*> release() { return std::exchange(m_items, {}); }
    bool remove(AdmLibraryContainer* container); // takes it out; deletes it when owned
    const std::vector<AdmLibraryContainer*>& items() const { return m_items; }
    int size() const { return int(m_items.size()); }
    AdmLibraryContainer* at(int i) const { return m_items.at(size_t(i)); }

private:
    std::vector<AdmLibraryContainer*> m_items;
};

// "libcontainers" with one "libcontainer" per container of the list, holding its element.
TiXmlElement libcontainersToXml(const AdmLibraryContainerList& list);
// The path of every entry and of every library's entry, in order.
QStringList entryPathsOf(const AdmLibraryContainerList& list);
// Reads the "libcontainer" children of element into list; new entries get owner.
void readClasspathContainers(AdmLibraryContainerList& list, const TiXmlElement* element, AdmBase* owner);
