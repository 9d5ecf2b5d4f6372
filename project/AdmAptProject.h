#pragma once

#include "project/AdmProject.h"

// An applet project (type 1).
class AdmAptProject : public AdmProject {
public:
    int getProjectType() const override { return 1; }
};
