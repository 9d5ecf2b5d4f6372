#pragma once

#include "project/AdmContainer.h"
#include "project/AdmLibraryContainer.h"

// One class-path entry: a jar file or a class folder.
class AdmClasspath : public AdmLibraryContainer {
public:
    explicit AdmClasspath(AdmBase* owner = nullptr) : m_owner(owner) {}

    QString getPath() const override { return m_entryPath; }
    void setEntryPath(const QString& path) { m_entryPath = path; }
    AdmBase* getOwner() const { return m_owner; }
    AdmTreeItem getTreeItem() const { return m_treeItem; }
    void setTreeItem(AdmTreeItem item) { m_treeItem = item; }

    TiXmlElement toXml() const override; // "classpath" with "path"

private:
    AdmBase* m_owner;
    QString m_entryPath;
    AdmTreeItem m_treeItem = 0;
};
