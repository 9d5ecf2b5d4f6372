/*
 * Declares the project type whose run profiles are AdmAppRunProfile objects; both profile
 * factories and ownsProfileKind have to agree on that class.
 */
#pragma once

#include "project/AdmProject.h"

// A Java application project (type 0).
class AdmAppProject : public AdmProject {
public:
    using AdmProject::AdmProject;
    ~AdmAppProject() override;
    int getProjectType() const override { return 0; }
    void createDefaultRunProfile() override;
    std::unique_ptr<AdmRunProfile> createRunProfile() override;
    bool ownsProfileKind(const AdmRunProfile& profile) const override;
};
