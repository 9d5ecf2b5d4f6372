/*
 * Makes a directory the top of a project's source tree: it has no parent folder, so it holds the
 * project itself.
 */
#pragma once

#include "project/AdmFolder.h"

// A source root of a project.
class AdmSource : public AdmFolder {
public:
    explicit AdmSource(AdmProject* project) : AdmFolder(nullptr, InSource), m_project(project) {}

    void setDirectory(const QString& directory) { setPath(directory); }
    QString getPath() const override { return AdmBase::getPath(); }
    // The cast is needed because a const method returns a changeable pointer.
    AdmSource* getSourceFolder() const override { return const_cast<AdmSource*>(this); }
    QString getRelativePath() const override { return QString(); }
    AdmProject* getProject() const override { return m_project; }

private:
    AdmProject* m_project;
};
