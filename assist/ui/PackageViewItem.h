#pragma once

#include "codemodel/PackageInfo.h"
#include "project/AdmRef.h"

#include <QTreeWidgetItem>

class AdmProject;

// A node of the package view: the project, a package (a counted reference, released under
// the code-model lock with the node) or a node without data.
class PackageViewItem : public QTreeWidgetItem
{
public:
    explicit PackageViewItem(AdmProject* project = nullptr, const PackageInfoRef& package = PackageInfoRef())
        : m_project(project), m_package(package) {}

    AdmProject* project() const { return m_project.get(); } // none once the project is gone
    PackageInfo* package() const { return m_package.get(); }
    const PackageInfoRef& packageRef() const { return m_package; }

private:
    AdmRef<AdmProject> m_project;
    PackageInfoRef m_package;
};
