#pragma once

#include "project/AdmProject.h"

// An applet project (type 1): run in the JDK's applet viewer, never debugged.
class AdmAptProject : public AdmProject {
public:
    using AdmProject::AdmProject;
    ~AdmAptProject() override;
    int getProjectType() const override { return 1; }
    void createDefaultRunProfile() override;
    std::unique_ptr<AdmRunProfile> createRunProfile() override;
    bool ownsProfileKind(const AdmRunProfile& profile) const override;
    bool execute(bool debug, AdmRunProfile* profile, bool skipChecks) override;
    bool generateBuildXml() override;
    QString buildXmlText() const override;

    // Writes an HTML page that shows the applet class and gives its path, empty on
    // failure: into the temporary folder for a run, else into the output folder.
    static QString createAppletPage(AdmProject* project, const QString& appletClass, bool toTemp);
    // The page used when the installed template is missing or empty.
    static QString builtInAppletPage();
};
