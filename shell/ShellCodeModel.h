#pragma once

#include "project/CodeModelFactory.h"

// The code model behind the project model: one package manager per project, the JDK's
// class library as the boot class path.
class ShellCodeModel : public CodeModelFactory {
public:
    std::unique_ptr<ProjectPackageManager> createPackageManager(AdmProject& project) override;
    void switchCodeModelJdk(AdmCompiler* jdk, bool webProject) override;
};
