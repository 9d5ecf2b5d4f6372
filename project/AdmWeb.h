#pragma once

#include "project/AdmFolder.h"

class AdmProject;

// The web-pages root of a web project (its parent is the project; its path is stored).
class AdmWeb : public AdmFolder {
public:
    explicit AdmWeb(AdmProject* project);

    QString getRelativePath() const override { return QString(); }
    AdmProject* getProject() const override { return m_project; }

private:
    AdmProject* m_project;
};
