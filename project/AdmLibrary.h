#pragma once

#include "project/AdmClasspath.h"

#include "project/ProjectPrompts.h"
#include "project/ProjectTreeSink.h"

#include <QList>
#include <QStringList>

// A named set of class-path entries with documentation locations.
class AdmLibrary : public AdmLibraryContainer {
public:
    AdmLibrary();
    ~AdmLibrary() override;

    const std::vector<std::unique_ptr<AdmClasspath>>& entries() const { return m_entries; }
    AdmClasspath* addEntry(const QString& path);
    void clearEntries() { m_entries.clear(); }
    QStringList& docs() { return m_docs; }
    const QStringList& docs() const { return m_docs; }
    int isBuiltIn() const { return m_builtIn; }
    void setBuiltIn(int flag) { m_builtIn = flag; }
    // The project manager's items that show this library, and the tree that holds them.
    QList<AdmTreeItem>& treeItems() { return m_treeItems; }
    void setTreeSink(ProjectTreeSink* tree) { m_tree = tree ? tree : &ProjectTreeSink::quiet(); }

    TiXmlElement toXml() const override; // "library"
    // Each entry's path, quoted unless unquoted is set, followed by ":".
    QString getClasspathText(bool unquoted) const;
    void openDocumentation(ProjectPrompts& prompts) const;

private:
    std::vector<std::unique_ptr<AdmClasspath>> m_entries;
    QStringList m_docs;
    int m_builtIn = 0;
    QList<AdmTreeItem> m_treeItems;
    ProjectTreeSink* m_tree = &ProjectTreeSink::quiet();
};

// Reads a "library" element; a library of the settings with the same name (ignoring case)
// is returned instead of a new one. None for a missing element.
AdmLibrary* readLibrary(const TiXmlElement* element);
// Opens the first documentation location: a folder's index.html or a web address.
void openDocumentationLocation(const QStringList& docs, ProjectPrompts& prompts);
