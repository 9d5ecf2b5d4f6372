/*
 * Gives a project's output tree its root: it keeps the project pointer itself, answers getProject
 * from it, and has an empty relative path.
 */
#pragma once

#include "project/AdmFolder.h"

// The output root of a project.
class AdmOutput : public AdmFolder {
public:
    explicit AdmOutput(AdmProject* project) : AdmFolder(nullptr, Root), m_project(project) {}

    void setDirectory(const QString& directory) { setPath(directory); }
    // Goes past AdmFolder to the base getter.
    QString getPath() const override { return AdmBase::getPath(); }
    QString getRelativePath() const override { return QString(); }
    AdmProject* getProject() const override { return m_project; }
    AdmOutput* getOutputFolder() { return this; }

private:
    AdmProject* m_project;
};
