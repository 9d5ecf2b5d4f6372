#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class ShellDocument;

// A document template: the kind of document a resource id stands for, with its document
// string ("\nname\nnew type\nfilter name\nextensions\nregistry id\nregistry name") and the
// factory that makes its documents. The editors subsystem installs the real factories.
class DocTemplate
{
public:
    enum DocStringIndex { WindowTitle, DocName, FileNewName, FilterName, FilterExt, RegFileTypeId, RegFileTypeName };
    using Factory = std::function<ShellDocument*(DocTemplate*)>;

    DocTemplate(int resourceId, Factory factory);
    virtual ~DocTemplate() = default;

    int resourceId() const { return m_resourceId; }
    QString docString(DocStringIndex index) const;
    // Extensions with their dots, from the filter extension field (".htm;.html").
    QStringList extensions() const;
    // True when the path ends in one of the extensions, compared without case.
    bool matchesExtension(const QString& path) const;

    void setFactory(Factory factory) { m_factory = std::move(factory); }
    bool canCreate() const { return bool(m_factory); }
    // A new document of this kind, not yet shown; nullptr without a factory.
    ShellDocument* createDocument();
    // The title of the next new, untitled document of this kind: the document name and a
    // count of this kind's new documents ("Untitled1", "Untitled2", ...).
    QString nextUntitledTitle();

private:
    int m_resourceId;
    Factory m_factory;
    int m_untitledCount = 0;
};
